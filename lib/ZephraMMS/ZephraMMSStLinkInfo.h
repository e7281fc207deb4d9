#pragma once

#include "ZephraMMS/ZephraMMSLinkMutex.h"

#include <cstdint>

namespace ZEPHRA {

// The stereo relation table: which input channels (16), mixes (6) and matrices (2) are paired,
// kept by the stereo-link node and read by nodes of several fields on several threads. Every
// operation holds the "MMSLink" mutex.
//
// Channel types: 0 input, 4 mix, 8 matrix have entries; 7 (mono) and 10 never have a partner;
// every other type is always paired with its odd/even neighbour. Entries: 0 unpaired, 1 paired
// with the next channel, 2 with the previous one.
class ZephraMMSStLinkInfo {
public:
    static constexpr int32_t kTypeInput = 0;
    static constexpr int32_t kTypeMix = 4;
    static constexpr int32_t kTypeMono = 7;
    static constexpr int32_t kTypeMatrix = 8;
    static constexpr int32_t kTypeNone = 10;

    static constexpr int32_t kUnpaired = 0;
    static constexpr int32_t kPairedWithNext = 1;
    static constexpr int32_t kPairedWithPrevious = 2;

    ZephraMMSStLinkInfo() = default;
    virtual ~ZephraMMSStLinkInfo() = default;
    ZephraMMSStLinkInfo(const ZephraMMSStLinkInfo&) = delete;
    ZephraMMSStLinkInfo& operator=(const ZephraMMSStLinkInfo&) = delete;

    int32_t getPartner(int32_t type, int32_t index);
    int32_t getRelation(int32_t type, int32_t index);
    bool isLinked(int32_t type, int32_t index);
    // 0, or 0x80000000 (nothing stored) for a type or index without entry.
    int32_t setRelation(int32_t type, int32_t index, int32_t value);

private:
    static constexpr int32_t kEntries = 24;

    // The entry of a type and index, or -1.
    static int32_t entryOf(int32_t type, int32_t index);
    static bool neverPaired(int32_t type) { return type == kTypeMono || type == kTypeNone; }

    ZephraMMSLinkMutex m_mutex;
    int32_t m_relations[kEntries] = {};
};

} // namespace ZEPHRA
