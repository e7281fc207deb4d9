/*
 * Keeps the "Dante" part of the Status field as preset records, saves them in an archive and
 * recalls them into the Volatile field. store() captures the records, fills in the information and
 * writes the file; readBlocks() rebuilds the records from a file, and recall() reloads them first
 * when they are not loaded. Both classes work on the same m_records, and moduleAddress() decides
 * which field is read and which is written.
 */
#include "MMSFunc/config/mmsf_DantePatchLibraryItemImpl.h"

#include "MMSFunc/config/ZephraAddressSupport.h"
#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/config/mmsf_InformationFieldsForPZ.h"
#include "MMSFunc/mmsf_FieldCollection.h"
#include "MMSFunc/mmsf_FieldFactory.h"
#include "MMSFunc/mmsf_FieldInfo.h"
#include "MMSFunc/mmsf_LockedFieldFactory.h"
#include "MMSFunc/mmsf_MBDFMMSFieldBlock.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "MMSFunc/mmsf_Result.h"

#include "FileCache/fcache_MBDF.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "klib/KVariant.h"
#include "klib/Report.h"

#include <cstring>

namespace MMSFUNC {

namespace {

    constexpr const char* kDocumentType = "PresetDante";
    // The scratch field's root. The field is created, addressed, restored into and captured under
    // this one name, so all four uses must agree.
    constexpr const char* kScratchRoot = "Root";
    constexpr const char* kModule = "DANTEPATCH";
    constexpr const char* kPatchPath = "Dante";
    constexpr const char* kKindCode = "DNTP";
    constexpr uint32_t kPatchKind = 21;
    constexpr int32_t kVolatileKind = FieldCollectionForPZ::kVolatileRow;
    constexpr int32_t kStatusKind = FieldCollectionForPZ::kStatusRow;
    constexpr int32_t kProtected = static_cast<int32_t>(0x80000007u);
    constexpr uint32_t kNoGroup = 0;
    constexpr uint8_t kLastWrite = 1;
    const char* const kSource = "lib/MMSFunc/config/mmsf_DantePatchLibraryItemImpl";

    // The channel of an 8-byte tag; false (and the empty reference) for anything else.
    bool parseTag(ChannelRef& channel, const uint8_t* data, size_t size)
    {
        channel.clear();
        std::string code;
        uint32_t index = 0;
        // The tag's index is unsigned while kindOfCode takes a signed one. Without the limit,
        // 0x80000000 would turn negative in the cast.
        if (!readChannelTag(data, size, code, index) || code != kKindCode || index > static_cast<uint32_t>(INT32_MAX))
            return false;
        channel = DantePatchLibraryContentsImpl::kindOfCode(code.c_str(), static_cast<int32_t>(index));
        return !channel.isEmpty();
    }

} // namespace

// An unknown code, a null code, a negative index or an index that ChannelRef::set refuses all give
// the empty reference, so callers test isEmpty() for each of these.
ChannelRef DantePatchLibraryContentsImpl::kindOfCode(const char* code, int32_t index)
{
    ChannelRef channel;
    if (code && std::strcmp(code, kKindCode) == 0 && index >= 0)
        channel.set(kPatchKind, static_cast<uint32_t>(index));
    return channel;
}

// Has three outcomes. A wrong mode or module, or a field kind out of range, fails. A field other
// than Status and Volatile succeeds with an empty address, and so does a path that can't be
// resolved. Callers must therefore check the depth as well as the result.
int32_t DantePatchLibraryContentsImpl::moduleAddress(int32_t fieldKind, MMS::IField* field, const char* module,
    int32_t mode, MMSAddress& address, std::vector<MMSAddress>& exclusions) const
{
    exclusions.clear();
    address.clear();
    if (!m_collection || fieldKind < 0 || fieldKind >= m_collection->fieldCount())
        return kResultFailed;
    if (fieldKind != kStatusKind && fieldKind != kVolatileKind)
        return 0;
    // The mode is tied to the field: 0 reads from Status for a capture, 1 writes to Volatile for a
    // recall. Crossed pairs are refused.
    const int32_t expectedMode = fieldKind == kStatusKind ? 0 : 1;
    if (mode != expectedMode || !module || std::strcmp(module, kModule) != 0)
        return kResultFailed;
    if (isFailure(address.setPath(field, nullptr, kPatchPath)))
        address.clear();
    return 0;
}

// Replaces the held records with one for each member of the target. A member whose address is
// empty keeps its place in the list, but without data, and writeFile() leaves it out.
int32_t DantePatchLibraryContentsImpl::capture(const char* channelType, int32_t channelIndex, bool withDefaults)
{
    const ChannelRef target = kindOfCode(channelType, channelIndex);
    if (!m_collection || target.isEmpty() || !target.isValid())
        return kResultFailed;
    std::vector<ChannelRef> members;
    if (isFailure(channelMembers(m_collection, members, target)))
        return kResultFailed;
    // Kept for store(), which passes the list on to writeInformation().
    m_channelRefs = members;
    m_records.resize(members.size());
    MMS::IField* status = m_collection->facade(kStatusKind);
    for (size_t position = 0; position < members.size(); ++position) {
        Record& record = m_records[position];
        record.channel = members[position];
        MMSAddress address;
        std::vector<MMSAddress> exclusions;
        if (isFailure(moduleAddress(kStatusKind, status, kModule, 0, address, exclusions)))
            return kResultFailed;
        record.hasData = address.depth() > 0;
        if (!record.hasData) {
            record.status.clear();
            continue;
        }
        const int32_t captured = withDefaults ? record.status.captureWithDefaults(status, nullptr, address, 0)
                                              : record.status.capture(status, nullptr, address, 0);
        if (isFailure(captured))
            return kResultFailed;
    }
    return 0;
}

int32_t DantePatchLibraryContentsImpl::recall(
    const char*, const char* channelType, int32_t channelIndex, const char* module, uint32_t origin)
{
    const ChannelRef target = kindOfCode(channelType, channelIndex);
    if (!m_collection || target.isEmpty() || !target.isValid())
        return kResultFailed;
    size_t matches = 0;
    for (const Record& record : m_records)
        if (target.kind() == kPatchKind && record.channel.kind() == kPatchKind && module
            && std::strcmp(module, kModule) == 0)
            ++matches;
    // Exactly one record must fit. Only the kinds are compared, not the indexes, so a preset
    // stored from one index can be recalled to another valid one. No record, or two, is a failure.
    if (matches != 1)
        return kResultFailed;
    const int32_t result = recallRecord(m_records.front(), module, origin);
    return isFailure(result) ? kResultFailed : result;
}

// Moves the patch from its Status form into the live Volatile field. A record without a valid
// snapshot, or an address without depth, counts as nothing to do and returns 0.
int32_t DantePatchLibraryContentsImpl::recallRecord(const Record& record, const char* module, uint32_t origin)
{
    if (!record.status.isValid())
        return 0;
    MMS::IField* live = m_collection->facade(kVolatileKind);
    MMSAddress address;
    std::vector<MMSAddress> exclusions;
    if (isFailure(moduleAddress(kVolatileKind, live, module, 1, address, exclusions)))
        return kResultFailed;
    if (address.depth() == 0)
        return 0;
    // The snapshot was taken from Status and can't be aimed at the Volatile field directly. A
    // temporary field made from the live one takes it in first, and a second snapshot taken from
    // there fits the live field.
    FieldFactory wrapper(live);
    MMS::IField* scratch = wrapper.createField(kScratchRoot);
    if (!scratch)
        return kResultFailed;
    int32_t result = 0;
    MMSAddress inScratch;
    DataSnapshot patch;
    // The order matters: the address must exist before the restore, and the scratch must be filled
    // before it is captured. The || chain stops at the first failure, so the live field is written
    // only when all earlier steps succeeded.
    if (isFailure(inScratch.setPath(scratch, kScratchRoot, kPatchPath))
        || isFailure(
            record.status.restore(scratch, kScratchRoot, inScratch, nullptr, origin, kNoGroup, false, kLastWrite))
        || isFailure(patch.capture(scratch, kScratchRoot, inScratch, 0))
        || isFailure(patch.restore(live, nullptr, address, nullptr, origin, kNoGroup, true, kLastWrite)))
        result = kResultFailed;
    // Reached on success and failure alike, which is why the chain above sets a result and doesn't
    // return.
    wrapper.releaseField(&scratch);
    return result;
}

DantePatchLibraryItemImpl::DantePatchLibraryItemImpl()
    : PresetItemImplForPZ(kDocumentType)
{
}

DantePatchLibraryItemImpl::~DantePatchLibraryItemImpl()
{
    for (Record& record : m_records)
        record.status.clear();
}

int32_t DantePatchLibraryItemImpl::store(const char* channelType, int32_t channelIndex, const char* fileName,
    const char* title, const char* comment, const char* category, const char* ownerName, uint32_t writeArg, int32_t)
{
    if (!isInitialized() || !fileName || !title)
        return kResultBadArgument;
    // Tested before the capture, so a refused store leaves the held records alone.
    if (isProtected())
        return kProtected;
    // Has to come first, because it fills both m_channelRefs for the information and m_records for
    // the file.
    const int32_t captured = capture(channelType, channelIndex, false);
    if (isFailure(captured))
        return captured;
    // The labels are read at the Mixing root as the console does; that path does not exist, so
    // they stay empty unless a category is given.
    int32_t result = writeInformation(m_channelRefs, title, comment, category, ownerName, "", channelIndex, writeArg);
    if (!isFailure(result))
        result = writeFile(fileName);
    return finishStore(fileName, result);
}

int32_t DantePatchLibraryItemImpl::recall(
    const char* channelType, int32_t channelIndex, const char* module, RecallSafe*, uint32_t origin)
{
    if (!isInitialized())
        return kResultBadArgument;
    if (!isLoaded()) {
        const int32_t reloaded = reload();
        if (isFailure(reloaded))
            return reloaded;
    }
    // Index 0 serves only to test the type code here; the real index is checked in the contents'
    // recall.
    if (kindOfCode(channelType, 0).isEmpty())
        return kResultFailed;
    KVariant title;
    getValue("Info/Title", nullptr, 0, title, 0);
    return DantePatchLibraryContentsImpl::recall(title.getString(), channelType, channelIndex, module, origin);
}

// The other family's patch presets are not converted; the user's file stays.
int32_t DantePatchLibraryItemImpl::importOtherFamily(const std::string&, uint8_t*, const char*)
{
    return kResultFailed;
}

// Groups consecutive blocks with the same channel tag into one record. With tags A, A, B, the
// change to B pushes A's record, and B's is pushed after the loop. Part A of a block holds the
// tag, part B the snapshot data.
int32_t DantePatchLibraryItemImpl::readBlocks(const FILECACHE::MBDF& archive)
{
    int32_t result = 0;
    Record current;
    const char* infoName = m_collection->fieldInfo(FieldCollectionForPZ::kPresetInfoRow)->shortName;
    const char* statusName = m_collection->fieldInfo(kStatusKind)->shortName;
    MMS::IField* status = m_collection->facade(kStatusKind);
    for (auto position = archive.begin(); position != archive.end(); ++position) {
        const FILECACHE::MBDFAbstractBlock& block = archive.blockAt(position);
        // Blocks with another signature are passed over without an error.
        if (block.signature() != MBDFMMSFieldBlock::kSignature)
            continue;
        const std::string name = block.name();
        const uint32_t size = static_cast<uint32_t>(block.sizeB());
        if (name == infoName) {
            // The results are ORed, so a failure bit set here survives later blocks that succeed.
            result |= readInformationBlock(block);
            continue;
        }
        ChannelRef channel;
        // A bad tag marks the whole read as failed, but the loop goes on with the remaining
        // blocks.
        if (!parseTag(channel, block.dataA(), block.sizeA()))
            result = kResultFailed;
        if (channel != current.channel && !current.channel.isEmpty()) {
            if (current.hasData)
                m_records.push_back(current);
            current = Record();
        }
        current.channel = channel;
        if (name != statusName)
            continue;
        MMSAddress address;
        std::vector<MMSAddress> exclusions;
        if (isFailure(moduleAddress(kStatusKind, status, kModule, 0, address, exclusions)) || address.depth() == 0)
            continue;
        if (isFailure(current.status.setData(status, nullptr, address, block.dataB(), size)))
            result = kResultFailed;
        else
            current.hasData = true;
    }
    // No further tag change follows the last channel, so its record must be added here.
    if (current.hasData)
        m_records.push_back(current);
    return isFailure(result) ? kResultFailed : 0;
}

// Writes the information block first and then one tagged Status block for each record with data.
// Without the information block nothing is saved.
int32_t DantePatchLibraryItemImpl::writeFile(const std::string& name)
{
    if (!isInitialized() || name.empty())
        return kResultBadArgument;
    FILECACHE::MBDF archive;
    if (isFailure(createItemArchive(archive, kDocumentType)))
        return kResultFailed;
    const char* infoName = m_collection->fieldInfo(FieldCollectionForPZ::kPresetInfoRow)->shortName;
    if (isFailure(addInformationBlock(archive, infoName, m_infoField, kInfoRoot))) {
        reportErrorAt(
            kSource, __LINE__, "[E] DantePatchLibraryItemImpl::writeFile - cannot add [%s] block!\n", infoName);
        K_DBGBRK();
        return kResultFailed;
    }
    int32_t result = 0;
    const char* statusName = m_collection->fieldInfo(kStatusKind)->shortName;
    for (const Record& record : m_records) {
        if (!record.hasData)
            continue;
        uint8_t tag[kChannelTagSize];
        makeChannelTag(tag, record.channel);
        MBDFMMSFieldBlock block;
        if (isFailure(block.setSnapshot(statusName, record.status)) || isFailure(block.setDataA(tag, kChannelTagSize))
            || isFailure(archive.addBlock(block))) {
            reportErrorAt(
                kSource, __LINE__, "[E] DantePatchLibraryItemImpl::writeFile - cannot add [%s] block!\n", statusName);
            K_DBGBRK();
            result = kResultFailed;
        }
    }
    // Receives the result collected so far, so the save step knows whether a block could not be
    // added.
    result = saveItemArchive(archive, pathOf(name), result);
    if (isFailure(result))
        return result;
    // The id is taken over only after a successful save, so a failed one leaves the previous id in
    // place.
    m_fileId.set(archive.fileId(), archive.fileIdSize());
    return 0;
}

// An empty list counts as not loaded, and one record without a valid snapshot is enough to make
// recall() read the file again.
bool DantePatchLibraryItemImpl::isLoaded() const
{
    if (!m_collection || m_records.empty())
        return false;
    for (const Record& record : m_records)
        if (!record.status.isValid())
            return false;
    return true;
}

// Drops the snapshot data but keeps the records and their channels. isLoaded() then gives false,
// and the next recall() reloads.
int32_t DantePatchLibraryItemImpl::unload()
{
    if (!m_collection)
        return kResultBadArgument;
    for (Record& record : m_records)
        record.status.clear();
    return 0;
}

} // namespace MMSFUNC
