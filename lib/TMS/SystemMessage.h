#pragma once

#include "TMS/AbstractMessage.h"

namespace TMS {

// The request that tells a thread to start, stop, pause or release. Its sender stays "Dummy".
class SystemMessage : public AbstractMessage {
public:
    enum Request : uint32_t { REQUEST_START = 0, REQUEST_STOP = 1, REQUEST_PAUSE = 2, REQUEST_RELEASE = 3 };

    // Kind 1 with the request as id and a copy of the parameters; a request above 3 leaves an
    // empty kind-0 message.
    SystemMessage(uint32_t request, const ParameterMap& parameters);
};

} // namespace TMS
