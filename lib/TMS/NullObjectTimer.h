#pragma once

#include "TMS/IObjectTimer.h"

namespace TMS {

// The timer handed out for an unknown id: does nothing, is never created.
class NullObjectTimer : public IObjectTimer {
public:
    static NullObjectTimer& getInstance();

    int32_t start() override { return 0; }
    int32_t stop() override { return 0; }
    int32_t restart() override { return 0; }
    int32_t getId() const override { return -1; }
    uint32_t getCount() const override { return 0; }
    uint32_t getElapsed() const override { return 0; }
    bool isCreated() const override { return false; }
    bool isRunning() const override { return false; }
    bool isNull() const override { return true; }
    void dump() const override { }
};

} // namespace TMS
