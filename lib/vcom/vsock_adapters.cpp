// The adapter list of the service.
#include "vcom/vsock.h"

#include "vcom/AdapterSelection.h"
#include "vcom/HostAdapter.h"

#include <vector>

int32_t vsockGetInterfaces(int32_t adapterIndex, int32_t family, VSockInterfaceAddress* addresses, uint32_t capacity)
{
    if (adapterIndex < 0 || addresses == nullptr || capacity == 0
        || (family != VSOCK_FAMILY_ANY && family != VSOCK_FAMILY_IPV4 && family != VSOCK_FAMILY_IPV6))
        return VSOCK_E_ARGUMENT;
    std::vector<VCOM::HostAdapter> adapters;
    // Bad arguments are refused above, before the host's adapters are read. A failed read ends the
    // call with its own code, unchanged, so callers can see results other than VSOCK_E_ARGUMENT
    // and must not read addresses then.
    const int32_t result = VCOM::readHostAdapters(&adapters);
    if (result != 0)
        return result;
    return VCOM::selectAdapterAddresses(adapters, adapterIndex, family, addresses, capacity);
}
