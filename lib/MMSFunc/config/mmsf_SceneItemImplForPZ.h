#pragma once

#include "MMSFunc/mmsf_DataHash.h"
#include "MMSFunc/mmsf_DataSnapshot.h"
#include "MMSFunc/mmsf_FocusRecall.h"
#include "MMSFunc/mmsf_ISceneItemImpl.h"

#include <cstdint>
#include <string>
#include <vector>

namespace FILECACHE {
class MBDF;
}

namespace MMSFUNC {

class AbstractFilter;
class MMSAddress;

// The console's scene memory: a scene file in the bank folder (document "Scene": the
// information field as block "Scene", the in-scene fields as "Mixing", "Process", "FX" and,
// while focus is active, their focus maps), the numbered backups "1".."3" of the list's undo,
// and the conversion of scenes of the other console family ("PZ").
//
// No lock: the scene list or the GUI thread serialise the calls.
class SceneItemImplForPZ : public ISceneItemImpl {
public:
    SceneItemImplForPZ();
    ~SceneItemImplForPZ() override;
    SceneItemImplForPZ(const SceneItemImplForPZ&) = delete;
    SceneItemImplForPZ& operator=(const SceneItemImplForPZ&) = delete;

    int32_t initialize(FieldCollection* collection, const char* directory) override;
    int32_t store(const char* fileName, const char* key, const char* title, const char* comment, const char* ownerName,
        uint32_t origin, int32_t reserved1, int32_t reserved2, int32_t reserved3) override;
    int32_t recall(RecallSafe* recallSafe, Isolate* isolate, const DataHash* expectedHash, uint32_t origin,
        int32_t reserved1, int32_t reserved2) override;
    int32_t load(const char* key, const char* fileName, bool keepData) override;
    int32_t loadOrImport(
        const char* key, const char* fileName, uint8_t* converted, const char* newFileName, bool keepData) override;
    int32_t captureCurrent(std::vector<DataSnapshot>& snapshots, int32_t reserved) override;
    int32_t restoreSnapshots(const std::vector<DataSnapshot>& snapshots, const Isolate* filterSource, uint32_t origin,
        int32_t flag1, int32_t flag2) override;
    std::string key() const override { return m_key; }
    std::string fileName() const override { return m_fileName; }
    DataHash hash() const override { return m_hash; }
    int32_t setKey(const char* key) override;
    int32_t timeStamp(FILECACHE::FileTimeStamp& stamp, bool local) override;
    int32_t getValue(
        const char* path, const int32_t* indexes, uint32_t indexCount, KVariant& value, int32_t flags) override;
    int32_t setValue(
        const char* path, const int32_t* indexes, uint32_t indexCount, const KVariant& value, uint32_t origin) override;
    int32_t setStringValue(
        const char* path, const int32_t* indexes, uint32_t indexCount, const char* text, uint32_t origin) override;
    int32_t getSnapshot(int32_t fieldIndex, DataSnapshot& snapshot) override;
    int32_t getInfoSnapshot(DataSnapshot& snapshot) override;
    int32_t setInfoSnapshot(const DataSnapshot& snapshot) override;
    int32_t save() override;
    int32_t remove() override;
    int32_t moveToBackup(int32_t number) override;
    int32_t removeBackup(int32_t number) override;
    int32_t restoreBackup(const char* newFileName, int32_t number) override;
    int32_t onAdded() override { return 0; }
    bool isModified(int32_t reserved, bool clear) override;
    bool hasKey() const override { return !m_key.empty(); }
    bool isProtected() override;
    bool isLoaded() const override;
    int32_t reload() override;
    int32_t unload() override;

private:
    bool isInScene(int32_t row) const;
    int32_t rowCount() const;
    std::string pathOf(const std::string& name) const;
    int32_t writeInfo(const char* path, const KVariant& value, uint32_t origin);
    int32_t writeFile(const std::string& name);
    int32_t addBlocks(FILECACHE::MBDF& archive);
    int32_t readFile(const std::string& name);
    int32_t openArchive(FILECACHE::MBDF& archive, const std::string& name, bool withData) const;
    void resetContents();
    int32_t readBlocks(const FILECACHE::MBDF& archive);
    int32_t loadInfoImage(const uint8_t* data, uint32_t size);
    int32_t convertOtherFamily(const std::string& name);
    int32_t convertFieldBlock(int32_t row, const uint8_t* data, uint32_t size);
    void adoptFile(const std::string& name);
    int32_t restoreRow(int32_t row, const AbstractFilter* filter, uint32_t origin);
    int32_t copyInfo(MMS::IField* from, const char* fromRoot, MMS::IField* to, const char* toRoot);

    FieldCollection* m_collection = nullptr;
    // A copy: callers may pass a folder text that goes before the item does.
    std::string m_directory;
    std::string m_fileName;
    std::string m_key;
    MMS::IField* m_infoField = nullptr;
    std::vector<DataSnapshot> m_snapshots;
    FocusRecall m_focus;
    DataHash m_hash;
    bool m_modified = false;
};

struct ProductBindings;

// Puts the console's scene item creator into the bindings.
void bindSceneItemImplementation(ProductBindings& bindings);

// Address helpers of the live model the scene recall repairs after writing.
int32_t repairOrphanPairs(FieldCollection* collection, const char* signalPath);
int32_t pairMonitorSources(FieldCollection* collection, const char* busKind);

} // namespace MMSFUNC
