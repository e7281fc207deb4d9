#pragma once

#include <QList>
#include <QMimeData>
#include <QString>

namespace ZEPHRA {

// A drag between the manager's panes. It carries no MIME format: the manager's drop targets
// recognise it by its type, so it never leaves the editor.
class ZephraEditorFileManagerMimeData : public QMimeData {
    Q_OBJECT
public:
    enum Kind : int { kNone = 0, kPCFiles = 1, kLibraryItems = 2, kSceneItems = 3 };
    struct Entry {
        QString sourcePath; // absolute path of the file; empty for an empty scene slot
        QString fileName;   // the name a copy in a PC folder gets
        bool locked = false;
    };

    ZephraEditorFileManagerMimeData() = default;
    ~ZephraEditorFileManagerMimeData() override;

    // Replaces kind and entries. Returns true.
    bool setItems(int kind, const QList<Entry>& entries);

    int kind() const { return m_kind; }
    const QList<Entry>& entries() const { return m_entries; }

private:
    int m_kind = kNone;
    QList<Entry> m_entries;
};

} // namespace ZEPHRA
