#pragma once

#include <cstdint>

namespace MMSFUNC {
class FieldCollection;
}

namespace ZEPHRA {

// How many files each bank still has to synchronise with a console: five pairs (scene banks A,
// B, library banks A, B, "Dante"), each the initial-sync count and the requested count. Kept per
// connection session and direction in the "ConsoleStatus" field.
struct DirSyncCounters {
    enum Direction : int32_t { kFromConsole = 0, kToConsole = 1 };
    static constexpr int32_t kSceneBanks = 2;
    static constexpr int32_t kLibraryBanks = 3;
    static constexpr int32_t kBanks = kSceneBanks + kLibraryBanks;
    static constexpr int32_t kSessions = 15;

    struct Pair {
        uint32_t initSync = 0;
        uint32_t requested = 0;
    };
    // Scene banks first, then library banks.
    Pair banks[kBanks];

    bool differs(const DirSyncCounters& other) const;
    // Every count of every bank is 0.
    bool isZero() const;
    // 0x80000000 when a counter address does not resolve or the session is out of range.
    int32_t writeToModel(const MMSFUNC::FieldCollection& fields, int32_t session, Direction direction) const;
    // The counters of the session as the model holds them; 0x80000000 when an address does not
    // resolve or the session is out of range.
    int32_t readFromModel(const MMSFUNC::FieldCollection& fields, int32_t session, Direction direction);
};

// True when every initial-sync count of that direction, over every session and bank, is 0, or
// when the counters cannot be addressed.
bool isSceneInitSyncDone(const MMSFUNC::FieldCollection& fields, DirSyncCounters::Direction direction);
bool isLibraryInitSyncDone(const MMSFUNC::FieldCollection& fields, DirSyncCounters::Direction direction);

} // namespace ZEPHRA
