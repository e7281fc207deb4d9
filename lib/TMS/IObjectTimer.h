#pragma once

#include <cstdint>

namespace TMS {

// One numbered software timer of a thread, as its owner sees it.
class IObjectTimer {
public:
    virtual int32_t start() = 0;
    virtual int32_t stop() = 0;
    virtual int32_t restart() = 0;
    virtual int32_t getId() const = 0;
    virtual uint32_t getCount() const = 0;
    virtual uint32_t getElapsed() const = 0;
    virtual bool isCreated() const = 0;
    virtual bool isRunning() const = 0;
    virtual bool isNull() const = 0;
    virtual void dump() const = 0;
    virtual ~IObjectTimer() = default;
};

} // namespace TMS
