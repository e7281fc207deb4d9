/*
 * Splits the port's byte stream into packets for the components and queues what they answer. Bytes
 * gather in the receive buffer until receiveLoop has a whole packet; dispatch then finds the
 * channel by tag and passes the frame on through offer. The component writes into the compose
 * buffer, from where queuePacket copies its output behind a header into the send queue that flush
 * empties into the port. A packet its component can't take yet stays in the receive buffer and
 * stops all reading until onSent offers it again. Channels must be enabled after attachPort, which
 * disables them.
 */
#include "comctrl/Core/comctrl_ESP.h"

#include "comctrl/Core/comctrl_ConsoleNetworkProtocol.h"
#include "comctrl/Core/comctrl_Result.h"
#include "comctrl/Core/comctrl_UnitComponent.h"
#include "klib/DebugConsole.h"
#include "klib/Report.h"
#include "vcom/IVCom.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace ComControl {

namespace {
    constexpr int32_t kInternal = kResultNoRoom; // an enabled channel without component
    constexpr int32_t kComponentNoRoom = kResultBusy;
} // namespace

// A failed allocation shows only in the state: without channels the count is 0 and every index
// check fails, without buffers m_bufferSize stays 0 and ready() is false until resize succeeds.
ESP::ESP(uint32_t channelCount, uint32_t largestMessage)
    : m_channels(new (std::nothrow) Channel[channelCount > 0 ? channelCount : 1])
    , m_channelCount(channelCount)
{
    if (!m_channels)
        m_channelCount = 0;
    if (largestMessage > 0 && allocate(&m_buffers, largestMessage + kPacketHeaderSize)) {
        m_bufferSize = largestMessage + kPacketHeaderSize;
        fifoCreate(1, largestMessage, m_buffers.send.get(), &m_sendQueue);
    }
}

ESP::~ESP() = default;

bool ESP::allocate(Buffers* buffers, uint32_t size)
{
    buffers->send.reset(new (std::nothrow) uint8_t[size]);
    buffers->compose.reset(new (std::nothrow) uint8_t[size]);
    buffers->receive.reset(new (std::nothrow) uint8_t[size]);
    return buffers->send && buffers->compose && buffers->receive;
}

// Only grows. The new buffers are filled before they replace the old ones, so a failed allocation
// leaves the queue and a half-read packet as they were.
int32_t ESP::resize(uint32_t largestMessage)
{
    // Added in 64 bits, as a 32-bit sum would wrap: 0xFFFFFFFF + 8 gives 7 and could pass as
    // fitting.
    if (largestMessage == 0 || uint64_t { largestMessage } + kPacketHeaderSize <= m_bufferSize)
        return kResultOk;
    if (largestMessage > kFifoMaxCapacity)
        return kResultBadArgument;
    const uint32_t size = largestMessage + kPacketHeaderSize;
    Buffers fresh;
    if (!allocate(&fresh, size))
        return kResultBadArgument;
    FifoControl queue {};
    fifoCreate(1, largestMessage, fresh.send.get(), &queue);
    if (m_bufferSize > 0) {
        const int32_t queued = fifoGetCount(&m_sendQueue);
        if (queued > 0) {
            uint32_t moved = 0;
            fifoRead(static_cast<uint32_t>(queued), fresh.compose.get(), &moved, &m_sendQueue);
            fifoWrite(moved, fresh.compose.get(), &moved, &queue);
        }
        // m_receiveEnd is 8 while a header is being read and 8 plus the length after that, so this
        // covers everything received of the current packet.
        std::memcpy(fresh.receive.get(), m_buffers.receive.get(), m_receiveEnd);
    }
    m_buffers = std::move(fresh);
    m_sendQueue = queue;
    m_bufferSize = size;
    return kResultOk;
}

int32_t ESP::registerChannel(uint32_t index, const char* tag, UnitComponent* component)
{
    if (index >= m_channelCount || tag == nullptr)
        return kResultRange;
    std::memcpy(m_channels[index].tag, tag, 4);
    m_channels[index].tag[4] = 0;
    m_channels[index].component = component;
    return kResultOk;
}

int32_t ESP::enableChannel(uint32_t index)
{
    if (index >= m_channelCount)
        return kResultRange;
    m_channels[index].enabled = true;
    return kResultOk;
}

int32_t ESP::disableChannel(uint32_t index)
{
    if (index >= m_channelCount)
        return kResultRange;
    m_channels[index].enabled = false;
    return kResultOk;
}

int32_t ESP::findChannel(const char* tag, uint32_t* index) const
{
    if (tag == nullptr || index == nullptr)
        return kResultMalformed;
    for (uint32_t i = 0; i < m_channelCount; ++i) {
        if (std::memcmp(m_channels[i].tag, tag, 4) == 0) {
            *index = i;
            return kResultOk;
        }
    }
    return kResultMalformed;
}

void ESP::attachPort(VCOM::IVCom* port)
{
    m_port = port;
    if (m_bufferSize > 0)
        fifoClear(&m_sendQueue);
    resetReception();
    m_broken = false;
    for (uint32_t i = 0; i < m_channelCount; ++i)
        m_channels[i].enabled = false;
}

void ESP::resetReception()
{
    m_receiveCursor = 0;
    m_receiveEnd = kPacketHeaderSize;
    m_headerBytes = 0;
    m_held = false;
}

int32_t ESP::closePort()
{
    if (m_port != nullptr)
        m_port->disconnect();
    return kResultFailed;
}

int32_t ESP::internalError(const char* text)
{
    // No peer input leads here; the multiplexer stops until it is attached again.
    K_DBGBRK();
    dbgc_printf("%s", text);
    m_broken = true;
    closePort();
    return kResultFailed;
}

int32_t ESP::onReceived()
{
    if (!ready())
        return kResultNoRoom;
    // Reading on would overwrite the held packet; the unread bytes wait in the port.
    if (m_held)
        return kHeld;
    return receiveLoop("ESP::onReceived recvEvent Internal error\n");
}

// Flushing first makes room in the queue, which a held packet may be waiting for. Once that packet
// is done the read loop runs as well, because onReceived read nothing during the hold.
int32_t ESP::onSent()
{
    if (!ready())
        return kResultNoRoom;
    const int32_t flushed = flush();
    if (flushed < 0)
        return closePort();
    if (!m_held)
        return flushed;
    const char* text = "ESP::onSent recvEvent Internal error\n";
    const int32_t result = dispatch();
    if (result == kHeld)
        return kHeld;
    if (result == kInternal)
        return internalError(text);
    if (result < 0)
        return closePort();
    return receiveLoop(text);
}

int32_t ESP::receiveLoop(const char* internalErrorText)
{
    uint8_t* const buffer = m_buffers.receive.get();
    for (;;) {
        // A partial header or body ends the call with kDone; m_headerBytes and m_receiveCursor
        // keep the place and the next call goes on from there.
        if (m_headerBytes < kPacketHeaderSize) {
            while (m_headerBytes < kPacketHeaderSize) {
                uint32_t read = 0;
                m_port->receive(buffer + m_headerBytes, kPacketHeaderSize - m_headerBytes, &read);
                if (read == 0)
                    return kDone;
                m_headerBytes += read;
            }
            const uint32_t length = getBigEndianUnsigned(buffer + 4, 4);
            // Must be checked before the body is read into the buffer. With m_bufferSize 1008 a
            // length of 1000 just fits and 1001 closes the connection.
            if (length > m_bufferSize - kPacketHeaderSize) {
                char tag[5] = {};
                std::memcpy(tag, buffer, 4);
                reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__,
                    "[E] ESP::onReceived (tag %.4s, length %u above the largest message %u)\n", tag, length,
                    m_bufferSize - kPacketHeaderSize);
                return closePort();
            }
            m_receiveCursor = kPacketHeaderSize;
            // With length 0 the cursor already stands at the end, so an empty frame is dispatched
            // without another read.
            m_receiveEnd = kPacketHeaderSize + length;
        }
        while (m_receiveCursor < m_receiveEnd) {
            uint32_t read = 0;
            m_port->receive(buffer + m_receiveCursor, m_receiveEnd - m_receiveCursor, &read);
            if (read == 0)
                return kDone;
            m_receiveCursor += read;
        }
        const int32_t result = dispatch();
        if (result == kHeld)
            return kHeld;
        if (result == kInternal)
            return internalError(internalErrorText);
        if (result < 0)
            return closePort();
    }
}

int32_t ESP::offer(uint32_t channel, const uint8_t* frame, uint32_t size, uint32_t* length, uint8_t* flags)
{
    const int32_t free = fifoGetFree(&m_sendQueue);
    // Room for one frame behind its header: 100 free bytes give 92, while 8 or fewer give 0 and a
    // null output pointer.
    const uint32_t capacity = free >= static_cast<int32_t>(kPacketHeaderSize + 1) ? free - kPacketHeaderSize : 0;
    *length = 0;
    *flags = 0;
    return m_channels[channel].component->process(
        capacity > 0 ? m_buffers.compose.get() : nullptr, capacity, length, frame, size, flags);
}

// One complete packet: 0 done, kHeld, kInternal, or a failure that closes the connection.
int32_t ESP::dispatch()
{
    uint8_t* const packet = m_buffers.receive.get();
    char tag[5] = {};
    std::memcpy(tag, packet, 4);
    uint32_t channel = 0;
    if (findChannel(tag, &channel) < 0) {
        // The packet was read whole, so dropping it for an unknown tag leaves the stream in step.
        resetReception();
        return kDone;
    }
    if (!m_channels[channel].enabled) {
        reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__,
            "[E] ESP::recvEvent (tag %.4s, channel disabled, length %u)\n", tag, m_receiveEnd - kPacketHeaderSize);
        return kResultProtocol;
    }
    if (m_channels[channel].component == nullptr)
        return kInternal;
    uint32_t length = 0;
    uint8_t flags = 0;
    int32_t result = offer(channel, packet + kPacketHeaderSize, m_receiveEnd - kPacketHeaderSize, &length, &flags);
    // Component failures are reduced to two codes, one that leads to a hold and one that ends the
    // connection, so a component's own code can't be mistaken for kInternal.
    if (result < 0 && lowBits(result) == 1)
        result = kComponentNoRoom;
    else if (result < 0)
        result = kResultProtocol;
    // The whole frame will be offered again, and output composed in this call is not queued. A
    // component that holds must therefore not have acted on the frame.
    if (result == kComponentNoRoom || (flags & kProcessHold) != 0) {
        m_held = true;
        return kHeld;
    }
    if (result < 0) {
        reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__,
            "[E] ESP::recvEvent (tag %.4s, component failure, length %u)\n", tag, m_receiveEnd - kPacketHeaderSize);
        return result;
    }
    if (length > 0 && (queuePacket(tag, length) < 0 || flush() < 0))
        return kResultProtocol;
    resetReception();
    if ((flags & kProcessMore) != 0) {
        const int32_t more = writeRequest(tag);
        if (more < 0 && more != kResultNoRoom)
            return more == kResultFailed ? kResultProtocol : more;
    }
    return kDone;
}

// Asks the component for output, without input, until it clears kProcessMore or has no room. Each
// packet is queued before the next is composed over it. kNoRoom is positive, so dispatch doesn't
// take it for a failure.
int32_t ESP::writeRequest(const char* tag)
{
    for (;;) {
        if (!ready()) {
            if (m_broken)
                return kResultFailed;
            return internalError("ESP::writeRequest sendEvent Internal error\n");
        }
        uint32_t channel = 0;
        if (findChannel(tag, &channel) < 0)
            return kDone;
        if (!m_channels[channel].enabled)
            return closePort();
        if (m_channels[channel].component == nullptr)
            return internalError("ESP::writeRequest sendEvent Internal error\n");
        uint32_t length = 0;
        uint8_t flags = 0;
        const int32_t result = offer(channel, nullptr, 0, &length, &flags);
        if (result < 0 && lowBits(result) == 1)
            return kNoRoom;
        if (result < 0)
            return closePort();
        if (length > 0 && (queuePacket(tag, length) < 0 || flush() < 0))
            return closePort();
        if ((flags & kProcessMore) == 0)
            return kDone;
    }
}

int32_t ESP::queuePacket(const char* tag, uint32_t length)
{
    if (length == 0)
        return 1;
    const int32_t free = fifoGetFree(&m_sendQueue);
    // Header and body are checked together so that no header goes in without its body: a 100-byte
    // frame needs 108 free bytes.
    if (free < 0 || uint64_t { length } + kPacketHeaderSize > static_cast<uint32_t>(free))
        return kComponentNoRoom;
    uint8_t header[kPacketHeaderSize];
    std::memcpy(header, tag, 4);
    putBigEndian(header + 4, 4, length);
    uint32_t written = 0;
    fifoWrite(kPacketHeaderSize, header, &written, &m_sendQueue);
    fifoWrite(length, m_buffers.compose.get(), &written, &m_sendQueue);
    return kResultOk;
}

// Sends at most one chunk per call: with 40000 bytes queued and 20000 of space, 15000 go out and
// the rest waits for a later flush. An empty queue or a full port is no failure.
int32_t ESP::flush()
{
    if (m_port == nullptr)
        return kResultNoRoom;
    const int32_t queued = fifoGetCount(&m_sendQueue);
    const int32_t space = m_port->getSendSpace();
    if (queued <= 0 || space <= 0)
        return kResultOk;
    uint8_t chunk[kFlushSize];
    const uint32_t wanted = std::min<uint32_t>({ static_cast<uint32_t>(queued), static_cast<uint32_t>(space), kFlushSize });
    uint32_t read = 0;
    fifoRead(wanted, chunk, &read, &m_sendQueue);
    uint32_t taken = 0;
    m_port->send(chunk, read, &taken);
    // The bytes have already left the queue, so a short send would leave a gap in the stream.
    if (taken < read) {
        reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__, "[E] ESP::flush (%u of %u bytes taken)\n", taken, read);
        return kResultProtocol;
    }
    return kResultOk;
}

} // namespace ComControl
