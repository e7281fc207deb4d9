#pragma once

#include <atomic>

namespace RecPlay {
class ExclusiveRecPlayHost;
class RecPlayData;
}

namespace ZEPHRA {

// How views and keys reach the recorder; made on the stack where needed.
class ZephraRecPlayFacade
{
public:
    virtual ~ZephraRecPlayFacade() = default;

    // The recorder's state while a recorder is available, else null.
    RecPlay::RecPlayData* getRecPlayData();
    // The process-wide host; never null.
    RecPlay::ExclusiveRecPlayHost* getHost();

    static std::atomic<bool> isRecorderAvailable;
};

} // namespace ZEPHRA
