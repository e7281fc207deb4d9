#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace MMS {
class IMutex;
}

namespace MMSFUNC {

class ChannelLinkManager;
class FieldCollection;
class RecursiveMutex;

// The process's entry to the channel-link groups: the setup view assigns channels and sets
// switches through it, link code asks for a channel's group and a switch's state.
//
// Locks: the model lock is always taken before the "MMSFUNC" mutex, never the other way round.
// Operations that write take the model lock's parameter and exclusive sides; queries take its
// shared side (an exclusive holder may read).
class ChannelLinkAPI {
public:
    static ChannelLinkAPI& getInstance();

    // 0x80000001 for a null collection, 0x80000003 when already initialised, 0x80000006 when the
    // mutex cannot be made. The manager may be null.
    int32_t initialize(FieldCollection* collection, ChannelLinkManager* manager, uint32_t unused1, uint32_t unused2);
    // Forgets manager, collection and its model lock; the mutex stays for late callers. 0.
    int32_t finalize();
    int32_t reloadTemplate();
    // Mode 0 writes the template into the group, 1 reads the group into it, 2 sizes and reads.
    int32_t transferTemplate(int32_t mode, int32_t row, int32_t group);
    // User-level checked: a refused change answers 0x8000000E and changes nothing.
    int32_t assignGroup(int32_t linkKind, int32_t channel, int32_t group);
    int32_t setSwitch(int32_t row, int32_t group, const char* keySuffix, int32_t element, uint8_t value);
    int32_t groupOfChannel(bool* temporarilyOff, int32_t linkKind, int32_t channel);
    bool isSwitchOn(int32_t row, int32_t group, const char* key, int32_t element);

    // The setup views' entry points.
    int32_t setChannelGroup(int32_t linkKind, int32_t channel, int32_t group);
    int32_t setLinkFlag(int32_t group, const char* keySuffix, int32_t bus, bool on);

    // The template as last loaded (tests and diagnostics).
    std::vector<uint8_t> templateBytes();

private:
    ChannelLinkAPI() = default;
    class Locked;
    template <typename Operation> int32_t underWriteLock(Operation operation);

    int32_t transferLocked(int32_t mode, int32_t row, int32_t group);
    int32_t assignLocked(int32_t linkKind, int32_t channel, int32_t group);
    int32_t switchLocked(int32_t row, int32_t group, const char* keySuffix, int32_t element, uint8_t value);

    std::atomic<RecursiveMutex*> m_mutex { nullptr };
    std::unique_ptr<RecursiveMutex> m_ownedMutex;
    std::atomic<MMS::IMutex*> m_modelLock { nullptr };
    FieldCollection* m_collection = nullptr;
    ChannelLinkManager* m_manager = nullptr;
    std::vector<uint8_t> m_template;
};

} // namespace MMSFUNC
