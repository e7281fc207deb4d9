#pragma once

#include "comctrl/Core/comctrl_IPort.h"
#include "klib/Fifo.h"

#include <cstdint>
#include <memory>

namespace VCOM {
class IVCom;
}

namespace ComControl {

class UnitComponent;

// Carries the frames of many components over one TCP stream: packets of a 4-byte channel tag,
// a 4-byte big-endian length and one frame. Runs on the unit's thread; takes no locks.
class ESP : public IPort {
public:
    static constexpr uint32_t kPacketHeaderSize = 8;
    static constexpr uint32_t kFlushSize = 15000; // the socket's send ring

    // Results of onReceived, onSent and writeRequest besides the error codes.
    static constexpr int32_t kDone = 0;
    static constexpr int32_t kHeld = 1;
    static constexpr int32_t kNoRoom = 2;

    ESP(uint32_t channelCount, uint32_t largestMessage);
    ~ESP() override;
    ESP(const ESP&) = delete;
    ESP& operator=(const ESP&) = delete;

    int32_t resize(uint32_t largestMessage) override;
    int32_t writeRequest(const char* tag) override;

    int32_t registerChannel(uint32_t index, const char* tag, UnitComponent* component);
    int32_t enableChannel(uint32_t index);
    int32_t disableChannel(uint32_t index);
    int32_t findChannel(const char* tag, uint32_t* index) const;

    // Null detaches. Empties the queue, resets reception, disables every channel.
    void attachPort(VCOM::IVCom* port);
    int32_t onReceived();
    int32_t onSent();

    uint32_t largestMessage() const { return m_bufferSize > 0 ? m_bufferSize - kPacketHeaderSize : 0; }
    // False after an internal error, until the next attachPort.
    bool isUsable() const { return !m_broken; }

private:
    struct Channel {
        char tag[5] = {};
        UnitComponent* component = nullptr;
        bool enabled = false;
    };
    struct Buffers {
        std::unique_ptr<uint8_t[]> send;
        std::unique_ptr<uint8_t[]> compose;
        std::unique_ptr<uint8_t[]> receive;
    };

    static bool allocate(Buffers* buffers, uint32_t size);
    bool ready() const { return m_port != nullptr && m_bufferSize > 0 && !m_broken; }
    void resetReception();
    // Reads and dispatches packets until the socket is empty or a packet is held.
    int32_t receiveLoop(const char* internalErrorText);
    int32_t dispatch();
    int32_t offer(uint32_t channel, const uint8_t* frame, uint32_t size, uint32_t* length, uint8_t* flags);
    int32_t queuePacket(const char* tag, uint32_t length);
    int32_t flush();
    int32_t closePort();
    int32_t internalError(const char* text);

    VCOM::IVCom* m_port = nullptr;
    uint32_t m_bufferSize = 0;
    Buffers m_buffers;
    FifoControl m_sendQueue {};
    uint32_t m_receiveCursor = 0;
    uint32_t m_receiveEnd = kPacketHeaderSize;
    uint32_t m_headerBytes = 0;
    bool m_held = false;
    bool m_broken = false;
    std::unique_ptr<Channel[]> m_channels;
    uint32_t m_channelCount = 0;
};

} // namespace ComControl
