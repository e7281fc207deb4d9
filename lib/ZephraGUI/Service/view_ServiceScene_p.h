#pragma once

// The scene screen's own tags and helpers, shared by its source files only.

#include "ZephraGUI/Service/SceneItemCacheList.h"
#include "klib/KVariant.h"

#include <QString>

#include <cstdint>

namespace ZEPHRA {
namespace ServiceScenePage {
    constexpr int32_t kEditRight = 0;
    constexpr int32_t kStoreTag = 3;
    constexpr int32_t kRecallTag = 4;
    constexpr int32_t kEditTag = 5;

    inline QString text(const KVariant& value)
    {
        return QString::fromUtf8(value.getString());
    }

    inline bool editable(const SceneItemCache& item)
    {
        return item.protectState == SceneItemCache::kNotStored || item.protectState == SceneItemCache::kUnprotected;
    }
} // namespace ServiceScenePage
} // namespace ZEPHRA
