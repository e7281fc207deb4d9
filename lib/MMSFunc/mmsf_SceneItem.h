#pragma once

#include <cstdint>
#include <memory>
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
class ISceneItemImpl;
class Isolate;
class RecallSafe;

// The scene item every user of a scene deals with: it makes the product's implementation in
// initialize and forwards every operation to it (ISceneItemImpl tells what each does). Before
// an implementation exists, operations answer 0x80000000, false, an empty text or hash.
class SceneItem {
public:
    SceneItem();
    virtual ~SceneItem();
    SceneItem(const SceneItem&) = delete;
    SceneItem& operator=(const SceneItem&) = delete;

    // 0, or 0x80000000 when no implementation can be made or its initialize fails (it then
    // stays attached).
    int32_t initialize(FieldCollection* collection, const char* directory);

    int32_t store(const char* fileName, const char* key, const char* title, const char* comment, const char* ownerName,
        uint32_t origin, int32_t reserved1 = 0, int32_t reserved2 = 0, int32_t reserved3 = 0);
    int32_t recall(RecallSafe* recallSafe, Isolate* isolate, const DataHash* expectedHash, uint32_t origin,
        int32_t reserved1 = 0, int32_t reserved2 = 0);
    int32_t load(const char* key, const char* fileName, bool keepData);
    int32_t loadOrImport(
        const char* key, const char* fileName, uint8_t* converted, const char* newFileName, bool keepData);
    int32_t captureCurrent(std::vector<DataSnapshot>& snapshots, int32_t reserved = 0);
    int32_t restoreSnapshots(const std::vector<DataSnapshot>& snapshots, const Isolate* filterSource, uint32_t origin,
        int32_t flag1, int32_t flag2);
    std::string key() const;
    std::string fileName() const;
    DataHash hash() const;
    int32_t setKey(const char* key);
    int32_t timeStamp(FILECACHE::FileTimeStamp& stamp, bool local);
    int32_t getValue(const char* path, const int32_t* indexes, uint32_t indexCount, KVariant& value, int32_t flags);
    int32_t setValue(
        const char* path, const int32_t* indexes, uint32_t indexCount, const KVariant& value, uint32_t origin);
    int32_t setStringValue(
        const char* path, const int32_t* indexes, uint32_t indexCount, const char* text, uint32_t origin);
    int32_t getSnapshot(int32_t fieldIndex, DataSnapshot& snapshot);
    int32_t getInfoSnapshot(DataSnapshot& snapshot);
    int32_t setInfoSnapshot(const DataSnapshot& snapshot);
    int32_t save();
    int32_t remove();
    int32_t moveToBackup(int32_t number);
    int32_t removeBackup(int32_t number);
    int32_t restoreBackup(const char* newFileName, int32_t number);
    int32_t onAdded();
    bool isModified(int32_t reserved, bool clear);
    bool hasKey() const;
    bool isProtected();
    bool isLoaded() const;
    int32_t reload();
    int32_t unload();

private:
    std::unique_ptr<ISceneItemImpl> m_impl;
};

} // namespace MMSFUNC
