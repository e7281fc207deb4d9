/*
 * Stores a drag's kind and entries in one call, replacing whatever was set before.
 */
#include "editor/LibSceneManager/ZephraEditorFileManagerMimeData.h"

namespace ZEPHRA {

ZephraEditorFileManagerMimeData::~ZephraEditorFileManagerMimeData() = default;

bool ZephraEditorFileManagerMimeData::setItems(int kind, const QList<Entry>& entries)
{
    m_kind = kind;
    m_entries = entries;
    return true;
}

} // namespace ZEPHRA
