#pragma once

#include "ZephraCore/ZephraGPIOPort.h"

namespace ZEPHRA {

// The port the collection creates from its tables.
class ZephraGPIOPortImpl : public ZephraGPIOPort {
public:
    using ZephraGPIOPort::ZephraGPIOPort;
};

} // namespace ZEPHRA
