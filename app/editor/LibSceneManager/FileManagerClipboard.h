#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace ZEPHRA {

// The manager's own clipboard: a copy or cut of one pane waiting for a paste in any pane of
// either tab. One per process, GUI thread only; it never reaches the system clipboard.
class FileManagerClipboard {
public:
    enum SourceKind : int { kPCFiles = 0, kLibraryItems = 1, kSceneItems = 2 };
    // (absolute source path, name the pasted file gets in a PC folder); an empty scene slot is
    // an entry with both texts empty.
    using Entries = QList<QPair<QString, QString>>;

    static FileManagerClipboard& instance();

    // Replaces all four fields at once. Returns true.
    bool assign(const Entries& entries, bool isCut, int sourceKind, int sourceBank);

    // After a paste of a cut: the entries whose source is gone (moved) and the empty scene
    // slots leave; an entry whose move failed still has its source and stays for another paste.
    // Returns how many entries stay.
    int dropMovedEntries();

    const Entries& entries() const { return m_entries; }
    bool isCut() const { return m_isCut; }
    int sourceKind() const { return m_sourceKind; }
    // 0 = A, 1 = B; 0 for PC sources.
    int sourceBank() const { return m_sourceBank; }

private:
    FileManagerClipboard() = default;

    Entries m_entries;
    bool m_isCut = false;
    int m_sourceKind = kPCFiles;
    int m_sourceBank = 0;
};

} // namespace ZEPHRA
