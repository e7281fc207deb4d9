/*
 * Backs up the fields of one group to an archive file and puts them back from it. setup() must
 * succeed first, because the other calls need its group, collection and directory. Writing
 * captures each field of the group into a snapshot, turns the snapshots into archive blocks and
 * saves the archive; reading loads an archive, checks it and restores the blocks whose names match
 * fields of the group. Both directions share m_snapshots, which has one slot per field index,
 * including slots for fields outside the group.
 */
#include "MMSFunc/mmsf_BackupFile.h"

#include "MMSFunc/mmsf_DataSnapshot.h"
#include "MMSFunc/mmsf_FieldCollection.h"
#include "MMSFunc/mmsf_FieldInfo.h"
#include "MMSFunc/mmsf_MBDFMMSFieldBlock.h"
#include "MMSFunc/mmsf_Result.h"

#include "FileCache/fcache_MBDF.h"
#include "FileCache/fcache_PathText.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "fsw/fsw_api.h"
#include "klib/Report.h"

namespace MMSFUNC {

namespace {

    constexpr const char* kDocumentType = "Backup";
    constexpr int32_t kProductVersionComponent = 0;
    constexpr uint32_t kFileIdSize = 16;
    constexpr uint8_t kLastWrite = 1;
    constexpr uint32_t kNoOrigin = 0;
    constexpr uint32_t kNoGroup = 0;

    // A negative count becomes 0 here; cast directly to size_t it would turn into a huge size for
    // the resize calls.
    size_t fieldCountOf(const FieldCollection& collection)
    {
        const int32_t count = collection.fieldCount();
        return count > 0 ? static_cast<size_t>(count) : 0;
    }

    // A field without a short name matches nothing, and the null test must come first because a
    // std::string cannot be compared with a null pointer.
    bool isNamed(const FieldInfo& info, const std::string& name)
    {
        return info.shortName && name == info.shortName;
    }

} // namespace

BackupFile::BackupFile()
{
    FILECACHE::registerTopBlockFactory();
    FILECACHE::registerEndBlockFactory();
    registerFieldBlockFactory();
}

BackupFile::~BackupFile() = default;

int32_t BackupFile::setup(int32_t backupGroup, const FieldCollection* collection, const char* directory)
{
    if (backupGroup == 0)
        return kResultFailed;
    m_group = backupGroup;
    m_collection = collection;
    m_directory = directory ? directory : "";
    // Sizing the slots here lets read() work before any write(): restoreFrom() walks no further
    // than m_snapshots.
    m_snapshots.resize(collection ? fieldCountOf(*collection) : 0);
    if (m_directory.empty())
        return 0;
    // The members are already set at this point, so a failure to create the directory does not
    // undo the setup.
    const int32_t result = fsw_makePath(m_directory.c_str());
    if (result < 0)
        reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__,
            "[E] BackupFile::setup - Cannot create the directory %s (0x%08X)\n", m_directory.c_str(),
            static_cast<uint32_t>(result));
    return result < 0 ? result : 0;
}

int32_t BackupFile::write(const char* fileName)
{
    if (!fileName || !m_collection)
        return kResultFailed;
    int32_t result = captureGroup();
    FILECACHE::MBDF archive;
    uint8_t fileId[kFileIdSize] = {};
    if (createUuidBytes(fileId, kFileIdSize) < 0
        || archive.create(kDocumentType, ZEPHRA::ZephraProductInfo::getProductName(),
               ZEPHRA::ZephraProductInfo::getInstance().getVersion(kProductVersionComponent), fileId, kFileIdSize)
            < 0)
        result = kResultFailed;
    // The archive is filled only if the capture, the file id and the archive creation all
    // succeeded; an earlier failure falls through to the return below without touching the disk.
    if (result == 0)
        result = fillArchive(archive);
    // A backup that misses a field would replace a complete one: keep the previous file then.
    if (result < 0)
        return kResultFailed;
    const int32_t saved = archive.save(pathOf(fileName).c_str(), nullptr, nullptr);
    return saved < 0 ? failureKeepingDiskFull(saved) : 0;
}

int32_t BackupFile::read(const char* fileName)
{
    if (!fileName || !m_collection)
        return kResultFailed;
    FILECACHE::MBDF archive;
    if (archive.load(pathOf(fileName).c_str(), true, nullptr, nullptr) < 0)
        return kResultUnreadable;
    // Type and product are tested before validity, so a foreign archive is reported as another
    // document even if it is damaged as well.
    if (!archive.isDocumentType(kDocumentType) || !archive.isProduct(ZEPHRA::ZephraProductInfo::getProductName()))
        return kResultOtherDocument;
    // Damaged archive (same code as exhausted memory).
    if (!archive.isValid())
        return kResultExhausted;
    return restoreFrom(archive);
}

// Needs a collection and an index within it; write() and read() reject a null collection before
// any path leads here.
bool BackupFile::isInGroup(int32_t fieldIndex) const
{
    return m_collection->fieldInfo(fieldIndex)->backupGroup == m_group;
}

std::string BackupFile::pathOf(const char* fileName) const
{
    return FILECACHE::joinPath(m_directory.c_str(), fileName);
}

// Resizes again because the field count may have changed since setup(). A failed field does not
// end the loop, so each failure is reported in one run. With groups 1, 2, 1 and m_group 1, slots 0
// and 2 are captured and slot 1 is emptied.
int32_t BackupFile::captureGroup()
{
    m_snapshots.resize(fieldCountOf(*m_collection));
    int32_t result = 0;
    for (int32_t index = 0; index < static_cast<int32_t>(m_snapshots.size()); ++index) {
        DataSnapshot& snapshot = m_snapshots[static_cast<size_t>(index)];
        if (!isInGroup(index)) {
            snapshot.clear();
            continue;
        }
        if (snapshot.capture(m_collection->facade(index), nullptr) < 0) {
            reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__,
                "[E] BackupFile::write - Cannot capture the field %s\n", m_collection->fieldInfo(index)->shortName);
            result = kResultFailed;
        }
    }
    return result;
}

// Runs after a captureGroup() without failures, which left data in the slot of each field in the
// group. One block object is refilled for each field, and the first failure ends the walk because
// write() then drops the whole archive.
int32_t BackupFile::fillArchive(FILECACHE::MBDF& archive) const
{
    MBDFMMSFieldBlock block;
    for (int32_t index = 0; index < static_cast<int32_t>(m_snapshots.size()); ++index) {
        if (!isInGroup(index))
            continue;
        const char* shortName = m_collection->fieldInfo(index)->shortName;
        if (block.setSnapshot(shortName, m_snapshots[static_cast<size_t>(index)]) < 0) {
            reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__,
                "[E] BackupFile::write - Cannot make the block of the field %s\n", shortName);
            return kResultFailed;
        }
        if (archive.addBlock(block) < 0) {
            K_DBGBRK();
            return kResultFailed;
        }
    }
    return 0;
}

// Matches blocks to fields by name, not by position, so an image still fits after the field order
// has changed. A field without a block keeps its current values, and a block without a matching
// field is ignored.
int32_t BackupFile::restoreFrom(const FILECACHE::MBDF& archive)
{
    const int32_t count = static_cast<int32_t>(m_snapshots.size());
    int32_t result = 0;
    for (auto position = archive.begin(); position != archive.end(); ++position) {
        const FILECACHE::MBDFAbstractBlock& block = archive.blockAt(position);
        if (block.signature() != MBDFMMSFieldBlock::kSignature)
            continue;
        const std::string name = block.name();
        // Both limits matter: the slots were counted earlier, and the collection may be smaller by
        // now. The loop does not stop at a match, so fields sharing a short name all receive the
        // block.
        for (int32_t index = 0; index < count && index < m_collection->fieldCount(); ++index) {
            if (!isInGroup(index) || !isNamed(*m_collection->fieldInfo(index), name))
                continue;
            MMS::IField* field = m_collection->facade(index);
            DataSnapshot& snapshot = m_snapshots[static_cast<size_t>(index)];
            // After the first failure the walk goes on, but no further field is restored.
            if (snapshot.setData(field, nullptr, block.dataB(), static_cast<uint32_t>(block.sizeB())) < 0)
                result = kResultFailed;
            else if (result == 0
                && snapshot.restore(field, nullptr, nullptr, kNoOrigin, kNoGroup, false, kLastWrite) < 0)
                result = kResultFailed;
        }
    }
    return result;
}

} // namespace MMSFUNC
