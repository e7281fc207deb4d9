#pragma once

#include <cstdint>

namespace VCOM {

// The system calls whose errors the socket service turns into its result codes.
enum class SocketCall {
    Socket,
    Bind,
    Listen,
    Accept,
    Connect, // also the pending error of a connect that completed on the task
    Recv,
    RecvFrom,
    Send,
    SendTo,
    SocketOption,
    NonBlocking,
};

// The service result for an errno value of that call. Errors not listed give
// VSOCK_E_FAILED, or VSOCK_E_ARGUMENT for a connect.
int32_t mapSocketError(SocketCall call, int error);

} // namespace VCOM
