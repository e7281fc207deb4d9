/*
 * Carries a kind, an id and named values from one thread to another. A message starts with kind 0,
 * in which setters refuse and getters answer shared empty objects; prepare stamps it with the
 * calling thread's name and opens it for values. Sending passes the finished message to the
 * receiving thread's own send methods, so the result is that thread's answer.
 */
#include "TMS/AbstractMessage.h"

#include "TMS/AbstractThread.h"
#include "TMS/TMSResult.h"
#include "TMS/ThreadRepository.h"

namespace TMS {

AbstractMessage::AbstractMessage()
    : m_Sender(kUnpreparedSender)
    , m_Kind(KIND_NONE)
    , m_Id(0)
{
}

AbstractMessage::AbstractMessage(uint32_t kind, int32_t id, const ParameterMap& parameters)
    : m_Sender(kUnpreparedSender)
    , m_Kind(kind)
    , m_Id(id)
    , m_Parameters(parameters)
{
}

AbstractMessage::AbstractMessage(const AbstractMessage& other) = default;
AbstractMessage& AbstractMessage::operator=(const AbstractMessage& other) = default;
AbstractMessage::~AbstractMessage() = default;

const ParameterMap& AbstractMessage::emptyParameters()
{
    // A function-local static is built once even when several threads arrive together, and it lets
    // callers keep a reference that stays valid.
    static const ParameterMap empty;
    return empty;
}

const KVariant& AbstractMessage::emptyValue()
{
    static const KVariant empty;
    return empty;
}

int32_t AbstractMessage::prepare(uint32_t kind, int32_t id)
{
    // Old values go in every case, so a message can be prepared again without carrying anything
    // over. Kind 0 is accepted too, but the message then still refuses its setters.
    m_Parameters.clear();
    if (kind > KIND_USER) {
        m_Sender = kUnpreparedSender;
        m_Kind = KIND_NONE;
        m_Id = 0;
        return TMS_E_FAILED;
    }
    const char* sender = getCurrentThread()->getName();
    m_Sender = sender ? sender : kUnpreparedSender;
    m_Kind = kind;
    m_Id = id;
    return TMS_OK;
}

int32_t AbstractMessage::checkSettable(const char* name) const
{
    if (m_Kind == KIND_NONE)
        return TMS_E_FAILED;
    if (!name)
        return TMS_E_BAD_ARGUMENT;
    return TMS_OK;
}

int32_t AbstractMessage::setStringParameter(const char* name, const char* text)
{
    const int32_t settable = checkSettable(name);
    if (settable == TMS_OK)
        m_Parameters[name] = KVariant(text ? text : "", KVariant::kMaxStringSize);
    return settable;
}

int32_t AbstractMessage::setIntParameter(const char* name, int32_t value)
{
    const int32_t settable = checkSettable(name);
    if (settable == TMS_OK)
        m_Parameters[name] = KVariant(value);
    return settable;
}

int32_t AbstractMessage::setUIntParameter(const char* name, uint32_t value)
{
    const int32_t settable = checkSettable(name);
    if (settable == TMS_OK)
        m_Parameters[name] = KVariant(value);
    return settable;
}

int32_t AbstractMessage::setBinaryParameter(const char* name, const void* data, uint32_t size)
{
    // The state check comes first: an unprepared message answers TMS_E_FAILED even when the data
    // is null as well.
    const int32_t settable = checkSettable(name);
    if (settable != TMS_OK)
        return settable;
    if (!data || size == 0)
        return TMS_E_BAD_ARGUMENT;
    m_Parameters[name] = KVariant(data, size);
    return TMS_OK;
}

const ParameterMap& AbstractMessage::getParameters() const
{
    return m_Kind == KIND_NONE ? emptyParameters() : m_Parameters;
}

const KVariant& AbstractMessage::getParameter(const char* name) const
{
    if (m_Kind == KIND_NONE || !name)
        return emptyValue();
    // find is used because operator[] would add an entry for a missing name. The reference
    // returned for a found value lasts only until prepare clears the map.
    const auto it = m_Parameters.find(name);
    return it == m_Parameters.end() ? emptyValue() : it->second;
}

int32_t AbstractMessage::sendTo(const char* threadName) const
{
    return ThreadRepository::findThread(threadName)->sendMessage(*this);
}

int32_t AbstractMessage::sendWithWaitingTo(const char* threadName) const
{
    return ThreadRepository::findThread(threadName)->sendMessageWithWaiting(*this);
}

int32_t AbstractMessage::sendWithWaiting(AbstractThread* thread) const
{
    if (!thread)
        return TMS_E_BAD_ARGUMENT;
    return thread->sendMessageWithWaiting(*this);
}

} // namespace TMS
