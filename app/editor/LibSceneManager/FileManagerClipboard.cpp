#include "editor/LibSceneManager/FileManagerClipboard.h"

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

} // namespace ZEPHRA
