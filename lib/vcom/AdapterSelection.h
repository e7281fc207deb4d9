#pragma once

#include "vcom/HostAdapter.h"

#include <cstdint>
#include <vector>

struct VSockInterfaceAddress;

namespace VCOM {

// The selection rules of the adapter list over any list of adapters. Index n >= 1
// picks the n-th Ethernet or wireless adapter (VSOCK_E_CLOSED when there is
// none); 0 the first loopback adapter that is up and has an address of the
// family (0x80000000 when none). Writes its addresses of the family (0 both),
// IPv4 first, at most capacity, and answers their number. The index is not
// negative, the family 0, 4 or 6 and the output has room for capacity entries.
int32_t selectAdapterAddresses(const std::vector<HostAdapter>& adapters, int32_t adapterIndex, int32_t family,
    VSockInterfaceAddress* addresses, uint32_t capacity);

} // namespace VCOM
