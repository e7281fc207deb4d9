#pragma once

#include <cstdint>
#include <string>
#include <vector>

class KVariant;

namespace FILECACHE {
struct FileTimeStamp;
}

namespace MMSFUNC {

class DataHash;
class DataSnapshot;
class FieldCollection;
class Isolate;
class RecallSafe;

// One scene memory of a product: its file in a bank folder, its information field and, while
// loaded, the stored data of the fields scenes hold (one snapshot per collection row). Results:
// 0; 0x80000001 not initialised or an argument missing; 0x80000007 protected; 0x80000008 no
// information field; 0x80000009 not a scene of an accepted product; 0x80000005 damaged archive;
// 0x8000000B / 0x8000000C a file move or delete failed; 0x80000000 any other failure.
class ISceneItemImpl {
public:
    virtual ~ISceneItemImpl() = default;

    // Keeps the collection and the bank folder (borrowed; it must outlive the item).
    virtual int32_t initialize(FieldCollection* collection, const char* directory) = 0;
    // Captures the live model and writes it as fileName; key and file name are adopted on success.
    virtual int32_t store(const char* fileName, const char* key, const char* title, const char* comment,
        const char* ownerName, uint32_t origin, int32_t reserved1, int32_t reserved2, int32_t reserved3)
        = 0;
    // Writes the stored data into the live model, sparing what the filters keep; 6 and nothing
    // written when expectedHash is given and differs.
    virtual int32_t recall(RecallSafe* recallSafe, Isolate* isolate, const DataHash* expectedHash, uint32_t origin,
        int32_t reserved1, int32_t reserved2)
        = 0;
    virtual int32_t load(const char* key, const char* fileName, bool keepData) = 0;
    // Adopts a scene of this product; converts one of the other family and writes it under
    // newFileName (the old file deleted) or over fileName, setting *converted to 1.
    virtual int32_t loadOrImport(
        const char* key, const char* fileName, uint8_t* converted, const char* newFileName, bool keepData)
        = 0;
    // The live model's in-scene fields into the list (other rows cleared).
    virtual int32_t captureCurrent(std::vector<DataSnapshot>& snapshots, int32_t reserved) = 0;
    // Writes a snapshot list back; a field kind the isolate selects is restored through its filter.
    virtual int32_t restoreSnapshots(const std::vector<DataSnapshot>& snapshots, const Isolate* filterSource,
        uint32_t origin, int32_t flag1, int32_t flag2)
        = 0;
    virtual std::string key() const = 0;
    virtual std::string fileName() const = 0;
    virtual DataHash hash() const = 0;
    // Null gives an empty key.
    virtual int32_t setKey(const char* key) = 0;
    // The stored UTC time, local when asked; fields out of range read as their defaults.
    virtual int32_t timeStamp(FILECACHE::FileTimeStamp& stamp, bool local) = 0;
    virtual int32_t getValue(
        const char* path, const int32_t* indexes, uint32_t indexCount, KVariant& value, int32_t flags)
        = 0;
    // Sets the modified flag; a protected item accepts "Info/Protect" only.
    virtual int32_t setValue(
        const char* path, const int32_t* indexes, uint32_t indexCount, const KVariant& value, uint32_t origin)
        = 0;
    virtual int32_t setStringValue(
        const char* path, const int32_t* indexes, uint32_t indexCount, const char* text, uint32_t origin)
        = 0;
    // 0x80000001 for an index beyond the list.
    virtual int32_t getSnapshot(int32_t fieldIndex, DataSnapshot& snapshot) = 0;
    virtual int32_t getInfoSnapshot(DataSnapshot& snapshot) = 0;
    virtual int32_t setInfoSnapshot(const DataSnapshot& snapshot) = 0;
    virtual int32_t save() = 0;
    virtual int32_t remove() = 0;
    // Backup files "1" .. "3" of the bank folder; number 4 does nothing.
    virtual int32_t moveToBackup(int32_t number) = 0;
    virtual int32_t removeBackup(int32_t number) = 0;
    virtual int32_t restoreBackup(const char* newFileName, int32_t number) = 0;
    virtual int32_t onAdded() = 0;
    virtual bool isModified(int32_t reserved, bool clear) = 0;
    virtual bool hasKey() const = 0;
    virtual bool isProtected() = 0;
    virtual bool isLoaded() const = 0;
    virtual int32_t reload() = 0;
    virtual int32_t unload() = 0;
};

} // namespace MMSFUNC
