#pragma once

#include <QTemporaryDir>

#include <string>

namespace MMSFUNC {

// A private folder in the system's temporary folder ("<prefix>XXXXXX", mode 0700) that one run
// of the editor works in: an extraction restores into it before it copies to the destination, a
// scene paste copies its scenes into it. Removed when the run ends; a run that could not end (a
// crash, a kill) leaves it, and the next start removes it. While the run lasts the folder is
// locked, so that a start of another editor leaves it alone.
class PrivateWorkFolder {
public:
    static constexpr const char* kExtraction = "ProjectFile-";
    static constexpr const char* kScenePaste = "SceneTemp-";

    // prefix: one of the kinds above.
    explicit PrivateWorkFolder(const char* prefix);
    ~PrivateWorkFolder();
    PrivateWorkFolder(const PrivateWorkFolder&) = delete;
    PrivateWorkFolder& operator=(const PrivateWorkFolder&) = delete;

    bool isValid() const { return m_locked >= 0; }
    std::string path() const;

    // Removes the folders of every kind whose runs no process holds any more; the number removed.
    static int removeLeftovers();

private:
    QTemporaryDir m_folder;
    int m_locked = -1;
};

} // namespace MMSFUNC
