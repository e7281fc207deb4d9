#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace FILECACHE {
class MBDF;
}

namespace MMSFUNC {

class DataSnapshot;
class FieldCollection;

// The backup image of the current memories: an archive of document type "Backup" holding one
// "#MMS FIELD" block per field of one backup group, in field-index order. The device-control
// thread writes it and restores the model from it at start-up.
//
// Used by one thread at a time; the field locks are taken by the snapshots.
class BackupFile {
public:
    BackupFile();
    virtual ~BackupFile();
    BackupFile(const BackupFile&) = delete;
    BackupFile& operator=(const BackupFile&) = delete;

    // Group (non-zero), collection (not owned) and directory (null counts as empty; created with
    // its parents when given). 0x80000000 for group 0, which changes nothing; the file layer's
    // code when the directory cannot be created.
    int32_t setup(int32_t backupGroup, const FieldCollection* collection, const char* directory);
    // Writes the image of the group's fields to directory/fileName. 0, or 0x80000000 when a
    // field cannot be captured or the file cannot be written; the previous file then stays.
    int32_t write(const char* fileName);
    // Restores the group's fields from directory/fileName without waking their subscribers.
    // 0x8000000B unreadable, 0x80000009 another document type or product, 0x80000005 damaged,
    // 0x80000000 a field could not be restored (those before it stay restored).
    int32_t read(const char* fileName);

private:
    bool isInGroup(int32_t fieldIndex) const;
    std::string pathOf(const char* fileName) const;
    int32_t captureGroup();
    int32_t fillArchive(FILECACHE::MBDF& archive) const;
    int32_t restoreFrom(const FILECACHE::MBDF& archive);

    int32_t m_group = 0;
    const FieldCollection* m_collection = nullptr;
    std::string m_directory;
    std::vector<DataSnapshot> m_snapshots;
};

} // namespace MMSFUNC
