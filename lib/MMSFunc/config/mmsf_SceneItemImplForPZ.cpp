#include "MMSFunc/config/mmsf_SceneItemImplForPZ.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/config/mmsf_FxDataConverterForTROV.h"
#include "MMSFunc/config/mmsf_InformationFieldsForPZ.h"
#include "MMSFunc/config/mmsf_MixingDataConverterForTROV.h"
#include "MMSFunc/mmsf_AbstractFilter.h"
#include "MMSFunc/mmsf_FieldCollection.h"
#include "MMSFunc/mmsf_FieldFactory.h"
#include "MMSFunc/mmsf_FieldInfo.h"
#include "MMSFunc/mmsf_Isolate.h"
#include "MMSFunc/mmsf_LockedFieldFactory.h"
#include "MMSFunc/mmsf_MBDFMMSFieldBlock.h"
#include "MMSFunc/mmsf_MBDFMMSFilterBlock.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "MMSFunc/mmsf_ProductBindings.h"
#include "MMSFunc/mmsf_RecallSafe.h"
#include "MMSFunc/mmsf_Result.h"

#include "FileCache/fcache_FileAccessor.h"
#include "FileCache/fcache_MBDF.h"
#include "FileCache/fcache_PathText.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "fsw/fsw_api.h"
#include "klib/KVariant.h"
#include "klib/Report.h"

#include <cstring>
#include <memory>
#include <new>

namespace MMSFUNC {

namespace {

    constexpr const char* kDocumentType = "Scene";
    constexpr const char* kOtherFamily = "PZ";
    constexpr const char* kInfoRoot = "Root";
    constexpr const char* kScratchRoot = "Root";
    constexpr int32_t kMoveFailed = static_cast<int32_t>(0x8000000Bu);
    constexpr int32_t kDeleteFailed = static_cast<int32_t>(0x8000000Cu);
    constexpr int32_t kProtected = static_cast<int32_t>(0x80000007u);
    constexpr int32_t kStaleHash = 6;
    constexpr int32_t kNoBackup = 4;
    constexpr uint32_t kNoGroup = 0;
    constexpr uint8_t kLastWrite = 1;
    constexpr int32_t kPairFirst = 128;
    constexpr int32_t kPairSecond = 1;

    const char* productName()
    {
        return ZEPHRA::ZephraProductInfo::getProductName();
    }

    const char* mixerTypeName()
    {
        const char* name = ZEPHRA::ZephraProductInfo::getInstance().getMixerTypeName(0);
        return name ? name : "";
    }

    bool isNotFound(int32_t result)
    {
        return result == FSW_E_NOT_FOUND;
    }

    int32_t deleteFile(const std::string& path)
    {
        const int32_t result = fsw_deleteFile(path.c_str());
        return isFailure(result) && !isNotFound(result) ? result : 0;
    }

    // The parameter at path in a field's first root (or the named one), indexes given.
    bool pointAt(MMSAddress& address, MMS::IField* field, const char* rootName, const char* path,
        const int32_t* indexes, uint32_t indexCount)
    {
        if (!field || !path || isFailure(address.setPath(field, rootName, path)))
            return false;
        return indexCount == 0 || !indexes || !isFailure(address.setIndexArray(indexes, indexCount));
    }

    std::vector<KVariant> readAll(MMS::IField* field, const char* path, int32_t* result)
    {
        std::vector<KVariant> values;
        MMSAddress address;
        if (!pointAt(address, field, nullptr, path, nullptr, 0) || isFailure(address.setAllWildcards())
            || isFailure(address.getValues(MMSAddress::kAccessValue, values)))
            *result = kResultFailed;
        return values;
    }

    bool hasPairFlag(const std::vector<KVariant>& relations, size_t channel, int32_t flag)
    {
        return channel < relations.size() && relations[channel].toInt() == flag;
    }

    bool isOrphan(const std::vector<KVariant>& relations, size_t channel)
    {
        const int32_t relation = relations[channel].toInt();
        if (relation == kPairFirst)
            return !hasPairFlag(relations, channel + 1, kPairSecond);
        if (relation == kPairSecond)
            return channel == 0 || !hasPairFlag(relations, channel - 1, kPairFirst);
        return false;
    }

    // Unlinks one orphaned channel in a scratch copy, then writes its whole Signal collection
    // back in one block so that no reader sees half a repair.
    int32_t unlinkChannel(MMS::IField* live, MMS::IField* scratch, const std::string& signalPath, int32_t channel)
    {
        int32_t result = 0;
        // Input channels have no pan link: a leaf the layout lacks is skipped.
        for (const char* leaf : { "/Relation", "/PanLink" }) {
            MMSAddress parameter;
            if (pointAt(parameter, scratch, kScratchRoot, (signalPath + leaf).c_str(), &channel, 1)
                && isFailure(parameter.setValue(KVariant(int32_t(0)), 0)))
                result = kResultFailed;
        }
        MMSAddress inScratch;
        MMSAddress inLive;
        DataSnapshot block;
        if (!pointAt(inScratch, scratch, kScratchRoot, signalPath.c_str(), &channel, 1)
            || !pointAt(inLive, live, nullptr, signalPath.c_str(), &channel, 1)
            || isFailure(block.capture(scratch, kScratchRoot, inScratch, 0))
            || isFailure(block.restore(live, nullptr, inLive, nullptr, 0, kNoGroup, true, kLastWrite)))
            result = kResultFailed;
        return result;
    }

    std::unique_ptr<ISceneItemImpl> createSceneItemImpl()
    {
        return std::unique_ptr<ISceneItemImpl>(new (std::nothrow) SceneItemImplForPZ());
    }

} // namespace

void bindSceneItemImplementation(ProductBindings& bindings)
{
    bindings.createSceneItemImpl = &createSceneItemImpl;
}

int32_t repairOrphanPairs(FieldCollection* collection, const char* signalPath)
{
    MMS::IField* live = collection ? collection->facade(FieldCollectionForPZ::kMixingRow) : nullptr;
    if (!live)
        return kResultFailed;
    int32_t result = 0;
    const std::string path(signalPath);
    const std::vector<KVariant> relations = readAll(live, (path + "/Relation").c_str(), &result);
    std::vector<int32_t> orphans;
    for (size_t channel = 0; channel < relations.size(); ++channel)
        if (isOrphan(relations, channel))
            orphans.push_back(static_cast<int32_t>(channel));
    if (orphans.empty())
        return result;
    FieldFactory wrapper(live);
    MMS::IField* scratch = wrapper.createField(kScratchRoot);
    if (!scratch)
        return kResultFailed;
    for (int32_t channel : orphans)
        result |= unlinkChannel(live, scratch, path, channel);
    wrapper.releaseField(&scratch);
    return isFailure(result) ? kResultFailed : 0;
}

int32_t pairMonitorSources(FieldCollection* collection, const char* busKind)
{
    MMS::IField* mixing = collection ? collection->facade(FieldCollectionForPZ::kMixingRow) : nullptr;
    MMS::IField* setup = collection ? collection->facade(FieldCollectionForPZ::kSetupRow) : nullptr;
    if (!mixing || !setup)
        return kResultFailed;
    int32_t result = 0;
    const std::string kind(busKind);
    const std::vector<KVariant> relations = readAll(mixing, (kind + "/Signal/Relation").c_str(), &result);
    const std::string flagPath = "Monitor/Source/" + kind + "/On";
    std::vector<KVariant> flags = readAll(setup, flagPath.c_str(), &result);
    bool changed = false;
    for (size_t bus = 0; bus + 1 < flags.size() && bus < relations.size(); ++bus) {
        if (relations[bus].toInt() == kPairFirst && flags[bus + 1] != flags[bus]) {
            flags[bus + 1] = flags[bus];
            changed = true;
        }
    }
    if (!changed)
        return result;
    MMSAddress all;
    if (!pointAt(all, setup, nullptr, flagPath.c_str(), nullptr, 0) || isFailure(all.setAllWildcards())
        || isFailure(all.setValues(flags, 0)))
        return kResultFailed;
    return result;
}

SceneItemImplForPZ::SceneItemImplForPZ()
    : m_infoField(sceneInfoFactory().createField(kInfoRoot))
{
    FILECACHE::registerTopBlockFactory();
    FILECACHE::registerEndBlockFactory();
    registerFieldBlockFactory();
    registerFilterBlockFactory();
}

SceneItemImplForPZ::~SceneItemImplForPZ()
{
    m_snapshots.clear();
    if (m_infoField)
        sceneInfoFactory().releaseField(&m_infoField);
}

int32_t SceneItemImplForPZ::initialize(FieldCollection* collection, const char* directory)
{
    if (m_collection || !collection || !directory)
        return kResultBadArgument;
    m_collection = collection;
    m_directory = directory;
    m_snapshots.resize(static_cast<size_t>(rowCount()));
    m_focus.initialize(collection, 0, m_infoField);
    return 0;
}

int32_t SceneItemImplForPZ::rowCount() const
{
    return m_collection && m_collection->fieldCount() > 0 ? m_collection->fieldCount() : 0;
}

bool SceneItemImplForPZ::isInScene(int32_t row) const
{
    return m_collection && m_collection->fieldInfo(row)->inScene != 0;
}

std::string SceneItemImplForPZ::pathOf(const std::string& name) const
{
    return FILECACHE::joinPath(m_directory, name.c_str());
}

int32_t SceneItemImplForPZ::writeInfo(const char* path, const KVariant& value, uint32_t origin)
{
    MMSAddress address;
    if (!pointAt(address, m_infoField, kInfoRoot, path, nullptr, 0))
        return kResultFailed;
    return isFailure(address.setValue(value, origin)) ? kResultFailed : 0;
}

int32_t SceneItemImplForPZ::copyInfo(MMS::IField* from, const char* fromRoot, MMS::IField* to, const char* toRoot)
{
    DataSnapshot image;
    if (isFailure(image.capture(from, fromRoot)))
        return kResultFailed;
    return isFailure(image.restore(to, toRoot, nullptr, 0, kNoGroup, true, kLastWrite)) ? kResultFailed : 0;
}

int32_t SceneItemImplForPZ::store(const char* fileName, const char* key, const char* title, const char* comment,
    const char* ownerName, uint32_t origin, int32_t, int32_t, int32_t)
{
    if (!m_collection || !fileName)
        return kResultBadArgument;
    if (!m_infoField)
        return kResultNotOwner;
    if (isProtected())
        return kProtected;
    int32_t result = captureCurrent(m_snapshots, 0);
    MMS::IField* sceneInfo = m_collection->facade(FieldCollectionForPZ::kSceneInfoRow);
    if (sceneInfo)
        result |= copyInfo(sceneInfo, nullptr, m_infoField, kInfoRoot);
    else
        result |= sceneInfoFactory().loadImage(m_infoField, kInfoRoot);
    result |= writeInfo("Info/Protect", KVariant(uint8_t(0)), origin);
    result |= writeInfo("Info/ProductName", KVariant(productName(), KVariant::kMaxStringSize), origin);
    result |= writeInfo("Info/ProductSubName", KVariant(mixerTypeName(), KVariant::kMaxStringSize), origin);
    result |= writeInfo("Info/DataType", KVariant(uint8_t(0)), origin);
    result |= writeInfo("Info/Title", KVariant(title, KVariant::kMaxStringSize), origin);
    result |= writeInfo("Info/Comment", KVariant(comment, KVariant::kMaxStringSize), origin);
    result |= writeInfo("Info/OwnerName", KVariant(ownerName, KVariant::kMaxStringSize), origin);
    result |= writeCurrentTimeStamp(m_infoField, kInfoRoot, origin);
    result |= writeInfo("Focus/DataFormat", KVariant(kOtherFamily, KVariant::kMaxStringSize), origin);
    m_focus.update();
    if (!isFailure(result))
        result = writeFile(fileName);
    if (isFailure(result)) {
        deleteFile(pathOf(fileName));
        if (!m_fileName.empty() && m_fileName != fileName)
            readFile(m_fileName);
        return kResultFailed;
    }
    adoptFile(fileName);
    m_key = key ? key : "";
    m_modified = false;
    return 0;
}

void SceneItemImplForPZ::adoptFile(const std::string& name)
{
    if (!m_fileName.empty() && m_fileName != name)
        deleteFile(pathOf(m_fileName));
    m_fileName = name;
}

int32_t SceneItemImplForPZ::writeFile(const std::string& name)
{
    FILECACHE::MBDF archive;
    if (isFailure(createItemArchive(archive, kDocumentType)))
        return kResultFailed;
    const char* infoName = m_collection->fieldInfo(FieldCollectionForPZ::kSceneInfoRow)->shortName;
    if (isFailure(addInformationBlock(archive, infoName, m_infoField, kInfoRoot))) {
        K_DBGBRK();
        reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__,
            "[E] SceneItemImplForPZ::writeFile - cannot add [%s] block!\n", infoName);
        return kResultFailed;
    }
    int32_t result = addBlocks(archive);
    if (isFailure(archive.save(pathOf(name).c_str(), nullptr, nullptr)))
        result = kResultFailed;
    if (isFailure(result))
        return kResultFailed;
    m_hash.set(archive.fileId(), archive.fileIdSize());
    return 0;
}

int32_t SceneItemImplForPZ::addBlocks(FILECACHE::MBDF& archive)
{
    int32_t result = 0;
    for (int32_t row = 0; row < rowCount(); ++row) {
        if (!isInScene(row))
            continue;
        MBDFMMSFieldBlock block;
        const char* name = m_collection->fieldInfo(row)->shortName;
        if (isFailure(block.setSnapshot(name, m_snapshots[static_cast<size_t>(row)]))
            || isFailure(archive.addBlock(block))) {
            K_DBGBRK();
            reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__,
                "[E] SceneItemImplForPZ::writeFile - cannot add [%s] field block!\n", name);
            result = kResultFailed;
        }
    }
    if (!m_focus.isActive())
        return result;
    for (int32_t row = 0; row < rowCount(); ++row) {
        const AbstractFilter& focus = m_focus.filter(row);
        if (!isInScene(row) || focus.size() == 0)
            continue;
        MBDFMMSFilterBlock block;
        const char* name = m_collection->fieldInfo(row)->shortName;
        if (isFailure(block.setFilter(name, focus)) || isFailure(archive.addBlock(block))) {
            reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__,
                "[E] SceneItemImplForPZ::writeFile - cannot add [%s] filter block!\n", name);
            result = kResultFailed;
        }
    }
    return result;
}

int32_t SceneItemImplForPZ::openArchive(FILECACHE::MBDF& archive, const std::string& name, bool withData) const
{
    if (!m_collection || name.empty())
        return kResultBadArgument;
    if (!m_infoField)
        return kResultNotOwner;
    if (isFailure(archive.load(pathOf(name).c_str(), withData, nullptr, nullptr)))
        return kResultFailed;
    if (!archive.isDocumentType(kDocumentType))
        return kResultOtherDocument;
    return archive.isValid() ? 0 : kResultExhausted;
}

void SceneItemImplForPZ::resetContents()
{
    sceneInfoFactory().loadImage(m_infoField, kInfoRoot);
    for (DataSnapshot& snapshot : m_snapshots)
        snapshot.clear();
    m_focus.clear();
}

int32_t SceneItemImplForPZ::readFile(const std::string& name)
{
    FILECACHE::MBDF archive;
    const int32_t opened = openArchive(archive, name, true);
    if (isFailure(opened))
        return opened;
    if (!archive.isProduct(productName()))
        return kResultOtherDocument;
    resetContents();
    const int32_t result = readBlocks(archive);
    m_hash.set(archive.fileId(), archive.fileIdSize());
    return result;
}

int32_t SceneItemImplForPZ::readBlocks(const FILECACHE::MBDF& archive)
{
    int32_t result = 0;
    const char* infoName = m_collection->fieldInfo(FieldCollectionForPZ::kSceneInfoRow)->shortName;
    for (auto position = archive.begin(); position != archive.end(); ++position) {
        const FILECACHE::MBDFAbstractBlock& block = archive.blockAt(position);
        const std::string name = block.name();
        const uint32_t size = static_cast<uint32_t>(block.sizeB());
        if (block.signature() == MBDFMMSFieldBlock::kSignature && name == infoName) {
            result |= loadInfoImage(block.dataB(), size);
            continue;
        }
        for (int32_t row = 0; row < rowCount(); ++row) {
            if (!isInScene(row) || name != m_collection->fieldInfo(row)->shortName)
                continue;
            if (block.signature() == MBDFMMSFieldBlock::kSignature) {
                if (isFailure(m_snapshots[static_cast<size_t>(row)].setData(
                        m_collection->facade(row), nullptr, block.dataB(), size)))
                    result = kResultFailed;
            } else if (block.signature() == MBDFMMSFilterBlock::kSignature) {
                if (isFailure(m_focus.setSelected(row, block.dataB(), size)))
                    result = kResultFailed;
            }
        }
    }
    // The stored maps only say that focus was set: rebuild it from the scene's own settings so
    // that a reloaded scene still limits its recall.
    m_focus.update();
    return result;
}

int32_t SceneItemImplForPZ::loadInfoImage(const uint8_t* data, uint32_t size)
{
    DataSnapshot image;
    if (isFailure(image.setData(m_infoField, kInfoRoot, data, size)) || isFailure(setInfoSnapshot(image)))
        return kResultFailed;
    return 0;
}

int32_t SceneItemImplForPZ::load(const char* key, const char* fileName, bool keepData)
{
    if (!m_collection || !fileName)
        return kResultBadArgument;
    const int32_t result = readFile(fileName);
    if (isFailure(result))
        return result;
    adoptFile(fileName);
    m_key = key ? key : "";
    if (!keepData)
        unload();
    return 0;
}

int32_t SceneItemImplForPZ::loadOrImport(
    const char* key, const char* fileName, uint8_t* converted, const char* newFileName, bool keepData)
{
    if (converted)
        *converted = 0;
    if (!m_collection || !fileName)
        return kResultBadArgument;
    if (!m_fileName.empty() && m_fileName != fileName) {
        deleteFile(pathOf(m_fileName));
        m_fileName.clear();
    }
    FILECACHE::MBDF archive;
    int32_t result = openArchive(archive, fileName, false);
    if (isFailure(result))
        return result;
    if (archive.isProduct(productName())) {
        m_fileName = fileName;
    } else if (archive.isProduct(kOtherFamily)) {
        result = convertOtherFamily(fileName);
        const std::string target = newFileName ? newFileName : fileName;
        if (!isFailure(result))
            result = writeFile(target);
        // A failed conversion keeps the user's file.
        if (isFailure(result))
            return kResultFailed;
        if (target != fileName)
            deleteFile(pathOf(fileName));
        m_fileName = target;
        if (converted)
            *converted = 1;
    } else {
        return kResultOtherDocument;
    }
    m_key = key ? key : "";
    if (!keepData)
        unload();
    return 0;
}

int32_t SceneItemImplForPZ::convertOtherFamily(const std::string& name)
{
    FILECACHE::MBDF archive;
    const int32_t opened = openArchive(archive, name, true);
    if (isFailure(opened))
        return opened;
    if (!archive.isProduct(kOtherFamily))
        return kResultOtherDocument;
    resetContents();
    int32_t result = 0;
    const char* infoName = m_collection->fieldInfo(FieldCollectionForPZ::kSceneInfoRow)->shortName;
    for (auto position = archive.begin(); position != archive.end(); ++position) {
        const FILECACHE::MBDFAbstractBlock& block = archive.blockAt(position);
        if (block.signature() != MBDFMMSFieldBlock::kSignature)
            continue;
        const std::string blockName = block.name();
        const uint32_t size = static_cast<uint32_t>(block.sizeB());
        if (blockName == infoName) {
            result |= loadInfoImage(block.dataB(), size);
            continue;
        }
        for (int32_t row = 0; row < rowCount(); ++row)
            if (isInScene(row) && blockName == m_collection->fieldInfo(row)->shortName)
                result |= convertFieldBlock(row, block.dataB(), size);
    }
    MMSAddress format;
    KVariant formatDefault;
    result |= writeInfo("Info/ProductName", KVariant(productName(), KVariant::kMaxStringSize), 0);
    result |= writeInfo("Info/ProductSubName", KVariant(mixerTypeName(), KVariant::kMaxStringSize), 0);
    if (!pointAt(format, m_infoField, kInfoRoot, "Focus/DataFormat", nullptr, 0)
        || isFailure(format.getDefaultValue(formatDefault)) || isFailure(format.setValue(formatDefault, 0)))
        result = kResultFailed;
    // The other family's scenes carry no focus maps of this console: rebuild from the settings.
    m_focus.update();
    m_hash.set(archive.fileId(), archive.fileIdSize());
    return isFailure(result) ? kResultFailed : 0;
}

int32_t SceneItemImplForPZ::convertFieldBlock(int32_t row, const uint8_t* data, uint32_t size)
{
    MMS::IField* live = m_collection->facade(row);
    if (!live || !data || size == 0) {
        K_DBGBRK();
        return kResultFailed;
    }
    std::vector<uint8_t> image(data, data + size);
    if (row == FieldCollectionForPZ::kProcessingRow && isFailure(headAmpGainClampForTROV(image.data(), size)))
        return kResultFailed;
    FieldFactory wrapper(live);
    MMS::IField* scratch = wrapper.createField(kScratchRoot);
    if (!scratch)
        return kResultFailed;
    DataSnapshot stored;
    int32_t result = fillInitialValues(scratch, kScratchRoot, row);
    if (isFailure(stored.setData(scratch, kScratchRoot, image.data(), size))
        || isFailure(stored.restore(scratch, kScratchRoot, nullptr, 0, kNoGroup, false, kLastWrite)))
        result = kResultFailed;
    if (!isFailure(result) && row == FieldCollectionForPZ::kFxRow)
        result = fxDataConverterForTROV(scratch);
    else if (!isFailure(result) && row == FieldCollectionForPZ::kMixingRow)
        result = mixingDataConverterForTROV(scratch);
    DataSnapshot& snapshot = m_snapshots[static_cast<size_t>(row)];
    if (!isFailure(result) && isFailure(snapshot.capture(scratch, kScratchRoot)))
        result = kResultFailed;
    wrapper.releaseField(&scratch);
    return isFailure(result) ? kResultFailed : 0;
}

int32_t SceneItemImplForPZ::recall(
    RecallSafe* recallSafe, Isolate*, const DataHash* expectedHash, uint32_t origin, int32_t, int32_t)
{
    if (!m_collection)
        return kResultBadArgument;
    if (!isLoaded()) {
        const int32_t reloaded = reload();
        if (isFailure(reloaded))
            return reloaded;
    }
    if (expectedHash && !m_hash.matches(expectedHash))
        return kStaleHash;
    const bool safeActive = recallSafe && recallSafe->isActive();
    const bool focusActive = m_focus.isActive();
    int32_t result = 0;
    for (int32_t row = 0; row < rowCount(); ++row) {
        if (!isInScene(row))
            continue;
        if (focusActive && safeActive) {
            recallSafe->apply(row);
            AbstractFilter merged(m_focus.filter(row));
            if (isFailure(merged.merge(recallSafe->filter(row))))
                result = kResultFailed;
            result |= restoreRow(row, &merged, origin);
        } else if (focusActive) {
            result |= restoreRow(row, &m_focus.filter(row), origin);
        } else if (safeActive) {
            recallSafe->apply(row);
            result |= restoreRow(row, &recallSafe->filter(row), origin);
        } else {
            result |= restoreRow(row, nullptr, origin);
        }
    }
    MMS::IField* sceneInfo = m_collection->facade(FieldCollectionForPZ::kSceneInfoRow);
    if (sceneInfo)
        result |= copyInfo(m_infoField, kInfoRoot, sceneInfo, nullptr);
    for (const char* signal : { "InputChannel/Signal", "Mix/Signal", "Matrix/Signal" })
        result |= repairOrphanPairs(m_collection, signal);
    for (const char* bus : { "Mix", "Matrix" })
        result |= pairMonitorSources(m_collection, bus);
    return isFailure(result) ? kResultFailed : 0;
}

int32_t SceneItemImplForPZ::restoreRow(int32_t row, const AbstractFilter* filter, uint32_t origin)
{
    const DataSnapshot& snapshot = m_snapshots[static_cast<size_t>(row)];
    if (!snapshot.isValid())
        return 0;
    return isFailure(snapshot.restore(m_collection->facade(row), nullptr, filter, origin, kNoGroup, true, kLastWrite))
        ? kResultFailed
        : 0;
}

int32_t SceneItemImplForPZ::captureCurrent(std::vector<DataSnapshot>& snapshots, int32_t)
{
    if (!m_collection)
        return kResultBadArgument;
    snapshots.resize(static_cast<size_t>(rowCount()));
    int32_t result = 0;
    for (int32_t row = 0; row < rowCount(); ++row) {
        DataSnapshot& snapshot = snapshots[static_cast<size_t>(row)];
        if (!isInScene(row))
            snapshot.clear();
        else if (isFailure(snapshot.capture(m_collection->facade(row), nullptr)))
            result = kResultFailed;
    }
    return result;
}

int32_t SceneItemImplForPZ::restoreSnapshots(
    const std::vector<DataSnapshot>& snapshots, const Isolate* filterSource, uint32_t origin, int32_t, int32_t)
{
    if (!m_collection)
        return kResultBadArgument;
    int32_t result = 0;
    for (int32_t row = 0; row < rowCount() && row < static_cast<int32_t>(snapshots.size()); ++row) {
        const DataSnapshot& snapshot = snapshots[static_cast<size_t>(row)];
        if (!isInScene(row) || !snapshot.isValid())
            continue;
        const AbstractFilter* filter
            = filterSource && filterSource->isSelected(row) ? &filterSource->filter(row) : nullptr;
        if (isFailure(snapshot.restore(m_collection->facade(row), nullptr, filter, origin, kNoGroup, true, kLastWrite)))
            result = kResultFailed;
    }
    return result;
}

int32_t SceneItemImplForPZ::setKey(const char* key)
{
    m_key = key ? key : "";
    return 0;
}

int32_t SceneItemImplForPZ::timeStamp(FILECACHE::FileTimeStamp& stamp, bool local)
{
    return readTimeStamp(m_infoField, kInfoRoot, stamp, local);
}

int32_t SceneItemImplForPZ::getValue(
    const char* path, const int32_t* indexes, uint32_t indexCount, KVariant& value, int32_t)
{
    MMSAddress address;
    if (!pointAt(address, m_infoField, kInfoRoot, path, indexes, indexCount) || isFailure(address.getValue(value)))
        return kResultFailed;
    return 0;
}

int32_t SceneItemImplForPZ::setValue(
    const char* path, const int32_t* indexes, uint32_t indexCount, const KVariant& value, uint32_t origin)
{
    if (!path)
        return kResultBadArgument;
    if (isProtected() && std::strcmp(path, "Info/Protect") != 0)
        return kProtected;
    MMSAddress address;
    if (!pointAt(address, m_infoField, kInfoRoot, path, indexes, indexCount)
        || isFailure(address.setValue(value, origin)))
        return kResultFailed;
    if (std::strcmp(path, "Focus/DataFormat") == 0 || std::strcmp(path, "Focus/PZ/Target") == 0)
        m_focus.update();
    m_modified = true;
    return 0;
}

int32_t SceneItemImplForPZ::setStringValue(
    const char* path, const int32_t* indexes, uint32_t indexCount, const char* text, uint32_t origin)
{
    return setValue(path, indexes, indexCount, KVariant(text, KVariant::kMaxStringSize), origin);
}

int32_t SceneItemImplForPZ::getSnapshot(int32_t fieldIndex, DataSnapshot& snapshot)
{
    if (!m_collection || fieldIndex < 0 || fieldIndex >= rowCount())
        return kResultBadArgument;
    if (!isInScene(fieldIndex))
        return kResultBadArgument;
    const DataSnapshot& held = m_snapshots[static_cast<size_t>(fieldIndex)];
    if (held.isValid()) {
        snapshot = held;
        return 0;
    }
    FILECACHE::MBDF archive;
    const int32_t opened = openArchive(archive, m_fileName, true);
    if (isFailure(opened))
        return opened;
    if (!archive.isProduct(productName()))
        return kResultOtherDocument;
    const char* name = m_collection->fieldInfo(fieldIndex)->shortName;
    for (auto position = archive.begin(); position != archive.end(); ++position) {
        const FILECACHE::MBDFAbstractBlock& block = archive.blockAt(position);
        if (block.signature() == MBDFMMSFieldBlock::kSignature && block.name() == name)
            return isFailure(snapshot.setData(
                       m_collection->facade(fieldIndex), nullptr, block.dataB(), static_cast<uint32_t>(block.sizeB())))
                ? kResultFailed
                : 0;
    }
    return kResultFailed;
}

int32_t SceneItemImplForPZ::getInfoSnapshot(DataSnapshot& snapshot)
{
    return isFailure(snapshot.capture(m_infoField, kInfoRoot)) ? kResultFailed : 0;
}

int32_t SceneItemImplForPZ::setInfoSnapshot(const DataSnapshot& snapshot)
{
    return isFailure(snapshot.restore(m_infoField, kInfoRoot, nullptr, 0, kNoGroup, true, kLastWrite)) ? kResultFailed
                                                                                                       : 0;
}

int32_t SceneItemImplForPZ::save()
{
    if (!m_collection || m_fileName.empty())
        return kResultBadArgument;
    const int32_t result = writeFile(m_fileName);
    m_modified = false;
    return result;
}

int32_t SceneItemImplForPZ::remove()
{
    int32_t result = 0;
    if (m_collection && !m_fileName.empty())
        result = deleteFile(pathOf(m_fileName));
    m_fileName.clear();
    m_key.clear();
    m_modified = false;
    return isFailure(result) ? kResultFailed : 0;
}

int32_t SceneItemImplForPZ::moveToBackup(int32_t number)
{
    if (number == kNoBackup)
        return 0;
    if (!m_collection || m_fileName.empty())
        return kResultBadArgument;
    const std::string temp = pathOf("../temp");
    deleteFile(temp);
    if (isFailure(fsw_rename(pathOf(m_fileName).c_str(), temp.c_str())))
        return kDeleteFailed;
    if (isFailure(fsw_rename(temp.c_str(), pathOf(std::to_string(number)).c_str())))
        return kMoveFailed;
    return 0;
}

int32_t SceneItemImplForPZ::removeBackup(int32_t number)
{
    if (!m_collection)
        return kResultBadArgument;
    const std::string backup = pathOf(std::to_string(number));
    return FILECACHE::FileAccessor::exists(backup.c_str()) ? deleteFile(backup) : 0;
}

int32_t SceneItemImplForPZ::restoreBackup(const char* newFileName, int32_t number)
{
    if (!m_collection || !newFileName)
        return kResultBadArgument;
    const std::string backup = pathOf(std::to_string(number));
    // Without the backup the item's own file must stay: it would be lost for nothing.
    if (!FILECACHE::FileAccessor::exists(backup.c_str()))
        return kMoveFailed;
    // After moveToBackup the item's own file is gone already: that counts as deleted.
    if (!m_fileName.empty() && isFailure(deleteFile(pathOf(m_fileName))))
        return kDeleteFailed;
    if (isFailure(fsw_rename(backup.c_str(), pathOf(newFileName).c_str())))
        return kMoveFailed;
    m_fileName = newFileName;
    return 0;
}

bool SceneItemImplForPZ::isModified(int32_t, bool clear)
{
    const bool modified = m_modified;
    if (clear)
        m_modified = false;
    return modified;
}

bool SceneItemImplForPZ::isProtected()
{
    KVariant value;
    return !isFailure(getValue("Info/Protect", nullptr, 0, value, 0)) && value.toInt() != 0;
}

bool SceneItemImplForPZ::isLoaded() const
{
    for (int32_t row = 0; row < rowCount(); ++row)
        if (isInScene(row) && m_snapshots[static_cast<size_t>(row)].isValid())
            return true;
    return false;
}

int32_t SceneItemImplForPZ::reload()
{
    if (!m_collection || m_fileName.empty())
        return kResultBadArgument;
    return readFile(m_fileName);
}

int32_t SceneItemImplForPZ::unload()
{
    for (DataSnapshot& snapshot : m_snapshots)
        snapshot.clear();
    return 0;
}

} // namespace MMSFUNC
