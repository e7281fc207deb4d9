/*
 * Rebuilds the set of paths that a library recall leaves alone. initialize ties one address to
 * each row of the settings table; update then clears the filters, marks the fixed paths and adds
 * the paths of each row whose setting meets its rule. markPath does the marking for both groups.
 * Settings are read only during update, so a changed setting has no effect on the marks until
 * update runs again.
 */
#include "MMSFunc/config/mmsf_LibraryFilterImplForPZ.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_FieldCollection.h"
#include "MMSFunc/mmsf_Result.h"
#include "klib/KVariant.h"
#include "klib/Report.h"

namespace MMSFUNC {

namespace {

    constexpr const char* kSource = "lib/MMSFunc/config/mmsf_LibraryFilterImplForPZ";
    constexpr int32_t kMix = ISceneFilterImpl::kFieldKindMixing;
    constexpr int32_t kProcessing = ISceneFilterImpl::kFieldKindProcessing;
    constexpr int32_t kFx = ISceneFilterImpl::kFieldKindFx;
    // Tells markPath to leave level one as a wildcard instead of pinning it to one element.
    constexpr int32_t kEveryIndex = -1;

    // A path with the field kind it belongs to; markPath needs the kind both to build the address
    // and to name the filter that takes it.
    struct MarkedPath {
        int32_t fieldKind;
        const char* path;
    };

    // How a setting's value decides about its paths. NonZero and Zero judge one value and mark
    // every index; PerZeroElement judges each element by itself and marks only the index that
    // reads zero.
    enum class Rule { NonZero, Zero, PerZeroElement };

    // The row number repeats the entry's place in the table, so that initialize can check it:
    // m_settings is indexed by the same number.
    struct SettingRow {
        int32_t row;
        const char* setting;
        Rule rule;
        const MarkedPath* paths;
        uint32_t pathCount;
    };

    // Marked on every update before any setting is read, so no setting can take these out.
    constexpr MarkedPath kAlwaysMarked[] = {
        { kMix, "InputChannel/Signal/Relation" },
        { kMix, "Mix/Signal/Relation" },
        { kMix, "Matrix/Signal/Relation" },
        { kMix, "InputChannel/Gate/KeyIn" },
        { kMix, "StInChannel/Gate/KeyIn" },
        { kMix, "FxRtnChannel/Gate/KeyIn" },
        { kMix, "InputChannel/Comp/KeyIn" },
        { kMix, "StInChannel/Comp/KeyIn" },
        { kMix, "FxRtnChannel/Comp/KeyIn" },
        { kMix, "Mix/Comp/KeyIn" },
        { kMix, "Stereo/Comp/KeyIn" },
        { kMix, "Matrix/Comp/KeyIn" },
        { kMix, "InputChannel/ChannelLink" },
        { kMix, "StInChannel/ChannelLink" },
        { kMix, "FxRtnChannel/ChannelLink" },
        { kMix, "Mix/BusType" },
        { kMix, "Mix/Signal/PanLink" },
        { kMix, "Matrix/Signal/PanLink" },
        { kMix, "Mix/SendPoint/Pre" },
        { kMix, "Matrix/SendPoint/Pre" },
        { kMix, "InputChannel/Fader" },
        { kMix, "InputChannel/Library" },
        { kMix, "StInChannel/Fader" },
        { kMix, "StInChannel/Library" },
        { kMix, "FxRtnChannel/Fader" },
        { kMix, "FxRtnChannel/Library" },
        { kMix, "Mix/ToMatrix" },
        { kMix, "Mix/Fader" },
        { kMix, "Mix/Library" },
        { kMix, "Matrix/Fader" },
        { kMix, "Matrix/Library" },
        { kMix, "Stereo/ToMatrix" },
        { kMix, "Stereo/Fader" },
        { kMix, "Stereo/Library" },
        { kMix, "FxBus/Fader" },
        { kMix, "FxBus/Library" },
    };

    // This setting reaches into two kinds of field, which is why the kind is kept per path and not
    // per row.
    constexpr MarkedPath kHeadAmps[] = { { kProcessing, "BuiltIn/InputPort" }, { kProcessing, "Dante/InputPort" },
        { kMix, "InputChannel/Input" }, { kMix, "StInChannel/Input" }, { kMix, "FxRtnChannel/Input" } };
    constexpr MarkedPath kInputSelect[]
        = { { kMix, "InputChannel/Patch" }, { kMix, "StInChannel/Patch" }, { kMix, "FxRtnChannel/Patch" } };
    constexpr MarkedPath kNames[]
        = { { kMix, "InputChannel/Label" }, { kMix, "StInChannel/Label" }, { kMix, "FxRtnChannel/Label" },
              { kMix, "Mix/Label" }, { kMix, "Matrix/Label" }, { kMix, "Stereo/Label" }, { kMix, "FxBus/Label" } };
    constexpr MarkedPath kSends[]
        = { { kMix, "InputChannel/ToMix" }, { kMix, "InputChannel/ToMatrix" }, { kMix, "InputChannel/ToFX" },
              { kMix, "StInChannel/ToMix" }, { kMix, "StInChannel/ToMatrix" }, { kMix, "StInChannel/ToFX" },
              { kMix, "FxRtnChannel/ToMix" }, { kMix, "FxRtnChannel/ToMatrix" }, { kMix, "FxRtnChannel/ToFX" } };
    constexpr MarkedPath kEffects[] = { { kFx, "FX" } };
    constexpr MarkedPath kGraphicEqs[] = { { kMix, "Mix/GEQ" }, { kMix, "Stereo/GEQ" } };
    // The same path stands in kHeadAmps, where it is marked for every index; here it is marked one
    // port at a time.
    constexpr MarkedPath kRemotePorts[] = { { kProcessing, "Dante/InputPort" } };

    // Taking the array by reference keeps its length in the type, so the counts in the table
    // follow when paths are added.
    template <size_t N> constexpr uint32_t countOf(const MarkedPath (&)[N])
    {
        return static_cast<uint32_t>(N);
    }

    // The order must match the row numbers. An entry with null paths has a count of 0, so the
    // marking loops never touch the null.
    const SettingRow kSettingTable[LibraryFilterImplForPZ::kSettingRows] = {
        { 0, "Library/PZ/Filter/HA", Rule::NonZero, kHeadAmps, countOf(kHeadAmps) },
        { 1, "Library/PZ/Filter/InputSelect", Rule::NonZero, kInputSelect, countOf(kInputSelect) },
        { 2, "Library/PZ/Filter/Name", Rule::NonZero, kNames, countOf(kNames) },
        { 3, "Library/PZ/Filter/SendTo", Rule::NonZero, kSends, countOf(kSends) },
        { 4, "Library/PZ/Filter/FX", Rule::NonZero, kEffects, countOf(kEffects) },
        { 5, "Library/PZ/Filter/InsFX", Rule::NonZero, nullptr, 0 },
        { 6, "Library/PZ/Filter/GEQ", Rule::NonZero, kGraphicEqs, countOf(kGraphicEqs) },
        { 7, "HAControl/On", Rule::Zero, nullptr, 0 },
        { 8, "Dante/RemoteDevice/WithRecall", Rule::PerZeroElement, kRemotePorts, countOf(kRemotePorts) },
    };

    // The return value tells whether the read worked and the value goes to zero, so a failed read
    // is not taken for a setting of 0. On failure zero is left as it was.
    bool readsZero(const MMSAddress& setting, bool& zero)
    {
        KVariant value;
        if (setting.getValue(value) < 0)
            return false;
        zero = value.getInteger() == 0;
        return true;
    }

} // namespace

LibraryFilterImplForPZ::LibraryFilterImplForPZ() = default;

int32_t LibraryFilterImplForPZ::initialize(FieldCollection* collection, int32_t, MMS::IField* settingsField)
{
    if (isInitialized())
        return kResultFailed;
    MMS::IField* settings = settingsField;
    // A field passed by the caller wins over the collection's own. With neither, no address gets a
    // path.
    if (settings == nullptr && collection != nullptr)
        settings = collection->facade(FieldCollectionForPZ::kSetupRow);
    for (int32_t row = 0; row < kSettingRows; ++row) {
        // A misplaced entry would pair one setting's value with another one's rule and paths, so
        // it is reported and its address gets no path.
        if (kSettingTable[row].row != row) {
            debugBreakReport(kSource, __LINE__);
            continue;
        }
        if (settings != nullptr)
            m_settings[row].setPath(settings, nullptr, kSettingTable[row].setting);
    }
    if (setUp(collection, false) < 0) {
        reportErrorAt(__FILE__, __LINE__, "[E] LibraryFilterImplForPZ::initialize - Cannot size the filters!\n");
        return kResultFailed;
    }
    return kResultOk;
}

int32_t LibraryFilterImplForPZ::markPath(int32_t fieldKind, const char* path, int32_t levelOneIndex)
{
    MMSAddress address(collection(), fieldKind, nullptr, path);
    // Depth 0 means the path gave no usable address, so there is nothing to select.
    if (address.depth() == 0)
        return kResultFailed;
    // Wildcards go in first, since setting them after the index would overwrite it. With
    // levelOneIndex 3, level one is held at 3 and the other levels stay open.
    address.setAllWildcards();
    if (levelOneIndex != kEveryIndex && address.setIndex(1, levelOneIndex) < 0)
        return kResultFailed;
    // The filter becomes active only once a selection has succeeded, so an update that marks
    // nothing leaves it inactive.
    const int32_t result = filters().select(fieldKind, address);
    if (result >= 0)
        setActive(true);
    return result;
}

int32_t LibraryFilterImplForPZ::update(int32_t)
{
    if (!isInitialized())
        return kResultFailed;
    // Starting from nothing drops the marks of settings that were switched since the last update.
    filters().clearAll();
    setActive(false);
    // Results are not checked: a path that cannot be marked does not keep the others from being
    // marked.
    for (const MarkedPath& path : kAlwaysMarked)
        markPath(path.fieldKind, path.path, kEveryIndex);
    for (int32_t row = 0; row < kSettingRows; ++row) {
        const SettingRow& setting = kSettingTable[row];
        MMSAddress& address = m_settings[row];
        if (address.depth() == 0)
            continue;
        if (setting.rule == Rule::PerZeroElement) {
            // Both ends of the range count: a lowest index of 0 and a highest of 3 give 4
            // elements, 0 to 3.
            const int32_t count = address.getMaxIndex(1) - address.getMinIndex(1) + 1;
            for (int32_t element = 0; element < count; ++element) {
                bool zero = false;
                // The row's own address is moved from element to element. An index that is
                // refused, a failed read or a non-zero value skips just that element.
                if (address.setIndex(1, element) < 0 || !readsZero(address, zero) || !zero)
                    continue;
                for (uint32_t i = 0; i < setting.pathCount; ++i)
                    markPath(setting.paths[i].fieldKind, setting.paths[i].path, element);
            }
            continue;
        }
        bool zero = false;
        // For NonZero the right side is false, so a value of 1 (zero is false) goes on to marking
        // and a value of 0 is skipped; for Zero it is the reverse. A failed read marks nothing
        // under either rule.
        if (!readsZero(address, zero) || zero != (setting.rule == Rule::Zero))
            continue;
        for (uint32_t i = 0; i < setting.pathCount; ++i)
            markPath(setting.paths[i].fieldKind, setting.paths[i].path, kEveryIndex);
    }
    return kResultOk;
}

} // namespace MMSFUNC
