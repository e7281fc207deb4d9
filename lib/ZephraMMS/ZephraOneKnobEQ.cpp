/*
 * Drives a channel's EQ from one depth value in one of three modes. onChanged reads the mode name
 * from the channel, picks the shared mode object for it and runs it on the channel and its
 * partner, counting successful writes. The intensity mode copies live items to backup items and
 * scales the backed-up gains by depth; the vocal and loudness modes compute live items from fixed
 * tables. One list, backupPairs, ties live items to backups and also tells the table modes an
 * item's slot and parameter. Turning the switch on puts the channel in the intensity mode.
 */
#include "ZephraMMS/ZephraOneKnobEQ.h"

#include "ZephraMMS/ZephraMMSLinkConstants.h"
#include "ZephraMMS/ZephraMMSLinkResult.h"
#include "klib/KVariant.h"

#include <cmath>

namespace ZEPHRA {

namespace {

    // Item numbers are positions in kItemPaths, and backupPairs uses the same numbers as literals,
    // so inserting a path means renumbering both.
    enum Item : uint32_t {
        kItemChannels = 0,
        kItemRelation = 1,
        kItemOn = 2,
        kItemSwitch = 4,
        kItemMode = 5,
        kItemDepth = 6,
        kItemHPFOn = 7,
        kItemLowType = 9,
        kItemHighType = 18,
        kFirstWatched = 2,
        kLastWatched = 38,
    };

    // Which channel kinds have an item.
    enum Presence { kAll, kInputOnly, kAllButInput, kWithRelation };

    struct ItemPath {
        const char* suffix; // after the channel collection's name
        Presence presence;
    };

    // Live items 7 to 22 are followed by backups 23 to 38 in the same order, so a backup is its
    // live item plus 16.
    constexpr ItemPath kItemPaths[ZephraOneKnobEQAddressSet::kItems] = {
        { "", kAll },
        { "Signal/Relation", kWithRelation },
        { "PEQ/On", kAll },
        { "PEQ/Bank/Type", kAll },
        { "PEQ/Bank/OneKnob/On", kAll },
        { "PEQ/Bank/OneKnob/Mode", kAll },
        { "PEQ/Bank/OneKnob/Depth", kAll },
        { "PEQ/Bank/HPF/On", kInputOnly },
        { "PEQ/Bank/HPF/Frequency", kInputOnly },
        { "PEQ/Bank/BandL/Type", kAll },
        { "PEQ/Bank/BandL/HPFOn", kAllButInput },
        { "PEQ/Bank/BandL/Frequency", kAll },
        { "PEQ/Bank/BandL/Gain", kAll },
        { "PEQ/Bank/BandL/Q", kAll },
        { "PEQ/Bank/Band/Type", kAll },
        { "PEQ/Bank/Band/Frequency", kAll },
        { "PEQ/Bank/Band/Gain", kAll },
        { "PEQ/Bank/Band/Q", kAll },
        { "PEQ/Bank/BandH/Type", kAll },
        { "PEQ/Bank/BandH/LPFOn", kAll },
        { "PEQ/Bank/BandH/Frequency", kAll },
        { "PEQ/Bank/BandH/Gain", kAll },
        { "PEQ/Bank/BandH/Q", kAll },
        { "PEQ/OneKnobBackup/HPF/On", kInputOnly },
        { "PEQ/OneKnobBackup/HPF/Frequency", kInputOnly },
        { "PEQ/OneKnobBackup/BandL/Type", kAll },
        { "PEQ/OneKnobBackup/BandL/HPFOn", kAllButInput },
        { "PEQ/OneKnobBackup/BandL/Frequency", kAll },
        { "PEQ/OneKnobBackup/BandL/Gain", kAll },
        { "PEQ/OneKnobBackup/BandL/Q", kAll },
        { "PEQ/OneKnobBackup/Band/Type", kAll },
        { "PEQ/OneKnobBackup/Band/Frequency", kAll },
        { "PEQ/OneKnobBackup/Band/Gain", kAll },
        { "PEQ/OneKnobBackup/Band/Q", kAll },
        { "PEQ/OneKnobBackup/BandH/Type", kAll },
        { "PEQ/OneKnobBackup/BandH/LPFOn", kAll },
        { "PEQ/OneKnobBackup/BandH/Frequency", kAll },
        { "PEQ/OneKnobBackup/BandH/Gain", kAll },
        { "PEQ/OneKnobBackup/BandH/Q", kAll },
    };

    enum Mode { kIntensity = 0, kVocal = 1, kLoudness = 2, kModeCount = 3 };

    // The channel kinds and how many of their channels each mode serves (0: not served).
    struct KindRow {
        int32_t kind;
        const char* collection;
        uint32_t served[kModeCount];
    };
    // Vocal serves just kind 0 and loudness just the other kinds, so the tables of each can omit
    // items its kinds lack.
    constexpr KindRow kKinds[] = {
        { 0, "InputChannel", { 16, 16, 0 } },
        { 1, "StInChannel", { 2, 0, 2 } },
        { 2, "FxRtnChannel", { 4, 0, 4 } },
        { 4, "Mix", { 6, 0, 6 } },
        { 6, "Matrix", { 2, 0, 2 } },
        { 7, "Stereo", { 2, 0, 2 } },
    };

    const KindRow* kindRow(int32_t kind)
    {
        for (const KindRow& row : kKinds) {
            if (row.kind == kind)
                return &row;
        }
        return nullptr;
    }

    bool isPresent(Presence presence, int32_t kind)
    {
        switch (presence) {
        case kAll:
            return true;
        case kInputOnly:
            return kind == 0;
        case kAllButInput:
            return kind != 0;
        case kWithRelation:
            return kind == 0 || kind == 4 || kind == 6;
        }
        return false;
    }

    // Mid1 and Mid2 must stay adjacent because slotOf adds the element number to kSlotMid1.
    enum BandSlot : uint32_t { kSlotHPF = 0, kSlotLow = 1, kSlotMid1 = 2, kSlotMid2 = 3, kSlotHigh = 4 };
    enum TableParameter : uint32_t { kType = 0, kSwitch = 1, kFrequency = 2, kGain = 3, kQ = 4 };
    // Pair parameters and table parameters are numbered differently: gain is 4 in a backup pair
    // but 3 in TableParameter. tableParameterOf converts.
    constexpr uint32_t kPairGain = 4;

    uint32_t slotOf(const ZephraOneKnobBackupPair& pair, uint32_t element)
    {
        static constexpr uint32_t kSlots[4] = { kSlotHPF, kSlotLow, kSlotMid1, kSlotHigh };
        // Band 2 holds two elements with a slot apiece: element 0 gives slot 2 and element 1 gives
        // slot 3. The mask keeps an out-of-range band inside kSlots.
        return pair.band == 2 ? kSlotMid1 + element : kSlots[pair.band & 3];
    }

    uint32_t tableParameterOf(const ZephraOneKnobBackupPair& pair)
    {
        static constexpr uint32_t kParameters[6] = { kType, kSwitch, kSwitch, kFrequency, kGain, kQ };
        return kParameters[pair.parameter < 6 ? pair.parameter : 0];
    }

    // Two-point tables from depth 0 to depth 100.
    struct Line {
        ZephraOneKnobPoint points[2];
    };
    // Equal ends hold an item constant over the whole knob; line(0, 2000) gives 1000 at depth 50.
    constexpr Line line(int32_t at0, int32_t at100)
    {
        return Line { { { 0, at0 }, { 100, at100 } } };
    }

    // Switch tables step at the upper point: depth 0 gives 0, and depth 1 already gives 1.
    constexpr ZephraOneKnobPoint kVocalHPFOn[] = { { 0, 0 }, { 1, 1 }, { 100, 1 } };
    // Interpolated between points: depth 2 lies between 800 at 1 and 850 at 4, giving 816.67, cut
    // to 816.
    constexpr ZephraOneKnobPoint kVocalHPFFrequency[]
        = { { 0, 800 }, { 1, 800 }, { 4, 850 }, { 7, 900 }, { 10, 950 }, { 13, 1000 }, { 34, 1060 }, { 37, 1120 },
              { 40, 1180 }, { 43, 1250 }, { 93, 1320 }, { 97, 1400 }, { 100, 1400 } };
    constexpr ZephraOneKnobPoint kVocalLowGain[]
        = { { 0, 0 }, { 16, -50 }, { 19, -100 }, { 22, -150 }, { 25, -200 }, { 28, -250 }, { 31, -300 }, { 46, -350 },
              { 49, -400 }, { 52, -450 }, { 55, -500 }, { 58, -550 }, { 61, -600 }, { 100, -600 } };
    constexpr ZephraOneKnobPoint kVocalMid2Gain[]
        = { { 0, 0 }, { 81, 50 }, { 85, 100 }, { 89, 150 }, { 93, 200 }, { 100, 200 } };
    constexpr ZephraOneKnobPoint kVocalHighGain[] = { { 0, 0 }, { 65, 50 }, { 69, 100 }, { 73, 150 }, { 77, 200 },
        { 81, 150 }, { 85, 100 }, { 89, 50 }, { 93, 0 }, { 100, 0 } };

    struct LineEntry {
        uint32_t slot;
        uint32_t parameter;
        Line line;
    };
    // Holds the items that stay constant in the vocal mode; its moving gains and the HPF come from
    // the separate tables above. The low band's switch has no entry, since kind 0, the only one
    // served, lacks that item.
    constexpr LineEntry kVocalLines[] = {
        { kSlotLow, kType, line(0, 0) },
        { kSlotLow, kFrequency, line(3350, 3350) },
        { kSlotLow, kQ, line(700, 700) },
        { kSlotMid1, kType, line(0, 0) },
        { kSlotMid1, kFrequency, line(10000, 10000) },
        { kSlotMid1, kGain, line(0, 0) },
        { kSlotMid1, kQ, line(700, 700) },
        { kSlotMid2, kType, line(0, 0) },
        { kSlotMid2, kFrequency, line(30000, 30000) },
        { kSlotMid2, kQ, line(700, 700) },
        { kSlotHigh, kType, line(0, 0) },
        { kSlotHigh, kSwitch, line(0, 0) },
        { kSlotHigh, kFrequency, line(80000, 80000) },
        { kSlotHigh, kQ, line(700, 700) },
    };
    // No HPF slot appears because loudness does not serve kind 0, the only kind with those items.
    // At depth 50 the gains are 1000, -1000, 100 and 500 from low to high.
    constexpr LineEntry kLoudnessLines[] = {
        { kSlotLow, kType, line(0, 0) },
        { kSlotLow, kSwitch, line(0, 0) },
        { kSlotLow, kFrequency, line(900, 900) },
        { kSlotLow, kGain, line(0, 2000) },
        { kSlotLow, kQ, line(560, 560) },
        { kSlotMid1, kType, line(0, 0) },
        { kSlotMid1, kFrequency, line(4000, 4000) },
        { kSlotMid1, kGain, line(0, -2000) },
        { kSlotMid1, kQ, line(1000, 1000) },
        { kSlotMid2, kType, line(0, 0) },
        { kSlotMid2, kFrequency, line(20000, 20000) },
        { kSlotMid2, kGain, line(0, 200) },
        { kSlotMid2, kQ, line(1000, 1000) },
        { kSlotHigh, kType, line(1, 1) },
        { kSlotHigh, kSwitch, line(0, 0) },
        { kSlotHigh, kFrequency, line(60000, 60000) },
        { kSlotHigh, kGain, line(0, 1000) },
        { kSlotHigh, kQ, line(1000, 1000) },
    };

    template <size_t N> void addLines(ZephraOneKnobMorphing& tables, const LineEntry (&lines)[N])
    {
        // entry must stay a reference: the tables keep the pointer to its points, and a copy would
        // die at the end of the pass.
        for (const LineEntry& entry : lines)
            tables.add(entry.slot, entry.parameter, entry.line.points, 2);
    }

    template <size_t N>
    void addTable(
        ZephraOneKnobMorphing& tables, uint32_t slot, uint32_t parameter, const ZephraOneKnobPoint (&points)[N])
    {
        tables.add(slot, parameter, points, static_cast<uint32_t>(N));
    }

    bool isBackupItem(const ZephraOneKnobContext& context)
    {
        for (const ZephraOneKnobBackupPair& pair : ZephraOneKnobEQMode::backupPairs()) {
            if (context.addressIs(pair.backupItem))
                return true;
        }
        return false;
    }

    ZephraOneKnobEQModeIntensity& intensityMode()
    {
        // Both statics are built on first use and shared by the callers; the strategy comes first
        // because the mode's constructor takes it.
        static const ZephraOneKnobEQCalcStrategyIntensity strategy;
        static ZephraOneKnobEQModeIntensity mode(strategy);
        return mode;
    }

    ZephraOneKnobEQMode* modeOf(Mode mode)
    {
        static ZephraOneKnobEQModeVocal vocal;
        static ZephraOneKnobEQModeLoudness loudness;
        switch (mode) {
        case kIntensity:
            return &intensityMode();
        case kVocal:
            return &vocal;
        case kLoudness:
            return &loudness;
        case kModeCount:
            break;
        }
        return nullptr;
    }

} // namespace

// ---- address sets --------------------------------------------------------------------------

ZephraOneKnobEQAddressSet::ZephraOneKnobEQAddressSet(int32_t kind)
    : ZephraMMSPluginAddressSet(kind)
{
}

int32_t ZephraOneKnobEQAddressSet::build(MMS::CollectionWrapper* accessor)
{
    const KindRow* row = kindRow(kind());
    if (row == nullptr)
        return kLinkFailed;
    // Sized once before the loop, because growing the vector later could leave the c_str pointers
    // in paths dangling.
    m_paths.assign(kItems, std::string());
    const char* paths[kItems] = {};
    for (uint32_t i = 0; i < kItems; ++i) {
        if (!isPresent(kItemPaths[i].presence, kind()))
            continue;
        m_paths[i] = row->collection;
        if (kItemPaths[i].suffix[0] != '\0')
            m_paths[i] += std::string("/") + kItemPaths[i].suffix;
        paths[i] = m_paths[i].c_str();
    }
    const int32_t result = buildItems(accessor, paths, kItems);
    setLookupGroups(1);
    addItemsToLookup(0, kFirstWatched, kLastWatched);
    return result;
}

std::unique_ptr<ZephraOneKnobEQAddressSet> ZephraOneKnobEQAddressSetFactory::create(int32_t kind)
{
    return kindRow(kind) != nullptr ? std::make_unique<ZephraOneKnobEQAddressSet>(kind) : nullptr;
}

// ---- modes ---------------------------------------------------------------------------------

const std::vector<ZephraOneKnobBackupPair>& ZephraOneKnobEQMode::backupPairs()
{
    // The columns are element count, band, pair parameter, live item and backup item: { 2, 2, 4,
    // 16, 32 } is the gain of the two mid bands.
    static const std::vector<ZephraOneKnobBackupPair> pairs {
        { 1, 0, 1, 7, 23 },
        { 1, 0, 3, 8, 24 },
        { 1, 1, 0, 9, 25 },
        { 1, 1, 1, 10, 26 },
        { 1, 1, 3, 11, 27 },
        { 1, 1, 4, 12, 28 },
        { 1, 1, 5, 13, 29 },
        { 2, 2, 0, 14, 30 },
        { 2, 2, 3, 15, 31 },
        { 2, 2, 4, 16, 32 },
        { 2, 2, 5, 17, 33 },
        { 1, 3, 0, 18, 34 },
        { 1, 3, 2, 19, 35 },
        { 1, 3, 3, 20, 36 },
        { 1, 3, 4, 21, 37 },
        { 1, 3, 5, 22, 38 },
    };
    return pairs;
}

KVariant ZephraOneKnobEQCalcStrategy::calculate(const KVariant&, const KVariant&) const
{
    return KVariant();
}

KVariant ZephraOneKnobEQCalcStrategyIntensity::calculate(const KVariant& backup, const KVariant& depth) const
{
    bool backupOk = false;
    bool depthOk = false;
    const int64_t gain = backup.toInt(&backupOk);
    const int64_t knob = depth.getInteger(&depthOk);
    if (!backupOk || !depthOk)
        return KVariant();
    // Depth 50 gives the backup itself, 25 half and 100 twice: -600 becomes -300 at 25 and -1200
    // at 100. The product is 64-bit, and the division cuts toward zero, so 5 at depth 25 gives 2.
    return KVariant(static_cast<int32_t>(gain * knob / 50));
}

ZephraOneKnobEQModeIntensity::ZephraOneKnobEQModeIntensity(const ZephraOneKnobEQCalcStrategy& strategy)
    : m_strategy(strategy)
{
}

int32_t ZephraOneKnobEQModeIntensity::onModeSelected(const ZephraOneKnobContext& context, int32_t* count)
{
    // With the switch off, selecting the mode writes nothing; with it on, the mode starts over as
    // after a switch-on.
    return context.isOn(kItemSwitch) ? onSwitchedOn(context, count) : kLinkOk;
}

int32_t ZephraOneKnobEQModeIntensity::save(const ZephraOneKnobContext& context, int32_t* count) const
{
    for (const ZephraOneKnobBackupPair& pair : backupPairs()) {
        if (context.set().item(pair.liveItem) == nullptr || context.set().item(pair.backupItem) == nullptr)
            continue;
        for (uint32_t element = 0; element < pair.elements; ++element) {
            KVariant live;
            // A live item that cannot be read leaves its old backup in place, and the loop goes
            // on.
            if (context.readItem(pair.liveItem, live, element) == kLinkOk)
                countWrite(context.writeItem(pair.backupItem, live, element), count);
        }
    }
    return kLinkOk;
}

int32_t ZephraOneKnobEQModeIntensity::onSwitchedOn(const ZephraOneKnobContext& context, int32_t* count)
{
    // The backup must be taken before the knob can scale, since applyDepth computes from the
    // backup rather than from the live gains.
    static_cast<void>(save(context, count));
    // 50 is the depth at which calculate returns the backup unchanged, so the live gains need no
    // write here.
    const int32_t result = context.writeUnsigned(kItemDepth, 50);
    countWrite(result, count);
    return result < 0 ? kLinkFailed : kLinkOk;
}

int32_t ZephraOneKnobEQModeIntensity::onSwitchedOff(const ZephraOneKnobContext& context, int32_t* count)
{
    // The current live values become the new backup and the depth returns to 50; the live gains
    // are not put back to the earlier backup.
    return onSwitchedOn(context, count);
}

int32_t ZephraOneKnobEQModeIntensity::onParameterChanged(const ZephraOneKnobContext& context, int32_t* count)
{
    if (!context.isOn(kItemSwitch))
        return kLinkOk;
    // Comes before applyDepth, which reads the backups through the context, so a changed backup is
    // written before it is scaled.
    countWrite(context.rewriteValue(), count);
    if (context.addressIs(kItemDepth))
        return applyDepth(context.value(), context, count);
    // A change to a live item ends here with the rewrite; a new backup value is rescaled at the
    // current depth, read from the channel.
    if (!isBackupItem(context))
        return kLinkOk;
    KVariant depth;
    if (context.readItem(kItemDepth, depth) != kLinkOk)
        return kLinkFailed;
    return applyDepth(depth, context, count);
}

int32_t ZephraOneKnobEQModeIntensity::applyDepth(
    const KVariant& depth, const ZephraOneKnobContext& context, int32_t* count) const
{
    // A low or high band whose live type reads 2 keeps its gain; an unreadable type counts as not
    // 2, so the gain is scaled.
    const bool lowIsShelf = context.readsUnsigned(kItemLowType, 2);
    const bool highIsShelf = context.readsUnsigned(kItemHighType, 2);
    for (const ZephraOneKnobBackupPair& pair : backupPairs()) {
        if (pair.parameter != kPairGain || (pair.band == 1 && lowIsShelf) || (pair.band == 3 && highIsShelf))
            continue;
        for (uint32_t element = 0; element < pair.elements; ++element) {
            KVariant backup;
            // The gain is derived from the backup, not from the live gain, so turning the knob
            // back and forth does not accumulate rounding.
            if (context.readItem(pair.backupItem, backup, element) != kLinkOk)
                continue;
            const KVariant gain = m_strategy.calculate(backup, depth);
            if (gain.isValid())
                countWrite(context.writeItem(pair.liveItem, gain, element), count);
        }
    }
    return kLinkOk;
}

bool ZephraOneKnobEQMorphing::evaluate(
    uint32_t parameter, const ZephraOneKnobTable& table, const KVariant& depth, KVariant& value) const
{
    value.clear();
    uint32_t i = 0;
    int32_t d = 0;
    if (!findSegment(table, depth, &i, &d))
        return false;
    const ZephraOneKnobPoint& p0 = table.points[i];
    const ZephraOneKnobPoint& p1 = table.points[i + 1];
    switch (parameter) {
    case kType:
    case kSwitch:
        // Steps instead of interpolating: the lower value holds until the depth reaches the upper
        // point. findSegment gives the earlier segment at a shared point, so without this test
        // depth 1 of kVocalHPFOn would still give 0.
        value = static_cast<uint32_t>(static_cast<uint8_t>(d < static_cast<int32_t>(p1.depth) ? p0.value : p1.value));
        return true;
    case kFrequency:
        value = static_cast<uint32_t>(
            interpolate(static_cast<uint32_t>(p0.value), static_cast<uint32_t>(p1.value), p0, p1, d));
        return true;
    case kGain:
        // Points are narrowed to signed 16 bits before interpolating, so negative gains keep their
        // sign: the vocal low gain at depth 5 is -15.625, cut to -15.
        value = static_cast<int32_t>(static_cast<int16_t>(
            interpolate(static_cast<int16_t>(p0.value), static_cast<int16_t>(p1.value), p0, p1, d)));
        return true;
    case kQ:
        value = static_cast<uint32_t>(static_cast<uint16_t>(
            interpolate(static_cast<uint16_t>(p0.value), static_cast<uint16_t>(p1.value), p0, p1, d)));
        return true;
    default:
        return false;
    }
}

int32_t ZephraOneKnobEQModeMorphingBase::onModeSelected(const ZephraOneKnobContext& context, int32_t* count)
{
    return context.isOn(kItemSwitch) ? onSwitchedOn(context, count) : kLinkOk;
}

int32_t ZephraOneKnobEQModeMorphingBase::onSwitchedOn(const ZephraOneKnobContext& context, int32_t* count)
{
    countWrite(context.writeUnsigned(kItemDepth, 0), count);
    // The depth is passed as 0 because the change may be to the mode item, whose value is not a
    // depth.
    return applyDepth(KVariant(int32_t { 0 }), context, count);
}

// Resets the depth alone; these modes take no backup, so the live items keep their last values.
int32_t ZephraOneKnobEQModeMorphingBase::onSwitchedOff(const ZephraOneKnobContext& context, int32_t* count)
{
    const int32_t result = context.writeUnsigned(kItemDepth, 0);
    countWrite(result, count);
    return result < 0 ? kLinkFailed : kLinkOk;
}

int32_t ZephraOneKnobEQModeMorphingBase::onParameterChanged(const ZephraOneKnobContext& context, int32_t* count)
{
    if (!context.isOn(kItemSwitch))
        return kLinkOk;
    countWrite(context.rewriteValue(), count);
    return context.addressIs(kItemDepth) ? applyDepth(context.value(), context, count) : kLinkOk;
}

int32_t ZephraOneKnobEQModeMorphingBase::applyDepth(
    const KVariant& depth, const ZephraOneKnobContext& context, int32_t* count) const
{
    for (const ZephraOneKnobBackupPair& pair : backupPairs()) {
        if (context.set().item(pair.liveItem) == nullptr)
            continue;
        for (uint32_t element = 0; element < pair.elements; ++element) {
            const uint32_t parameter = tableParameterOf(pair);
            // A pair without a table gets an empty one, evaluate fails on it and the item stays
            // untouched. The second mid gain, for example, looks up slot 3 and table parameter 3.
            const ZephraOneKnobTable table = m_tables.lookup(slotOf(pair, element), parameter);
            KVariant value;
            if (m_tables.evaluate(parameter, table, depth, value))
                countWrite(context.writeItem(pair.liveItem, value, element), count);
        }
    }
    return kLinkOk;
}

ZephraOneKnobEQModeVocal::ZephraOneKnobEQModeVocal()
{
    // The keys here and in kVocalLines do not overlap; add keeps the first table for a key, so a
    // duplicate would be ignored without notice.
    addTable(m_tables, kSlotHPF, kSwitch, kVocalHPFOn);
    addTable(m_tables, kSlotHPF, kFrequency, kVocalHPFFrequency);
    addTable(m_tables, kSlotLow, kGain, kVocalLowGain);
    addTable(m_tables, kSlotMid2, kGain, kVocalMid2Gain);
    addTable(m_tables, kSlotHigh, kGain, kVocalHighGain);
    addLines(m_tables, kVocalLines);
}

int32_t ZephraOneKnobEQModeVocal::onParameterChanged(const ZephraOneKnobContext& context, int32_t* count)
{
    // The base runs first because its applyDepth also writes the HPF switch from kVocalHPFOn; the
    // copy of the EQ's on state below must come last to win.
    const int32_t result = ZephraOneKnobEQModeMorphingBase::onParameterChanged(context, count);
    if (!context.isOn(kItemSwitch))
        return result;
    KVariant depth;
    if (context.readItem(kItemDepth, depth) != kLinkOk)
        return kLinkFailed;
    bool integer = false;
    // At depth 0 the HPF switch is not tied to the EQ's on state. getInteger stands on the left so
    // that the flag is set before it is tested; a depth that is no integer does not count as 0.
    if (depth.getInteger(&integer) == 0 && integer)
        return result;
    KVariant eqOn;
    if (context.readItem(kItemOn, eqOn) != kLinkOk)
        return kLinkFailed;
    const int32_t written = context.writeItem(kItemHPFOn, eqOn);
    countWrite(written, count);
    return written < 0 ? kLinkFailed : result;
}

ZephraOneKnobEQModeLoudness::ZephraOneKnobEQModeLoudness()
{
    addLines(m_tables, kLoudnessLines);
}

// ---- node ----------------------------------------------------------------------------------

ZephraOneKnobEQ::ZephraOneKnobEQ() = default;
ZephraOneKnobEQ::~ZephraOneKnobEQ() = default;

int32_t ZephraOneKnobEQ::initialize()
{
    if (accessor() == nullptr)
        return kLinkFailed;
    m_sets.build(accessor(), { 0, 1, 2, 4, 6, 7 }, &ZephraOneKnobEQAddressSetFactory::create);
    return kLinkOk;
}

bool ZephraOneKnobEQ::watchedCollections(std::vector<uint32_t>* ids) const
{
    m_sets.addCollections(ids);
    return true;
}

int32_t ZephraOneKnobEQ::onChanged(
    const KVariant& value, const KVariant*, uint32_t, const LinkAddress& address, MMS::MMS_PLUGIN_STRUCT* context)
{
    if (!address.isComplete() || context == nullptr)
        return kLinkFailed;
    const ZephraOneKnobEQAddressSet* found = m_sets.byCollection(address.ids, address.depth);
    if (found == nullptr || !found->inLookup(0, address.ids, address.depth) || found->item(kItemMode) == nullptr)
        return 0;
    const ZephraOneKnobEQAddressSet& set = *found;
    const ZephraOneKnobContext changed(accessor(), set, value, address, context);
    KVariant modeName;
    // The mode is read from the channel rather than taken from value, which may belong to another
    // item; without a readable mode nothing is written.
    if (changed.readItem(kItemMode, modeName) != kLinkOk)
        return 0;
    const KindRow* row = kindRow(set.kind());
    Mode mode = kModeCount;
    static constexpr uint32_t kModeConstants[kModeCount] = { kLinkModeIntensity, kLinkModeVocal, kLinkModeLoudness };
    for (uint32_t m = 0; m < kModeCount; ++m) {
        // The name must match and the channel must lie below the served count: vocal covers
        // channels 0 to 15 on kind 0 and none on kind 1.
        if (modeName == getLinkConstant(kModeConstants[m]) && row != nullptr && changed.channel() < row->served[m])
            mode = static_cast<Mode>(m);
    }
    if (mode == kModeCount)
        return 1;
    // Chosen once from the changed channel; the partner runs the same mode without its own mode
    // item being read.
    ZephraOneKnobEQMode* modeObject = modeOf(mode);
    const bool switchChange = changed.addressIs(kItemSwitch);
    const bool switchedOn = switchChange && value == KVariant(uint32_t { 1 });
    int32_t count = 0;
    static_cast<void>(runOnChannelAndPartner(
        accessor(), set, kItemRelation, value, address, context, [&](const ZephraOneKnobContext& channel) {
            if (channel.addressIs(kItemMode))
                return modeObject->onModeSelected(channel, &count);
            if (switchedOn) {
                // The mode item is written before the backup, and a failed write ends the
                // operation for this channel, so no backup or depth is written under another mode.
                // The partner is still tried.
                const int32_t written = channel.writeItem(kItemMode, getLinkConstant(kLinkModeIntensity));
                if (written < 0)
                    return written;
                countWrite(written, &count);
                return intensityMode().onSwitchedOn(channel, &count);
            }
            if (switchChange)
                return modeObject->onSwitchedOff(channel, &count);
            return modeObject->onParameterChanged(channel, &count);
        }));
    return count;
}

} // namespace ZEPHRA
