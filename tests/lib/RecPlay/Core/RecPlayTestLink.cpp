/*
 * Plays the far end of the connection for tests of a host: it records sent frames, takes them
 * apart, and builds and delivers replies. A test inspects a request with lastPayload, then answers
 * with receive, which unframes and decodes the reply. Delivering a reply also frees the command
 * manager, so a parked request can go out as a result.
 */
#include "RecPlayTestLink.h"

#include "RecPlay/Core/RecPlayCommand.h"
#include "RecPlay/Core/RecPlayHost.h"
#include "RecPlay/Core/RecPlayWire.h"

#include <gtest/gtest.h>

namespace RecPlayTest {

using namespace RecPlay;

int32_t FakeLink::send(const uint8_t* frame, uint32_t length, uint32_t& sent)
{
    // Cleared first, so a failing send reports no bytes; it keeps no frame either.
    sent = 0;
    if (answer < 0)
        return answer;
    frames.emplace_back(frame, frame + length);
    sent = length;
    return 0;
}

Bytes lastBlock(const FakeLink& link)
{
    Bytes block;
    if (link.frames.empty()) {
        ADD_FAILURE() << "nothing was sent";
        return block;
    }
    EXPECT_EQ(unframeRecPlayBlock(link.frames.back().data(), uint32_t(link.frames.back().size()), block), 0);
    return block;
}

Bytes lastPayload(const FakeLink& link, uint8_t id)
{
    const Bytes block = lastBlock(link);
    if (block.size() < kRecPlayHeaderSize) {
        ADD_FAILURE() << "short block";
        return Bytes();
    }
    EXPECT_EQ(Bytes(block.begin(), block.begin() + 6), (Bytes{0x52, 0x50, 0x01, 0x01, id, 0x00}));
    const Bytes payload(block.begin() + kRecPlayHeaderSize, block.end());
    // The length is stored high byte first: 0x01 0x02 means 1 * 256 + 2 = 258 payload bytes.
    EXPECT_EQ(size_t(block[6] << 8 | block[7]), payload.size());
    return payload;
}

Bytes replyFrame(uint8_t id, uint8_t result, const Bytes& payload)
{
    Bytes block{id, result};
    block.insert(block.end(), payload.begin(), payload.end());
    // In the worst case every byte is escaped into two, and the start and end bytes add two more:
    // a 3-byte block needs at most 8.
    Bytes frame(2 * block.size() + 2);
    uint32_t length = 0;
    EXPECT_EQ(frameRecPlayBlock(block.data(), uint32_t(block.size()), frame.data(), uint32_t(frame.size()), length), 0);
    frame.resize(length);
    return frame;
}

int32_t receive(RecPlayHost& host, const Bytes& frame, int32_t& code)
{
    Bytes block;
    // Frames refused below leave this code and return before busy is cleared, so a parked request
    // stays parked.
    code = NotifyNothing;
    if (unframeRecPlayBlock(frame.data(), uint32_t(frame.size()), block) != 0 || block.size() < 2)
        return kRecPlayFailure;
    RecPlayCommandManager& manager = host.commandManager();
    IRecPlayCommand* command = manager.holder().find(block[0]);
    if (command == nullptr)
        return kRecPlayFailure;
    // A pointer one past the reply when the payload is empty: an empty payload is still one.
    const uint8_t* payload = block.data() + 2;
    const int32_t result = command->decode(code, host.attachedData(), block[1], payload, uint32_t(block.size() - 2));
    if (code != NotifyNothing)
        host.notifyCallbacks(code);
    manager.clearBusy();
    auto& pending = manager.pendingCommands();
    if (!pending.empty()) {
        // Moved out before the erase, which destroys the list entry, and erased before the send,
        // so the list no longer holds it when the manager runs.
        const RecPlayCommandManager::PendingCommand parked = std::move(pending.front());
        pending.erase(pending.begin());
        manager.send(parked.id, parked.parameters);
    }
    return result;
}

int32_t receive(RecPlayHost& host, uint8_t id, uint8_t result, const Bytes& payload, int32_t& code)
{
    return receive(host, replyFrame(id, result, payload), code);
}

} // namespace RecPlayTest
