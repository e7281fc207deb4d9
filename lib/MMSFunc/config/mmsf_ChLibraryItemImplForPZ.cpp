/*
 * Stores a channel preset, reads it back, recalls it and imports presets of another product
 * family. A store captures the live channel into m_records, fills the information field, then
 * packs that field and each record part into named archive blocks; readBlocks turns such blocks
 * into records again. Recall reloads snapshots that were dropped, then leaves the writing to the
 * contents base class. An import builds the same records from the other layout and writes them out
 * as a native file. The has-flags in m_records tell what a record should hold, even while its
 * snapshots are unloaded.
 */
#include "MMSFunc/config/mmsf_ChLibraryItemImplForPZ.h"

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

    constexpr const char* kDocumentType = "Preset";
    constexpr const char* kOtherFamily = "PZ";
    constexpr const char* kScratchRoot = "Root";
    // Processing images from a file are always laid over this one port, whatever port the channel
    // was patched to. kImportedGain lies beneath this path, so the gain can be looked up inside an
    // imported image.
    constexpr const char* kFileReadPort = "BuiltIn/InputPort";
    constexpr const char* kImportedGain = "BuiltIn/InputPort/HeadAmp/Gain";
    // Each name is used twice: under "Info/" in the preset's information and under "/Label/" below
    // the channel's root. "Color", for example, links "Info/Color" with the channel's
    // "/Label/Color", so an entry added here has to exist on both sides.
    constexpr const char* kLabels[] = { "Category", "Name", "Color", "Icon" };
    // The top bit is set, so as a signed 32-bit result this is negative like 0x80000000, yet it
    // can be told apart from it.
    constexpr int32_t kProtected = static_cast<int32_t>(0x80000007u);
    constexpr uint32_t kNoGroup = 0;
    constexpr uint8_t kLastWrite = 1;
    const char* const kSource = "lib/MMSFunc/config/mmsf_ChLibraryItemImplForPZ";

    const char* productName()
    {
        return ZEPHRA::ZephraProductInfo::getProductName();
    }

    bool isModule(const char* module, const char* name)
    {
        // A null module matches no name, so a recall without a module is not treated as a whole
        // recall.
        return module && std::strcmp(module, name) == 0;
    }

    // The parameter at root + suffix of a channel, indexes (channel, 0, ...).
    bool pointAtLabel(MMSAddress& address, MMS::IField* field, const ChannelRef& channel, const std::string& suffix)
    {
        // The root is null for an invalid reference. Testing it before the string is built lets
        // callers pass an unchecked channel code and simply get false.
        const char* root = ChLibraryContentsImplForPZ::kindRoot(channel);
        return field && root && !isFailure(address.setPath(field, nullptr, (root + suffix).c_str()))
            && !isFailure(address.setIndex(0, static_cast<int32_t>(channel.index())));
    }

    // The port a read file's "Process" block stands for: built-in input port 0.
    bool pointAtFilePort(MMSAddress& address, MMS::IField* processing)
    {
        // Index level 1 is the port, because "BuiltIn" takes level 0 of the path. In the channel
        // paths of pointAtLabel the channel itself sits at level 0.
        return processing && !isFailure(address.setPath(processing, nullptr, kFileReadPort))
            && !isFailure(address.setIndex(1, 0));
    }

    // Channel kinds of the other family's presets and how many channels they hold.
    uint32_t expectedChannelCount(uint32_t kind)
    {
        switch (kind) {
        case kRefInput:
            return 1;
        case kRefStereoInput:
        case kRefMix:
        case kRefStereoMix:
        case kRefStereo:
        case kRefMatrix:
            return 2;
        // With 0 expected channels readChannelList refuses the very first element, so presets of
        // these kinds cannot be imported.
        default:
            return 0;
        }
    }

} // namespace

// What the other family's information says about its channels: the kind of the first entry, how
// many entries were accepted, and whether the second number is lower than the first. importFile
// relies on it to check block tags, to limit the records and to number them.
struct ChLibraryItemImplForPZ::ChannelList {
    uint32_t kind = kRefNone;
    uint32_t count = 0;
    bool reversed = false;
};

// The checks run before anything is captured, so a protected or badly addressed item keeps its
// records. After that the order matters: capture fills m_channelRefs, writeInformation records
// them and the title in the information field, and writeFile saves both information and records.
int32_t ChLibraryItemImplForPZ::store(const char* channelType, int32_t channelIndex, const char* fileName,
    const char* title, const char* comment, const char* category, const char* ownerName, uint32_t writeArg, int32_t)
{
    if (!isInitialized() || !fileName || !title)
        return kResultBadArgument;
    if (isProtected())
        return kProtected;
    // The title doubles as the effect name handed to capture, and the false asks for the channel's
    // current values instead of the defaults.
    if (kindNumberOfCode(channelType) == kRefNone || isFailure(capture(title, channelType, channelIndex, false)))
        return kResultFailed;
    const char* root = kindRoot(kindOfCode(channelType, channelIndex));
    int32_t result = writeInformation(
        m_channelRefs, title, comment, category, ownerName, root ? root : "", channelIndex, writeArg);
    if (!isFailure(result))
        result = writeFile(fileName);
    // Runs after a failed write too, with the failure passed in; its return value, not the one
    // from writeFile, decides the outcome of the store.
    result = finishStore(fileName, result);
    if (isFailure(result))
        return result;
    // The preset is stored whatever the channel's title write gives: an effect rack has none.
    writeLastRecallTitle(channelType, channelIndex);
    return 0;
}

// Takes the title from the preset's information, so in a store it has to come after
// writeInformation. A missing title or a channel without this parameter ends quietly; only a
// refused write is reported.
void ChLibraryItemImplForPZ::writeLastRecallTitle(const char* channelType, int32_t channelIndex)
{
    KVariant title;
    MMSAddress address;
    if (isFailure(getValue("Info/Title", nullptr, 0, title, 0))
        || !pointAtLabel(address, m_collection->facade(kMixingKind), kindOfCode(channelType, channelIndex),
            "/Library/LastRecallPreset/Title"))
        return;
    if (isFailure(address.setValue(title, 0)))
        reportErrorAt(kSource, __LINE__,
            "[W] ChLibraryItemImplForPZ::writeLastRecallTitle - cannot write the title of %s %d!\n", channelType,
            channelIndex);
}

void ChLibraryItemImplForPZ::copyLabelsToChannel(const char* channelType, int32_t channelIndex)
{
    const ChannelRef channel = kindOfCode(channelType, channelIndex);
    MMS::IField* mixing = m_collection->facade(kMixingKind);
    // Each label stands alone: one that cannot be read or located is skipped and the others are
    // still copied.
    for (const char* label : kLabels) {
        KVariant value;
        MMSAddress address;
        if (!isFailure(getValue((std::string("Info/") + label).c_str(), nullptr, 0, value, 0))
            && pointAtLabel(address, mixing, channel, std::string("/Label/") + label))
            address.setValue(value, 0);
    }
}

int32_t ChLibraryItemImplForPZ::recall(
    const char* channelType, int32_t channelIndex, const char* module, RecallSafe* recallSafe, uint32_t origin)
{
    if (!isInitialized())
        return kResultBadArgument;
    // unload drops the snapshots but keeps the records, so they are read back here before use. A
    // failed reload ends the recall before the channel is touched.
    if (!isLoaded()) {
        const int32_t reloaded = reload();
        if (isFailure(reloaded))
            return reloaded;
    }
    const bool whole = isModule(module, "ALL");
    if (whole)
        writeLastRecallTitle(channelType, channelIndex);
    if (kindNumberOfCode(channelType) == kRefNone)
        return kResultFailed;
    KVariant title;
    getValue("Info/Title", nullptr, 0, title, 0);
    const int32_t result
        = ChLibraryContentsImplForPZ::recall(title.getString(), channelType, channelIndex, module, recallSafe, origin);
    // Labels and the recall title belong to a whole recall. Recalling a single module leaves the
    // channel's names as they are.
    if (isFailure(result) || !whole)
        return result;
    MMSAddress keepNames(m_collection, FieldCollectionForPZ::kSetupRow, nullptr, "Library/PZ/Filter/Name");
    KVariant setting;
    // Only a setting that was read and equals 0 copies the preset's labels. A nonzero or
    // unreadable setting leaves them as the recall left them.
    if (!isFailure(keepNames.getValue(setting)) && setting.toInt() == 0)
        copyLabelsToChannel(channelType, channelIndex);
    return result;
}

// Rebuilds m_records from a native archive. Blocks carry one part each, and neighbouring blocks
// with the same channel tag are gathered into one record, so tags A, A, B give two records while
// A, B, A give three. A bad block marks the whole read as failed, but the loop goes on with the
// remaining blocks.
int32_t ChLibraryItemImplForPZ::readBlocks(const FILECACHE::MBDF& archive)
{
    // Blocks are recognised by the short name of their field, the same name writeFile gives them.
    // Changing a short name would make existing presets unreadable.
    const char* infoName = m_collection->fieldInfo(FieldCollectionForPZ::kPresetInfoRow)->shortName;
    int32_t result = 0;
    LibraryItemChannelRecord current;
    for (auto position = archive.begin(); position != archive.end(); ++position) {
        const FILECACHE::MBDFAbstractBlock& block = archive.blockAt(position);
        if (block.signature() != MBDFMMSFieldBlock::kSignature)
            continue;
        const std::string blockName = block.name();
        if (blockName == infoName) {
            result |= readInformationBlock(block);
            continue;
        }
        std::string code;
        uint32_t index = 0;
        const bool tagged = readChannelTag(block.dataA(), block.sizeA(), code, index);
        // The tag holds an unsigned index while kindOfCode takes a signed one. Larger values are
        // turned into an empty reference here instead of wrapping to a negative index.
        const ChannelRef channel = tagged && index <= static_cast<uint32_t>(INT32_MAX)
            ? kindOfCode(code.c_str(), int32_t(index))
            : ChannelRef();
        if (channel.isEmpty()) {
            result = kResultFailed;
            continue;
        }
        if (channel != current.channel && current.channel.isValid()) {
            m_records.push_back(std::move(current));
            // Moving a record copies its has-flags without resetting them. Without a fresh record
            // the next channel would inherit parts it does not have.
            current = LibraryItemChannelRecord();
        }
        // Must be set before readBlock, which works out the block's address from the record's
        // channel.
        current.channel = channel;
        result |= readBlock(current, blockName, block);
    }
    if (!current.isEmpty())
        m_records.push_back(std::move(current));
    return isFailure(result) ? kResultFailed : 0;
}

// Finds the part whose field name matches the block and binds the block's bytes to the address
// they describe. An unknown name, or a part this channel kind does not have, is skipped with 0 so
// that the rest of the file still loads; only data the snapshot refuses is a failure.
int32_t ChLibraryItemImplForPZ::readBlock(
    LibraryItemChannelRecord& record, const std::string& name, const FILECACHE::MBDFAbstractBlock& block)
{
    for (const RecordPart& part : partsOf(record)) {
        const FieldInfo* info = m_collection->fieldInfo(part.kind);
        if (!info || !info->shortName || name != info->shortName)
            continue;
        MMS::IField* field = m_collection->facade(part.kind);
        MMSAddress address;
        std::vector<MMSAddress> exclusions;
        // The processing image belongs to a port, not to a channel, so it gets the fixed file
        // port. Mixing and effect images take the address of the whole channel, with source and
        // target the same.
        if (part.kind == kProcessingKind) {
            if (!pointAtFilePort(address, field))
                return 0;
        } else if (isFailure(moduleAddress(
                       part.kind, field, record.channel, record.channel, "ALL", kCaptureMode, address, exclusions))
            || address.depth() == 0) {
            return 0;
        }
        if (isFailure(
                part.snapshot->setData(field, nullptr, address, block.dataB(), static_cast<uint32_t>(block.sizeB()))))
            return kResultFailed;
        *part.hasData = part.snapshot->isValid() ? 1 : 0;
        return 0;
    }
    return 0;
}

// The stored labels always follow the preset's information.
void ChLibraryItemImplForPZ::copyLabelsIntoSnapshots()
{
    MMS::IField* mixing = m_collection->facade(kMixingKind);
    for (LibraryItemChannelRecord& record : m_records) {
        if (!record.hasMixing || !kindRoot(record.channel))
            continue;
        for (const char* label : kLabels) {
            KVariant value;
            MMSAddress address;
            // The address points into the live field but only names the parameter here; the value
            // goes into the snapshot, and the console's own label is left alone.
            if (!isFailure(getValue((std::string("Info/") + label).c_str(), nullptr, 0, value, 0))
                && pointAtLabel(address, mixing, record.channel, std::string("/Label/") + label))
                record.mixing.putValue(address, value);
        }
    }
}

int32_t ChLibraryItemImplForPZ::writeFile(const std::string& name)
{
    if (!isInitialized() || name.empty())
        return kResultBadArgument;
    if (!m_infoField)
        return kResultNotOwner;
    // Changes the records in memory as well as the file, and has to run before the snapshots are
    // put into blocks.
    copyLabelsIntoSnapshots();
    FILECACHE::MBDF archive;
    if (isFailure(createItemArchive(archive, kDocumentType)))
        return kResultFailed;
    const char* infoName = m_collection->fieldInfo(FieldCollectionForPZ::kPresetInfoRow)->shortName;
    if (isFailure(addInformationBlock(archive, infoName, m_infoField, kInfoRoot))) {
        reportErrorAt(kSource, __LINE__, "[E] ChLibraryItemImplForPZ::writeFile - cannot add [%s] block!\n", infoName);
        K_DBGBRK();
        return kResultFailed;
    }
    int32_t result = 0;
    for (LibraryItemChannelRecord& record : m_records) {
        uint8_t tag[kChannelTagSize];
        // The tag becomes data A of each block of this record, the snapshot data B. Reading
        // depends on the tag to know which channel a part belongs to.
        makeChannelTag(tag, record.channel);
        for (const RecordPart& part : partsOf(record)) {
            if (!*part.hasData)
                continue;
            const char* blockName = m_collection->fieldInfo(part.kind)->shortName;
            MBDFMMSFieldBlock block;
            if (isFailure(block.setSnapshot(blockName, *part.snapshot))
                || isFailure(block.setDataA(tag, kChannelTagSize)) || isFailure(archive.addBlock(block))) {
                reportErrorAt(
                    kSource, __LINE__, "[E] ChLibraryItemImplForPZ::writeFile - cannot add [%s] block!\n", blockName);
                K_DBGBRK();
                // The loop carries on after a block that could not be added; the failure is
                // remembered and handed to saveItemArchive.
                result = kResultFailed;
            }
        }
    }
    return saveItemArchive(archive, pathOf(name), result);
}

ChLibraryItemImplForPZ::ChLibraryItemImplForPZ()
    : PresetItemImplForPZ(kDocumentType)
{
}

// Converts in place when no new name is given. With a different name the source file is deleted,
// but only once the converted file has been written, so a failed import or write leaves it there.
// The converted flag is set on success only.
int32_t ChLibraryItemImplForPZ::importOtherFamily(const std::string& name, uint8_t* converted, const char* newFileName)
{
    const int32_t imported = importFile(name);
    if (isFailure(imported))
        return imported;
    const std::string target = newFileName ? std::string(newFileName) : name;
    if (isFailure(writeFile(target)))
        return kResultFailed;
    if (target != name)
        deleteFile(name);
    m_fileName = target;
    if (converted)
        *converted = 1;
    return 0;
}

// Walks the type and number arrays side by side and stops at the first unreadable entry, change of
// kind, or entry beyond the expected count. For a two-channel kind with numbers 7 and 6 the result
// is count 2 and reversed; with 6 and 7 it is count 2 and not reversed. Fails when no entry was
// accepted.
int32_t ChLibraryItemImplForPZ::readChannelList(ChannelList& list)
{
    list = ChannelList();
    MMSAddress types(m_infoField, kInfoRoot, "Info/ChType");
    MMSAddress numbers(m_infoField, kInfoRoot, "Info/Ch");
    const int32_t last = types.depth() >= 2 ? types.getMaxIndex(1) : -1;
    uint32_t firstIndex = 0;
    for (int32_t element = 0; element <= last; ++element) {
        KVariant code;
        KVariant number;
        if (isFailure(types.setIndex(1, element)) || isFailure(types.getValue(code))
            || isFailure(numbers.setIndex(1, element)) || isFailure(numbers.getValue(number)))
            break;
        const uint32_t kind = kindNumberOfCode(code.getString());
        const uint32_t index = static_cast<uint32_t>(number.getInteger());
        if (element == 0) {
            list.kind = kind;
            firstIndex = index;
        } else if (kind != list.kind) {
            break;
        }
        if (list.count >= expectedChannelCount(list.kind))
            break;
        if (element == 1)
            list.reversed = index < firstIndex;
        ++list.count;
    }
    return list.count == 0 ? kResultFailed : 0;
}

// Lays the other family's image over a temporary copy of the mixing field that already holds
// initial values, then captures the complete channel from that copy. The live field only supplies
// layout and address, so the console's current mix is not changed.
int32_t ChLibraryItemImplForPZ::importMixing(
    LibraryItemChannelRecord& record, const FILECACHE::MBDFAbstractBlock& block)
{
    MMS::IField* live = m_collection->facade(kMixingKind);
    MMSAddress address;
    std::vector<MMSAddress> exclusions;
    if (isFailure(
            moduleAddress(kMixingKind, live, record.channel, record.channel, "ALL", kCaptureMode, address, exclusions))
        || address.depth() == 0)
        return 0;
    FieldFactory wrapper(live);
    MMS::IField* scratch = wrapper.createField(kScratchRoot);
    if (!scratch)
        return kResultFailed;
    // What the other family's image does not hold comes from the console's initial values.
    int32_t result = fillInitialValues(scratch, kScratchRoot, kMixingKind);
    // An address is tied to its field, so the live one has to be translated to the same place in
    // the copy before the image can be applied.
    MMSAddress inScratch;
    DataSnapshot image;
    if (isFailure(result) || !addressInCopy(inScratch, address, scratch, kScratchRoot)
        || isFailure(
            image.setData(scratch, kScratchRoot, inScratch, block.dataB(), static_cast<uint32_t>(block.sizeB())))
        || isFailure(image.restore(scratch, kScratchRoot, inScratch, nullptr, 0, kNoGroup, false, kLastWrite))
        || isFailure(record.mixing.capture(scratch, kScratchRoot, inScratch, 0)))
        result = kResultFailed;
    else
        record.hasMixing = 1;
    // Reached on failure as well as success, since every step after createField only sets the
    // result; an early return in between would leak the field.
    wrapper.releaseField(&scratch);
    return result;
}

// Keeps the image as it is, except for the head amp gain, which is brought into this console's
// range. If that range were -10 to 60, a stored 72 would become 60 and a stored 25 would stay.
int32_t ChLibraryItemImplForPZ::importProcessing(
    LibraryItemChannelRecord& record, const FILECACHE::MBDFAbstractBlock& block)
{
    MMS::IField* processing = m_collection->facade(kProcessingKind);
    MMSAddress port;
    if (!pointAtFilePort(port, processing)
        || isFailure(
            record.processing.setData(processing, nullptr, port, block.dataB(), static_cast<uint32_t>(block.sizeB())))
        || !record.processing.isValid())
        return kResultFailed;
    record.hasProcessing = 1;
    // The other family's head amps reach further than this console's.
    MMSAddress gain(processing, nullptr, kImportedGain);
    KVariant minimum;
    KVariant maximum;
    int32_t read = 0;
    const KVariant stored = record.processing.value(gain, &read);
    // If the gain or one of its limits cannot be read, the image is accepted unchanged and not
    // treated as an error.
    if (isFailure(read) || isFailure(gain.getMinimum(minimum)) || isFailure(gain.getMaximum(maximum)))
        return 0;
    const int32_t value = stored.toInt();
    if (value < minimum.toInt())
        return record.processing.putValue(gain, minimum);
    if (value > maximum.toInt())
        return record.processing.putValue(gain, maximum);
    return 0;
}

// Reads the other family's archive into m_records. The information block must come first and only
// once, because its channel list determines which tags are accepted and how many records are made.
// Parts other than mixing and processing are ignored.
int32_t ChLibraryItemImplForPZ::importFile(const std::string& name)
{
    m_records.clear();
    FILECACHE::MBDF archive;
    const int32_t openResult = openArchive(archive, name, true, kDocumentType, kOtherFamily);
    if (isFailure(openResult))
        return openResult;
    presetInfoFactory().loadImage(m_infoField, kInfoRoot);
    const char* infoName = m_collection->fieldInfo(FieldCollectionForPZ::kPresetInfoRow)->shortName;
    const char* mixingName = m_collection->fieldInfo(kMixingKind)->shortName;
    const char* processName = m_collection->fieldInfo(kProcessingKind)->shortName;
    int32_t result = 0;
    bool seenInfo = false;
    ChannelList list;
    LibraryItemChannelRecord current;
    bool opened = false;
    uint32_t currentIndex = 0;
    for (auto position = archive.begin(); position != archive.end(); ++position) {
        const FILECACHE::MBDFAbstractBlock& block = archive.blockAt(position);
        if (block.signature() != MBDFMMSFieldBlock::kSignature)
            continue;
        const std::string blockName = block.name();
        if (blockName == infoName) {
            if (seenInfo || isFailure(readInformationBlock(block)) || isFailure(readChannelList(list))) {
                result = kResultFailed;
                break;
            }
            seenInfo = true;
            continue;
        }
        if (!seenInfo) {
            result = kResultFailed;
            break;
        }
        std::string code;
        uint32_t index = 0;
        // A foreign or unreadable tag ends the reading without an error; the records gathered so
        // far are still used.
        if (!readChannelTag(block.dataA(), block.sizeA(), code, index) || kindNumberOfCode(code.c_str()) != list.kind)
            break;
        // Compares the index from the file, not the one in current.channel, because the record's
        // channel was renumbered when it was opened.
        if (opened && index != currentIndex) {
            m_records.push_back(std::move(current));
            current = LibraryItemChannelRecord();
            opened = false;
            if (m_records.size() >= list.count)
                break;
        }
        if (!opened) {
            const uint32_t position = static_cast<uint32_t>(m_records.size());
            const uint32_t kind = list.kind == kRefStereoMix ? kRefMix : list.kind;
            // Records are renumbered from 0. For a reversed pair tagged 7 then 6, the first record
            // gets 0 ^ 1 = 1 and the second 1 ^ 1 = 0, so the lower channel still ends up as the
            // lower one. The XOR stays within 0 and 1 because reversed is only set for a list of
            // two.
            current.channel = ChannelRef(kind, list.reversed ? position ^ 1u : position);
            currentIndex = index;
            opened = true;
        }
        if (blockName == mixingName)
            result |= importMixing(current, block);
        else if (blockName == processName)
            result |= importProcessing(current, block);
    }
    if (m_records.empty() && current.isEmpty())
        return kResultFailed;
    // The loop stores a record only when the next channel begins, so the last one is added here.
    if (!current.isEmpty() && m_records.size() < list.count)
        m_records.push_back(std::move(current));
    if (isFailure(result))
        return kResultFailed;
    return rewriteImportedInformation();
}

// Makes the information agree with the renumbered records and names this console as the product.
// With one record, element 0 gets its kind and index and the later elements return to their
// defaults, so no channel numbers of the source file remain.
int32_t ChLibraryItemImplForPZ::rewriteImportedInformation()
{
    int32_t result = writeInfo("Info/IncludedChNum", -1, KVariant(static_cast<uint32_t>(m_records.size())));
    MMSAddress types(m_infoField, kInfoRoot, "Info/ChType");
    MMSAddress numbers(m_infoField, kInfoRoot, "Info/Ch");
    const int32_t last = types.depth() >= 2 ? types.getMaxIndex(1) : -1;
    for (int32_t element = 0; element <= last; ++element) {
        const bool held = static_cast<size_t>(element) < m_records.size();
        KVariant code = held ? presetText(m_records[element].channel.kindName()) : types.defaultValue();
        KVariant number = held ? KVariant(m_records[element].channel.index()) : numbers.defaultValue();
        result |= writeInfo("Info/ChType", element, code);
        result |= writeInfo("Info/Ch", element, number);
    }
    const char* mixerType = ZEPHRA::ZephraProductInfo::getInstance().getMixerTypeName(0);
    result |= writeInfo("Info/ProductName", -1, presetText(productName()));
    result |= writeInfo("Info/ProductSubName", -1, presetText(mixerType));
    return isFailure(result) ? kResultFailed : 0;
}

// A set flag next to an invalid snapshot means the data was dropped. An initialized item without
// records counts as loaded, since nothing is missing.
bool ChLibraryItemImplForPZ::isLoaded() const
{
    if (!isInitialized())
        return false;
    // A part the record never held does not make it unloaded.
    for (const LibraryItemChannelRecord& record : m_records)
        if ((record.hasMixing && !record.mixing.isValid()) || (record.hasProcessing && !record.processing.isValid())
            || (record.hasFx && !record.fx.isValid()))
            return false;
    return true;
}

// Frees the snapshot data but keeps channels and has-flags. isLoaded needs those flags to notice
// the gap, and recall then reloads.
int32_t ChLibraryItemImplForPZ::unload()
{
    if (!isInitialized())
        return kResultBadArgument;
    for (LibraryItemChannelRecord& record : m_records) {
        record.mixing.clear();
        record.processing.clear();
        record.fx.clear();
    }
    return 0;
}

} // namespace MMSFUNC
