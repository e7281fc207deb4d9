#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace MMS {
class IField;
class IMutex;
}

namespace DeviceControl {

class BaseMmsItem;
class CompositeMmsItem;
class IBrokerNotifier;
class IFacade;

// The process-wide registry of the model's fields by name ("Mixing", or a path such as
// "Engine00/Mixing"). Clients open facades with their own subscription or borrow the raw field;
// the broker counts these uses and refuses to remove a field while any is outstanding. Every
// operation but initialize runs under the parameter side of the model lock. Fields are not owned.
class MMSBroker {
public:
    static constexpr int32_t kAccessReadWrite = 0; // every task gets a read-write facade
    static constexpr int32_t kAccessOwnerWrites = 1; // only the owner task writes

    static MMSBroker* getInstance();

    MMSBroker();
    ~MMSBroker();
    MMSBroker(const MMSBroker&) = delete;
    MMSBroker& operator=(const MMSBroker&) = delete;

    // Once, before other threads use the broker: 0x80000004 the second time. The notifier may be
    // null; neither is owned.
    int32_t initialize(MMS::IMutex* lock, IBrokerNotifier* notifier);
    // Forgets the lock and the notifier once no field is registered, so that their owner may go
    // and a later model may initialise the broker again; 0x80000004 while any name is registered,
    // 0x80000009 before initialize.
    int32_t finalize();

    // An owner task of 0 stands for the calling task.
    int32_t registerField(MMS::IField* field, const char* name, int32_t accessMode, uint16_t ownerTask);
    // Only the registering task. 0x80000004 (removal deferred) while references are outstanding.
    int32_t unregisterField(MMS::IField** field, const char* name);
    int32_t getField(MMS::IField** field, const char* name);
    // The caller's pointer is cleared when the count reaches 0.
    int32_t releaseField(MMS::IField** field, const char* name);
    int32_t getFieldState(int32_t* state, const char* name);
    // A subscriber id of 0 stands for the calling task's id. With subscribe set the facade
    // subscribes at once; the answer is then the subscription's.
    int32_t openFacade(IFacade** facade, const char* name, uint8_t subscribe, uint32_t ignoreMask, uint32_t mapCount,
        uint32_t subscriberId);
    // The facade must have been opened under that name (0x80000002 otherwise).
    int32_t closeFacade(IFacade** facade, const char* name);

private:
    // The item registered under the name; 0x80000005 before the model exists.
    int32_t findItem(const char* name, BaseMmsItem** item) const;
    void notify(uint16_t task, int32_t event) const;
    void removeEmptyGroups(const std::string& name);
    void notifyWhenDrained(BaseMmsItem& item) const;

    std::unique_ptr<CompositeMmsItem> m_root;
    // Written once by initialize before m_initialized is published.
    MMS::IMutex* m_lock = nullptr;
    IBrokerNotifier* m_notifier = nullptr;
    std::atomic<bool> m_initializing { false };
    std::atomic<bool> m_initialized { false };
};

} // namespace DeviceControl
