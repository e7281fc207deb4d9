/*
 * Moves user account data between the live Security field, caller buffers and archive files.
 * Single records travel as local snapshots, captured at one account's address or filled from raw
 * bytes, then restored at the target account. Loading one record from a file first restores the
 * whole file into a scratch field, so that only the wanted record reaches the live one. initialize
 * has to come first, because it supplies the collection and folder; without a collection
 * securityField gives null and the operations fail. Loading and saving share m_snapshot, and each
 * overwrites what the other left there.
 */
#include "MMSFunc/config/mmsf_UserLevelImplForPZ.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_FieldCollection.h"
#include "MMSFunc/mmsf_FieldFactory.h"
#include "MMSFunc/mmsf_FieldInfo.h"
#include "MMSFunc/mmsf_MBDFMMSFieldBlock.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "MMSFunc/mmsf_NodeImageReader_p.h"
#include "MMSFunc/mmsf_ProductBindings.h"
#include "MMSFunc/mmsf_Result.h"

#include "FileCache/fcache_MBDF.h"
#include "FileCache/fcache_PathText.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "fsw/fsw_api.h"
#include "klib/Report.h"

#include <QFile>

#include <new>

namespace MMSFUNC {

namespace {

    constexpr const char* kDocumentType = "UserAccount";
    constexpr const char* kRightsRecordPath = "UserAccount/TZ8/UserLevel";
    constexpr const char* kAccountRecordPath = "UserAccount/TZ8/Account";
    constexpr const char* kScratchRoot = "Security";
    // Levels count from 0: in UserAccount/TZ8/UserLevel the account number is the index of
    // UserLevel, the level with number 2.
    constexpr uint32_t kAccountLevel = 2;
    constexpr int32_t kUserAccountFolderGroup = 6;
    constexpr int32_t kFactoryVariant = 1;
    constexpr int32_t kProductVersionComponent = 0;
    constexpr uint32_t kFileIdSize = 16;
    constexpr uint8_t kWholeNodeOption = 0;
    constexpr uint32_t kNoOrigin = 0;
    constexpr uint32_t kNoGroup = 0;
    constexpr uint8_t kNotLast = 0;
    constexpr uint8_t kLastWrite = 1;

    const char* recordPathOf(int32_t recordKind)
    {
        // Every kind other than kRightsRecord gives the account path, so callers must sort out
        // kWholeField and unknown kinds first, as the switch in loadFile does.
        return recordKind == UserLevelImplForPZ::kRightsRecord ? kRightsRecordPath : kAccountRecordPath;
    }

    // The digests in these files are what the console link sends: nobody but the owner reads them.
    void restrictToOwner(const std::string& folder, const std::string& file)
    {
        // The folder keeps the owner's execute right as well, since on Unix-like systems a
        // directory cannot be entered without it.
        QFile::setPermissions(QString::fromStdString(folder),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile::setPermissions(QString::fromStdString(file), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

} // namespace

UserLevelImplForPZ::UserLevelImplForPZ()
{
    // Registered in the constructor so that the top, end and field block kinds are known before
    // this object loads its first archive.
    FILECACHE::registerTopBlockFactory();
    FILECACHE::registerEndBlockFactory();
    registerFieldBlockFactory();
}

UserLevelImplForPZ::~UserLevelImplForPZ() = default;

int32_t UserLevelImplForPZ::initialize(FieldCollection* collection)
{
    // Once a collection is set, it and the folder stay fixed for the life of the object.
    if (m_collection != nullptr)
        return kResultFailed;
    m_folder = ZEPHRA::ZephraProductInfo::getInstance().getDataFolder(kUserAccountFolderGroup, kFactoryVariant);
    m_collection = collection;
    return 0;
}

int32_t UserLevelImplForPZ::copyUserLevel(int32_t sourceAccount, int32_t targetAccount)
{
    MMS::IField* live = securityField();
    // Source and target are the same live field; the snapshot inside copyRecord carries the bytes
    // from one account's address to the other's.
    return copyRecord(kRightsRecordPath, live, live, sourceAccount, targetAccount);
}

int32_t UserLevelImplForPZ::setUserLevelData(const uint8_t* bytes, uint32_t byteCount, int32_t account)
{
    MMS::IField* live = securityField();
    const MMSAddress address = recordAddress(kRightsRecordPath, account);
    uint32_t size = 0;
    // The expected size is measured on the live record, and any other byte count is refused before
    // the bytes are used: for a record of 100 bytes, both 99 and 101 fail.
    if (bytes == nullptr || live == nullptr || address.depth() == 0
        || NodeImageReader(*live, nullptr, address, kWholeNodeOption).size(&size) < 0 || size != byteCount)
        return kResultFailed;
    DataSnapshot record;
    // The raw bytes are first wrapped as a snapshot of this address, so they enter the field
    // through the same restore call as a copied record.
    if (record.setData(live, nullptr, address, bytes, byteCount) < 0
        || record.restore(live, nullptr, address, nullptr, kNoOrigin, kNoGroup, true, kNotLast) < 0)
        return kResultFailed;
    return 0;
}

int32_t UserLevelImplForPZ::getUserLevelData(uint8_t* buffer, uint32_t bufferSize, int32_t account)
{
    MMS::IField* live = securityField();
    const MMSAddress address = recordAddress(kRightsRecordPath, account);
    if (buffer == nullptr || live == nullptr || address.depth() == 0)
        return kResultFailed;
    const NodeImageReader reader(*live, nullptr, address, kWholeNodeOption);
    uint32_t size = 0;
    // The buffer may be larger than the record, but not smaller, and read is told the record's
    // size, not the buffer's. An empty image counts as a failure.
    if (reader.size(&size) < 0 || size == 0 || size > bufferSize || reader.read(buffer, size) < 0)
        return kResultFailed;
    return 0;
}

int32_t UserLevelImplForPZ::userLevelDataSize(uint32_t* byteCount)
{
    if (byteCount == nullptr)
        return kResultFailed;
    *byteCount = 0;
    // From here on a failure leaves the caller with a count of 0 instead of an old value.
    MMS::IField* live = securityField();
    // The caller names no account, so the record of account 0 is measured on behalf of them all.
    const MMSAddress address = recordAddress(kRightsRecordPath, 0);
    if (live == nullptr || address.depth() == 0)
        return kResultFailed;
    uint32_t size = 0;
    if (NodeImageReader(*live, nullptr, address, kWholeNodeOption).size(&size) < 0)
        return kResultFailed;
    *byteCount = size;
    return 0;
}

int32_t UserLevelImplForPZ::loadFile(
    const char* fileName, int32_t recordKind, int32_t sourceAccount, int32_t targetAccount)
{
    MMS::IField* live = securityField();
    if (fileName == nullptr || live == nullptr)
        return kResultFailed;
    FILECACHE::MBDF archive;
    if (archive.load(pathOf(fileName).c_str(), true, nullptr, nullptr) < 0)
        return kResultFailed;
    // Type and product are tested before validity, so a foreign file that loads is reported as
    // another document even if it is damaged too.
    if (!archive.isDocumentType(kDocumentType) || !archive.isProduct(ZEPHRA::ZephraProductInfo::getProductName()))
        return kResultOtherDocument;
    if (!archive.isValid())
        return kResultExhausted;
    // m_collection needs no test here: live could only be non-null with a collection set.
    const char* blockName = m_collection->fieldInfo(FieldCollectionForPZ::kSecurityRow)->shortName;
    auto position = archive.begin();
    // Signature and name must both match, because a block of another kind could carry the same
    // name and a field block could belong to another field. The first match is taken.
    while (position != archive.end()
        && (archive.blockAt(position).signature() != MBDFMMSFieldBlock::kSignature
            || archive.blockAt(position).name() != blockName))
        ++position;
    if (position == archive.end())
        return kResultExhausted;
    const FILECACHE::MBDFAbstractBlock& block = archive.blockAt(position);
    // A block that does not give a valid snapshot ends the call here, while the live field is
    // still untouched.
    if (m_snapshot.setData(live, nullptr, block.dataB(), static_cast<uint32_t>(block.sizeB())) < 0
        || !m_snapshot.isValid())
        return kResultFailed;
    switch (recordKind) {
    case kWholeField:
        // The whole field is restored directly into the live one; the two account numbers play no
        // part.
        return m_snapshot.restore(live, nullptr, nullptr, kNoOrigin, kNoGroup, false, kLastWrite);
    case kRightsRecord:
    case kAccountRecord:
        return copyRecordFromFile(recordPathOf(recordKind), sourceAccount, targetAccount);
    default:
        // An unknown kind is noticed only after the file was read: the live field is unchanged,
        // but m_snapshot already holds the file's data.
        debugBreakReport("lib/MMSFunc/config/mmsf_UserLevelImplForPZ", __LINE__);
        return kResultFailed;
    }
}

int32_t UserLevelImplForPZ::saveFile(const char* fileName, int32_t recordKind, int32_t)
{
    MMS::IField* live = securityField();
    if (recordKind != kWholeField || fileName == nullptr || live == nullptr)
        return kResultFailed;
    // The field is captured before the archive is built, so the file shows the state at this
    // moment, and data left in m_snapshot by an earlier load is replaced.
    if (m_snapshot.capture(live, nullptr) < 0)
        return kResultFailed;
    FILECACHE::MBDF archive;
    MBDFMMSFieldBlock block;
    uint8_t fileId[kFileIdSize] = {};
    const char* blockName = m_collection->fieldInfo(FieldCollectionForPZ::kSecurityRow)->shortName;
    // The order of the chain matters: the id must exist before create takes it, and the block
    // needs its snapshot before it is added to the created archive. The first failure skips the
    // rest.
    if (createUuidBytes(fileId, kFileIdSize) < 0
        || archive.create(kDocumentType, ZEPHRA::ZephraProductInfo::getProductName(),
               ZEPHRA::ZephraProductInfo::getInstance().getVersion(kProductVersionComponent), fileId, kFileIdSize)
            < 0
        || block.setSnapshot(blockName, m_snapshot) < 0 || archive.addBlock(block) < 0)
        return kResultFailed;
    // The folder is made just before saving, so an earlier failure leaves no new folder behind.
    // With an empty folder there is nothing to make.
    if (!m_folder.empty() && fsw_makePath(m_folder.c_str()) < 0)
        return kResultFailed;
    const std::string path = pathOf(fileName);
    if (archive.save(path.c_str(), nullptr, nullptr) < 0)
        return kResultFailed;
    // Comes after the save because permissions can only be set on a file that exists.
    restrictToOwner(m_folder, path);
    return 0;
}

MMS::IField* UserLevelImplForPZ::securityField() const
{
    return m_collection ? m_collection->facade(FieldCollectionForPZ::kSecurityRow) : nullptr;
}

MMSAddress UserLevelImplForPZ::recordAddress(const char* recordPath, int32_t account) const
{
    MMSAddress address;
    // An address of depth 2 has only levels 0 and 1 and thus no place for the account, so more
    // than kAccountLevel levels are required. Callers recognise any failure by the returned depth
    // of 0.
    if (m_collection == nullptr
        || address.setPathInCollection(m_collection, FieldCollectionForPZ::kSecurityRow, nullptr, recordPath) < 0
        || address.depth() <= kAccountLevel || address.setIndex(kAccountLevel, account) < 0)
        return MMSAddress();
    return address;
}

int32_t UserLevelImplForPZ::copyRecord(
    const char* recordPath, MMS::IField* source, MMS::IField* target, int32_t sourceAccount, int32_t targetAccount)
{
    if (source == nullptr || target == nullptr)
        return kResultFailed;
    // Both addresses are resolved through the collection's Security row, even when the source is a
    // scratch field; they fit there because the scratch field is created from the live one.
    const MMSAddress from = recordAddress(recordPath, sourceAccount);
    const MMSAddress to = recordAddress(recordPath, targetAccount);
    if (from.depth() == 0 || to.depth() == 0)
        return kResultFailed;
    // A local snapshot is used so that m_snapshot, which may hold a loaded file's whole field, is
    // not overwritten by a single record.
    DataSnapshot record;
    if (record.capture(source, nullptr, from, kWholeNodeOption) < 0
        || record.restore(target, nullptr, to, nullptr, kNoOrigin, kNoGroup, true, kNotLast) < 0)
        return kResultFailed;
    return 0;
}

// The file's whole field goes into a scratch copy of the live one, whose record is then copied.
int32_t UserLevelImplForPZ::copyRecordFromFile(const char* recordPath, int32_t sourceAccount, int32_t targetAccount)
{
    MMS::IField* live = securityField();
    // live is non-null here, as loadFile, the only caller, has checked it.
    FieldFactory wrapper(live);
    MMS::IField* scratch = wrapper.createField(kScratchRoot);
    if (scratch == nullptr)
        return kResultFailed;
    // Writes the file's data to the scratch field only; the live field first changes in the
    // copyRecord call below.
    int32_t result = m_snapshot.restore(scratch, nullptr, nullptr, kNoOrigin, kNoGroup, false, kLastWrite);
    if (result == 0)
        result = copyRecord(recordPath, scratch, live, sourceAccount, targetAccount);
    // Released whether or not the steps above succeeded, and only after copyRecord has finished
    // reading from it.
    wrapper.releaseField(&scratch);
    return result < 0 ? kResultFailed : 0;
}

std::string UserLevelImplForPZ::pathOf(const char* fileName) const
{
    return FILECACHE::joinPath(m_folder.c_str(), fileName);
}

namespace {

    // A failed allocation gives null, which the front end reports as a missing implementation.
    std::unique_ptr<IUserLevelImpl> createUserLevelImplForPZ()
    {
        return std::unique_ptr<IUserLevelImpl>(new (std::nothrow) UserLevelImplForPZ());
    }

} // namespace

void bindUserLevelImplementation(ProductBindings& bindings)
{
    bindings.createUserLevelImpl = &createUserLevelImplForPZ;
}

} // namespace MMSFUNC
