/*
 * Sends one named event at a time and runs those that arrive. sendEvent stores pointers to the
 * strings and calls requestSend; produce builds the frame from them and frees the slot. If the
 * slot is still taken when requestSend returns, the strings are copied to wait for a later
 * produce. consume does not touch that slot: it hands an arriving event to the executor and builds
 * the reply in the same call, holding the event back while the reply would not fit.
 */
#include "comctrl/Core/comctrl_EventMessenger.h"

#include "comctrl/Core/comctrl_Result.h"
#include "klib/Report.h"

#include <cstring>

namespace ComControl {

namespace {
    constexpr uint32_t kReplyOverhead = 29; // header, word and tag parameters, two string heads
    constexpr int32_t kNotAttachedOrBusy = kResultOtherCommand;
} // namespace

void EventMessenger::bindUnit(bool serverSide, IUnitComponentObserver* unit)
{
    m_serverSide = serverSide;
    m_unit = unit;
}

int32_t EventMessenger::bindEventMessenger(const char* name, IEventExecutor* executor, uint32_t originId)
{
    if (name == nullptr || std::strlen(name) > kNameSize)
        return kResultBadArgument;
    // Done before the fields below are set, so a refusal leaves an earlier binding as it was.
    const int32_t result = setLargestMessage(kCnpLargestEventFrame);
    if (result < 0)
        return result;
    std::memset(m_name, 0, sizeof m_name);
    std::strncpy(m_name, name, kNameSize - 1);
    m_executor = executor;
    m_originId = originId;
    return kResultOk;
}

void EventMessenger::clearPending()
{
    m_pendingName = nullptr;
    m_pendingText = nullptr;
    m_pendingTag = 0;
}

void EventMessenger::reset()
{
    m_sendState = false;
    clearPending();
}

int32_t EventMessenger::sendEvent(const char* name, const char* text)
{
    if (name == nullptr || text == nullptr)
        return kResultBadArgument;
    if (!isAttached() || m_pendingName != nullptr)
        return kNotAttachedOrBusy;
    const size_t nameLength = std::strlen(name);
    const size_t textLength = std::strlen(text);
    // Refused whether it goes at once or later: a longer event could not be held for later.
    if (nameLength == 0 || nameLength >= kNameSize || textLength >= kTextSize)
        return kResultRange;
    m_pendingName = name;
    m_pendingText = text;
    m_pendingTag = 0;
    if (m_sendState)
        return kResultBusy;
    m_sendState = true;
    requestSend();
    // produce clears the name once the frame is built. A name still set means the event has to
    // wait, and the caller's strings may be gone by then.
    if (m_pendingName == nullptr)
        return kResultOk;
    std::memcpy(m_ownName, name, nameLength + 1);
    std::memcpy(m_ownText, text, textLength + 1);
    m_pendingName = m_ownName;
    m_pendingText = m_ownText;
    return kResultOk;
}

int32_t EventMessenger::produce(uint8_t* out, uint32_t capacity, uint32_t* length, bool* more)
{
    *more = false;
    if (!m_sendState || m_pendingName == nullptr || m_pendingText == nullptr)
        return kResultOk;
    CnpTaggedFrame event;
    event.tag = m_pendingTag;
    event.first = m_pendingName;
    event.second = m_pendingText;
    const int32_t result = cnpBuildTagged(out, capacity, length, kCnpEvent, event);
    // The slot stays taken on failure, so the same event is tried again at the next produce.
    if (result < 0) {
        *length = 0;
        return kResultNoRoom;
    }
    m_sendState = false;
    clearPending();
    return kResultOk;
}

int32_t EventMessenger::consume(
    uint8_t* out, uint32_t capacity, uint32_t* length, const uint8_t* frame, uint32_t size, uint8_t* flags)
{
    uint32_t code = 0;
    if (cnpGetCommand(frame, size, kCnpVersion, &code, nullptr) < 0)
        return kResultOk;
    CnpTaggedFrame event;
    if (code == kCnpEventReply) {
        // A reply changes nothing here, as sendEvent does not wait for one.
        cnpParseTagged(frame, size, kCnpEventReply, &event);
        return kResultOk;
    }
    if (code != kCnpEvent || cnpParseTagged(frame, size, kCnpEvent, &event) < 0 || event.first == nullptr)
        return kResultOk;
    const char* text = event.second != nullptr ? event.second : "";
    const size_t nameSize = std::strlen(event.first) + 1;
    const size_t textSize = std::strlen(text) + 1;
    if (nameSize > kNameSize || textSize > kTextSize) {
        // Its reply would not fit the room estimated for it.
        reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__,
            "[W] EventMessenger::consume (event of %u / %u bytes dropped)\n", static_cast<uint32_t>(nameSize),
            static_cast<uint32_t>(textSize));
        return kResultOk;
    }
    // Checked before the executor runs, since a held event is offered again and would otherwise
    // run twice. The name "Go" with the text "A:1" needs 29 + 3 + 4 = 36 bytes.
    if (capacity < kReplyOverhead + nameSize + textSize) {
        *flags |= kProcessHold;
        return kResultOk;
    }
    if (m_executor == nullptr || m_executor->execute(m_originId, event.first, text) < 0)
        return kResultOk;
    CnpTaggedFrame reply;
    reply.word = 0;
    reply.tag = event.tag;
    reply.first = event.first;
    reply.second = text;
    // The event has been run by now, so a failure to build the reply costs only the reply.
    if (cnpBuildTagged(out, capacity, length, kCnpEventReply, reply) < 0)
        *length = 0;
    return kResultOk;
}

} // namespace ComControl
