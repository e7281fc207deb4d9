/*
 * Keeps one pending copy or cut for the whole process, replaced whole by each assign and thinned
 * against the disk after a cut is pasted.
 */
#include "editor/LibSceneManager/FileManagerClipboard.h"

#include <QFileInfo>

namespace ZEPHRA {

FileManagerClipboard& FileManagerClipboard::instance()
{
    static FileManagerClipboard clipboard;
    return clipboard;
}

bool FileManagerClipboard::assign(const Entries& entries, bool isCut, int sourceKind, int sourceBank)
{
    m_entries = entries;
    m_isCut = isCut;
    m_sourceKind = sourceKind;
    m_sourceBank = sourceBank;
    return true;
}

int FileManagerClipboard::dropMovedEntries()
{
    Entries kept;
    for (const QPair<QString, QString>& entry : m_entries) {
        // exists() follows links, so a link without its target needs the second test; with three
        // sources and one moved, 2 is returned.
        const QFileInfo source(entry.first);
        // A dangling link is a source still there.
        if (!entry.first.isEmpty() && (source.exists() || source.isSymLink()))
            kept.append(entry);
    }
    m_entries = kept;
    return m_entries.size();
}

} // namespace ZEPHRA
