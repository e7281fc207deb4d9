#pragma once
// The owner side of socket objects in tests: records every callback, turns
// wake-ups into a bounded wait, and processes the sockets' events on the test
// thread.

#include "VsockTestSupport.h"

#include "vcom/IVCom.h"
#include "vcom/IVComCallback.h"
#include "vcom/IVComWakeupFunction.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

namespace VsockTest {

class VComTestOwner : public VCOM::IVComWakeupFunction, public VCOM::IVComCallback {
public:
    struct Call {
        std::string name;
        int32_t ownerId;
        int32_t socketIndex;
        int32_t argument;
    };

    int32_t wakeup(uint16_t taskId, VCOM::IVCom* socket) override;

    int32_t onConnected(int32_t ownerId, int32_t socketIndex) override;
    int32_t onConnectionFailed(int32_t ownerId, int32_t socketIndex, int32_t reason) override;
    int32_t onDisconnected(int32_t ownerId, int32_t socketIndex) override;
    int32_t onAccepted(int32_t ownerId, int32_t socketIndex, int32_t connectionNumber) override;
    int32_t onReceived(int32_t ownerId, int32_t socketIndex) override;
    int32_t onSent(int32_t ownerId, int32_t socketIndex) override;
    int32_t onCommunicationFailed(int32_t ownerId, int32_t socketIndex, int32_t timedOut) override;

    // Processes the sockets' events whenever woken (and every 10 ms) until done
    // holds; false when it still does not after the patience.
    bool pumpUntil(std::initializer_list<VCOM::IVCom*> sockets, const std::function<bool()>& done,
        std::chrono::milliseconds patience = kPatience);
    // Processes events for a while, for checks that nothing more happens.
    void pumpFor(std::initializer_list<VCOM::IVCom*> sockets, std::chrono::milliseconds duration);

    // Calls so far, and how many carry the name (and owner, when not 0).
    const std::vector<Call>& calls() const { return m_calls; }
    int count(const std::string& name, int32_t ownerId = 0) const;
    std::vector<std::string> namesOf(int32_t ownerId) const;

    // Runs inside onReceived (the owner reads there).
    std::function<void(int32_t ownerId, int32_t socketIndex)> onReceivedAction;
    // Runs inside onAccepted.
    std::function<void(int32_t ownerId, int32_t connectionNumber)> onAcceptedAction;
    // Runs inside onSent.
    std::function<void(int32_t ownerId, int32_t socketIndex)> onSentAction;

private:
    int32_t record(const char* name, int32_t ownerId, int32_t socketIndex, int32_t argument);
    void waitForWakeup(std::chrono::milliseconds patience);

    std::vector<Call> m_calls;
    std::mutex m_mutex;
    std::condition_variable m_woken;
    bool m_wakeupPending = false;
};

} // namespace VsockTest
