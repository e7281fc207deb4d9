/*
 * Decides whether one library preset takes part in a selective load by intersecting two bit masks.
 * The preset's channel type is looked up in a table to give the first mask, and the selector's
 * choice for the library gives the second; a shared bit means the category fits. Protection and
 * name clashes are tested apart from that, and the selector's overrides lift only those two.
 */
#include "MMSFunc/config/mmsf_PresetSelectionForPZ.h"

#include "MMSFunc/config/mmsf_LoadItemSelectorForPZ.h"

#include <cstring>

namespace MMSFUNC {

namespace {

    enum Category : uint32_t { kInput = 1, kOutput = 2, kEffect = 4, kDante = 8, kNone = 0 };
    constexpr uint32_t kEveryCategory = kInput | kOutput | kEffect | kDante;

    struct TypeCategory {
        const char* channelType;
        uint32_t category;
    };
    constexpr TypeCategory kTypes[] = {
        { "CH", kInput },
        { "STIN", kInput },
        { "FXRN", kInput },
        { "MX", kOutput },
        { "ST", kOutput },
        { "MTX", kOutput },
        { "FX", kEffect },
        { "FXBS", kEffect },
        { "DNTP", kDante },
        { "", kEveryCategory },
    };

    uint32_t categoryOf(const char* channelType)
    {
        for (const TypeCategory& type : kTypes)
            if (std::strcmp(type.channelType, channelType) == 0)
                return type.category;
        // An unlisted type yields 0, which shares no bit with a mask, so it is refused even under
        // kEverything or with overrides.
        return kNone;
    }

    uint32_t categoriesOf(const LoadItemSelector& selector, int32_t kind)
    {
        // Tested before the library kind, so a type foreign to the bank passes too: "DNTP" in bank
        // A gives 8 & 15 = 8, where the bank's own mask gives 8 & 7 = 0.
        if (selector.isSelected(LoadItemSelectorForPZ::kEverything))
            return kEveryCategory;
        switch (kind) {
        case kLibraryBankA:
            return selector.isSelected(LoadItemSelectorForPZ::kLibraryBankA) ? kInput | kOutput | kEffect : kNone;
        case kLibraryBankB:
            return selector.isSelected(LoadItemSelectorForPZ::kLibraryBankB) ? kInput | kOutput | kEffect : kNone;
        case kDanteLibrary:
            return selector.isSelected(LoadItemSelectorForPZ::kDantePatchLibrary) ? kDante : kNone;
        default:
            return kEveryCategory;
        }
    }

} // namespace

bool isLibraryItemSelected(
    const LoadItemSelector& selector, const char* channelType, bool isProtected, int32_t kind, bool nameTaken)
{
    if (channelType == nullptr)
        return false;
    const bool allowed = selector.overrides() || (!isProtected && !nameTaken);
    // The empty type asks for any category: one of the bank's is enough.
    return allowed && (categoryOf(channelType) & categoriesOf(selector, kind)) != 0;
}

} // namespace MMSFUNC
