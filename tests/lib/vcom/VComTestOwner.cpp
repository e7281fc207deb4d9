/*
 * Turns socket callbacks into a list that tests can query. A wake-up sets a flag under the mutex;
 * pumpUntil waits for that flag, lets each socket process its events with this object as the
 * callback, and the callbacks append to m_calls and may run a test's action. The mutex covers the
 * flag alone, so the call list must be used on the thread that pumps.
 */
#include "VComTestOwner.h"

namespace VsockTest {

int32_t VComTestOwner::wakeup(uint16_t, VCOM::IVCom*)
{
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        // The flag remembers a wake-up that comes while the owner is busy processing; the next
        // wait then returns at once instead of missing the notification.
        m_wakeupPending = true;
    }
    m_woken.notify_all();
    return 0;
}

int32_t VComTestOwner::record(const char* name, int32_t ownerId, int32_t socketIndex, int32_t argument)
{
    m_calls.push_back({ name, ownerId, socketIndex, argument });
    return 0;
}

int32_t VComTestOwner::onConnected(int32_t ownerId, int32_t socketIndex)
{
    return record("connected", ownerId, socketIndex, 0);
}

int32_t VComTestOwner::onConnectionFailed(int32_t ownerId, int32_t socketIndex, int32_t reason)
{
    return record("connectionFailed", ownerId, socketIndex, reason);
}

int32_t VComTestOwner::onDisconnected(int32_t ownerId, int32_t socketIndex)
{
    return record("disconnected", ownerId, socketIndex, 0);
}

int32_t VComTestOwner::onAccepted(int32_t ownerId, int32_t socketIndex, int32_t connectionNumber)
{
    // Recording comes before the action, so a count taken inside the action already includes this
    // call. The action gets the connection number, not the socket index.
    record("accepted", ownerId, socketIndex, connectionNumber);
    if (onAcceptedAction)
        onAcceptedAction(ownerId, connectionNumber);
    return 0;
}

int32_t VComTestOwner::onReceived(int32_t ownerId, int32_t socketIndex)
{
    record("received", ownerId, socketIndex, 0);
    if (onReceivedAction)
        onReceivedAction(ownerId, socketIndex);
    return 0;
}

int32_t VComTestOwner::onSent(int32_t ownerId, int32_t socketIndex)
{
    record("sent", ownerId, socketIndex, 0);
    if (onSentAction)
        onSentAction(ownerId, socketIndex);
    return 0;
}

int32_t VComTestOwner::onCommunicationFailed(int32_t ownerId, int32_t socketIndex, int32_t timedOut)
{
    return record("communicationFailed", ownerId, socketIndex, timedOut);
}

void VComTestOwner::waitForWakeup(std::chrono::milliseconds patience)
{
    std::unique_lock<std::mutex> hold(m_mutex);
    m_woken.wait_for(hold, patience, [this] { return m_wakeupPending; });
    // Several wake-ups before this point merge into one, which suffices because the pump then goes
    // through all its sockets.
    m_wakeupPending = false;
}

bool VComTestOwner::pumpUntil(
    std::initializer_list<VCOM::IVCom*> sockets, const std::function<bool()>& done, std::chrono::milliseconds patience)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        // Events are processed and the condition checked before the deadline is looked at, so even
        // a patience of 0 gives one full pass.
        for (VCOM::IVCom* socket : sockets)
            socket->processEvents(this);
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        waitForWakeup(std::chrono::milliseconds(10));
    }
}

void VComTestOwner::pumpFor(std::initializer_list<VCOM::IVCom*> sockets, std::chrono::milliseconds duration)
{
    pumpUntil(
        sockets, [] { return false; }, duration);
}

int VComTestOwner::count(const std::string& name, int32_t ownerId) const
{
    int found = 0;
    for (const Call& call : m_calls) {
        // An ownerId of 0 matches every owner here, whereas namesOf compares it literally.
        if (call.name == name && (ownerId == 0 || call.ownerId == ownerId))
            ++found;
    }
    return found;
}

std::vector<std::string> VComTestOwner::namesOf(int32_t ownerId) const
{
    std::vector<std::string> names;
    for (const Call& call : m_calls) {
        if (call.ownerId == ownerId)
            names.push_back(call.name);
    }
    return names;
}

} // namespace VsockTest
