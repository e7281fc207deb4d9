/*
 * Puts a slot's bookkeeping back to its defaults; it closes no handle and completes no waiting
 * operation.
 */
#include "vcom/SocketSlot.h"

namespace VCOM {

void SocketSlot::reset()
{
    state = SlotState::Free;
    role = 0;
    local = {};
    options = {};
    handleIndex = -1;
    userValue = 0;
    kind = SlotKind::None;
    send = {};
    receive = {};
    connect = {};
    accept = {};
    datagrams.clear();
    datagramSend = {};
}

} // namespace VCOM
