/*
 * Builds a fixed filter from tables of parameter paths, with one shared table and one chosen by
 * the mode. initialize() sizes the filters and then calls update(), which clears them and marks
 * every row again, so repeated updates give the same filter.
 */
#include "MMSFunc/config/mmsf_CopyPasteFilterImplForPZ.h"

#include "MMSFunc/mmsf_Result.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "klib/Report.h"

#include <iterator>

namespace MMSFUNC {

namespace {

    struct ScopeRow {
        int32_t fieldKind;
        const char* path;
    };

    constexpr int32_t kMix = ISceneFilterImpl::kFieldKindMixing;

    // Both modes share the first rows; the names end the list of mode 0.
    constexpr ScopeRow kSharedRows[] = {
        { kMix, "InputChannel/Signal/Relation" }, { kMix, "Mix/Signal/Relation" },
        { kMix, "Matrix/Signal/Relation" },       { kMix, "InputChannel/Gate/KeyIn" },
        { kMix, "StInChannel/Gate/KeyIn" },       { kMix, "FxRtnChannel/Gate/KeyIn" },
        { kMix, "InputChannel/Comp/KeyIn" },      { kMix, "StInChannel/Comp/KeyIn" },
        { kMix, "FxRtnChannel/Comp/KeyIn" },      { kMix, "Mix/Comp/KeyIn" },
        { kMix, "Stereo/Comp/KeyIn" },            { kMix, "Matrix/Comp/KeyIn" },
        { kMix, "InputChannel/ChannelLink" },     { kMix, "StInChannel/ChannelLink" },
        { kMix, "FxRtnChannel/ChannelLink" },     { kMix, "Mix/BusType" },
        { kMix, "Mix/Signal/PanLink" },           { kMix, "Matrix/Signal/PanLink" },
        { kMix, "Mix/SendPoint/Pre" },            { kMix, "Matrix/SendPoint/Pre" },
        { kMix, "InputChannel/Patch/Source" },    { kMix, "StInChannel/Patch/Source" },
        { kMix, "FxRtnChannel/Patch/Source" },
    };

    // Used for mode 0 only; any other mode takes kStereoFaderRows in its place.
    constexpr ScopeRow kNameRows[] = {
        { kMix, "InputChannel/Label/Name" }, { kMix, "StInChannel/Label/Name" },
        { kMix, "FxRtnChannel/Label/Name" }, { kMix, "Mix/Label/Name" },
        { kMix, "Stereo/Label/Name" },       { kMix, "Matrix/Label/Name" },
        { kMix, "FxBus/Label/Name" },
    };

    constexpr ScopeRow kStereoFaderRows[] = {
        { kMix, "Stereo/Fader/Level" },
        { kMix, "Stereo/Fader/On" },
    };

} // namespace

CopyPasteFilterImplForPZ::CopyPasteFilterImplForPZ(uint8_t mode)
    : m_mode(mode)
{
}

int32_t CopyPasteFilterImplForPZ::initialize(FieldCollection* collection, int32_t reserved,
                                             MMS::IField* settingsField)
{
    // A second call is refused and leaves the existing filter as it was.
    if (isInitialized())
        return kResultFailed;
    if (setUp(collection, false) < 0) {
        reportErrorAt(__FILE__, __LINE__, "[E] CopyPasteFilterImplForPZ::initialize - Cannot size the filters!\n");
        return kResultFailed;
    }
    update(0);
    return kResultOk;
}

int32_t CopyPasteFilterImplForPZ::update(int32_t argument)
{
    if (!collection())
        return kResultFailed;
    // Selections and the active flag are reset together, since the flag must tell whether this
    // pass marked anything.
    filters().clearAll();
    setActive(false);
    auto markRows = [this](auto begin, auto end) {
        for (auto row = begin; row != end; ++row) {
            MMSAddress address(collection(), row->fieldKind, nullptr, row->path);
            // A path that doesn't resolve in the collection leaves the address without depth. Such
            // a row is skipped and doesn't make the update fail.
            if (address.depth() == 0)
                continue;
            // With wildcards for the indices, one row stands for the parameter on all channels,
            // not just the first.
            address.setAllWildcards();
            // The filter becomes active with the first row that is really selected; if every row
            // were refused it would stay inactive.
            if (filters().select(row->fieldKind, address) >= 0)
                setActive(true);
        }
    };
    markRows(std::begin(kSharedRows), std::end(kSharedRows));
    if (m_mode == kModeKeepNames)
        markRows(std::begin(kNameRows), std::end(kNameRows));
    else
        markRows(std::begin(kStereoFaderRows), std::end(kStereoFaderRows));
    return kResultOk;
}

} // namespace MMSFUNC
