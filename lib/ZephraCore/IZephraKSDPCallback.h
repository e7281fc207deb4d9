#pragma once

#include <cstdint>

struct KsdpServiceRecord;

namespace ZEPHRA {

// Told of every discovery notice. Runs on the discovery task while it holds
// the service's lock: only signal the own thread, never call the service.
class IZephraKSDPCallback {
public:
    // present: 1 the record arrived or changed, 0 it went away.
    virtual void onDiscoveryEvent(const KsdpServiceRecord* record, int32_t present) = 0;
    virtual ~IZephraKSDPCallback() = default;
};

} // namespace ZEPHRA
