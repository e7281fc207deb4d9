/*
 * Builds, for each channel kind, the table of parameter paths the stereo link works with: items at
 * fixed slots, paths that stay per channel, and paths copied when a pair forms.
 * ZephraStLinkAddressSetFactory::create() picks the subclass for a kind; its build() puts the
 * three lists together from the small path helpers and hands them to buildSet(). That lays them
 * out in one array, resolves them in one call and registers the last two lists as lookup groups by
 * index range. A kind that lacks an item leaves its slot empty, so slot numbers stay the same
 * across kinds. A set has no copy list until build() has succeeded.
 */
#include "ZephraMMS/StereoLink/ZephraStLinkAddressSet.h"

#include "ZephraMMS/ZephraMMSLinkResult.h"

#include <initializer_list>

namespace ZEPHRA {

namespace {

    using Paths = std::vector<std::string>;


    // Item paths below the channel collection; items 21 to 24 are from the field's root.
    constexpr const char* kItemPaths[ZephraStLinkAddressSet::kItems] = { "", "ToMix", "ToStMix", "ToMatrix",
        "Signal/Relation", "Signal/PanLink", "Output/Balance", "ToMix/Level", "ToMix/Pan", "ToMix/On", "ToMix/Pre",
        "ToStMix/Pan", "ToStereo/Pan", "ToMatrix/Level", "ToMatrix/Pan", "ToMatrix/On", "ToMatrix/Pre", "Input/Gain",
        "Input/GainOffset", "BuiltIn/InputPort/GainOffset", "Slot/InputPort/GainOffset",
        "ChannelLink/Input/ToMix/On", "ChannelLink/Input/ToMatrix/On", "Mix/Signal/Relation",
        "Matrix/Signal/Relation" };

    // "A/{x, y}" written out.
    Paths group(const std::string& parent, std::initializer_list<const char*> children)
    {
        Paths paths;
        for (const char* child : children)
            paths.push_back(parent + "/" + child);
        return paths;
    }

    // Keeps the order of the parts and drops no duplicates. buildSet() relies on this, because it
    // works out index ranges from the lengths of the lists it joins.
    Paths join(std::initializer_list<Paths> parts)
    {
        Paths all;
        for (const Paths& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    }

    // Turns paths relative to a channel into paths from the field's root: under("Mix", {
    // "Delay/On" }) gives "Mix/Delay/On".
    Paths under(const std::string& collection, const Paths& relative)
    {
        Paths paths;
        for (const std::string& path : relative)
            paths.push_back(collection + "/" + path);
        return paths;
    }

    // Returns one entry per slot, empty where the kind has no such item: itemsOf("Mix", { 0, 4 })
    // fills slot 0 with "Mix" and slot 4 with "Mix/Signal/Relation" and leaves the other 23 empty.
    // The numbers index both arrays directly, so they must be below kItems.
    Paths itemsOf(const std::string& collection, std::initializer_list<uint32_t> present)
    {
        Paths items(ZephraStLinkAddressSet::kItems);
        for (uint32_t item : present) {
            // Slot 0 has an empty relative path; joining it like the others would give "Mix/" with
            // a trailing slash instead of the collection itself. Slots from kLinkToMixOn up
            // already start at the root and take no prefix.
            if (item == ZephraStLinkAddressSet::kChannels)
                items[item] = collection;
            else if (item >= ZephraStLinkAddressSet::kLinkToMixOn)
                items[item] = kItemPaths[item];
            else
                items[item] = collection + "/" + kItemPaths[item];
        }
        return items;
    }

    // These lists are filled during static initialization, so no set may be built from a static
    // initializer in another source file, where the order is not fixed.
    const Paths kDelayKept = group("Delay", { "Time", "TimeOffset", "LRLink" });
    // Send pans go in the exclusion list of the three source kinds; the level, on and pre of the
    // same sends are copied, see sends().
    const Paths kSendPans = { "ToMix/Pan", "ToStMix/Pan", "ToMatrix/Pan" };

    // EQ of the input channels (a separate high-pass filter) and of every other channel (the
    // filter switch in the low band).
    Paths inputEq()
    {
        // The OneKnobBackup bands are listed next to the active bank, so a newly formed pair
        // agrees on both.
        return join({ { "PEQ/On", "PEQ/Bank/Type" }, group("PEQ/Bank/OneKnob", { "On", "Mode", "Depth" }),
            group("PEQ/Bank/HPF", { "On", "Frequency", "Slope" }),
            group("PEQ/Bank/BandL", { "Type", "Frequency", "Gain", "Q" }),
            group("PEQ/Bank/Band", { "Type", "Frequency", "Gain", "Q" }),
            group("PEQ/Bank/BandH", { "Type", "LPFOn", "Frequency", "Gain", "Q" }),
            group("PEQ/OneKnobBackup/BandL", { "Type", "Frequency", "Gain", "Q" }),
            group("PEQ/OneKnobBackup/Band", { "Type", "Frequency", "Gain", "Q" }),
            group("PEQ/OneKnobBackup/HPF", { "On", "Frequency", "Slope" }),
            group("PEQ/OneKnobBackup/BandH", { "Type", "LPFOn", "Frequency", "Gain", "Q" }) });
    }

    Paths busEq()
    {
        // Here HPFOn sits in BandL, in the bank and in its backup alike; a change to one group's
        // children usually needs the same change in the other.
        return join({ { "PEQ/On", "PEQ/Bank/Type" }, group("PEQ/Bank/OneKnob", { "On", "Mode", "Depth" }),
            group("PEQ/Bank/BandL", { "Type", "HPFOn", "Frequency", "Gain", "Q" }),
            group("PEQ/Bank/Band", { "Type", "Frequency", "Gain", "Q" }),
            group("PEQ/Bank/BandH", { "Type", "LPFOn", "Frequency", "Gain", "Q" }),
            group("PEQ/OneKnobBackup/BandL", { "Type", "HPFOn", "Frequency", "Gain", "Q" }),
            group("PEQ/OneKnobBackup/Band", { "Type", "Frequency", "Gain", "Q" }),
            group("PEQ/OneKnobBackup/BandH", { "Type", "LPFOn", "Frequency", "Gain", "Q" }) });
    }

    Paths gate()
    {
        return join({ { "Gate/On", "Gate/Bank/Type" },
            group("Gate/Bank/Gate", { "Threshold", "Attack", "Range", "Hold", "Decay" }),
            group("Gate/Bank/Ducking", { "Threshold", "Attack", "Range", "Hold", "Decay" }),
            group("Gate/KeyIn", { "SourceSelect", "Source" }) });
    }

    Paths comp(bool deEsser)
    {
        // Only the input set passes true. Otherwise an empty list takes the place of the de-esser
        // group and adds nothing to the result.
        return join({ { "Comp/On", "Comp/Bank/Type" }, group("Comp/Bank/OneKnob", { "On", "Depth" }),
            group("Comp/Bank/Compressor", { "Threshold", "Attack", "Release", "Ratio", "Knee", "Gain" }),
            deEsser ? group("Comp/Bank/DeEsser", { "Threshold", "Frequency", "Q", "Type" }) : Paths {},
            { "Comp/KeyIn/SourceSelect" } });
    }

    Paths sends()
    {
        // Pan is left out on purpose: the source kinds list it as kept per channel, and a path
        // should not be in both lists.
        return join({ group("ToMix", { "Level", "On", "Pre" }), group("ToStMix", { "Level", "On", "Pre" }),
            group("ToMatrix", { "Level", "On", "Pre" }), group("ToFX", { "Level", "On", "Pre" }) });
    }

    const Paths kFaderToTitle = { "Fader/Level", "Fader/On", "ChannelLink/GroupId", "Library/LastRecallPreset/Title" };

    // The stereo input's copy list; the effect return's lacks the patch select, leveler and ducker.
    Paths stereoSourceCopies(bool stereoInput)
    {
        // Unlike an input channel, these kinds copy Label/Name and ToStereo/Pan, so neither path
        // appears in their exclusion lists.
        return join({ group("Label", { "Category", "Name", "Color", "Icon" }),
            stereoInput ? Paths { "Patch/Select" } : Paths {}, { "Input/Gain" }, busEq(), gate(), comp(false),
            { "Delay/On" },
            stereoInput ? join({ group("Leveler", { "On", "Threshold", "Gain" }),
                              group("Ducker", { "On", "Threshold", "Range", "Release" }), { "Ducker/KeyIn_PZ/Source" } })
                        : Paths {},
            sends(), { "ToStereo/Pan", "ToStereo/Assign", "DCAGroup/Assign", "MuteGroup/Assign" }, kFaderToTitle });
    }

    // The matrix's copy list from the EQ on; the mix adds the stereo assignment.
    Paths busProcessingCopies(bool toStereo)
    {
        // Used with false by the matrix and the stereo bus. Output/Balance is copied for each of
        // the three bus kinds, though the stereo set has no item slot for it.
        return join({ busEq(), comp(false), { "Delay/On" }, toStereo ? Paths { "ToStereo/Assign" } : Paths {},
            { "Fader/Level", "Fader/On", "Output/Balance", "Library/LastRecallPreset/Title" } });
    }

    const Paths kBusOutputKept = { "Output/Phase", "Output/Gain" };

} // namespace

// Index layout: the 25 item slots, the excluded paths, one empty separator, then the copied paths.
// With the input's 17 excluded paths, these take 25 to 41, the separator is 42 and the copied
// paths start at 43. Returns the negative result if resolving fails, before any lookup group is
// set up.
int32_t ZephraStLinkAddressSet::buildSet(
    MMS::CollectionWrapper* accessor, const Paths& items, const Paths& excluded, const Paths& copied)
{
    // Kept in a member because the texts below point into these strings; the vector must not
    // change while they are in use.
    m_paths = join({ items, excluded, { std::string() }, copied });
    std::vector<const char*> texts;
    for (size_t i = 0; i < m_paths.size(); ++i) {
        // A null text holds its index without naming a parameter, so absent items and the
        // separator do not shift the entries after them.
        const bool separator = i == items.size() + excluded.size();
        texts.push_back(m_paths[i].empty() || separator ? nullptr : m_paths[i].c_str());
    }
    const int32_t result = buildItems(accessor, texts.data(), static_cast<uint32_t>(texts.size()));
    if (result < 0)
        return result;
    const uint32_t firstExcluded = kItems;
    // The extra 1 steps over the separator.
    const uint32_t firstCopied = firstExcluded + static_cast<uint32_t>(excluded.size()) + 1;
    setLookupGroups(2);
    // Both ends of the range are inclusive. The last excluded path is two below the first copied
    // one because the separator lies between: 43 - 2 = 41 for the input.
    if (!excluded.empty())
        addItemsToLookup(kExclusionGroup, firstExcluded, firstCopied - 2);
    m_copyList.clear();
    for (uint32_t i = firstCopied; i < texts.size(); ++i) {
        // Paths that did not resolve are left out, so users of the copy list need no null check;
        // the table order is kept.
        if (item(i) != nullptr)
            m_copyList.push_back(item(i));
    }
    // With no copied paths, as in the channel-link set, the range would end before it starts: 46
    // to 45.
    if (!m_copyList.empty())
        addItemsToLookup(kCopyGroup, firstCopied, static_cast<uint32_t>(texts.size()) - 1);
    return result;
}

int32_t ZephraStLinkAddressSetInput::build(MMS::CollectionWrapper* accessor)
{
    const std::string c = "InputChannel";
    // The gain offsets stay per channel while Input/Gain itself is copied below. The name also
    // stays, so the two channels of a pair can be labelled differently.
    const Paths excluded = join({ { "Label/Name", "Signal/Relation", "Patch/Source", "Input/Phase" }, kDelayKept,
        kSendPans,
        { "ToStereo/Pan", "Input/GainOffset", "BuiltIn/InputPort/GainOffset", "Slot/InputPort/GainOffset" },
        group("AutoMixer", { "On", "Group", "Weight" }) });
    // Order matters here, since copyList() hands the records out in this sequence.
    const Paths copied = join({ group("Label", { "Category", "Color", "Icon" }), { "Patch/Select", "Input/Gain" },
        group("DirectOut", { "On", "Level", "Point" }), inputEq(), gate(), comp(true), { "Delay/On" }, sends(),
        group("ToMono", { "On", "Level" }),
        { "ToStereo/Assign", "SubGroup/Assign", "DCAGroup/Assign", "MuteGroup/Assign" }, kFaderToTitle });
    return buildSet(accessor,
        itemsOf(c, { 0, 1, 2, 3, 4, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20 }), under(c, excluded),
        under(c, copied));
}

int32_t ZephraStLinkAddressSetStIn::build(MMS::CollectionWrapper* accessor)
{
    const std::string c = "StInChannel";
    // There is no relation path here, and slot 4 is left out of the items too: this kind has no
    // Signal/Relation item to read a pair from.
    const Paths excluded = join(
        { { "Patch/Source" }, kDelayKept, kSendPans, { "Input/Phase", "Input/GainOffset", "Slot/InputPort/GainOffset" } });
    return buildSet(accessor, itemsOf(c, { 0, 1, 2, 3, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20 }),
        under(c, excluded), under(c, stereoSourceCopies(true)));
}

int32_t ZephraStLinkAddressSetFxRtn::build(MMS::CollectionWrapper* accessor)
{
    const std::string c = "FxRtnChannel";
    // Matches the stereo input's list without the slot gain offset, and slots 19 and 20 are absent
    // from the items accordingly.
    const Paths excluded = join({ { "Patch/Source" }, kDelayKept, kSendPans, { "Input/Phase", "Input/GainOffset" } });
    return buildSet(accessor, itemsOf(c, { 0, 1, 2, 3, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18 }),
        under(c, excluded), under(c, stereoSourceCopies(false)));
}

int32_t ZephraStLinkAddressSetMix::build(MMS::CollectionWrapper* accessor)
{
    const std::string c = "Mix";
    // The matrix sends are kept out of the copy in full, not just their pans, yet they remain
    // reachable through item slots 13 to 16.
    const Paths excluded = join({ { "Label/Name", "Signal/Relation", "BusType", "SendPoint/Pre", "GEQ/On",
                                      "GEQ/LRLink", "GEQ/Band/Gain" },
        kDelayKept, group("ToMatrix", { "Level", "Pan", "On", "Pre" }), { "ToStereo/Pan" }, kBusOutputKept });
    const Paths copied = join(
        { { "Signal/PanLink" }, group("Label", { "Category", "Color", "Icon" }), busProcessingCopies(true) });
    return buildSet(accessor, itemsOf(c, { 0, 3, 4, 5, 6, 12, 13, 14, 15, 16 }), under(c, excluded), under(c, copied));
}

int32_t ZephraStLinkAddressSetMatrix::build(MMS::CollectionWrapper* accessor)
{
    const std::string c = "Matrix";
    // A matrix has no sends in its lists, so its items are just the collection, relation, pan link
    // and balance.
    const Paths excluded = join({ { "Label/Name", "Signal/Relation", "SendPoint/Pre" }, kDelayKept, kBusOutputKept });
    const Paths copied = join(
        { { "Signal/PanLink" }, group("Label", { "Category", "Color", "Icon" }), busProcessingCopies(false) });
    return buildSet(accessor, itemsOf(c, { 0, 4, 5, 6 }), under(c, excluded), under(c, copied));
}

int32_t ZephraStLinkAddressSetStereo::build(MMS::CollectionWrapper* accessor)
{
    const std::string c = "Stereo";
    const Paths excluded = join({ { "GEQ/On", "GEQ/LRLink", "GEQ/Band/Gain" }, kDelayKept,
        group("ToMatrix", { "Level", "Pan", "On", "Pre" }), kBusOutputKept });
    // Label/Name is copied here, unlike for the mix and the matrix, and Signal/PanLink is not in
    // the list.
    const Paths copied
        = join({ group("Label", { "Category", "Name", "Color", "Icon" }), busProcessingCopies(false) });
    return buildSet(accessor, itemsOf(c, { 0, 3, 13, 14, 15, 16 }), under(c, excluded), under(c, copied));
}

int32_t ZephraStLinkAddressSetChLink::build(MMS::CollectionWrapper* accessor)
{
    // These paths already start at the root and so skip under(). The two relation paths also fill
    // slots 23 and 24: the slot gives direct access, the entry here puts them in the exclusion
    // lookup.
    const Paths excluded = join({ { "Mix/Signal/Relation", "Matrix/Signal/Relation" },
        group("ChannelLink/Input",
            { "ChannelGain", "Filters", "EQ", "Gate", "Comp", "Delay", "MuteAssignment", "ChannelOn", "Fader",
                "PanRouting", "MixSend", "MixOn", "MatrixSend", "MatrixOn", "FXSend", "FXOn", "HeadAmp/Gain",
                "ToFX/On" }) });
    // The empty copy list means that forming a pair copies nothing through this set.
    return buildSet(accessor, itemsOf("ChannelLink", { 0, 21, 22, 23, 24 }), excluded, {});
}

std::unique_ptr<ZephraStLinkAddressSet> ZephraStLinkAddressSetFactory::create(int32_t kind)
{
    // The kind numbers have gaps, 3 and 5 among them, so callers must handle null. The set comes
    // back unbuilt; build() has to be called on it before use.
    switch (kind) {
    case kStLinkInputKind:
        return std::make_unique<ZephraStLinkAddressSetInput>(kind);
    case kStLinkStInKind:
        return std::make_unique<ZephraStLinkAddressSetStIn>(kind);
    case kStLinkFxRtnKind:
        return std::make_unique<ZephraStLinkAddressSetFxRtn>(kind);
    case kStLinkMixKind:
        return std::make_unique<ZephraStLinkAddressSetMix>(kind);
    case kStLinkMatrixKind:
        return std::make_unique<ZephraStLinkAddressSetMatrix>(kind);
    case kStLinkStereoKind:
        return std::make_unique<ZephraStLinkAddressSetStereo>(kind);
    case kStLinkChLinkKind:
        return std::make_unique<ZephraStLinkAddressSetChLink>(kind);
    default:
        return nullptr;
    }
}

} // namespace ZEPHRA
