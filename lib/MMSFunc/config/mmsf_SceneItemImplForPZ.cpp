// The console's scene item: its scene file written and read, its information values and its
// numbered backups.
#include "MMSFunc/config/mmsf_SceneItemImplForPZ.h"
#include "MMSFunc/config/mmsf_SceneItemImplForPZ_p.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/config/mmsf_InformationFieldsForPZ.h"
#include "MMSFunc/mmsf_AbstractFilter.h"
#include "MMSFunc/mmsf_FieldCollection.h"
#include "MMSFunc/mmsf_FieldInfo.h"
#include "MMSFunc/mmsf_LockedFieldFactory.h"
#include "MMSFunc/mmsf_MBDFMMSFieldBlock.h"
#include "MMSFunc/mmsf_MBDFMMSFilterBlock.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "MMSFunc/mmsf_ProductBindings.h"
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

    // Keeps one scene both in memory and in an archive file: one snapshot per collection row, an
    // information field and a focus state that the rest consults. Storing captures the live rows
    // into the snapshots, fills in the information values, recomputes the focus and then writes
    // these as named blocks. Reading clears that state and fills it again from blocks matched by
    // signature and name. The snapshots may be dropped after a load, and a single row is then
    // fetched from the file on demand. initialize() has to come first, since the file paths and
    // the number of snapshots come from it.
    constexpr const char* kDocumentType = "Scene";
    // The three codes set the top bit, so as int32_t they are negative: 0x8000000B becomes
    // -2147483637.
    constexpr int32_t kMoveFailed = static_cast<int32_t>(0x8000000Bu);
    constexpr int32_t kDeleteFailed = static_cast<int32_t>(0x8000000Cu);
    constexpr int32_t kProtected = static_cast<int32_t>(0x80000007u);
    // Backup number for which moveToBackup() succeeds without touching a file.
    constexpr int32_t kNoBackup = 4;

    bool isNotFound(int32_t result)
    {
        return result == FSW_E_NOT_FOUND;
    }

    // The nothrow new yields an empty pointer when the allocation fails, so the caller has to test
    // the result.
    std::unique_ptr<ISceneItemImpl> createSceneItemImpl()
    {
        return std::unique_ptr<ISceneItemImpl>(new (std::nothrow) SceneItemImplForPZ());
    }

} // namespace

namespace SceneItemShared {

    const char* productName()
    {
        return ZEPHRA::ZephraProductInfo::getProductName();
    }

    // A missing name becomes an empty text, so callers can build a string value from the result
    // without testing for null.
    const char* mixerTypeName()
    {
        const char* name = ZEPHRA::ZephraProductInfo::getInstance().getMixerTypeName(0);
        return name ? name : "";
    }

    // A file that does not exist counts as deleted and gives 0; other failures are passed on
    // unchanged. adoptFile() and restoreBackup() rely on this when the old file has already been
    // moved away.
    int32_t deleteFile(const std::string& path)
    {
        const int32_t result = fsw_deleteFile(path.c_str());
        return isFailure(result) && !isNotFound(result) ? result : 0;
    }

    bool pointAt(MMSAddress& address, MMS::IField* field, const char* rootName, const char* path,
        const int32_t* indexes, uint32_t indexCount)
    {
        if (!field || !path || isFailure(address.setPath(field, rootName, path)))
            return false;
        // Indexes are optional: with a count of 0, or with a null array whatever the count, the
        // address stays as setPath() left it and the call succeeds.
        return indexCount == 0 || !indexes || !isFailure(address.setIndexArray(indexes, indexCount));
    }

} // namespace SceneItemShared

using namespace SceneItemShared;

void bindSceneItemImplementation(ProductBindings& bindings)
{
    bindings.createSceneItemImpl = &createSceneItemImpl;
}

// The information field belongs to this item from here until the destructor. If it could not be
// created the pointer is null, and store() and openArchive() answer kResultNotOwner.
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

// Works once per item: a second call finds m_collection set and is refused, so the snapshots and
// the focus stay tied to one collection.
int32_t SceneItemImplForPZ::initialize(FieldCollection* collection, const char* directory)
{
    if (m_collection || !collection || !directory)
        return kResultBadArgument;
    // Must be set before the resize below, because rowCount() reads it and answers 0 while it is
    // null.
    m_collection = collection;
    m_directory = directory;
    m_snapshots.resize(static_cast<size_t>(rowCount()));
    m_focus.initialize(collection, 0, m_infoField);
    return 0;
}

// Negative counts are clamped to 0, which keeps the cast to size_t in initialize() in range and
// lets the row loops run zero times before initialization.
int32_t SceneItemImplForPZ::rowCount() const
{
    return m_collection && m_collection->fieldCount() > 0 ? m_collection->fieldCount() : 0;
}

// The row is not range-checked here: callers loop below rowCount() or, like getSnapshot(), test
// the index first.
bool SceneItemImplForPZ::isInScene(int32_t row) const
{
    return m_collection && m_collection->fieldInfo(row)->inScene != 0;
}

std::string SceneItemImplForPZ::pathOf(const std::string& name) const
{
    return FILECACHE::joinPath(m_directory, name.c_str());
}

// Writes past the protection test, the focus update and the modified flag of setValue(). store()
// uses it and therefore handles these three itself.
int32_t SceneItemImplForPZ::writeInfo(const char* path, const KVariant& value, uint32_t origin)
{
    MMSAddress address;
    if (!pointAt(address, m_infoField, kInfoRoot, path, nullptr, 0))
        return kResultFailed;
    return isFailure(address.setValue(value, origin)) ? kResultFailed : 0;
}

// Copies by way of a temporary snapshot, so a failed capture leaves the target field untouched.
int32_t SceneItemImplForPZ::copyInfo(MMS::IField* from, const char* fromRoot, MMS::IField* to, const char* toRoot)
{
    DataSnapshot image;
    if (isFailure(image.capture(from, fromRoot)))
        return kResultFailed;
    return isFailure(image.restore(to, toRoot, nullptr, 0, kNoGroup, true, kLastWrite)) ? kResultFailed : 0;
}

// Replaces the item's contents with the current state and writes them under fileName. The previous
// file is deleted only after the new one is written, and a protected scene is refused before
// anything changes.
int32_t SceneItemImplForPZ::store(const char* fileName, const char* key, const char* title, const char* comment,
    const char* ownerName, uint32_t origin, int32_t, int32_t, int32_t)
{
    if (!m_collection || !fileName)
        return kResultBadArgument;
    if (!m_infoField)
        return kResultNotOwner;
    if (isProtected())
        return kProtected;
    // Overwrites the snapshots held so far. From here on failures are OR-ed together: the exact
    // code is lost, but one failed step is enough to prevent the write below.
    int32_t result = captureCurrent(m_snapshots, 0);
    MMS::IField* sceneInfo = m_collection->facade(FieldCollectionForPZ::kSceneInfoRow);
    if (sceneInfo)
        result |= copyInfo(sceneInfo, nullptr, m_infoField, kInfoRoot);
    else
        result |= sceneInfoFactory().loadImage(m_infoField, kInfoRoot);
    // The information just copied in may carry a protect flag of its own; clearing it makes each
    // newly stored scene start unprotected.
    result |= writeInfo("Info/Protect", KVariant(uint8_t(0)), origin);
    result |= writeInfo("Info/ProductName", KVariant(productName(), KVariant::kMaxStringSize), origin);
    result |= writeInfo("Info/ProductSubName", KVariant(mixerTypeName(), KVariant::kMaxStringSize), origin);
    result |= writeInfo("Info/DataType", KVariant(uint8_t(0)), origin);
    result |= writeInfo("Info/Title", KVariant(title, KVariant::kMaxStringSize), origin);
    result |= writeInfo("Info/Comment", KVariant(comment, KVariant::kMaxStringSize), origin);
    result |= writeInfo("Info/OwnerName", KVariant(ownerName, KVariant::kMaxStringSize), origin);
    result |= writeCurrentTimeStamp(m_infoField, kInfoRoot, origin);
    result |= writeInfo("Focus/DataFormat", KVariant(kOtherFamily, KVariant::kMaxStringSize), origin);
    // Has to follow the Focus/DataFormat write and precede writeFile(), because addBlocks() takes
    // the filter blocks from this state.
    m_focus.update();
    const int32_t written = isFailure(result) ? kResultFailed : writeFile(fileName);
    if (isFailure(written)) {
        // Leaves no partly written file behind. The snapshots and information values were already
        // overwritten above, so they are read back from the previous file if it has another name;
        // the error returned is still that of the store.
        deleteFile(pathOf(fileName));
        if (!m_fileName.empty() && m_fileName != fileName)
            readFile(m_fileName);
        return written;
    }
    adoptFile(fileName);
    m_key = key ? key : "";
    m_modified = false;
    return 0;
}

// Makes name the item's file and deletes the one it had before. Call it only once the new file is
// known to be good.
void SceneItemImplForPZ::adoptFile(const std::string& name)
{
    // With an unchanged name the path already holds the file just written or read, and deleting it
    // would lose the scene.
    if (!m_fileName.empty() && m_fileName != name)
        deleteFile(pathOf(m_fileName));
    m_fileName = name;
}

// Builds the archive in a fixed order: the information block, then the field blocks, then the
// filter blocks. The outcome of addBlocks() is handed to saveItemArchive() together with the path.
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
    const int32_t result = saveItemArchive(archive, pathOf(name), addBlocks(archive));
    if (isFailure(result))
        return result;
    // The hash follows the file: it takes the archive's id after a successful save, so a failed
    // one keeps the old hash.
    m_hash.set(archive.fileId(), archive.fileIdSize());
    return 0;
}

// A block that cannot be added is reported and the loop goes on, so one run reports each failing
// row; the result still ends as a failure.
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
    // Without active focus the archive gets field blocks alone.
    if (!m_focus.isActive())
        return result;
    for (int32_t row = 0; row < rowCount(); ++row) {
        const AbstractFilter& focus = m_focus.filter(row);
        // An empty filter gets no block. With three in-scene rows and a filter on one of them, the
        // archive receives three field blocks and one filter block.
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

// Tells the failures apart by code: missing set-up, missing information field, unreadable file,
// other document type, invalid archive. The product is not tested here; readFile() and
// getSnapshot() do that themselves.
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

// Clears what a previous scene left, so that rows without a block in the next file end up empty
// instead of keeping old data.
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
    // Comes after the tests above, so a file that cannot be opened or belongs to another product
    // leaves the item's contents as they were.
    resetContents();
    const int32_t result = readBlocks(archive);
    m_hash.set(archive.fileId(), archive.fileIdSize());
    return result;
}

// Goes by signature and name, so the order of blocks in the file does not matter and unknown
// blocks are skipped. A bad block marks the result as failed, but the remaining ones are still
// read.
int32_t SceneItemImplForPZ::readBlocks(const FILECACHE::MBDF& archive)
{
    int32_t result = 0;
    const char* infoName = m_collection->fieldInfo(FieldCollectionForPZ::kSceneInfoRow)->shortName;
    for (auto position = archive.begin(); position != archive.end(); ++position) {
        const FILECACHE::MBDFAbstractBlock& block = archive.blockAt(position);
        const std::string name = block.name();
        const uint32_t size = static_cast<uint32_t>(block.sizeB());
        // The information block goes into the item's own field rather than a snapshot, so it is
        // handled before the row search.
        if (block.signature() == MBDFMMSFieldBlock::kSignature && name == infoName) {
            result |= loadInfoImage(block.dataB(), size);
            continue;
        }
        for (int32_t row = 0; row < rowCount(); ++row) {
            if (!isInScene(row) || name != m_collection->fieldInfo(row)->shortName)
                continue;
            // A row's field block and filter block carry the same short name; the signature
            // decides between snapshot and focus map.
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

// The bytes are first taken into a temporary snapshot laid out for the information field; if that
// is refused, the field keeps its values.
int32_t SceneItemImplForPZ::loadInfoImage(const uint8_t* data, uint32_t size)
{
    DataSnapshot image;
    if (isFailure(image.setData(m_infoField, kInfoRoot, data, size)) || isFailure(setInfoSnapshot(image)))
        return kResultFailed;
    return 0;
}

// On success the item switches to fileName, and its previous file is deleted if the name differs.
// On failure it keeps its old name and key.
int32_t SceneItemImplForPZ::load(const char* key, const char* fileName, bool keepData)
{
    if (!m_collection || !fileName)
        return kResultBadArgument;
    const int32_t result = readFile(fileName);
    if (isFailure(result))
        return result;
    adoptFile(fileName);
    m_key = key ? key : "";
    // Drops just the snapshots: the information values, the hash and the focus stay available, and
    // getSnapshot() goes back to the file for row data.
    if (!keepData)
        unload();
    return 0;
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

// A protected scene accepts a single path, Info/Protect, since otherwise the protection could not
// be lifted again.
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
    // These two settings feed the focus state, which would stay outdated until the next store or
    // read without this update.
    if (std::strcmp(path, "Focus/DataFormat") == 0 || std::strcmp(path, "Focus/PZ/Target") == 0)
        m_focus.update();
    m_modified = true;
    return 0;
}

// Goes through setValue(), so protection, focus update and modified flag apply to texts as well.
int32_t SceneItemImplForPZ::setStringValue(
    const char* path, const int32_t* indexes, uint32_t indexCount, const char* text, uint32_t origin)
{
    return setValue(path, indexes, indexCount, KVariant(text, KVariant::kMaxStringSize), origin);
}

// Answers from memory if the row is held, otherwise from the scene file. Data read from the file
// goes to the caller alone, so an unloaded item stays unloaded.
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
    // The file was readable but holds no field block for this row.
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

// A file that is already gone counts as removed. The snapshots and information values stay in
// memory; the item merely loses its name and key.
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

// Moves the file in two steps through "temp" one folder up. m_fileName keeps the old name although
// the file has gone, which restoreBackup() allows for.
int32_t SceneItemImplForPZ::moveToBackup(int32_t number)
{
    if (number == kNoBackup)
        return 0;
    if (!m_collection || m_fileName.empty())
        return kResultBadArgument;
    const std::string temp = pathOf("../temp");
    // Clears a leftover from an earlier move so that it does not stand in the way of the rename;
    // the result does not matter here.
    deleteFile(temp);
    if (isFailure(fsw_rename(pathOf(m_fileName).c_str(), temp.c_str())))
        return kDeleteFailed;
    if (isFailure(fsw_rename(temp.c_str(), pathOf(std::to_string(number)).c_str()))) {
        // The scene stays under its own name: "temp" is no place for the only copy of it.
        fsw_rename(temp.c_str(), pathOf(m_fileName).c_str());
        return kMoveFailed;
    }
    return 0;
}

// A backup that does not exist is a success. Number 2 stands for the file "2" in the item's
// folder.
int32_t SceneItemImplForPZ::removeBackup(int32_t number)
{
    if (!m_collection)
        return kResultBadArgument;
    const std::string backup = pathOf(std::to_string(number));
    return FILECACHE::FileAccessor::exists(backup.c_str()) ? deleteFile(backup) : 0;
}

// Swaps files on disk only: the snapshots, information values and hash keep their state until
// reload() reads the restored file.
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

// With clear set, the flag is read and reset in one call, so the next call answers false unless
// something changed in between.
bool SceneItemImplForPZ::isModified(int32_t, bool clear)
{
    const bool modified = m_modified;
    if (clear)
        m_modified = false;
    return modified;
}

// A flag that cannot be read counts as not protected.
bool SceneItemImplForPZ::isProtected()
{
    KVariant value;
    return !isFailure(getValue("Info/Protect", nullptr, 0, value, 0)) && value.toInt() != 0;
}

// One valid in-scene snapshot is enough, so true does not mean that every row is held.
bool SceneItemImplForPZ::isLoaded() const
{
    for (int32_t row = 0; row < rowCount(); ++row)
        if (isInScene(row) && m_snapshots[static_cast<size_t>(row)].isValid())
            return true;
    return false;
}

// Discards the values in memory in favour of the file, but leaves the modified flag as it is.
int32_t SceneItemImplForPZ::reload()
{
    if (!m_collection || m_fileName.empty())
        return kResultBadArgument;
    return readFile(m_fileName);
}

// Frees the row data without touching the file; reload() brings it back.
int32_t SceneItemImplForPZ::unload()
{
    for (DataSnapshot& snapshot : m_snapshots)
        snapshot.clear();
    return 0;
}

} // namespace MMSFUNC
