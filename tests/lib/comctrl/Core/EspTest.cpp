/*
 * Drives an ESP between a fake socket and a fake component. Bytes pushed into the socket are read
 * by onReceived(), cut into packets and given to the component registered under the packet's tag,
 * while replies and requested frames pass through the ESP's send queue to the socket's sent bytes.
 * A packet is a four-character tag, a four-byte length with the high byte first, and the payload.
 * Fields of the two fakes set read sizes, send space and failures, so each test shapes the traffic
 * without a network.
 */
#include "comctrl/Core/comctrl_ESP.h"
#include "comctrl/Core/comctrl_UnitComponent.h"
#include "klib/ConsoleCapture.h"
#include "vcom/IVCom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace {

using ComControl::ESP;

// Limits the payload of a received packet and, as the full-queue test shows, also sets the size of
// the send queue.
constexpr uint32_t kLargest = 64;

// A socket that hands out its incoming bytes in given read sizes and keeps what is sent.
class FakePort : public VCOM::IVCom {
public:
    int32_t attach(int32_t, VCOM::IVComWakeupFunction*) override { return 0; }
    int32_t detach() override { return 0; }
    int32_t getOwnerId() const override { return 0; }
    int32_t isConnected() const override { return closed ? 0 : 1; }
    int32_t getMaxConnections() const override { return 1; }
    IVCom* getSocket(int32_t) override { return this; }
    int32_t getSendSpace() const override { return sendSpace; }
    bool isOpen() const override { return !closed; }
    int32_t receive(void* buffer, uint32_t count, uint32_t* countRead) override
    {
        // A read gives the least of what was asked for, what is waiting and readSize. With nothing
        // waiting it still returns 0, with a count of 0.
        uint32_t n = std::min<uint32_t>(count, static_cast<uint32_t>(incoming.size()));
        n = std::min(n, readSize);
        for (uint32_t i = 0; i < n; ++i) {
            static_cast<uint8_t*>(buffer)[i] = incoming.front();
            incoming.pop_front();
        }
        *countRead = n;
        return 0;
    }
    int32_t send(const void* data, uint32_t count, uint32_t* countTaken) override
    {
        const uint32_t n = std::min<uint32_t>(count, static_cast<uint32_t>(sendSpace));
        sent.insert(sent.end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + n);
        *countTaken = n;
        // A short send is reported as 0x80000003 although the first n bytes are already taken, so
        // the sender must go on from the count and not repeat them.
        return n < count ? static_cast<int32_t>(0x80000003u) : 0;
    }
    int32_t disconnect() override
    {
        closed = true;
        return 0;
    }
    int32_t processEvents(VCOM::IVComCallback*) override { return 0; }

    // Reads exactly four characters of the tag, so shorter tags are not allowed.
    void push(const char* tag, const std::vector<uint8_t>& payload)
    {
        incoming.insert(incoming.end(), tag, tag + 4);
        const uint32_t n = static_cast<uint32_t>(payload.size());
        // High byte first: a payload of 65 bytes gives 0, 0, 0, 65.
        for (int shift = 24; shift >= 0; shift -= 8)
            incoming.push_back(static_cast<uint8_t>(n >> shift));
        incoming.insert(incoming.end(), payload.begin(), payload.end());
    }

    std::deque<uint8_t> incoming;
    std::vector<uint8_t> sent;
    uint32_t readSize = 1 << 20;
    int32_t sendSpace = 15000;
    bool closed = false;
};

// Records what it consumes; replies with the frame reversed when asked; produces fixed frames.
class FakeComponent : public ComControl::UnitComponent {
public:
    void reset() override { }
    int32_t produce(uint8_t* out, uint32_t capacity, uint32_t* length, bool*) override
    {
        if (produceSize > capacity)
            return static_cast<int32_t>(0x80000003u);
        std::memset(out, 'P', produceSize);
        *length = produceSize;
        return 0;
    }
    int32_t consume(uint8_t* out, uint32_t capacity, uint32_t* length, const uint8_t* frame, uint32_t size,
        uint8_t*) override
    {
        // Tested before anything is recorded, so a packet that was held and then tried again
        // appears in consumed only once.
        if (noRoom)
            return static_cast<int32_t>(0x80000003u);
        if (fail)
            return static_cast<int32_t>(0x80000004u);
        consumed.emplace_back(frame, frame + size);
        // A reply larger than the output buffer is left out and the frame still counts as
        // consumed.
        if (reply && size <= capacity) {
            std::reverse_copy(frame, frame + size, out);
            *length = size;
        }
        return 0;
    }
    std::vector<std::vector<uint8_t>> consumed;
    uint32_t produceSize = 10;
    bool reply = false;
    bool noRoom = false;
    bool fail = false;
};

class EspTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_component.setName("EEVT");
        m_esp.attachPort(&m_port);
        ASSERT_EQ(m_esp.registerChannel(0, "EEVT", &m_component), 0);
        ASSERT_EQ(m_esp.enableChannel(0), 0);
        // The component's port is the ESP itself, not the socket, which puts its requests under
        // the channel's tag.
        m_component.attachPort(&m_esp);
    }
    FakePort m_port;
    FakeComponent m_component;
    ESP m_esp { 1, kLargest };
};

TEST_F(EspTest, PacketsArriveWhateverTheReadSizes)
{
    struct Case {
        uint32_t readSize;
        const char* name;
    };
    // Reads of 1 byte split headers and payloads at every position, while reads of 1000 bring
    // several packets at once. Both must give the same result.
    for (const Case& c : { Case { 1, "byte by byte" }, Case { 1000, "two packets in one read" } }) {
        SCOPED_TRACE(c.name);
        m_component.consumed.clear();
        m_port.readSize = c.readSize;
        m_port.push("EEVT", { 1, 2, 3 });
        // Its payload has to be skipped by length, or the next header would be read from the wrong
        // place.
        m_port.push("XXXX", { 9 }); // unknown tag: skipped
        m_port.push("EEVT", std::vector<uint8_t>(kLargest, 7));
        m_port.push("EEVT", {});
        while (!m_port.incoming.empty())
            ASSERT_EQ(m_esp.onReceived(), 0);
        // Four packets went in and the unknown one is missing. The empty payload still reaches the
        // component as a frame of its own.
        ASSERT_EQ(m_component.consumed.size(), 3u);
        EXPECT_EQ(m_component.consumed[0], (std::vector<uint8_t> { 1, 2, 3 }));
        EXPECT_EQ(m_component.consumed[1].size(), kLargest);
        EXPECT_TRUE(m_component.consumed[2].empty());
        EXPECT_FALSE(m_port.closed);
    }
}

TEST_F(EspTest, BreachesCloseTheConnection)
{
    struct Case {
        const char* name;
        const char* tag;
        uint32_t length;
        bool disable;
        bool fail;
        const char* line;
    };
    const Case cases[] = {
        { "one byte above the largest message", "EEVT", kLargest + 1, false, false,
            "[E] ESP::onReceived (tag EEVT, length 65 above the largest message 64)\n" },
        { "disabled channel", "EEVT", 1, true, false, "[E] ESP::recvEvent (tag EEVT, channel disabled, length 1)\n" },
        { "component failure", "EEVT", 3, false, true, "[E] ESP::recvEvent (tag EEVT, component failure, length 3)\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DBGC::ConsoleCapture console;
        // A new socket for each case, because the breach before has closed the last one.
        FakePort port;
        m_esp.attachPort(&port);
        // No line disables the channel: the case relies on it being disabled by the preceding
        // breach or the newly attached port, so the other cases must enable it again.
        if (!c.disable)
            m_esp.enableChannel(0);
        m_component.fail = c.fail;
        port.push(c.tag, std::vector<uint8_t>(c.length, 1));
        // The result is the same for each breach. The component's own 0x80000004 is not passed on.
        EXPECT_EQ(m_esp.onReceived(), static_cast<int32_t>(0x80000000u));
        EXPECT_TRUE(port.closed);
        EXPECT_NE(console.text().find(c.line), std::string::npos) << console.text();
        m_component.fail = false;
    }
}

TEST_F(EspTest, RepliesGoUnderTheTagAndAHeldPacketIsDispatchedAfterSending)
{
    m_component.reply = true;
    m_port.push("EEVT", { 1, 2 });
    ASSERT_EQ(m_esp.onReceived(), 0);
    // Eight header bytes with length 2, then the payload reversed by the component.
    EXPECT_EQ(m_port.sent, (std::vector<uint8_t> { 'E', 'E', 'V', 'T', 0, 0, 0, 2, 2, 1 }));

    m_component.noRoom = true;
    m_port.push("EEVT", { 5 });
    EXPECT_EQ(m_esp.onReceived(), ESP::kHeld);
    // The packet has already left the socket, so a second call finds it still held and reports
    // that again.
    EXPECT_EQ(m_esp.onReceived(), ESP::kHeld);
    m_component.noRoom = false;
    // Sending makes room, so onSent() also dispatches the held packet, without waiting for more
    // input.
    EXPECT_EQ(m_esp.onSent(), 0);
    ASSERT_EQ(m_component.consumed.size(), 2u);
    EXPECT_EQ(m_component.consumed[1], (std::vector<uint8_t> { 5 }));
}

TEST_F(EspTest, AFullQueueOffersNoBuffer)
{
    m_port.sendSpace = 0; // nothing leaves the queue
    // 64 - 8 - 1 = 55 bytes of payload, which with the 8 header bytes fill 63 of the 64.
    m_component.produceSize = kLargest - 8 - 1; // leaves 1 byte of the queue free
    EXPECT_EQ(m_esp.writeRequest("EEVT"), 0);
    m_component.produceSize = 1;
    // Even the smallest frame needs 9 bytes with its header, so the request is turned away. An
    // unknown tag returns 0 although the queue is just as full.
    EXPECT_EQ(m_esp.writeRequest("EEVT"), ESP::kNoRoom);
    EXPECT_EQ(m_esp.writeRequest("NONE"), 0);
    m_port.sendSpace = 15000;
    EXPECT_EQ(m_esp.onSent(), 0);
    // Exactly the first packet's 63 bytes leave, so the request that found no room put nothing
    // into the queue.
    EXPECT_EQ(m_port.sent.size(), kLargest - 1);
    EXPECT_EQ(m_esp.writeRequest("EEVT"), 0);
}

} // namespace
