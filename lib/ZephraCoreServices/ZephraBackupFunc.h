#pragma once

#include "MMSFunc/mmsf_BackupFile.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace MMSFUNC {
class FieldCollection;
}

namespace ZEPHRA {

// One backup image of the memories of one storage kind, kept with its previous generation
// beside it as file name + ".old". A write never touches either file until the new image is
// complete on disk. The dirty mark may be set from any thread; the image itself is written by
// one thread at a time (its owner's lock).
class ZephraBackupFunc {
public:
    static constexpr const char* kOldSuffix = ".old";
    static constexpr const char* kNewSuffix = ".new";

    ZephraBackupFunc() = default;
    virtual ~ZephraBackupFunc() = default;
    ZephraBackupFunc(const ZephraBackupFunc&) = delete;
    ZephraBackupFunc& operator=(const ZephraBackupFunc&) = delete;

    // The collection is not owned; a null directory counts as empty (created when given).
    // 0x80000000 for a null file name or when the backup file cannot be set up.
    int32_t setup(int32_t storageKind, const MMSFUNC::FieldCollection* collection, const char* directory,
        const char* fileName);
    // Writes a new generation; the previous image becomes ".old". 0x80000000 before setup or when
    // the image cannot be written (both files and the dirty mark then stay as they were). A mark
    // set while it writes stays: the image may have been taken before that change.
    int32_t backupMMS();
    // Settles what a crash left of a write, restores from the image, else from ".old", then
    // writes fresh generations; 0 (also at a first start, without images), or 0x80000000 before
    // setup or when neither image could be read.
    int32_t restoreMMS();
    // Two writes, so that the image and ".old" both hold the current memories; 0, or 0x80000000
    // before setup.
    int32_t backupTwice();

    void setDirty(bool dirty) { m_Dirty.store(dirty); }
    bool isDirty() const { return m_Dirty.load(); }
    std::string getPath() const;

private:
    void settleInterruptedWrite();

    const MMSFUNC::FieldCollection* m_Collection = nullptr;
    MMSFUNC::BackupFile m_BackupFile;
    std::string m_Directory;
    std::string m_FileName;
    std::atomic<bool> m_Dirty { false };
};

} // namespace ZEPHRA
