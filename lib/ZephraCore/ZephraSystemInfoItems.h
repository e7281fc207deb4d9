#pragma once

#include <cstdint>

namespace TMS {
class SystemThread;
}

namespace ZEPHRA {

// Declares the 15 shared system-information items on the root thread, in table order;
// the result of SystemThread::addSystemInfo. The root calls it in its onInitialize.
int32_t declareSystemInfoItems(TMS::SystemThread& systemThread);

} // namespace ZEPHRA
