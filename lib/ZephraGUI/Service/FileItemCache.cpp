/*
 * Ties a file row to its owning list and registers the row type with Qt.
 */
#include "ZephraGUI/Service/FileItemCache.h"

namespace ZEPHRA {

FileItemCache::FileItemCache(const ItemCacheListBase* owner)
{
    setOwner(owner);
}

int FileItemCache::registerMetaType()
{
    static const int id = qRegisterMetaType<FileItemCache>("ZEPHRA::FileItemCache");
    return id;
}

} // namespace ZEPHRA
