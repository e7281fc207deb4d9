#pragma once

#include "MMSFunc/mmsf_ExclusiveSceneList.h"

#include <atomic>
#include <cstdint>

namespace ZEPHRA {

// One scene bank of the console. Recalls and recall-undos run in "DeviceControl", which owns the
// model, or, while the editor is synchronised with a console, are asked of the console through
// "Sync"; a store runs at once in the editor. The bank refuses editing while an initial
// directory synchronisation still has files to count.
class ZephraSceneList : public MMSFUNC::ExclusiveSceneList {
public:
    explicit ZephraSceneList(int32_t bankIndex);
    ~ZephraSceneList() override;

    // origin: the writer of the stored values ("SubscribedID"); notifyArg: the change factor.
    int32_t store(const char* key, const char* title, const char* comment, const char* ownerName, uint32_t origin,
        int32_t notifyArg, int32_t reserved1 = 0, int32_t reserved2 = 0) override;
    // origin: the change factor.
    int32_t recall(const MMSFUNC::ListItemHandle& handle, uint32_t origin, int32_t reserved1 = 0,
        int32_t reserved2 = 0) override;
    // A query is answered here; the undo itself is routed as a recall.
    int32_t recallUndo(bool queryOnly, uint32_t origin) override;
    // Each of these changes the bank's files: one step on the disk with the list image.
    int32_t copyItemFrom(MMSFUNC::ISceneList* source, const char* sourceKey, const char* targetKey, bool move) override;
    int32_t removeItem(const MMSFUNC::ListItemHandle& handle) override;
    int32_t storeUndo(bool queryOnly, int32_t notifyArg) override;
    int32_t removeUndo(bool queryOnly, int32_t notifyArg) override;
    int32_t pasteUndo(bool queryOnly, int32_t notifyArg) override;
    // False (with "WMID_SCENEOPE_REFUSED") while any initial-sync count of any scene bank, in
    // either direction, is not 0.
    bool isReady() override;

    int32_t getBankIndex() const { return m_BankIndex; }

private:
    enum class Route { kLocal, kConsole, kBusy };
    // kBusy has shown "WMID_OPERATION_BUSY".
    static Route checkConsoleRoute();
    // The store as one bank change.
    int32_t storeHere(const char* key, const char* title, const char* comment, const char* ownerName, uint32_t origin,
        int32_t notifyArg, int32_t reserved1, int32_t reserved2);

    int32_t m_BankIndex;
    // Set while a recall runs inside "DeviceControl"; other threads read it.
    static std::atomic<uint8_t> s_RecallRunning;
};

} // namespace ZEPHRA
