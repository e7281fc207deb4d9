#pragma once

#include "TMS/ParameterMap.h"

#include <cstdint>
#include <string>

namespace TMS {

class AbstractThread;

// A message between threads: the sending thread's name, a kind, an id and named values.
// Build it on the stack, prepare it, fill it and send it; every ring on the way holds a copy.
class AbstractMessage {
public:
    enum Kind : uint32_t { KIND_NONE = 0, KIND_SYSTEM = 1, KIND_USER = 2 };
    static constexpr const char* kUnpreparedSender = "Dummy";

    // Sender "Dummy", kind 0, id 0, no parameters.
    AbstractMessage();
    AbstractMessage(const AbstractMessage& other);
    AbstractMessage& operator=(const AbstractMessage& other);
    virtual ~AbstractMessage();

    // Sender = the calling thread's name ("NullThread" outside the system), kind and id, no
    // parameters; 0. A kind above 2 resets the message and answers 0x80000000.
    int32_t prepare(uint32_t kind, int32_t id);

    // Each setter: 0x80000000 before prepare (kind 0), 0x80000002 for a null name; a parameter
    // of the same name is overwritten. A null text is stored as the empty text; a text of more
    // than 1023 characters is stored as KVariant keeps it.
    int32_t setStringParameter(const char* name, const char* text);
    int32_t setIntParameter(const char* name, int32_t value);
    int32_t setUIntParameter(const char* name, uint32_t value);
    // 0x80000002 also for null data or a size of 0.
    int32_t setBinaryParameter(const char* name, const void* data, uint32_t size);

    // The shared empty map for kind 0.
    const ParameterMap& getParameters() const;
    // The shared empty value for kind 0, a null name or a name not present.
    const KVariant& getParameter(const char* name) const;

    const char* getSender() const { return m_Sender.c_str(); }
    uint32_t getKind() const { return m_Kind; }
    int32_t getId() const { return m_Id; }

    // The receiver's answer; an unknown name reaches the null thread, which answers 0.
    int32_t sendTo(const char* threadName) const;
    int32_t sendWithWaitingTo(const char* threadName) const;
    // 0x80000002 for a null thread pointer.
    int32_t sendWithWaiting(AbstractThread* thread) const;

    // Created once, on first use, and never written.
    static const ParameterMap& emptyParameters();
    static const KVariant& emptyValue();

protected:
    // A message built ready to send, without prepare (system requests).
    AbstractMessage(uint32_t kind, int32_t id, const ParameterMap& parameters);

private:
    int32_t checkSettable(const char* name) const;

    std::string m_Sender;
    uint32_t m_Kind;
    int32_t m_Id;
    ParameterMap m_Parameters;
};

} // namespace TMS
