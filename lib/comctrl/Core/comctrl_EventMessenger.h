#pragma once

#include "comctrl/Core/comctrl_ConsoleNetworkProtocol.h"
#include "comctrl/Core/comctrl_UnitComponent.h"

#include <cstdint>

namespace ComControl {

// Runs the events a messenger receives; a negative result means not executed (no reply).
class IEventExecutor {
public:
    virtual int32_t execute(uint32_t originId, const char* name, const char* text) = 0;
    virtual ~IEventExecutor() = default;
};

// Carries named events (a name and a KEY:VALUE text) one at a time, and answers every executed
// event it receives with an Event reply.
class EventMessenger : public UnitComponent {
public:
    static constexpr uint32_t kNameSize = kCnpNameSize;
    static constexpr uint32_t kTextSize = kCnpEventTextSize;

    void bindUnit(bool serverSide, IUnitComponentObserver* unit);
    int32_t bindEventMessenger(const char* name, IEventExecutor* executor, uint32_t originId);
    IEventExecutor* executor() const { return m_executor; }
    int32_t sendEvent(const char* name, const char* text);

    void reset() override;
    int32_t produce(uint8_t* out, uint32_t capacity, uint32_t* length, bool* more) override;
    int32_t consume(uint8_t* out, uint32_t capacity, uint32_t* length, const uint8_t* frame, uint32_t size,
        uint8_t* flags) override;

private:
    void clearPending();

    IUnitComponentObserver* m_unit = nullptr;
    IEventExecutor* m_executor = nullptr;
    char m_name[kNameSize] = {};
    uint32_t m_originId = 0;
    bool m_serverSide = false;
    bool m_sendState = false;
    // The event to send: the caller's strings while sent at once, then the own copies.
    const char* m_pendingName = nullptr;
    const char* m_pendingText = nullptr;
    uint32_t m_pendingTag = 0;
    char m_ownName[kNameSize] = {};
    char m_ownText[kTextSize] = {};
};

} // namespace ComControl
