/*
 * Keeps one preset tied to one file in a library folder, with its descriptive values in an
 * information field made and released through the preset info factory. initialize must bind a
 * collection and folder first; after that load, loadOrImport and reload go through openArchive,
 * which checks the document type before any block is used. A store fills the information with
 * writeInformation and ends in finishStore, which decides which file survives. m_fileName names
 * the current file, and m_modified records edits made by setValue that no save has written yet.
 */
#include "MMSFunc/config/mmsf_PresetItemImplForPZ.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/config/mmsf_InformationFieldsForPZ.h"
#include "MMSFunc/mmsf_DataSnapshot.h"
#include "MMSFunc/mmsf_FieldCollection.h"
#include "MMSFunc/mmsf_LockedFieldFactory.h"
#include "MMSFunc/mmsf_MBDFMMSFieldBlock.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "MMSFunc/mmsf_Result.h"

#include "FileCache/fcache_MBDF.h"
#include "FileCache/fcache_PathText.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "fsw/fsw_api.h"
#include "klib/KVariant.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace MMSFUNC {

namespace {

    constexpr int32_t kProtected = static_cast<int32_t>(0x80000007u);
    // Together with kSavePause this bounds the wait of a save that keeps failing: five attempts
    // with 100 ms after each, so about half a second besides the writing itself.
    constexpr int32_t kSaveAttempts = 5;
    constexpr auto kSavePause = std::chrono::milliseconds(100);
    constexpr const char* kProtectPath = "Info/Protect";
    constexpr const char* kOtherFamily = "PZ";

} // namespace

KVariant presetText(const char* text)
{
    return KVariant(text ? text : "", KVariant::kMaxStringSize);
}

void makeChannelTag(uint8_t (&tag)[kChannelTagSize], const ChannelRef& channel)
{
    constexpr size_t kCodeSize = 4;
    std::memset(tag, 0, kChannelTagSize);
    const char* code = channel.kindName();
    // A code longer than four letters is cut; a shorter one keeps the zeros of the memset behind
    // it.
    if (code)
        std::memcpy(tag, code, std::min<size_t>(std::strlen(code), kCodeSize));
    const uint32_t index = channel.index();
    // Highest byte first: index 258 becomes the bytes 0, 0, 1, 2.
    for (uint32_t byte = 0; byte < 4; ++byte)
        tag[kCodeSize + byte] = static_cast<uint8_t>(index >> (24 - 8 * byte));
}

bool readChannelTag(const uint8_t* data, size_t size, std::string& code, uint32_t& index)
{
    constexpr size_t kCodeSize = 4;
    code.clear();
    index = 0;
    if (!data || size < kChannelTagSize)
        return false;
    // strnlen stops at four bytes because a code that fills them has no terminator, and the index
    // bytes would otherwise be read as text.
    code.assign(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), kCodeSize));
    index = (uint32_t(data[4]) << 24) | (uint32_t(data[5]) << 16) | (uint32_t(data[6]) << 8) | data[7];
    return true;
}

PresetItemImplForPZ::PresetItemImplForPZ(const char* documentType)
    : m_infoField(presetInfoFactory().createField(kInfoRoot))
    , m_documentType(documentType)
{
    FILECACHE::registerTopBlockFactory();
    FILECACHE::registerEndBlockFactory();
    registerFieldBlockFactory();
}

PresetItemImplForPZ::~PresetItemImplForPZ()
{
    if (m_infoField)
        presetInfoFactory().releaseField(&m_infoField);
}

int32_t PresetItemImplForPZ::initialize(FieldCollection* collection, const char* folder)
{
    // An item is bound once: m_boundCollection is not reset, so a second call is refused.
    if (m_boundCollection || !collection || !folder)
        return kResultBadArgument;
    m_boundCollection = collection;
    bindContents(collection);
    m_folder = folder;
    m_fileName.clear();
    m_modified = false;
    return 0;
}

FieldCollection* PresetItemImplForPZ::boundCollection() const
{
    return m_boundCollection;
}

std::string PresetItemImplForPZ::pathOf(const std::string& name) const
{
    return FILECACHE::joinPath(m_folder, name.c_str());
}

int32_t PresetItemImplForPZ::openArchive(FILECACHE::MBDF& archive, const std::string& name, bool withData,
    const char* documentType, const char* product) const
{
    if (!m_boundCollection || name.empty())
        return kResultBadArgument;
    if (!m_infoField)
        return kResultNotOwner;
    if (isFailure(archive.load(pathOf(name).c_str(), withData, nullptr, nullptr)))
        return kResultFailed;
    // A null product leaves the family open, which loadOrImport uses to find out by itself whose
    // preset it has.
    if (!archive.isDocumentType(documentType) || (product && !archive.isProduct(product)))
        return kResultOtherDocument;
    return archive.isValid() ? 0 : kResultExhausted;
}

int32_t PresetItemImplForPZ::deleteFile(const std::string& name) const
{
    const int32_t result = fsw_deleteFile(pathOf(name).c_str());
    return isFailure(result) && result != FSW_E_NOT_FOUND ? kResultFailed : 0;
}

int32_t PresetItemImplForPZ::load(const char* fileName, bool keepData)
{
    if (!m_boundCollection || !fileName)
        return kResultBadArgument;
    // Read before the old file is touched: when this fails, the previous file and m_fileName stay
    // as they were, though readFile has already dropped the records.
    const int32_t result = readFile(fileName);
    if (isFailure(result))
        return kResultFailed;
    if (!m_fileName.empty() && m_fileName != fileName)
        deleteFile(m_fileName);
    m_fileName = fileName;
    if (!keepData)
        unload();
    return result;
}

int32_t PresetItemImplForPZ::loadOrImport(
    const char* fileName, uint8_t* converted, const char* newFileName, bool keepData)
{
    if (converted)
        *converted = 0;
    if (!m_boundCollection || !fileName)
        return kResultBadArgument;
    // Here the previous file is given up before the new one is opened, so a failed open then
    // leaves the item without a file name.
    if (!m_fileName.empty() && m_fileName != fileName) {
        deleteFile(m_fileName);
        m_fileName.clear();
    }
    dropRecords();
    FILECACHE::MBDF archive;
    // Opened without its data parts, as only the document type and the product are needed to
    // choose the branch.
    int32_t result = openArchive(archive, fileName, false, m_documentType, nullptr);
    if (!isFailure(result)) {
        if (archive.isProduct(ZEPHRA::ZephraProductInfo::getProductName()))
            m_fileName = fileName;
        else if (archive.isProduct(kOtherFamily))
            result = importOtherFamily(fileName, converted, newFileName);
        else
            result = kResultOtherDocument;
    }
    if (isFailure(result))
        return result;
    if (!keepData)
        unload();
    return 0;
}

int32_t PresetItemImplForPZ::readFile(const std::string& name)
{
    dropRecords();
    FILECACHE::MBDF archive;
    const int32_t opened
        = openArchive(archive, name, true, m_documentType, ZEPHRA::ZephraProductInfo::getProductName());
    if (isFailure(opened))
        return opened;
    // Done only once the archive has opened; the reset keeps values of the preset read before from
    // showing through where the new file has none.
    presetInfoFactory().loadImage(m_infoField, kInfoRoot);
    return readBlocks(archive);
}

int32_t PresetItemImplForPZ::reload()
{
    return readFile(m_fileName);
}

// index goes to level 1, and a negative one leaves the address as setPath made it. Unlike
// setValue, this does not set m_modified.
int32_t PresetItemImplForPZ::writeInfo(const char* path, int32_t index, const KVariant& value, uint32_t writeArg)
{
    MMSAddress address;
    if (isFailure(address.setPath(m_infoField, kInfoRoot, path))
        || (index >= 0 && isFailure(address.setIndex(1, index)))
        || isFailure(address.setValue(value, 0, 1, 0, 0, writeArg)))
        return kResultFailed;
    return 0;
}

int32_t PresetItemImplForPZ::readInformationBlock(const FILECACHE::MBDFAbstractBlock& block)
{
    DataSnapshot image;
    // The short circuit matters: an image that the snapshot refuses is not restored into the
    // information root.
    if (isFailure(image.setData(m_infoField, kInfoRoot, block.dataB(), static_cast<uint32_t>(block.sizeB())))
        || isFailure(image.restore(m_infoField, kInfoRoot, nullptr, 0, 0, true, 1)))
        return kResultFailed;
    return 0;
}

// Reads the live Mixing row of the bound collection, not the information root, so the item must
// have been initialized.
std::string PresetItemImplForPZ::channelLabel(const std::string& path, int32_t channelIndex) const
{
    MMSAddress address;
    KVariant value;
    if (isFailure(address.setPath(m_boundCollection->facade(FieldCollectionForPZ::kMixingRow), nullptr, path.c_str()))
        || isFailure(address.setIndex(0, channelIndex)) || isFailure(address.getValue(value)) || !value.getString())
        return std::string();
    return value.getString();
}

int32_t PresetItemImplForPZ::writeInformation(const std::vector<ChannelRef>& channels, const char* title,
    const char* comment, const char* category, const char* ownerName, const std::string& labelRoot,
    int32_t channelIndex, uint32_t writeArg)
{
    // Results are gathered with |=: failure codes carry the top bit, so one failure survives the
    // later successes. The mixed lower bits mean nothing, hence the single kResultFailed at the
    // end.
    int32_t result = presetInfoFactory().loadImage(m_infoField, kInfoRoot);
    const std::string categoryText
        = category ? std::string(category) : channelLabel(labelRoot + "/Label/Category", channelIndex);
    MMSAddress types;
    // -1 when the path cannot be resolved or has fewer than two levels; the loop over the elements
    // then does not run.
    const int32_t lastType = !isFailure(types.setPath(m_infoField, kInfoRoot, "Info/ChType")) && types.depth() >= 2
        ? types.getMaxIndex(1)
        : -1;
    const char* mixerType = ZEPHRA::ZephraProductInfo::getInstance().getMixerTypeName(0);
    result |= writeInfo("Info/ProductName", -1, presetText(ZEPHRA::ZephraProductInfo::getProductName()), writeArg);
    result |= writeInfo("Info/ProductSubName", -1, presetText(mixerType), writeArg);
    result |= writeInfo("Info/IncludedChNum", -1, KVariant(static_cast<uint32_t>(channels.size())), writeArg);
    for (int32_t element = 0; element <= lastType; ++element) {
        // Elements past the channels are blanked rather than skipped: with 4 elements and 2
        // channels, elements 2 and 3 get an empty kind and index 0.
        const bool held = static_cast<size_t>(element) < channels.size();
        result |= writeInfo("Info/ChType", element, presetText(held ? channels[element].kindName() : ""), writeArg);
        result |= writeInfo("Info/Ch", element, KVariant(held ? channels[element].index() : 0u), writeArg);
    }
    // A newly stored preset starts unprotected, whatever the information held before.
    result |= writeInfo(kProtectPath, -1, KVariant(uint8_t(0)), writeArg);
    result |= writeInfo("Info/Title", -1, presetText(title), writeArg);
    result |= writeInfo("Info/Comment", -1, presetText(comment), writeArg);
    result |= writeInfo("Info/OwnerName", -1, presetText(ownerName), writeArg);
    result |= writeInfo("Info/Category", -1, presetText(categoryText.c_str()), writeArg);
    for (const char* label : { "Name", "Color", "Icon" }) {
        const std::string value = channelLabel(labelRoot + "/Label/" + label, channelIndex);
        result |= writeInfo((std::string("Info/") + label).c_str(), -1, presetText(value.c_str()), writeArg);
    }
    result |= writeInfo("Info/Rating", -1, KVariant(uint8_t(0)), writeArg);
    result |= writeCurrentTimeStamp(m_infoField, kInfoRoot, 0, writeArg);
    return isFailure(result) ? kResultFailed : 0;
}

int32_t PresetItemImplForPZ::finishStore(const std::string& newFileName, int32_t written)
{
    if (isFailure(written)) {
        deleteFile(newFileName);
        // A store has by now replaced the information in memory, so after a failed write the
        // previous file is read again to bring memory and disk back together.
        if (!m_fileName.empty())
            readFile(m_fileName);
        return failureKeepingDiskFull(written);
    }
    // The old file goes only after the new one was written, and stays when the store went over the
    // same name.
    if (!m_fileName.empty() && m_fileName != newFileName)
        deleteFile(m_fileName);
    m_fileName = newFileName;
    m_modified = false;
    return 0;
}

int32_t PresetItemImplForPZ::timeStamp(FILECACHE::FileTimeStamp& stamp, bool local)
{
    return readTimeStamp(m_infoField, kInfoRoot, stamp, local);
}

// Read with option 0: option 1 does not give back what setValue wrote.
int32_t PresetItemImplForPZ::getValue(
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

int32_t PresetItemImplForPZ::setValue(
    const char* path, const int32_t* indexes, uint32_t depth, const KVariant& value, uint32_t writeArg)
{
    if (!m_infoField)
        return kResultNotOwner;
    if (!path)
        return kResultBadArgument;
    // Info/Protect itself stays writable, since otherwise a protected preset could not be
    // unprotected again.
    if (std::strcmp(path, kProtectPath) != 0 && isProtected())
        return kProtected;
    MMSAddress address;
    if (isFailure(address.setPath(m_infoField, kInfoRoot, path))
        || (indexes && depth > 0 && isFailure(address.setIndexArray(indexes, depth)))
        || isFailure(address.setValue(value, 0, 1, 0, 0, writeArg)))
        return kResultFailed;
    m_modified = true;
    return 0;
}

int32_t PresetItemImplForPZ::setStringValue(
    const char* path, const int32_t* indexes, uint32_t depth, const char* text, uint32_t writeArg)
{
    return setValue(path, indexes, depth, presetText(text), writeArg);
}

int32_t PresetItemImplForPZ::save(int32_t)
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

int32_t PresetItemImplForPZ::remove()
{
    int32_t result = 0;
    // Unlike in deleteFile, a file that is not there counts as a failure here. The name and the
    // modified flag are cleared in either case, so the item lets go of the file.
    if (m_boundCollection && !m_fileName.empty() && isFailure(fsw_deleteFile(pathOf(m_fileName).c_str())))
        result = kResultFailed;
    m_modified = false;
    m_fileName.clear();
    return result;
}

bool PresetItemImplForPZ::isModified(int32_t, bool clear)
{
    // Taken before the flag is cleared, so the caller learns the state up to this call.
    const bool modified = m_modified;
    if (clear)
        m_modified = false;
    return modified;
}

} // namespace MMSFUNC
