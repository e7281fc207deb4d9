#pragma once

#include "vcom/VComAbstractTcpSocket.h"

#include <cstdint>

struct VSockAddress;

namespace VCOM {

// One connection of a server: takes over a slot the server accepted.
class VComTcpServerChildSocket : public VComAbstractTcpSocket {
public:
    ~VComTcpServerChildSocket() override;

    // Takes the accepted slot with the server's owner; the connected event is
    // raised. VCOM_E_RESOURCE without buffers or when the mapper is full; the
    // slot is then closed.
    int32_t adopt(const OwnerBinding& owner, int32_t slot, const VSockAddress& peer);
};

} // namespace VCOM
