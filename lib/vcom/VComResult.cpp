/*
 * Turns the socket service's result codes into those of the socket objects with one switch; a
 * negative code it does not list becomes VCOM_E_FAILED.
 */
#include "vcom/VComResult.h"

#include "vcom/vsock.h"

namespace VCOM {

int32_t mapServiceResult(int32_t serviceResult)
{
    if (serviceResult >= 0)
        return VCOM_OK; // a count or a slot number
    switch (serviceResult) {
    case VSOCK_E_NODATA:
        return VCOM_OK;
    case VSOCK_E_ARGUMENT:
        return VCOM_E_ARGUMENT;
    case VSOCK_E_CLOSED:
        return VCOM_E_STATE;
    case VSOCK_E_OBJ:
        return VCOM_E_REFUSED;
    case VSOCK_E_RESOURCE:
        return VCOM_E_RESOURCE;
    // Positive, so a caller that tests for < 0 goes on.
    case VSOCK_E_WOULDBLOCK:
        return VCOM_STARTED;
    case VSOCK_E_TIMEOUT:
        return VCOM_E_TIMEOUT;
    default:
        return VCOM_E_FAILED;
    }
}

} // namespace VCOM
