/*
 * Stores the settings of a channel as library records and writes them back to a channel of the
 * same or a compatible kind, as a whole or by module. capture makes one record for the target and
 * one for its stereo-link partner, each holding up to three snapshots from the Mixing, Processing
 * and FX fields. recall selects the compatible records, decides from the link state how they are
 * spread over one or two channels, and sends each through recallRecord to recallField. There the
 * snapshot is unpacked into a scratch field, adjusted, and its module part written to the live
 * field. moduleAddress serves both directions, so a change to it affects what is stored as well as
 * what is recalled.
 */
#include "MMSFunc/config/mmsf_ChLibraryContentsImplForPZ.h"

#include "MMSFunc/config/ZephraAddressSupport.h"
#include "MMSFunc/mmsf_AbstractFilter.h"
#include "MMSFunc/mmsf_FieldCollection.h"
#include "MMSFunc/mmsf_FieldFactory.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "MMSFunc/mmsf_RecallSafe.h"
#include "MMSFunc/mmsf_Result.h"

#include "ZephraCore/PatchValue.h"
#include "klib/KVariant.h"

#include <cstring>
#include <string>

namespace MMSFUNC {

namespace {

    // The scratch field is created under this name, so each address into it has to use the same
    // root.
    constexpr const char* kScratchRoot = "Root";
    constexpr const char* kEffectNamePath = "FX/Param/LibraryName";
    constexpr uint32_t kNoGroup = 0;
    constexpr uint8_t kLastWrite = 1;
    constexpr int32_t kPanLeft = -63;
    constexpr int32_t kPanRight = 63;
    constexpr int32_t kRelationLower = 128;
    constexpr int32_t kRelationHigher = 1;
    constexpr size_t kEffectNameBytes = 24;

    // The rack keeps 24 bytes of a name; a cut never splits a UTF-8 character.
    KVariant effectNameValue(const char* name)
    {
        // Looks at one byte more than the limit, which is enough to tell a name that is too long
        // from one that just fits.
        size_t length = strnlen(name, kEffectNameBytes + 1);
        if (length > kEffectNameBytes) {
            length = kEffectNameBytes;
            // name[length] is the first byte to be dropped. While it is a continuation byte
            // (binary 10xxxxxx), the cut lies inside a character and moves back. For 23 ASCII
            // letters followed by a two-byte character, the cut starts at 24, finds the second
            // byte there, moves to 23, finds the lead byte and stops, so 23 bytes remain.
            while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0u) == 0x80u)
                --length;
        }
        // The temporary string supplies the terminating zero that a name cut in the middle lacks.
        return KVariant(std::string(name, length).c_str(), KVariant::kMaxStringSize);
    }

    struct KindRow {
        uint32_t kind;
        const char* root;
    };

    // The preset kinds; their codes are the channel-reference names.
    constexpr KindRow kKinds[] = {
        { kRefInput, "InputChannel" },
        { kRefStereoInput, "StInChannel" },
        { kRefFxReturn, "FxRtnChannel" },
        { kRefGroup, "Group" },
        { kRefMix, "Mix" },
        { kRefStereoMix, "StMix" },
        { kRefStereo, "Stereo" },
        { kRefMono, "Mono" },
        { kRefDCA, "DCA" },
        { kRefFxRack, "FX" },
        { kRefInsertFx, "InsFX" },
        { kRefMatrix, "Matrix" },
        { kRefFxBus, "FxBus" },
    };

    // Null means that the library doesn't hold this kind, kRefOmniOut for example. kindRoot passes
    // the null on, and capture and recall then fail.
    const KindRow* kindRowOf(uint32_t kind)
    {
        for (const KindRow& row : kKinds)
            if (row.kind == kind)
                return &row;
        return nullptr;
    }

    struct ModuleRow {
        const char* name;
        bool addressable;
        const char* mixingPath; // below the channel root ("" the whole channel); null: no Mixing part
        bool hasPort; // the patched input port
        bool hasRack; // the effect rack
    };

    // "DELAY" is taken as a module, but no field gives it an address on this console.
    constexpr ModuleRow kModules[] = {
        { "ALL", true, "", true, true },
        { "EQ", true, "/PEQ", false, false },
        { "GATE", true, "/Gate", false, false },
        { "COMP", true, "/Comp", false, false },
        { "LEVELER", true, "/Leveler", false, false },
        { "DUCKER", true, "/Ducker", false, false },
        { "GEQ", true, "/GEQ", false, false },
        { "FX", true, nullptr, false, true },
        { "DELAY", false, nullptr, false, false },
    };

    // Also serves as the test for a known module name. The comparison is exact, so case matters,
    // and a null name is answered before strcmp could read it.
    const ModuleRow* moduleRowOf(const char* module)
    {
        if (!module)
            return nullptr;
        for (const ModuleRow& row : kModules)
            if (std::strcmp(row.name, module) == 0)
                return &row;
        return nullptr;
    }

    bool isModule(const char* module, const char* name)
    {
        return module && std::strcmp(module, name) == 0;
    }

    // Slots that a row leaves out are zero: kRefNone among the kinds and null among the modules.
    // holds and listsModule must skip both.
    struct CompatibilityRow {
        uint32_t targets[2];
        uint32_t records[2];
        const char* modules[4];
    };

    // isCompatible answers from the first row that holds both kinds, so a pair of target and
    // record kind must stay within one row. A mix, for instance, takes "GEQ" from a stereo record
    // but not from a matrix record.
    constexpr CompatibilityRow kCompatibility[] = {
        { { kRefInput }, { kRefInput }, { "ALL", "EQ", "GATE", "COMP" } },
        { { kRefInput }, { kRefStereoInput, kRefFxReturn }, { "GATE", "COMP" } },
        { { kRefStereoInput, kRefFxReturn }, { kRefStereoInput, kRefFxReturn }, { "ALL", "EQ", "GATE", "COMP" } },
        { { kRefStereoInput, kRefFxReturn }, { kRefInput }, { "GATE", "COMP" } },
        { { kRefMix }, { kRefMix }, { "ALL", "EQ", "GEQ", "COMP" } },
        { { kRefMix }, { kRefStereo }, { "EQ", "GEQ", "COMP" } },
        { { kRefMix }, { kRefMatrix }, { "EQ", "COMP" } },
        { { kRefStereo }, { kRefStereo }, { "ALL", "EQ", "GEQ", "COMP" } },
        { { kRefStereo }, { kRefMix }, { "EQ", "GEQ", "COMP" } },
        { { kRefStereo }, { kRefMatrix }, { "EQ", "COMP" } },
        { { kRefMatrix }, { kRefMatrix }, { "ALL", "EQ", "COMP" } },
        { { kRefMatrix }, { kRefMix, kRefStereo }, { "EQ", "COMP" } },
        { { kRefFxBus }, { kRefFxBus }, { "ALL", "FX" } },
    };

    bool holds(const uint32_t (&kinds)[2], uint32_t kind)
    {
        // Without the test for kRefNone, an empty reference would match the unused second slot of
        // a row.
        return kind != kRefNone && (kinds[0] == kind || kinds[1] == kind);
    }

    bool listsModule(const CompatibilityRow& row, const char* module)
    {
        for (const char* name : row.modules)
            if (name && isModule(module, name))
                return true;
        return false;
    }

    // The address at path in a field, the channel's index on level 0, deeper levels 0.
    bool pointAtChannel(
        MMSAddress& address, MMS::IField* field, const char* rootName, const std::string& path, uint32_t channel)
    {
        // On failure the address is cleared, so a depth of 0 means that there is nothing to
        // address. moduleAddress hands this on to its callers.
        if (!field || isFailure(address.setPath(field, rootName, path.c_str()))
            || isFailure(address.setIndex(0, static_cast<int32_t>(channel)))) {
            address.clear();
            return false;
        }
        return true;
    }

    // Every element the address covers takes the value; a missing path writes nothing.
    void writeEvery(MMS::IField* field, const std::string& path, uint32_t channel, int32_t value)
    {
        MMSAddress address;
        if (!pointAtChannel(address, field, nullptr, path, channel))
            return;
        // Level 0 stays on the channel and the deeper levels are opened, so a send pan is written
        // for each destination of that channel at once.
        for (uint32_t level = 1; level < address.depth(); ++level)
            address.setWildcard(level);
        // The values are read just to learn how many elements the wildcards cover, as the write
        // below passes one value for each.
        std::vector<KVariant> values;
        if (isFailure(address.getValues(MMSAddress::kAccessValue, values)) || values.empty())
            return;
        address.setValues(std::vector<KVariant>(values.size(), KVariant(value)), 0);
    }

    // One list for all channel kinds. A path that a kind doesn't have is skipped in writeEvery.
    constexpr const char* kSendPans[] = { "/ToMix/Pan", "/ToStMix/Pan", "/ToStereo/Pan", "/ToMatrix/Pan" };

} // namespace

// Rebuilds the address from its ids and indexes instead of its path text, so out points at the
// same elements below another field and root. Callers must check the result before using out.
bool ChLibraryContentsImplForPZ::addressInCopy(
    MMSAddress& out, const MMSAddress& address, MMS::IField* field, const char* rootName)
{
    int32_t indexes[MMSAddress::kMaxDepth] = {};
    for (uint32_t level = 0; level < address.depth(); ++level)
        indexes[level] = static_cast<int32_t>(address.indexArray()[level]);
    return !isFailure(out.setIds(field, rootName, address.idArray(), address.depth()))
        && !isFailure(out.setIndexArray(indexes, address.depth()));
}

// The parts point into the record and copy nothing, so the record must outlive them. Tying each
// field kind to its snapshot and flag lets captureRecord handle all three in one loop.
std::array<ChLibraryContentsImplForPZ::RecordPart, 3> ChLibraryContentsImplForPZ::partsOf(
    LibraryItemChannelRecord& record)
{
    return { RecordPart { kMixingKind, &record.mixing, &record.hasMixing },
        RecordPart { kProcessingKind, &record.processing, &record.hasProcessing },
        RecordPart { kFxKind, &record.fx, &record.hasFx } };
}

// Searches the preset kinds only. "OUTP" is a name channelKindName knows, but its kind is not in
// kKinds, so it gives kRefNone here.
uint32_t ChLibraryContentsImplForPZ::kindNumberOfCode(const char* code)
{
    if (!code)
        return kRefNone;
    for (const KindRow& row : kKinds) {
        const char* name = channelKindName(row.kind);
        if (name && std::strcmp(name, code) == 0)
            return row.kind;
    }
    return kRefNone;
}

ChannelRef ChLibraryContentsImplForPZ::kindOfCode(const char* code, int32_t index)
{
    const uint32_t kind = kindNumberOfCode(code);
    // A negative index is turned away before the cast could make it a large positive one. The
    // upper limit isn't checked here; kindRoot returns null for a reference that isn't valid.
    if (kind == kRefNone || index < 0)
        return ChannelRef();
    return ChannelRef(kind, static_cast<uint32_t>(index));
}

const char* ChLibraryContentsImplForPZ::kindRoot(const ChannelRef& channel)
{
    if (!channel.isValid())
        return nullptr;
    const KindRow* row = kindRowOf(channel.kind());
    return row ? row->root : nullptr;
}

bool ChLibraryContentsImplForPZ::isCompatible(
    const ChannelRef& target, const LibraryItemChannelRecord& record, const char* module)
{
    const uint32_t targetKind = target.kind();
    const uint32_t recordKind = record.channel.kind();
    if (targetKind == kRefNone || !moduleRowOf(module))
        return false;
    // Remembers whether the target kind appears in the table at all. If it does, pairs that aren't
    // listed are refused. If it doesn't, as with kRefMono or kRefDCA, a record of the same kind is
    // accepted with any known module.
    bool tabled = false;
    for (const CompatibilityRow& row : kCompatibility) {
        if (!holds(row.targets, targetKind))
            continue;
        tabled = true;
        if (holds(row.records, recordKind))
            return listsModule(row, module);
    }
    return !tabled && targetKind == recordKind;
}

// The result and the address together give three answers: a failure for unusable arguments, 0 with
// an empty address when the module has no part in this field, and 0 with a filled address
// otherwise. Callers have to test depth() before they use the address. exclusions lists live
// elements that a recall must leave as they are, and is filled for the Mixing field only.
int32_t ChLibraryContentsImplForPZ::moduleAddress(int32_t fieldKind, MMS::IField* field, const ChannelRef& target,
    const ChannelRef&, const char* module, int32_t mode, MMSAddress& address, std::vector<MMSAddress>& exclusions) const
{
    address.clear();
    exclusions.clear();
    const ModuleRow* row = moduleRowOf(module);
    const char* root = kindRoot(target);
    // "DELAY" has a row but isn't addressable, so it fails here, while a known module without a
    // part in this field returns 0 further down.
    if (!m_collection || fieldKind < 0 || fieldKind >= m_collection->fieldCount() || !row || !row->addressable || !root)
        return kResultFailed;
    switch (fieldKind) {
    case kMixingKind: {
        if (!row->mixingPath)
            return 0;
        // For input index 3 and "EQ" this yields "InputChannel/PEQ" with 3 on level 0. The empty
        // path of "ALL" leaves the channel root itself.
        const std::string base(root);
        if (!pointAtChannel(address, field, nullptr, base + row->mixingPath, target.index()))
            return 0;
        // When just the gate or compressor is recalled, the target keeps its own key-in selection.
        // "ALL" doesn't list these paths, so there they come from the record.
        std::vector<const char*> kept;
        if (isModule(module, "GATE"))
            kept = { "/Gate/KeyIn/SourceSelect", "/Gate/KeyIn/Source" };
        else if (isModule(module, "COMP"))
            kept = { "/Comp/KeyIn/SourceSelect" };
        // Relies on the numeric order of the mode constants. The two paths are added whatever the
        // module is; for "EQ" they have no effect on the live field, because the part written
        // there doesn't cover them.
        if (mode >= kSingleMode && mode <= kFoldMode) {
            kept.push_back("/GEQ/LRLink");
            kept.push_back("/Delay/LRLink");
        }
        for (const char* path : kept) {
            MMSAddress exclusion;
            if (!pointAtChannel(exclusion, field, nullptr, base + path, target.index()))
                continue;
            for (uint32_t level = 1; level < exclusion.depth(); ++level)
                exclusion.setWildcard(level);
            exclusions.push_back(exclusion);
        }
        return 0;
    }
    case kProcessingKind: {
        if (!row->hasPort)
            return 0;
        // Has to come before channelInputSource, which reports a failure for kinds without a
        // patch. For those, having no port is a normal result.
        if (!channelPatchSourcePath(target.kind()))
            return 0;
        ChannelRef source;
        // The port is found through the target's present patch, not through the record, so
        // recalled port settings go to whatever port feeds the target at this moment.
        if (isFailure(channelInputSource(m_collection, source, target)))
            return kResultFailed;
        // Source kinds other than these two have no port settings here and leave the address
        // empty.
        const char* portPath = source.kind() == kSourceInput ? "BuiltIn/InputPort"
            : source.kind() == kSourceDante                  ? "Dante/InputPort"
                                                             : nullptr;
        if (!portPath || !field || isFailure(address.setPath(field, nullptr, portPath))
            || isFailure(address.setIndex(1, static_cast<int32_t>(source.index()))))
            address.clear();
        return 0;
    }
    case kFxKind: {
        if (!row->hasRack)
            return 0;
        // An effect bus and a rack with the same index share one element of "FX". The result can
        // be ignored, since a failure leaves the address empty.
        if (target.kind() == kRefFxRack || target.kind() == kRefFxBus)
            pointAtChannel(address, field, nullptr, "FX", target.index());
        return 0;
    }
    default:
        return 0;
    }
}

int32_t ChLibraryContentsImplForPZ::capture(
    const char* effectName, const char* channelType, int32_t channelIndex, bool withDefaults)
{
    const ChannelRef target = kindOfCode(channelType, channelIndex);
    if (!m_collection || !kindRoot(target))
        return kResultFailed;
    ChannelRef partner;
    // The result isn't needed: partner is empty unless a linked channel was found.
    channelLinkPartner(m_collection, partner, target);
    m_channelRefs = { target };
    if (partner.isValid())
        m_channelRefs.push_back(partner);
    // Records left from an earlier capture may be reused here. captureRecord resets each flag and
    // snapshot before filling it, so no old data remains in them.
    m_records.resize(m_channelRefs.size());
    for (size_t position = 0; position < m_channelRefs.size(); ++position) {
        m_records[position].channel = m_channelRefs[position];
        if (isFailure(captureRecord(m_records[position], withDefaults)))
            return kResultFailed;
    }
    // Goes to the live rack after the snapshots were taken, so the stored records don't contain
    // this write. A name that can't be written doesn't make the capture fail.
    if (!withDefaults && effectName && (target.kind() == kRefFxRack || target.kind() == kRefFxBus))
        writeEffectName(m_collection->facade(kFxKind), nullptr, target, effectName);
    return 0;
}

int32_t ChLibraryContentsImplForPZ::captureRecord(LibraryItemChannelRecord& record, bool withDefaults)
{
    for (const RecordPart& part : partsOf(record)) {
        *part.hasData = 0;
        part.snapshot->clear();
        // A collection may end before the FX field. The flag is already 0, so the record simply
        // has no FX part.
        if (part.kind == kFxKind && m_collection->fieldCount() <= kFxKind)
            continue;
        if (part.kind == kProcessingKind && withDefaults) {
            if (isFailure(captureDefaultPort(record.channel, *part.snapshot, *part.hasData)))
                return kResultFailed;
            continue;
        }
        MMS::IField* live = m_collection->facade(part.kind);
        MMSAddress address;
        std::vector<MMSAddress> exclusions;
        if (isFailure(moduleAddress(
                part.kind, live, record.channel, record.channel, "ALL", kCaptureMode, address, exclusions)))
            return kResultFailed;
        // The channel kind has no part in this field. That is no error, and hasData stays 0.
        if (address.depth() == 0)
            continue;
        const int32_t captured = withDefaults ? part.snapshot->captureWithDefaults(live, nullptr, address, 0)
                                              : part.snapshot->capture(live, nullptr, address, 0);
        if (isFailure(captured))
            return kResultFailed;
        *part.hasData = 1;
    }
    return 0;
}

// A reset channel keeps the port its patch names (unit on level 0, number on level 1).
int32_t ChLibraryContentsImplForPZ::captureDefaultPort(
    const ChannelRef& channel, DataSnapshot& snapshot, uint8_t& hasData)
{
    const char* patchPath = channelPatchSourcePath(channel.kind());
    if (!patchPath)
        return 0;
    MMSAddress patch;
    KVariant value;
    if (!pointAtChannel(patch, m_collection->facade(kMixingKind), nullptr, patchPath, channel.index())
        || isFailure(patch.getValue(value)))
        return kResultFailed;
    // Read directly instead of through channelInputSource, which gives just kind and number, while
    // the port address also needs the unit.
    const ZEPHRA::PatchValue patched(static_cast<uint32_t>(value.getInteger()));
    const char* portPath = patched.getKind() == ZEPHRA::PatchValue::kBuiltInInput ? "BuiltIn/InputPort"
        : patched.getKind() == ZEPHRA::PatchValue::kDanteInput                    ? "Dante/InputPort"
                                                                                  : nullptr;
    MMS::IField* processing = m_collection->facade(kProcessingKind);
    MMSAddress port;
    // A patch without a port in this field counts as success with hasData still 0. A patch that
    // can't be read, above, is a failure.
    if (!portPath || !processing || isFailure(port.setPath(processing, nullptr, portPath))
        || isFailure(port.setIndex(0, patched.getUnit())) || isFailure(port.setIndex(1, patched.getNumber())))
        return 0;
    if (isFailure(snapshot.captureWithDefaults(processing, nullptr, port, 0)))
        return kResultFailed;
    hasData = 1;
    return 0;
}

int32_t ChLibraryContentsImplForPZ::clear()
{
    m_records.clear();
    return 0;
}

// Used for the live field with a null root and for the scratch field with kScratchRoot. A null
// name or a field without the path counts as done and returns 0.
int32_t ChLibraryContentsImplForPZ::writeEffectName(
    MMS::IField* field, const char* rootName, const ChannelRef& target, const char* name)
{
    MMSAddress address;
    if (!name || !pointAtChannel(address, field, rootName, kEffectNamePath, target.index()))
        return 0;
    return address.setValue(effectNameValue(name), 0);
}

// True only when the setting was read and is 0, so a kind without it, or a failed read, counts as
// linked. The target must have a root, as a null from kindRoot can't be made into a string; recall
// checks this beforehand.
bool ChLibraryContentsImplForPZ::isGeqUnlinked(const ChannelRef& target) const
{
    MMSAddress link;
    KVariant value;
    return pointAtChannel(link, m_collection->facade(kMixingKind), nullptr,
               std::string(kindRoot(target)) + "/GEQ/LRLink", target.index())
        && !isFailure(link.getValue(value)) && value.toInt() == 0;
}

int32_t ChLibraryContentsImplForPZ::recall(const char* title, const char* channelType, int32_t channelIndex,
    const char* module, RecallSafe* recallSafe, uint32_t origin)
{
    const ChannelRef target = kindOfCode(channelType, channelIndex);
    if (!m_collection || !kindRoot(target))
        return kResultFailed;
    // Recall safe applies to whole-channel recalls. A single module is written without the filter.
    RecallSafe* filter = isModule(module, "ALL") ? recallSafe : nullptr;
    // Holds pointers into m_records, so the records must not be added to or cleared until the
    // recall is done.
    std::vector<const LibraryItemChannelRecord*> compatible;
    for (const LibraryItemChannelRecord& record : m_records)
        if (isCompatible(target, record, module))
            compatible.push_back(&record);
    ChannelRef partner;
    channelLinkPartner(m_collection, partner, target);
    const bool whole = isModule(module, "ALL");
    int32_t result = 0;
    if (partner.isValid()) {
        // Which side is the lower one depends on the channel index alone, not on which of the two
        // was asked for.
        const bool partnerLower = partner.index() <= target.index();
        const ChannelRef& lower = partnerLower ? partner : target;
        const ChannelRef& higher = partnerLower ? target : partner;
        if (compatible.size() == 1) {
            // With the GEQ link off, the two sides of a pair have separate equalizers, so the
            // record goes to the target and the partner is left alone.
            if (isModule(module, "GEQ") && isGeqUnlinked(target)) {
                result = recallRecord(*compatible[0], target, title, module, kSingleMode, filter, origin);
                return isFailure(result) ? kResultFailed : result;
            }
            // The partner first.
            const ChannelRef& first = partner;
            const ChannelRef& second = target;
            // Results are combined with OR, so a failure on the partner is kept while the target
            // is still written.
            result |= recallRecord(*compatible[0], first, title, module,
                first == lower ? kSpreadLowerMode : kSpreadHigherMode, filter, origin);
            result |= recallRecord(*compatible[0], second, title, module,
                second == lower ? kSpreadLowerMode : kSpreadHigherMode, filter, origin);
            // Both sides have just received the same record, so the settings that must differ
            // between the halves of a pair are set afresh, and the delay offsets return to 0. This
            // has to follow both recalls, which would otherwise overwrite it.
            if (whole) {
                repairPair(lower, higher);
                resetDelays(target, partner);
            }
        } else if (compatible.size() == 2) {
            // Lower record goes to lower channel, whatever the order of the records. With records
            // of channels 5 and 4, target 11 and partner 10, record 4 goes to channel 10 and
            // record 5 to channel 11. Each side gets its own record, so no repair follows.
            const bool firstIsLower = compatible[0]->channel.index() <= compatible[1]->channel.index();
            const LibraryItemChannelRecord& lowerRecord = firstIsLower ? *compatible[0] : *compatible[1];
            const LibraryItemChannelRecord& higherRecord = firstIsLower ? *compatible[1] : *compatible[0];
            const bool partnerIsLower = partner == lower;
            const LibraryItemChannelRecord& partnerRecord = partnerIsLower ? lowerRecord : higherRecord;
            const LibraryItemChannelRecord& targetRecord = partnerIsLower ? higherRecord : lowerRecord;
            result |= recallRecord(partnerRecord, partner, title, module,
                partnerIsLower ? kPairLowerMode : kPairHigherMode, filter, origin);
            result |= recallRecord(
                targetRecord, target, title, module, partnerIsLower ? kPairHigherMode : kPairLowerMode, filter, origin);
        } else {
            return kResultFailed;
        }
    } else if (compatible.size() == 1) {
        result = recallRecord(*compatible[0], target, title, module, kSingleMode, filter, origin);
    } else if (compatible.size() == 2) {
        // Two records meet a channel without a partner: the first compatible one is used and the
        // second ignored. After a whole recall, repairSingle zeroes the pan, balance and relation
        // that came from a pair.
        result = recallRecord(*compatible[0], target, title, module, kFoldMode, filter, origin);
        if (whole)
            repairSingle(target);
    } else {
        // Reached with no compatible record or more than two, before anything has been written.
        return kResultFailed;
    }
    return isFailure(result) ? kResultFailed : result;
}

int32_t ChLibraryContentsImplForPZ::recallRecord(const LibraryItemChannelRecord& record, const ChannelRef& target,
    const char* title, const char* module, int32_t mode, RecallSafe* recallSafe, uint32_t origin)
{
    int32_t result = 0;
    // Mixing has to go first. A whole recall can change the channel's patch there, and the
    // Processing step then looks up the port through that patch. In the reverse order the port
    // settings would go to the port patched before the recall. A failure in one field doesn't keep
    // the others from being written.
    result |= recallField(kMixingKind, record.mixing, target, record.channel, title, module, mode, recallSafe, origin);
    result |= recallField(
        kProcessingKind, record.processing, target, record.channel, title, module, mode, recallSafe, origin);
    result |= recallField(kFxKind, record.fx, target, record.channel, title, module, mode, recallSafe, origin);
    return result;
}

int32_t ChLibraryContentsImplForPZ::recallField(int32_t fieldKind, const DataSnapshot& snapshot,
    const ChannelRef& target, const ChannelRef& source, const char* title, const char* module, int32_t mode,
    RecallSafe* recallSafe, uint32_t origin)
{
    // A record without data for this field, or a collection without the field, leaves nothing to
    // do and isn't a failure.
    if (!snapshot.isValid() || fieldKind >= m_collection->fieldCount())
        return 0;
    const AbstractFilter* filter = recallSafe && recallSafe->isActive() ? &recallSafe->filter(fieldKind) : nullptr;
    MMS::IField* live = m_collection->facade(fieldKind);
    MMSAddress address;
    std::vector<MMSAddress> exclusions;
    if (isFailure(moduleAddress(fieldKind, live, target, source, module, mode, address, exclusions)))
        return kResultFailed;
    if (address.depth() == 0)
        return 0;
    // The snapshot was captured with "ALL" and covers the whole channel, so it is unpacked at the
    // whole address even if a single module is wanted. The address carries the target's index,
    // which moves the data from the recorded channel to the target.
    MMSAddress whole;
    std::vector<MMSAddress> none;
    if (isFailure(moduleAddress(fieldKind, live, target, source, "ALL", kCaptureMode, whole, none)))
        return kResultFailed;
    if (whole.depth() == 0)
        return 0;

    FieldFactory wrapper(live);
    MMS::IField* scratch = wrapper.createField(kScratchRoot);
    if (!scratch)
        return kResultFailed;
    // From here on errors are collected in result instead of returned, so that releaseField at the
    // end is reached on each path.
    int32_t result = 0;
    MMSAddress wholeInScratch;
    // No filter is passed here, so the scratch field takes the full record; recall safe acts on
    // the final write to the live field.
    if (!addressInCopy(wholeInScratch, whole, scratch, kScratchRoot)
        || isFailure(
            snapshot.restore(scratch, kScratchRoot, wholeInScratch, nullptr, origin, kNoGroup, false, kLastWrite)))
        result = kResultFailed;
    // What the recall must keep goes into the copy, so the one write below leaves it as it is.
    for (const MMSAddress& exclusion : exclusions) {
        std::vector<KVariant> values;
        MMSAddress inScratch;
        // The values come from the live field, where the exclusions point, and overwrite what the
        // record put at the same place in the copy. An exclusion that can't be read is skipped,
        // and the recorded value stands. After a failed restore nothing more is copied.
        if (isFailure(result) || isFailure(exclusion.getValues(MMSAddress::kAccessValue, values))
            || !addressInCopy(inScratch, exclusion, scratch, kScratchRoot))
            continue;
        inScratch.setUserLevelExempt();
        inScratch.setValues(values, origin);
    }
    // The title replaces the name that came with the record, and reaches the rack in the same
    // write as the rest.
    if (!isFailure(result) && fieldKind == kFxKind && (target.kind() == kRefFxRack || target.kind() == kRefFxBus))
        writeEffectName(scratch, kScratchRoot, target, title);
    MMSAddress moduleInScratch;
    DataSnapshot image;
    // Cuts the module out of the adjusted copy and writes that part to the live field: for "EQ"
    // the copy holds the whole channel, the image just "/PEQ". The conditions run from left to
    // right, so if an earlier step failed, the live field isn't touched.
    if (isFailure(result) || !addressInCopy(moduleInScratch, address, scratch, kScratchRoot)
        || isFailure(image.capture(scratch, kScratchRoot, moduleInScratch, 0))
        || isFailure(image.restore(live, nullptr, address, filter, origin, kNoGroup, true, kLastWrite)))
        result = kResultFailed;
    wrapper.releaseField(&scratch);
    return result;
}

// Both channels must be of the same kind, because the root of the lower one is used for both.
// Inputs, for example, get their send pans set to -63 on the lower and 63 on the higher channel,
// while mixes and stereo channels get 0 on both.
void ChLibraryContentsImplForPZ::repairPair(const ChannelRef& lower, const ChannelRef& higher)
{
    MMS::IField* mixing = m_collection->facade(kMixingKind);
    const bool centred = lower.kind() == kRefMix || lower.kind() == kRefStereo;
    const std::string root(kindRoot(lower));
    for (const char* pan : kSendPans) {
        writeEvery(mixing, root + pan, lower.index(), centred ? 0 : kPanLeft);
        writeEvery(mixing, root + pan, higher.index(), centred ? 0 : kPanRight);
    }
    // The side is told by comparing addresses, so lower and higher must be two separate objects.
    for (const ChannelRef* channel : { &lower, &higher }) {
        writeEvery(mixing, root + "/Output/Balance", channel->index(), 0);
        writeEvery(
            mixing, root + "/Signal/Relation", channel->index(), channel == &lower ? kRelationLower : kRelationHigher);
    }
}

// The counterpart of repairPair for a channel that stands alone: pans are centred for each kind,
// and the relation becomes 0, which is neither of the values given to a pair.
void ChLibraryContentsImplForPZ::repairSingle(const ChannelRef& channel)
{
    MMS::IField* mixing = m_collection->facade(kMixingKind);
    const std::string root(kindRoot(channel));
    for (const char* pan : kSendPans)
        writeEvery(mixing, root + pan, channel.index(), 0);
    writeEvery(mixing, root + "/Output/Balance", channel.index(), 0);
    writeEvery(mixing, root + "/Signal/Relation", channel.index(), 0);
}

void ChLibraryContentsImplForPZ::resetDelays(const ChannelRef& target, const ChannelRef& partner)
{
    // kindRoot returns null for an invalid reference, and building a string from null is
    // undefined, so this test must stay ahead of the loop.
    if (!target.isValid() || !partner.isValid())
        return;
    MMS::IField* mixing = m_collection->facade(kMixingKind);
    for (const ChannelRef* channel : { &target, &partner })
        writeEvery(mixing, std::string(kindRoot(*channel)) + "/Delay/TimeOffset", channel->index(), 0);
}

} // namespace MMSFUNC
