#pragma once

#include <QMimeData>
#include <QString>

#include <cstdint>
#include <memory>

class QTemporaryDir;

namespace ZEPHRA {

// The data of a library item dragged out of the editor: the file URL of a temporary copy of the
// item's file. The copy lives in a folder of this drag's own (owner access only), so it never
// meets another program's file; the folder and whatever the drop target left in it go with the
// mime data. The drag owns it.
class ZephraEditorMimeData : public QMimeData {
    Q_OBJECT
public:
    ZephraEditorMimeData();
    ~ZephraEditorMimeData() override;

    // Copies the file into the private folder under `fileName` and makes the copy's URL the only
    // one. 0; 0x80000000 (no URL) when the name is not one plain path component, the folder
    // cannot be made, or the copy fails.
    int32_t setTemporaryCopy(const QString& filePath, const QString& fileName);
    // The copy's path; empty before a successful setTemporaryCopy.
    QString temporaryPath() const { return m_temporaryPath; }

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_temporaryPath;
};

} // namespace ZEPHRA
