#pragma once

#include "MMSFunc/mmsf_ListItemHandle.h"
#include "ZephraGUI/Common/ItemCache.h"

#include <QMetaType>

#include <cstdint>

namespace ZEPHRA {

// One storage file as a list row, carried to the storage file dialog as an open parameter: its
// key is the file name, its handle the file in the shared project-file list.
class FileItemCache : public ItemCache {
public:
    static constexpr int32_t kDirectory = 0;

    explicit FileItemCache(const ItemCacheListBase* owner = nullptr);

    // Registers "ZEPHRA::FileItemCache" once; later calls only answer the id.
    static int registerMetaType();

    KVariant text1;
    KVariant displayName; // UTF-8
    KVariant text3;
    int32_t kind = 2; // 0 a directory, anything else a file
    bool flag = false;
    KVariant text4;
    int32_t number = 0;
    MMSFUNC::ListItemHandle handle;
};

} // namespace ZEPHRA

Q_DECLARE_METATYPE(ZEPHRA::FileItemCache)
