/*
 * Checks that mapSocketError turns a Linux errno value into a service result depending on the
 * socket call that failed. One table holds call, error and expected result, and a single loop runs
 * it.
 */
#include "vcom/SocketErrors.h"
#include "vcom/vsock.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

using VCOM::SocketCall;

TEST(SocketErrorsTest, LinuxErrorsMapPerCall)
{
    struct Row {
        SocketCall call;
        int error;
        int32_t result;
    };
    // EPROTO shows why the call matters: being unlisted, it falls to the call's own default,
    // VSOCK_E_ARGUMENT for Connect but VSOCK_E_FAILED for RecvFrom.
    const Row rows[] = {
        { SocketCall::Connect, EINPROGRESS, VSOCK_E_WOULDBLOCK }, { SocketCall::Connect, EAGAIN, VSOCK_E_WOULDBLOCK },
        { SocketCall::Connect, ECONNREFUSED, VSOCK_E_OBJ }, { SocketCall::Connect, ECONNRESET, VSOCK_E_OBJ },
        { SocketCall::Connect, EPIPE, VSOCK_E_OBJ }, { SocketCall::Connect, ETIMEDOUT, VSOCK_E_TIMEOUT },
        { SocketCall::Connect, EMFILE, VSOCK_E_RESOURCE }, { SocketCall::Connect, ENOBUFS, VSOCK_E_RESOURCE },
        { SocketCall::Connect, EPROTO, VSOCK_E_ARGUMENT }, // unlisted: a connect's default
        { SocketCall::Socket, EMFILE, VSOCK_E_RESOURCE }, { SocketCall::Socket, EAFNOSUPPORT, VSOCK_E_ARGUMENT },
        { SocketCall::Bind, EADDRINUSE, VSOCK_E_OBJ }, { SocketCall::Accept, EAGAIN, VSOCK_E_WOULDBLOCK },
        { SocketCall::Recv, ECONNRESET, VSOCK_E_OBJ }, { SocketCall::Send, EPIPE, VSOCK_E_OBJ },
        { SocketCall::Send, EMSGSIZE, VSOCK_E_ARGUMENT }, { SocketCall::RecvFrom, EPROTO, VSOCK_E_FAILED }, // unlisted
    };
    for (const Row& row : rows) {
        // The rows share one EXPECT line, so the trace names the errno value of a failing row.
        SCOPED_TRACE(row.error);
        EXPECT_EQ(VCOM::mapSocketError(row.call, row.error), row.result);
    }
}

} // namespace
