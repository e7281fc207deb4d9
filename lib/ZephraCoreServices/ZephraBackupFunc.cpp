#include "ZephraCoreServices/ZephraBackupFunc.h"

#include "FileCache/fcache_FileAccessor.h"
#include "FileCache/fcache_SafeSaveFile.h"
#include "MMSFunc/mmsf_Result.h"
#include "klib/Report.h"

namespace ZEPHRA {

namespace {

    constexpr int32_t kOk = 0;
    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);

    using FILECACHE::FileAccessor;

} // namespace

int32_t ZephraBackupFunc::setup(
    int32_t storageKind, const MMSFUNC::FieldCollection* collection, const char* directory, const char* fileName)
{
    if (!fileName)
        return kFailed;
    m_Collection = collection;
    m_Directory = directory ? directory : "";
    m_FileName = fileName;
    return m_BackupFile.setup(storageKind, collection, directory) < 0 ? kFailed : kOk;
}

std::string ZephraBackupFunc::getPath() const
{
    return m_Directory + "/" + m_FileName;
}

// The new image is written beside the old ones first: only once it is complete on disk does it
// replace the image, which replaces ".old". A failed write therefore never costs a good copy.
int32_t ZephraBackupFunc::backupMMS()
{
    if (!m_Collection)
        return kFailed;
    const std::string path = getPath();
    const std::string oldPath = path + kOldSuffix;
    const std::string newName = m_FileName + kNewSuffix;
    const std::string newPath = path + kNewSuffix;
    // Taken before the memories are read: a change made while they are written marks again.
    const bool wasDirty = m_Dirty.exchange(false);

    const int32_t written = m_BackupFile.write(newName.c_str());
    if (written < 0) {
        reportErrorAt(__FILE__, __LINE__, "[E] ZephraBackupFunc::backupMMS - Cannot backup memories!\n");
        FileAccessor::remove(newPath.c_str(), false);
        if (wasDirty)
            m_Dirty.store(true);
        return written == MMSFUNC::kResultDiskFull ? written : kFailed;
    }
    FileAccessor::flushFile(newPath.c_str());
    if (FileAccessor::exists(oldPath.c_str()) && FileAccessor::remove(oldPath.c_str(), false) < 0)
        reportErrorAt(__FILE__, __LINE__, "[E] ZephraBackupFunc::backupMMS - Cannot remove old backup file!\n");
    if (FileAccessor::exists(path.c_str()) && FileAccessor::moveFile(path.c_str(), oldPath.c_str()) < 0)
        reportErrorAt(__FILE__, __LINE__, "[E] ZephraBackupFunc::backupMMS - Cannot rename previous backup file!\n");
    if (FileAccessor::moveFile(newPath.c_str(), path.c_str()) < 0) {
        reportErrorAt(__FILE__, __LINE__, "[E] ZephraBackupFunc::backupMMS - Cannot backup memories!\n");
        if (wasDirty)
            m_Dirty.store(true);
        return kFailed;
    }
    if (FileAccessor::exists(oldPath.c_str()))
        FileAccessor::flushFile(oldPath.c_str());
    FileAccessor::flushFile(path.c_str());
    reportErrorAt(__FILE__, __LINE__, "[i] ZephraBackupFunc::backupMMS - memory backuped.\n");
    return kOk;
}

// What a crash left of a write: the temporaries of a new image go, and a new image that was
// complete but not yet in place becomes the image, as the write would have made it.
void ZephraBackupFunc::settleInterruptedWrite()
{
    const std::string path = getPath();
    const std::string newPath = path + kNewSuffix;
    if (FILECACHE::SafeSaveFile::removeTemporariesOf(newPath) < 0)
        reportErrorAt(__FILE__, __LINE__, "[E] ZephraBackupFunc::restoreMMS - Cannot remove backup temporaries!\n");
    if (!FileAccessor::exists(path.c_str()) && FileAccessor::exists(newPath.c_str())
        && FileAccessor::moveFile(newPath.c_str(), path.c_str()) < 0)
        reportErrorAt(__FILE__, __LINE__, "[E] ZephraBackupFunc::restoreMMS - Cannot rename new backup file!\n");
}

int32_t ZephraBackupFunc::restoreMMS()
{
    if (!m_Collection)
        return kFailed;
    settleInterruptedWrite();
    if (m_BackupFile.read(m_FileName.c_str()) >= 0) {
        reportErrorAt(__FILE__, __LINE__, "[i] ZephraBackupFunc::restoreMMS - Memories were restored from backup file.\n");
        backupMMS();
        return kOk;
    }
    const std::string oldName = m_FileName + kOldSuffix;
    // A first start has no image yet: nothing was lost, the memories start from their defaults.
    if (!FileAccessor::exists(getPath().c_str()) && !FileAccessor::exists((getPath() + kOldSuffix).c_str())) {
        reportErrorAt(__FILE__, __LINE__,
            "[i] ZephraBackupFunc::restoreMMS - No backup file(%s) yet: the memories start from their defaults.\n",
            m_FileName.c_str());
        backupTwice();
        return kOk;
    }
    const int32_t oldRead = m_BackupFile.read(oldName.c_str());
    if (oldRead < 0)
        reportErrorAt(__FILE__, __LINE__,
            "[E] ZephraBackupFunc::restoreMMS - Cannot restore memories from backup file(%s)(err:0x%x).\n",
            m_FileName.c_str(), static_cast<unsigned>(oldRead));
    else
        reportErrorAt(__FILE__, __LINE__,
            "[i] ZephraBackupFunc::restoreMMS - Backup file was corruped when previous power-off. Memories were "
            "restored from old backup file.\n");
    backupTwice();
    // Neither image came back: the memories are not what they held.
    return oldRead < 0 ? kFailed : kOk;
}

int32_t ZephraBackupFunc::backupTwice()
{
    if (!m_Collection)
        return kFailed;
    backupMMS();
    backupMMS();
    return kOk;
}

} // namespace ZEPHRA
