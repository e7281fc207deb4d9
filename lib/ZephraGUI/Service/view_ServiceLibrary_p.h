/*
 * Turns plain codes into what the library screen needs: a channel class into its range of
 * categories, and a header button's tag into the column it sorts and the look it is painted with.
 * Both lookups can say that nothing was found, one with false and the other with a null pointer,
 * and the callers test this before they use the result. The helpers keep no state of their own, so
 * they can be called in any order.
 */
#pragma once

// The library screen's own tags and helpers, shared by its source files only.

#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Service/LibraryItemCacheList.h"
#include "ZephraGUI/Service/LibraryViewRules.h"
#include "ZephraGUI/Service/util_ServiceListLayout.h"
#include "klib/KVariant.h"

#include <QString>

#include <cstdint>

namespace ZEPHRA {
namespace ServiceLibraryPage {
    namespace Rules = LibraryViewRules;

    // Asked for through refused(), together with the open bank.
    constexpr int32_t kEditRight = 2;
    constexpr int32_t kHeaderTitleTag = 19;
    constexpr int32_t kHeaderLockTag = 20;
    constexpr int32_t kHeaderTimeStampTag = 22;
    constexpr int32_t kHeaderRatingTag = 23;

    // The categories a channel class chooses from, in code order, and the one it starts with.
    struct ClassCategories {
        int32_t first;
        int32_t last;
        int32_t fallback;
    };
    inline bool categoriesOf(int32_t channelClass, ClassCategories& categories)
    {
        // Codes 9, 13 and 18 lie between the ranges and belong to no class. An unknown class
        // returns false and leaves categories as the caller set it.
        switch (channelClass) {
        case 0:
            categories = { 0, 8, 0 };
            return true;
        case 1:
            categories = { 10, 12, 10 };
            return true;
        case 2:
            categories = { 14, 17, 14 };
            return true;
        case 3:
            categories = { 19, 20, 19 };
            return true;
        default:
            return false;
        }
    }

    // Header tag to sort column and look.
    struct HeaderStyle {
        int32_t tag;
        int32_t column;
        ServiceListLayout::HeaderLook look;
    };
    constexpr int kLeftCentred = Qt::AlignLeft | Qt::AlignVCenter;
    constexpr int32_t kHeaderTextInset = 6;
    inline const HeaderStyle kHeaders[] = {
        { kHeaderTitleTag, LibraryItemCacheList::kColumnTitle,
            { kLeftCentred, kHeaderTextInset, nullptr, nullptr, 0, 51 } },
        { kHeaderLockTag, LibraryItemCacheList::kColumnProtect,
            { kLeftCentred, kHeaderTextInset, ":/Service/Scene/scn_title_lock",
                ":/Service/Scene/scn_title_lock_handled", -1, 38 } },
        { kHeaderTimeStampTag, LibraryItemCacheList::kColumnTimeStamp,
            { kLeftCentred, kHeaderTextInset, nullptr, nullptr, 0, 49 } },
        { kHeaderRatingTag, LibraryItemCacheList::kColumnRating,
            { kLeftCentred, kHeaderTextInset, nullptr, nullptr, 0, 65 } },
    };

    inline const HeaderStyle* headerStyle(int32_t tag)
    {
        // The result points into kHeaders, which lives as long as the program, so callers may keep
        // it.
        for (const HeaderStyle& style : kHeaders) {
            if (style.tag == tag)
                return &style;
        }
        return nullptr;
    }

    inline QString text(const KVariant& value)
    {
        return QString::fromUtf8(value.getString());
    }

    inline int32_t mixerType()
    {
        return ZephraChInfo::getMixerType();
    }
} // namespace ServiceLibraryPage
} // namespace ZEPHRA
