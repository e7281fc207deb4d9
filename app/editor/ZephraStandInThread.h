#pragma once

#include "TMS/AbstractThread.h"

#include <cstdint>

namespace ZEPHRA {

// A child of "System" whose own thread class has not been written yet ("DebugConsole"):
// it takes its place in the staged start, reaches RUN, logs every message it is sent and does
// nothing else with it, and is released with the others.
class ZephraStandInThread : public TMS::AbstractThread {
public:
    explicit ZephraStandInThread(uint32_t messageRingLength);
};

} // namespace ZEPHRA
