/*
 * Asks the kernel, not the peer itself, who is connected, through SO_PEERCRED; a bad descriptor, a
 * failed query or an odd result size all count as another user.
 */
#include "core/PeerCredentials.h"

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace ZEPHRA {

bool isPeerOfSameUser(qintptr socketDescriptor)
{
    if (socketDescriptor < 0)
        return false;
    ucred credentials {};
    socklen_t length = sizeof credentials;
    if (getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0
        || length != sizeof credentials)
        return false;
    return credentials.uid == geteuid();
}

} // namespace ZEPHRA
