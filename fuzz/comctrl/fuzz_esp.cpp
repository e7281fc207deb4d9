// The multiplexer fed a packet stream in random splits: the first byte chooses the read sizes.
#include "comctrl/Core/comctrl_ESP.h"
#include "comctrl/Core/comctrl_UnitComponent.h"
#include "vcom/IVCom.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Serves the fuzz input as a received stream and accepts whatever is sent without keeping it.
class StreamPort : public VCOM::IVCom {
public:
    int32_t attach(int32_t, VCOM::IVComWakeupFunction*) override { return 0; }
    int32_t detach() override { return 0; }
    int32_t getOwnerId() const override { return 0; }
    int32_t isConnected() const override { return 1; }
    int32_t getMaxConnections() const override { return 1; }
    IVCom* getSocket(int32_t) override { return this; }
    int32_t getSendSpace() const override { return 15000; }
    bool isOpen() const override { return true; }
    int32_t receive(void* buffer, uint32_t count, uint32_t* countRead) override
    {
        // The smallest of the three limits wins: with count 256, split 3 and 2 bytes left, 2 are
        // delivered. Once the input is used up, a read succeeds with 0 bytes.
        const uint32_t n = std::min({ count, split, remaining });
        std::memcpy(buffer, data, n);
        data += n;
        remaining -= n;
        *countRead = n;
        return 0;
    }
    int32_t send(const void*, uint32_t count, uint32_t* countTaken) override
    {
        *countTaken = count;
        return 0;
    }
    int32_t disconnect() override
    {
        closed = true;
        return 0;
    }
    int32_t processEvents(VCOM::IVComCallback*) override { return 0; }

    const uint8_t* data = nullptr;
    uint32_t remaining = 0;
    uint32_t split = 1;
    bool closed = false;
};

// Answers every frame with its first bytes, holds every third one once.
class EchoComponent : public ComControl::UnitComponent {
public:
    void reset() override { }
    int32_t produce(uint8_t*, uint32_t, uint32_t* length, bool*) override
    {
        *length = 0;
        return 0;
    }
    int32_t consume(uint8_t* out, uint32_t capacity, uint32_t* length, const uint8_t* frame, uint32_t size,
        uint8_t* flags) override
    {
        // The counter rises on held calls too: call 3 is held, call 4 is answered and clears the
        // flag, call 6 is held again.
        if (++count % 3 == 0 && !held) {
            held = true;
            *flags |= ComControl::kProcessHold;
            return 0;
        }
        held = false;
        // The answer is cut to 16 bytes or to the room in out, whichever is less. An empty frame
        // skips the copy.
        const uint32_t n = std::min({ size, capacity, 16u });
        if (n > 0)
            std::memcpy(out, frame, n);
        *length = n;
        return 0;
    }
    uint32_t count = 0;
    bool held = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 16))
        return 0;
    StreamPort port;
    // Gives read sizes from 1 to 16, never 0, which would stall the stream; a first byte of 47
    // gives 16.
    port.split = data[0] % 16 + 1;
    port.data = data + 1;
    port.remaining = static_cast<uint32_t>(size - 1);
    EchoComponent component;
    component.setName("EEVT");
    ComControl::ESP esp(2, 256);
    esp.attachPort(&port);
    esp.registerChannel(0, "EEVT", &component);
    esp.enableChannel(0);
    // Channel 1 shares the component but is not enabled, so the stream can address an enabled and
    // a registered but disabled channel.
    esp.registerChannel(1, "MMIX", &component);
    component.attachPort(&esp);
    // The round limit ends a run whose calls stop consuming input. After a hold, onSent is called
    // before the next receive.
    for (int rounds = 0; rounds < 100000 && port.remaining > 0 && !port.closed; ++rounds) {
        const int32_t result = esp.onReceived();
        if (result == ComControl::ESP::kHeld)
            esp.onSent();
        else if (result < 0)
            break;
    }
    // Reached after a negative result as well: refusing the input is allowed, becoming unusable is
    // not.
    if (!esp.isUsable())
        std::abort(); // no peer input may reach an internal error
    return 0;
}
