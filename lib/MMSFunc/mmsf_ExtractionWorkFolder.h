#pragma once

#include <QTemporaryDir>

#include <string>

namespace MMSFUNC {

// The private folder in the system's temporary folder ("ProjectFile-XXXXXX", mode 0700) that an
// extraction restores into before it copies to the destination. Removed when the run ends; a
// run that could not end (a crash, a kill) leaves it, and the next start removes it. While the
// run lasts the folder is locked, so that a start of another editor leaves it alone.
class ExtractionWorkFolder {
public:
    ExtractionWorkFolder();
    ~ExtractionWorkFolder();
    ExtractionWorkFolder(const ExtractionWorkFolder&) = delete;
    ExtractionWorkFolder& operator=(const ExtractionWorkFolder&) = delete;

    bool isValid() const { return m_locked >= 0; }
    std::string path() const;

    // Removes the folders of runs no process holds any more; the number removed.
    static int removeLeftovers();

private:
    QTemporaryDir m_folder;
    int m_locked = -1;
};

} // namespace MMSFUNC
