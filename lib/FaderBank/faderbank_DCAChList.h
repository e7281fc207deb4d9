#pragma once

#include "MMSFunc/mmsf_MMSAddress.h"
#include "ModelFramework/IModelNodeObserver.h"
#include "ZephraCore/ZephraChInfo.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <vector>

namespace MMSFUNC {
class RecursiveMutex;
}

namespace FaderBank {

// The member channels of every DCA group, read from the DCA assignment switches of the input
// side, and the fader-bank layer's notice board: who wants to hear that the lists were rebuilt,
// and, per thread, that the bank contents may have changed.
//
// The recursive lock "DCAChList" guards the registries, the pending flags and the lists; the
// dirty flag is atomic. Callbacks run under the lock and may register or remove callbacks: a
// pass works on a snapshot and skips entries removed meanwhile. A fader-bank callback runs only
// inside an update made by the thread that registered it.
class DCAChList : public ModelFramework::IModelNodeObserver {
public:
    class IDataChangeCallback {
    public:
        virtual int32_t onDCAChListChanged() = 0;
        virtual ~IDataChangeCallback() = default;
    };
    class IFaderBankChangedCallback {
    public:
        virtual void onFaderBankChanged(int32_t bank) = 0;
        virtual ~IFaderBankChangedCallback() = default;
    };

    // Channel counts the lists are built from.
    struct ChannelCounts {
        int32_t dcas = 0;
        int32_t inputs = 0;
        int32_t inputs2 = 0;
        int32_t stereoInputs = 0; // channels, both sides
        int32_t fxReturns = 0; // channels, both sides
    };
    // The counts of the current mixer type.
    static ChannelCounts currentCounts();

    static DCAChList& getInstance();

    DCAChList();
    // A list over fixed counts (a console the product settings cannot choose).
    explicit DCAChList(const ChannelCounts& counts);
    ~DCAChList() override;
    DCAChList(const DCAChList&) = delete;
    DCAChList& operator=(const DCAChList&) = delete;

    // Once: 0x80000000 for a null collection or a second call.
    int32_t initialize(ModelFramework::IModelDataCollection* collection);
    // Deletes the lock; later operations run unlocked.
    int32_t finalize();

    // Empty for an index that is not below the number of lists.
    std::vector<ZEPHRA::ZephraChInfo> getMemberList(uint32_t dca) const;
    uint32_t listCount() const { return static_cast<uint32_t>(m_members.size()); }

    int32_t addDataChangeCallback(IDataChangeCallback* callback);
    int32_t removeDataChangeCallback(IDataChangeCallback* callback);
    // Registered under the calling thread's task id.
    int32_t addFaderBankChangedCallback(IFaderBankChangedCallback* callback);
    int32_t removeFaderBankChangedCallback(IFaderBankChangedCallback* callback);
    int32_t requestNotify(uint16_t taskId);

    int32_t markDirty();
    bool isDirty() const { return m_dirty.load() != 0; }
    int32_t update();
    int32_t rebuildMembers(uint32_t dca);

    void onModelNodeChanged(ModelFramework::IModelDataCollection* source, const uint32_t* address,
        uint32_t addressLength, int32_t reason) override;

private:
    struct FaderBankEntry {
        bool pending = false;
        IFaderBankChangedCallback* callback = nullptr;
    };

    void observeNodes();
    void rebuildAll();
    void tellDataChangeCallbacks();
    void setAllPending();
    void deliverFaderBankChanges(uint16_t taskId, int32_t bank);
    bool isAssigned(MMSFUNC::MMSAddress& address, int32_t channelIndex, uint32_t dca);
    int32_t readSelectedBank() const;

    std::vector<IDataChangeCallback*> m_dataChangeCallbacks;
    std::multimap<uint16_t, FaderBankEntry> m_faderBankCallbacks;
    std::atomic<uint8_t> m_dirty { 0 };
    ModelFramework::IModelDataCollection* m_collection = nullptr;
    std::atomic<MMSFUNC::RecursiveMutex*> m_lock { nullptr };
    MMSFUNC::MMSAddress m_inputAssign;
    MMSFUNC::MMSAddress m_stereoInputAssign;
    MMSFUNC::MMSAddress m_fxReturnAssign;
    MMSFUNC::MMSAddress m_selectedBank;
    ChannelCounts m_counts;
    std::vector<std::vector<ZEPHRA::ZephraChInfo>> m_members;
};

} // namespace FaderBank
