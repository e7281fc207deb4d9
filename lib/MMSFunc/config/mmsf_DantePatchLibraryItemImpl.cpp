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
#include "FileCache/fcache_PathText.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "fsw/fsw_api.h"
#include "klib/KVariant.h"
#include "klib/Report.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace MMSFUNC {

namespace {

    constexpr const char* kDocumentType = "PresetDante";
    constexpr const char* kOtherFamily = "PZ";
    constexpr const char* kInfoRoot = "Root";
    constexpr const char* kScratchRoot = "Root";
    constexpr const char* kModule = "DANTEPATCH";
    constexpr const char* kPatchPath = "Dante";
    constexpr const char* kKindCode = "DNTP";
    constexpr uint32_t kPatchKind = 21;
    constexpr int32_t kVolatileKind = FieldCollectionForPZ::kVolatileRow;
    constexpr int32_t kStatusKind = FieldCollectionForPZ::kStatusRow;
    constexpr uint32_t kTagSize = 8;
    constexpr uint32_t kCodeSize = 4;
    constexpr int32_t kProtected = static_cast<int32_t>(0x80000007u);
    constexpr int32_t kSaveAttempts = 5;
    constexpr auto kSavePause = std::chrono::milliseconds(100);
    constexpr uint32_t kNoGroup = 0;
    constexpr uint8_t kLastWrite = 1;
    const char* const kSource = "lib/MMSFunc/config/mmsf_DantePatchLibraryItemImpl";

    const char* productName()
    {
        return ZEPHRA::ZephraProductInfo::getProductName();
    }

    KVariant text(const char* value)
    {
        return KVariant(value ? value : "", KVariant::kMaxStringSize);
    }

    void makeTag(uint8_t (&tag)[kTagSize], const ChannelRef& channel)
    {
        std::memset(tag, 0, kTagSize);
        const char* code = channel.kindName();
        if (code)
            std::memcpy(tag, code, std::min<size_t>(std::strlen(code), kCodeSize));
        const uint32_t index = channel.index();
        for (uint32_t byte = 0; byte < 4; ++byte)
            tag[kCodeSize + byte] = static_cast<uint8_t>(index >> (24 - 8 * byte));
    }

    // The channel of an 8-byte tag; false (and the empty reference) for anything else.
    bool parseTag(ChannelRef& channel, const uint8_t* data, size_t size)
    {
        channel.clear();
        if (!data || size < kTagSize)
            return false;
        const std::string code(
            reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), kCodeSize));
        const uint32_t index
            = (uint32_t(data[4]) << 24) | (uint32_t(data[5]) << 16) | (uint32_t(data[6]) << 8) | data[7];
        if (code != kKindCode || index > static_cast<uint32_t>(INT32_MAX))
            return false;
        channel = DantePatchLibraryContentsImpl::kindOfCode(code.c_str(), static_cast<int32_t>(index));
        return !channel.isEmpty();
    }

} // namespace

ChannelRef DantePatchLibraryContentsImpl::kindOfCode(const char* code, int32_t index)
{
    ChannelRef channel;
    if (code && std::strcmp(code, kKindCode) == 0 && index >= 0)
        channel.set(kPatchKind, static_cast<uint32_t>(index));
    return channel;
}

int32_t DantePatchLibraryContentsImpl::moduleAddress(int32_t fieldKind, MMS::IField* field, const char* module,
    int32_t mode, MMSAddress& address, std::vector<MMSAddress>& exclusions) const
{
    exclusions.clear();
    address.clear();
    if (!m_collection || fieldKind < 0 || fieldKind >= m_collection->fieldCount())
        return kResultFailed;
    if (fieldKind != kStatusKind && fieldKind != kVolatileKind)
        return 0;
    const int32_t expectedMode = fieldKind == kStatusKind ? 0 : 1;
    if (mode != expectedMode || !module || std::strcmp(module, kModule) != 0)
        return kResultFailed;
    if (isFailure(address.setPath(field, nullptr, kPatchPath)))
        address.clear();
    return 0;
}

int32_t DantePatchLibraryContentsImpl::capture(const char* channelType, int32_t channelIndex, bool withDefaults)
{
    const ChannelRef target = kindOfCode(channelType, channelIndex);
    if (!m_collection || target.isEmpty() || !target.isValid())
        return kResultFailed;
    std::vector<ChannelRef> members;
    if (isFailure(channelMembers(m_collection, members, target)))
        return kResultFailed;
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
    if (matches != 1)
        return kResultFailed;
    const int32_t result = recallRecord(m_records.front(), module, origin);
    return isFailure(result) ? kResultFailed : result;
}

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
    FieldFactory wrapper(live);
    MMS::IField* scratch = wrapper.createField(kScratchRoot);
    if (!scratch)
        return kResultFailed;
    int32_t result = 0;
    MMSAddress inScratch;
    DataSnapshot patch;
    if (isFailure(inScratch.setPath(scratch, kScratchRoot, kPatchPath))
        || isFailure(
            record.status.restore(scratch, kScratchRoot, inScratch, nullptr, origin, kNoGroup, false, kLastWrite))
        || isFailure(patch.capture(scratch, kScratchRoot, inScratch, 0))
        || isFailure(patch.restore(live, nullptr, address, nullptr, origin, kNoGroup, true, kLastWrite)))
        result = kResultFailed;
    wrapper.releaseField(&scratch);
    return result;
}

DantePatchLibraryItemImpl::DantePatchLibraryItemImpl()
    : m_infoField(presetInfoFactory().createField(kInfoRoot))
{
    FILECACHE::registerTopBlockFactory();
    FILECACHE::registerEndBlockFactory();
    registerFieldBlockFactory();
}

DantePatchLibraryItemImpl::~DantePatchLibraryItemImpl()
{
    for (Record& record : m_records)
        record.status.clear();
    if (m_infoField)
        presetInfoFactory().releaseField(&m_infoField);
}

int32_t DantePatchLibraryItemImpl::initialize(FieldCollection* collection, const char* folder)
{
    if (m_collection || !collection || !folder)
        return kResultBadArgument;
    setCollection(collection);
    m_folder = folder;
    m_fileName.clear();
    m_modified = false;
    return 0;
}

std::string DantePatchLibraryItemImpl::pathOf(const std::string& name) const
{
    return FILECACHE::joinPath(m_folder, name.c_str());
}

int32_t DantePatchLibraryItemImpl::writeInfo(const char* path, int32_t index, const KVariant& value, uint32_t writeArg)
{
    MMSAddress address;
    if (isFailure(address.setPath(m_infoField, kInfoRoot, path))
        || (index >= 0 && isFailure(address.setIndex(1, index)))
        || isFailure(address.setValue(value, 0, 1, 0, 0, writeArg)))
        return kResultFailed;
    return 0;
}

std::string DantePatchLibraryItemImpl::channelLabel(const char* path, int32_t channelIndex) const
{
    MMSAddress address;
    KVariant value;
    if (isFailure(address.setPath(m_collection->facade(FieldCollectionForPZ::kMixingRow), nullptr, path))
        || isFailure(address.setIndex(0, channelIndex)) || isFailure(address.getValue(value)) || !value.getString())
        return std::string();
    return value.getString();
}

int32_t DantePatchLibraryItemImpl::writeInformation(const char* title, const char* comment, const char* category,
    const char* ownerName, int32_t channelIndex, uint32_t writeArg)
{
    int32_t result = presetInfoFactory().loadImage(m_infoField, kInfoRoot);
    const std::string categoryText = category ? std::string(category) : channelLabel("/Label/Category", channelIndex);
    MMSAddress types;
    const int32_t lastType = !isFailure(types.setPath(m_infoField, kInfoRoot, "Info/ChType")) && types.depth() >= 2
        ? types.getMaxIndex(1)
        : -1;
    const uint32_t typeCount = lastType >= 0 ? static_cast<uint32_t>(lastType) + 1 : 0;
    const char* mixerType = ZEPHRA::ZephraProductInfo::getInstance().getMixerTypeName(0);
    result |= writeInfo("Info/ProductName", -1, text(productName()), writeArg);
    result |= writeInfo("Info/ProductSubName", -1, text(mixerType), writeArg);
    result |= writeInfo("Info/IncludedChNum", -1, KVariant(static_cast<uint32_t>(m_channelRefs.size())), writeArg);
    for (uint32_t element = 0; element < typeCount; ++element) {
        const bool held = element < m_channelRefs.size();
        const int32_t index = static_cast<int32_t>(element);
        result |= writeInfo("Info/ChType", index, text(held ? m_channelRefs[element].kindName() : ""), writeArg);
        result |= writeInfo("Info/Ch", index, KVariant(held ? m_channelRefs[element].index() : 0u), writeArg);
    }
    result |= writeInfo("Info/Protect", -1, KVariant(uint8_t(0)), writeArg);
    result |= writeInfo("Info/Title", -1, text(title), writeArg);
    result |= writeInfo("Info/Comment", -1, text(comment), writeArg);
    result |= writeInfo("Info/OwnerName", -1, text(ownerName), writeArg);
    result |= writeInfo("Info/Category", -1, text(categoryText.c_str()), writeArg);
    result |= writeInfo("Info/Name", -1, text(channelLabel("/Label/Name", channelIndex).c_str()), writeArg);
    result |= writeInfo("Info/Color", -1, text(channelLabel("/Label/Color", channelIndex).c_str()), writeArg);
    result |= writeInfo("Info/Icon", -1, text(channelLabel("/Label/Icon", channelIndex).c_str()), writeArg);
    result |= writeInfo("Info/Rating", -1, KVariant(uint8_t(0)), writeArg);
    result |= writeCurrentTimeStamp(m_infoField, kInfoRoot, 0, writeArg);
    return isFailure(result) ? kResultFailed : 0;
}

int32_t DantePatchLibraryItemImpl::store(const char* channelType, int32_t channelIndex, const char* fileName,
    const char* title, const char* comment, const char* category, const char* ownerName, uint32_t writeArg, int32_t)
{
    if (!m_collection || !fileName || !title)
        return kResultBadArgument;
    KVariant protect;
    if (!isFailure(getValue("Info/Protect", nullptr, 0, protect, 0)) && protect.toInt() != 0)
        return kProtected;
    const int32_t captured = capture(channelType, channelIndex, false);
    if (isFailure(captured))
        return captured;
    int32_t result = writeInformation(title, comment, category, ownerName, channelIndex, writeArg);
    if (!isFailure(result))
        result = writeFile(fileName);
    if (isFailure(result)) {
        fsw_deleteFile(pathOf(fileName).c_str());
        if (!m_fileName.empty())
            readFile(m_fileName);
        return kResultFailed;
    }
    if (!m_fileName.empty() && m_fileName != fileName)
        fsw_deleteFile(pathOf(m_fileName).c_str());
    m_fileName = fileName;
    m_modified = false;
    return 0;
}

int32_t DantePatchLibraryItemImpl::recall(
    const char* channelType, int32_t channelIndex, const char* module, RecallSafe*, uint32_t origin)
{
    if (!m_collection)
        return kResultBadArgument;
    if (!isLoaded()) {
        const int32_t reloaded = reload();
        if (isFailure(reloaded))
            return reloaded;
    }
    if (kindOfCode(channelType, 0).isEmpty())
        return kResultFailed;
    KVariant title;
    getValue("Info/Title", nullptr, 0, title, 0);
    return DantePatchLibraryContentsImpl::recall(title.getString(), channelType, channelIndex, module, origin);
}

int32_t DantePatchLibraryItemImpl::load(const char* fileName, bool keepData)
{
    if (!m_collection || !fileName)
        return kResultBadArgument;
    const int32_t result = readFile(fileName);
    if (isFailure(result))
        return kResultFailed;
    if (!m_fileName.empty() && m_fileName != fileName)
        fsw_deleteFile(pathOf(m_fileName).c_str());
    m_fileName = fileName;
    if (!keepData)
        unload();
    return result;
}

int32_t DantePatchLibraryItemImpl::loadOrImport(const char* fileName, uint8_t* converted, const char*, bool keepData)
{
    if (converted)
        *converted = 0;
    if (!m_collection || !fileName)
        return kResultBadArgument;
    if (!m_fileName.empty() && m_fileName != fileName) {
        fsw_deleteFile(pathOf(m_fileName).c_str());
        m_fileName.clear();
    }
    const int32_t result = checkFile(fileName);
    if (isFailure(result))
        return result;
    if (!keepData)
        unload();
    return 0;
}

int32_t DantePatchLibraryItemImpl::checkFile(const std::string& name)
{
    if (!m_infoField)
        return kResultNotOwner;
    m_records.clear();
    FILECACHE::MBDF archive;
    if (isFailure(archive.load(pathOf(name).c_str(), false, nullptr, nullptr)))
        return kResultFailed;
    if (!archive.isValid())
        return kResultExhausted;
    if (!archive.isDocumentType(kDocumentType))
        return kResultOtherDocument;
    if (archive.isProduct(productName())) {
        m_fileName = name;
        return 0;
    }
    // The other family's patch presets are not converted; the user's file stays.
    return archive.isProduct(kOtherFamily) ? kResultFailed : kResultOtherDocument;
}

int32_t DantePatchLibraryItemImpl::readFile(const std::string& name)
{
    if (!m_collection || name.empty())
        return kResultBadArgument;
    if (!m_infoField)
        return kResultNotOwner;
    m_records.clear();
    FILECACHE::MBDF archive;
    if (isFailure(archive.load(pathOf(name).c_str(), true, nullptr, nullptr)))
        return kResultFailed;
    if (!archive.isDocumentType(kDocumentType) || !archive.isProduct(productName()))
        return kResultOtherDocument;
    if (!archive.isValid())
        return kResultExhausted;
    presetInfoFactory().loadImage(m_infoField, kInfoRoot);
    return readBlocks(archive);
}

int32_t DantePatchLibraryItemImpl::readBlocks(const FILECACHE::MBDF& archive)
{
    int32_t result = 0;
    Record current;
    const char* infoName = m_collection->fieldInfo(FieldCollectionForPZ::kPresetInfoRow)->shortName;
    const char* statusName = m_collection->fieldInfo(kStatusKind)->shortName;
    MMS::IField* status = m_collection->facade(kStatusKind);
    for (auto position = archive.begin(); position != archive.end(); ++position) {
        const FILECACHE::MBDFAbstractBlock& block = archive.blockAt(position);
        if (block.signature() != MBDFMMSFieldBlock::kSignature)
            continue;
        const std::string name = block.name();
        const uint32_t size = static_cast<uint32_t>(block.sizeB());
        if (name == infoName) {
            DataSnapshot image;
            if (isFailure(image.setData(m_infoField, kInfoRoot, block.dataB(), size))
                || isFailure(image.restore(m_infoField, kInfoRoot, nullptr, 0, kNoGroup, true, kLastWrite)))
                result = kResultFailed;
            continue;
        }
        ChannelRef channel;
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
    if (current.hasData)
        m_records.push_back(current);
    return isFailure(result) ? kResultFailed : 0;
}

int32_t DantePatchLibraryItemImpl::writeFile(const std::string& name)
{
    if (!m_collection || name.empty())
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
        uint8_t tag[kTagSize];
        makeTag(tag, record.channel);
        MBDFMMSFieldBlock block;
        if (isFailure(block.setSnapshot(statusName, record.status)) || isFailure(block.setDataA(tag, kTagSize))
            || isFailure(archive.addBlock(block))) {
            reportErrorAt(
                kSource, __LINE__, "[E] DantePatchLibraryItemImpl::writeFile - cannot add [%s] block!\n", statusName);
            K_DBGBRK();
            result = kResultFailed;
        }
    }
    if (isFailure(archive.save(pathOf(name).c_str(), nullptr, nullptr)))
        result = kResultFailed;
    if (isFailure(result))
        return kResultFailed;
    m_fileId.set(archive.fileId(), archive.fileIdSize());
    return 0;
}

int32_t DantePatchLibraryItemImpl::timeStamp(FILECACHE::FileTimeStamp& stamp, bool local)
{
    return readTimeStamp(m_infoField, kInfoRoot, stamp, local);
}

int32_t DantePatchLibraryItemImpl::getValue(
    const char* path, const int32_t* indexes, uint32_t depth, KVariant& value, uint32_t subscriber)
{
    if (!m_infoField)
        return kResultNotOwner;
    MMSAddress address;
    if (!path || isFailure(address.setPath(m_infoField, kInfoRoot, path))
        || (indexes && depth > 0 && isFailure(address.setIndexArray(indexes, depth))))
        return kResultFailed;
    int32_t result = 0;
    value = address.value(&result, nullptr, 0, subscriber);
    return isFailure(result) ? kResultFailed : 0;
}

int32_t DantePatchLibraryItemImpl::setValue(
    const char* path, const int32_t* indexes, uint32_t depth, const KVariant& value, uint32_t writeArg)
{
    if (!m_infoField)
        return kResultNotOwner;
    if (!path)
        return kResultBadArgument;
    KVariant protect;
    if (std::strcmp(path, "Info/Protect") != 0 && !isFailure(getValue("Info/Protect", nullptr, 0, protect, 0))
        && protect.toInt() != 0)
        return kProtected;
    MMSAddress address;
    if (isFailure(address.setPath(m_infoField, kInfoRoot, path))
        || (indexes && depth > 0 && isFailure(address.setIndexArray(indexes, depth)))
        || isFailure(address.setValue(value, 0, 1, 0, 0, writeArg)))
        return kResultFailed;
    m_modified = true;
    return 0;
}

int32_t DantePatchLibraryItemImpl::setStringValue(
    const char* path, const int32_t* indexes, uint32_t depth, const char* value, uint32_t writeArg)
{
    return setValue(path, indexes, depth, text(value), writeArg);
}

int32_t DantePatchLibraryItemImpl::save(int32_t)
{
    int32_t result = kResultBadArgument;
    for (int32_t attempt = 0; attempt < kSaveAttempts; ++attempt) {
        result = writeFile(m_fileName);
        if (!isFailure(result))
            break;
        std::this_thread::sleep_for(kSavePause);
    }
    // An unsaved change must stay visible as such.
    if (!isFailure(result))
        m_modified = false;
    return result;
}

int32_t DantePatchLibraryItemImpl::remove()
{
    int32_t result = 0;
    if (m_collection && !m_fileName.empty() && isFailure(fsw_deleteFile(pathOf(m_fileName).c_str())))
        result = kResultFailed;
    m_modified = false;
    m_fileName.clear();
    return result;
}

bool DantePatchLibraryItemImpl::isModified(int32_t, bool clear)
{
    const bool modified = m_modified;
    if (clear)
        m_modified = false;
    return modified;
}

bool DantePatchLibraryItemImpl::isLoaded() const
{
    if (!m_collection || m_records.empty())
        return false;
    for (const Record& record : m_records)
        if (!record.status.isValid())
            return false;
    return true;
}

int32_t DantePatchLibraryItemImpl::reload()
{
    return readFile(m_fileName);
}

int32_t DantePatchLibraryItemImpl::unload()
{
    if (!m_collection)
        return kResultBadArgument;
    for (Record& record : m_records)
        record.status.clear();
    return 0;
}

} // namespace MMSFUNC
