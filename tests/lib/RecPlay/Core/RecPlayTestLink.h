#pragma once

#include "RecPlay/Core/RecPlayCommandManager.h"

#include <cstdint>
#include <vector>

namespace RecPlay {
class RecPlayHost;
}

namespace RecPlayTest {

using Bytes = std::vector<uint8_t>;

// A link that keeps every frame it is given; a negative answer makes sends fail.
class FakeLink : public RecPlay::IRecPlayLink
{
public:
    int32_t send(const uint8_t* frame, uint32_t length, uint32_t& sent) override;

    std::vector<Bytes> frames;
    int32_t answer = 0;
};

// The block inside the last frame (header and payload).
Bytes lastBlock(const FakeLink& link);
// The payload of the last frame, after checking its header against the id.
Bytes lastPayload(const FakeLink& link, uint8_t id);

// A reply of the module as this test path frames it: id, result byte, payload.
Bytes replyFrame(uint8_t id, uint8_t result, const Bytes& payload);

// What a link's receive path does with one frame: unframe it, decode it with the command of its
// id into the host's attached state, tell the observers a code other than 0, clear busy and send
// the first parked request. Answers the decoder's result and leaves its code.
int32_t receive(RecPlay::RecPlayHost& host, const Bytes& frame, int32_t& code);
int32_t receive(RecPlay::RecPlayHost& host, uint8_t id, uint8_t result, const Bytes& payload, int32_t& code);

} // namespace RecPlayTest
