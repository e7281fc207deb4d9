#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "klib/KVariant.h"
#include "mms/ParameterType.h"
#include "mms/Root.h"
#include "mms/SharedMemWrapper.h"

namespace mmstest {

using Ids = std::vector<uint32_t>;

// The three memory providers a root list would give its roots (global heap).
struct RootMemory {
    MMS::SharedMemWrapper structure;
    MMS::SharedMemWrapper values;
    MMS::SharedMemWrapper subscriptions;
};

// The test root "Mix":
//   Master int16 (-100..100, default 0), Name text (maximum 8, default "init")
//   Ch[8]: Level uint8 (default 10), Mute bit, Gain int16 (-50..50, default 0), Eq[2]: Freq uint16 (default 1000)
//   Bus[3]: Send uint8[4]
// Ids: Master 0, Name 1, Ch 2 (Level 0, Mute 1, Gain 2, Eq 3 (Freq 0)), Bus 3 (Send 0).
struct MixIds {
    static constexpr uint32_t kMaster = 0;
    static constexpr uint32_t kName = 1;
    static constexpr uint32_t kChannel = 2;
    static constexpr uint32_t kBus = 3;
    static constexpr uint32_t kLevel = 0;
    static constexpr uint32_t kMute = 1;
    static constexpr uint32_t kGain = 2;
    static constexpr uint32_t kEq = 3;
    static constexpr uint32_t kFreq = 0;
    static constexpr uint32_t kSend = 0;
};

// Builds the definition of "Mix" into a Defining root; 0 or the first failure.
int32_t defineMix(MMS::Root& root);

// A running "Mix" root with defaults written, made over its own memory providers.
class MixRoot {
public:
    explicit MixRoot(bool activate = true);

    MMS::Root& root() { return *m_root; }
    RootMemory& memory() { return *m_memory; }

    // Plain writes and reads with writer tag 1, notifyOrigin 1, origin key 0, change kinds 0.
    int32_t set(const Ids& ids, const Ids& indexes, const KVariant& value, uint32_t originKey = 0,
        uint8_t notifyOrigin = 1, uint32_t changeKinds = 0);
    KVariant get(const Ids& ids, const Ids& indexes);
    int32_t getInt(const Ids& ids, const Ids& indexes) { return get(ids, indexes).toInt(); }
    // Every flagged element of key, drained in order (clearing).
    std::vector<std::pair<Ids, Ids>> drain(uint32_t key);

private:
    std::unique_ptr<RootMemory> m_memory;
    std::unique_ptr<MMS::Root> m_root;
};

} // namespace mmstest
