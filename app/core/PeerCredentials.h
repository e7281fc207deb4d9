#pragma once

#include <QtGlobal>

namespace ZEPHRA {

// Whether the process at the other end of a connected local socket runs as this process's user.
bool isPeerOfSameUser(qintptr socketDescriptor);

} // namespace ZEPHRA
