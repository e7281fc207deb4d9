/*
 * Turns an errno value into a service result in up to three steps: the table of the failing call,
 * then the table common to all calls, then a default. Separate tables are needed because one errno
 * can have a different cause in each call: EADDRNOTAVAIL is an argument error for a bind but a
 * lack of resources for a connect.
 */
#include "vcom/SocketErrors.h"

#include "vcom/vsock.h"

#include <cerrno>
#include <initializer_list>

// Were the two values different, the EAGAIN rows would miss EWOULDBLOCK and a call that only has
// to wait would be reported as failed.
static_assert(EAGAIN == EWOULDBLOCK, "one row serves both");

namespace VCOM {
namespace {

    struct ErrorRow {
        int error;
        int32_t result;
    };

    using ErrorTable = std::initializer_list<ErrorRow>;

    // The errors every socket call shares: a bad descriptor or buffer is the
    // caller's fault, a lack of memory or descriptors a lack of resources.
    const ErrorTable kCommon = {
        { EBADF, VSOCK_E_ARGUMENT },
        { ENOTSOCK, VSOCK_E_ARGUMENT },
        { EFAULT, VSOCK_E_ARGUMENT },
        { EINTR, VSOCK_E_OBJ },
        { ENETDOWN, VSOCK_E_OBJ },
        { ENOBUFS, VSOCK_E_RESOURCE },
        { ENOMEM, VSOCK_E_RESOURCE },
        { EMFILE, VSOCK_E_RESOURCE },
        { ENFILE, VSOCK_E_RESOURCE },
    };

    // These errors depend on the requested family, type and protocol, hence the argument result,
    // EINVAL included.
    const ErrorTable kSocket = {
        { EPROTOTYPE, VSOCK_E_ARGUMENT },
        { EPROTONOSUPPORT, VSOCK_E_ARGUMENT },
        { ESOCKTNOSUPPORT, VSOCK_E_ARGUMENT },
        { EAFNOSUPPORT, VSOCK_E_ARGUMENT },
        { EINVAL, VSOCK_E_ARGUMENT },
    };

    // EINVAL is an object error here, unlike in the socket table: bind reports it for a socket
    // that is already bound.
    const ErrorTable kBind = {
        { EADDRNOTAVAIL, VSOCK_E_ARGUMENT },
        { EACCES, VSOCK_E_OBJ },
        { EINVAL, VSOCK_E_OBJ },
        { EADDRINUSE, VSOCK_E_OBJ },
    };

    const ErrorTable kListen = {
        { EINVAL, VSOCK_E_OBJ },
        { EOPNOTSUPP, VSOCK_E_OBJ },
        { EADDRINUSE, VSOCK_E_OBJ },
        { EISCONN, VSOCK_E_OBJ },
    };

    // EAGAIN means that no connection is waiting on the non-blocking socket, so it is not a
    // failure. ECONNABORTED is a peer that left before it was accepted.
    const ErrorTable kAccept = {
        { EINVAL, VSOCK_E_OBJ },
        { EOPNOTSUPP, VSOCK_E_OBJ },
        { ECONNABORTED, VSOCK_E_OBJ },
        { ECONNRESET, VSOCK_E_OBJ },
        { EPROTO, VSOCK_E_OBJ },
        { EPERM, VSOCK_E_OBJ },
        { EAGAIN, VSOCK_E_WOULDBLOCK },
    };

    // EINPROGRESS is the normal answer of a non-blocking connect; SlotOperations::connect relies
    // on its row to mark the operation pending.
    const ErrorTable kConnect = {
        { EACCES, VSOCK_E_OBJ },
        { EPERM, VSOCK_E_OBJ },
        { EINVAL, VSOCK_E_OBJ },
        { EALREADY, VSOCK_E_OBJ },
        { EADDRINUSE, VSOCK_E_OBJ },
        { EISCONN, VSOCK_E_OBJ },
        { ECONNREFUSED, VSOCK_E_OBJ },
        { ECONNRESET, VSOCK_E_OBJ },
        { EPIPE, VSOCK_E_OBJ },
        { ENETUNREACH, VSOCK_E_OBJ },
        { EHOSTUNREACH, VSOCK_E_OBJ },
        { EADDRNOTAVAIL, VSOCK_E_RESOURCE }, // no local port left
        { EINPROGRESS, VSOCK_E_WOULDBLOCK },
        { EAGAIN, VSOCK_E_WOULDBLOCK },
        { ETIMEDOUT, VSOCK_E_TIMEOUT },
    };

    // Receiving and sending on a stream or datagram socket.
    const ErrorTable kTransfer = {
        { EMSGSIZE, VSOCK_E_ARGUMENT },
        { EDESTADDRREQ, VSOCK_E_ARGUMENT },
        { EAFNOSUPPORT, VSOCK_E_ARGUMENT },
        { EADDRNOTAVAIL, VSOCK_E_ARGUMENT },
        { EACCES, VSOCK_E_OBJ },
        { EPERM, VSOCK_E_OBJ },
        { EINVAL, VSOCK_E_OBJ },
        { EOPNOTSUPP, VSOCK_E_OBJ },
        { ENETRESET, VSOCK_E_OBJ },
        { ENETUNREACH, VSOCK_E_OBJ },
        { EHOSTUNREACH, VSOCK_E_OBJ },
        { ECONNABORTED, VSOCK_E_OBJ },
        { ECONNRESET, VSOCK_E_OBJ },
        { ECONNREFUSED, VSOCK_E_OBJ },
        { EPIPE, VSOCK_E_OBJ },
        { ENOTCONN, VSOCK_E_OBJ },
        { ESHUTDOWN, VSOCK_E_OBJ },
        { EISCONN, VSOCK_E_OBJ },
        { EAGAIN, VSOCK_E_WOULDBLOCK },
        { ETIMEDOUT, VSOCK_E_TIMEOUT },
    };

    const ErrorTable kSocketOption = {
        { EINVAL, VSOCK_E_ARGUMENT }, { ENOPROTOOPT, VSOCK_E_ARGUMENT },
        { ENODEV, VSOCK_E_ARGUMENT }, // no interface with that address
        { EADDRNOTAVAIL, VSOCK_E_ARGUMENT }, { ENETRESET, VSOCK_E_OBJ }, { ENOTCONN, VSOCK_E_OBJ },
        { EADDRINUSE, VSOCK_E_OBJ }, // group already joined
    };

    // With no rows of its own, a call using this table gets the common results or VSOCK_E_FAILED.
    const ErrorTable kNone = {};

    // The tables live as long as the program, so the returned reference stays valid.
    const ErrorTable& tableOf(SocketCall call)
    {
        switch (call) {
        case SocketCall::Socket:
            return kSocket;
        case SocketCall::Bind:
            return kBind;
        case SocketCall::Listen:
            return kListen;
        case SocketCall::Accept:
            return kAccept;
        case SocketCall::Connect:
            return kConnect;
        case SocketCall::Recv:
        case SocketCall::RecvFrom:
        case SocketCall::Send:
        case SocketCall::SendTo:
            return kTransfer;
        case SocketCall::SocketOption:
            return kSocketOption;
        case SocketCall::NonBlocking:
            return kNone;
        }
        // Reached only for a value outside the enumeration. Without a default label in the switch,
        // compilers can warn when a new call has no case.
        return kNone;
    }

    // The result is written only on a match, and the first matching row wins.
    bool find(const ErrorTable& table, int error, int32_t* result)
    {
        for (const ErrorRow& row : table) {
            if (row.error == error) {
                *result = row.result;
                return true;
            }
        }
        return false;
    }

} // namespace

int32_t mapSocketError(SocketCall call, int error)
{
    int32_t result = 0;
    // A call's own row takes precedence over a common one, though no error is listed in both now.
    // EMFILE from a bind misses kBind and gets VSOCK_E_RESOURCE from kCommon; ECONNREFUSED from a
    // bind is in neither and gives VSOCK_E_FAILED.
    if (find(tableOf(call), error, &result) || find(kCommon, error, &result))
        return result;
    return call == SocketCall::Connect ? VSOCK_E_ARGUMENT : VSOCK_E_FAILED;
}

} // namespace VCOM
