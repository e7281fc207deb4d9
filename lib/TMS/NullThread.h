#pragma once

#include "TMS/AbstractThread.h"

namespace TMS {

// The thread that unknown names resolve to: named "NullThread", it accepts every request,
// message and event with 0 and does nothing. It never gets a task, so it never runs.
class NullThread : public AbstractThread {
public:
    static constexpr const char* kName = "NullThread";

    NullThread();

    int32_t initialize(const char* name, uint16_t priority, uint8_t startStage, uint32_t stackSize, uint32_t heapSize,
        uint32_t logLines, uint32_t tickIntervalMs, const ParameterMap& parameters) override;
    int32_t release() override;
    bool isNull() const override;
    int32_t start(const ParameterMap& parameters) override;
    int32_t stop(const ParameterMap& parameters) override;
    int32_t pause(const ParameterMap& parameters) override;
    int32_t setUserEvent(uint32_t bit) override;
    int32_t sendMessage(const AbstractMessage& message) override;
    int32_t sendMessageWithWaiting(const AbstractMessage& message) override;
    int32_t waitStatus(int32_t target) override;
    int32_t setParent(AbstractThread* parent) override;
    int32_t clearParent() override;
    int32_t removeChildThread(AbstractThread* child) override;
    int32_t updateSystemInfo() override;

protected:
    int32_t setStatus(int32_t state, const ParameterMap& parameters) override;
    int32_t onReceiveMessage(const AbstractMessage& message) override;
    int32_t onReceiveSystemMessage(const AbstractMessage& message) override;
};

} // namespace TMS
