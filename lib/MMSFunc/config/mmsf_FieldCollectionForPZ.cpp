/*
 * Keeps one process-wide array of model field pointers, indexed by the row numbers of a constant
 * table that supplies the name to ask the broker for. openFacades creates the mutex and fills the
 * array, facade hands out single pointers, and closeFacades gives them back and leaves the array
 * null. Access to the pointers goes through one lock class around an operating-system semaphore,
 * whose id of 0 means it does not exist yet. The lock covers only the reading of a pointer, not
 * its later use, so callers must be done with a field before it is given back.
 */
#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_Result.h"

#include "MMSFunc/mmsf_FieldInfo.h"
#include "devctrl/MMSBroker.h"
#include "klib/Report.h"
#include "os/os.h"

#include <atomic>
#include <mutex>

namespace MMSFUNC {

namespace {
    constexpr const char* kMutexName = "FieldCollectionForPZ";

    // The first column must equal the row's position, because both lookups index by position;
    // openFacades and fieldInfo stop in the debugger on a mismatch but carry on.
    constexpr FieldInfo kFieldTable[FieldCollectionForPZ::kFieldCount] = {
        { 0, "Mixing", "Mixing", 1, 1 },
        { 1, "Processing", "Process", 1, 1 },
        { 2, "FX", "FX", 1, 1 },
        { 3, "Setup", "Setup", 0, 1 },
        { 4, "StaticSetup", "Static", 0, 3 },
        { 5, "Security", "Security", 0, 1 },
        { 6, "Volatile", "Volatile", 0, 0 },
        { 7, "Status", "Status", 0, 0 },
        { 8, "Calibration", "Calib", 0, 4 },
        { 9, "Property", "Property", 0, 0 },
        { 10, "SceneList", "SceneList", 0, 2 },
        { 11, "SceneStatus", "SceneStatus", 0, 0 },
        { 12, "SceneInfo", "Scene", 0, 1 },
        { 13, "PresetInfo", "Preset", 0, 1 },
        { 14, "ProjectInfo", "Project", 0, 0 },
        { 15, "ConsoleSetup", "CnsSetup", 0, 1 },
        { 16, "Diagnostics", "Diag", 0, 0 },
        { 17, "ConsoleStatus", "CnsStatus", 0, 0 },
    };

    // The process-wide state every instance shares. The pointers are touched only under the
    // operating-system mutex; its id is published once created.
    struct SharedFields {
        // 0 is reserved for "no mutex yet", so ensureMutex also treats a created id of 0 as a
        // failure.
        std::atomic<uint16_t> mutexId { 0 };
        std::mutex creation; // two first openFacades calls make one mutex
        MMS::IField* fields[FieldCollectionForPZ::kFieldCount] = {};
    };

    SharedFields& shared()
    {
        // Built on the first call, which C++ makes thread-safe, so it does not depend on the order
        // in which other static objects are set up.
        static SharedFields state;
        return state;
    }

    bool isTableIndex(int32_t fieldIndex)
    {
        return fieldIndex >= 0 && fieldIndex < FieldCollectionForPZ::kFieldCount;
    }

    void ensureMutex()
    {
        SharedFields& state = shared();
        std::lock_guard<std::mutex> hold(state.creation);
        // Checked while holding the creation lock, so a second caller waits and then finds the id
        // instead of making another semaphore. After a failure the id stays 0 and the next
        // openFacades tries again.
        if (state.mutexId.load() != 0)
            return;
        OSSemaphoreDescriptor descriptor {};
        // Starting at 1 lets the first waiter in and holds up the next one, which makes the
        // semaphore work as a mutex.
        descriptor.initialCount = 1;
        descriptor.name = kMutexName;
        uint16_t id = 0;
        if (osCreateSemaphore(&id, &descriptor) != OS_OK || id == 0) {
            K_DBGBRK();
            return;
        }
        state.mutexId.store(id);
    }

    // Holds the shared mutex for a scope; locked() is false when it could not be taken.
    class SharedFieldsLock {
    public:
        explicit SharedFieldsLock(uint16_t id)
            : m_id(id)
            , m_locked(id != 0 && osWaitSemaphore(id) == OS_OK)
        {
        }
        ~SharedFieldsLock()
        {
            // Signalling without a successful wait would raise the count above 1 and let two
            // holders in at once.
            if (m_locked)
                osSignalSemaphore(m_id);
        }
        // A copy would signal the same semaphore a second time when destroyed.
        SharedFieldsLock(const SharedFieldsLock&) = delete;
        SharedFieldsLock& operator=(const SharedFieldsLock&) = delete;
        bool locked() const { return m_locked; }

    private:
        uint16_t m_id;
        bool m_locked;
    };

    // The broker keeps the pointer while others still hold the field; this table's reference is
    // gone either way, so its pointer is cleared.
    void giveBack(DeviceControl::MMSBroker& broker, MMS::IField*& field, const char* name)
    {
        if (field == nullptr)
            return;
        // The broker gets the address of a local copy, so nothing it writes there reaches the
        // shared table.
        MMS::IField* returned = field;
        if (broker.releaseField(&returned, name) != 0)
            K_DBGBRK();
        field = nullptr;
    }

} // namespace

MMS::IField* FieldCollectionForPZ::facade(int32_t fieldIndex) const
{
    if (!isTableIndex(fieldIndex))
        return nullptr;
    SharedFields& state = shared();
    const uint16_t id = state.mutexId.load();
    if (id == 0)
        return nullptr;
    SharedFieldsLock hold(id);
    if (!hold.locked())
        return nullptr;
    return state.fields[fieldIndex];
}

const FieldInfo* FieldCollectionForPZ::fieldInfo(int32_t fieldIndex) const
{
    // Callers get a usable row even for a bad index such as -1 or 18, never a null pointer.
    if (!isTableIndex(fieldIndex))
        return &kEmptyFieldInfo;
    const FieldInfo* row = &kFieldTable[fieldIndex];
    if (row->index != fieldIndex)
        K_DBGBRK();
    return row;
}

int32_t openFacades()
{
    DeviceControl::MMSBroker* broker = DeviceControl::MMSBroker::getInstance();
    if (broker == nullptr)
        return kResultFailed;
    ensureMutex();
    SharedFields& state = shared();
    // If ensureMutex failed, the id is still 0, so the lock is not held and the open fails here.
    SharedFieldsLock hold(state.mutexId.load());
    if (!hold.locked()) {
        K_DBGBRK();
        return kResultFailed;
    }
    for (int32_t row = 0; row < FieldCollectionForPZ::kFieldCount; ++row) {
        const FieldInfo& info = kFieldTable[row];
        if (info.index != row)
            K_DBGBRK();
        // A second open gives back what the first one took, so the broker's count stays right.
        giveBack(*broker, state.fields[row], info.fieldName);
        MMS::IField* field = nullptr;
        // A field the broker cannot supply leaves its row null while the open still returns 0, so
        // success does not mean that every facade is present.
        if (broker->getField(&field, info.fieldName) != 0)
            field = nullptr;
        state.fields[row] = field;
    }
    return 0;
}

int32_t closeFacades()
{
    DeviceControl::MMSBroker* broker = DeviceControl::MMSBroker::getInstance();
    SharedFields& state = shared();
    const uint16_t id = state.mutexId.load();
    if (broker == nullptr || id == 0)
        return kResultFailed;
    SharedFieldsLock hold(id);
    if (!hold.locked()) {
        K_DBGBRK();
        return kResultFailed;
    }
    // The semaphore itself is kept, so a later openFacades reuses it.
    for (int32_t row = 0; row < FieldCollectionForPZ::kFieldCount; ++row)
        giveBack(*broker, state.fields[row], kFieldTable[row].fieldName);
    return 0;
}

} // namespace MMSFUNC
