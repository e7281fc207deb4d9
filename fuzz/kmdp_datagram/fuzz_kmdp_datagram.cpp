// Arbitrary bytes as meter datagrams of the console 192.0.2.50 and the tag
// "TZ8": every block handed on lies inside the datagram, its type is 0..9 and
// its elements fit their count.
#include "KMDP/IClientMeterDataAccessor.h"
#include "KMDP/kmdp_Datagram.h"

#include <cstddef>
#include <cstdint>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

constexpr uint8_t kConsole[8] = { 192, 0, 2, 50, 0, 0, 0, 0 };

class BoundsAccessor : public KMDP::IClientMeterDataAccessor {
public:
    BoundsAccessor(const uint8_t* data, size_t size)
        : m_begin(data)
        , m_end(data + size)
    {
    }
    int32_t putMeterBlock(const KMDP::KMDPBlockHeader* header, const uint8_t* elements, uint32_t length) override
    {
        check(header->type <= 9);
        check(elements >= m_begin && elements <= m_end && length <= static_cast<size_t>(m_end - elements));
        check(length >= header->elementCount && length <= 2u * header->elementCount);
        if (header->extension != nullptr)
            check(header->extensionLength <= 1024 && header->extension + header->extensionLength <= elements);
        return 0;
    }

private:
    const uint8_t* m_begin;
    const uint8_t* m_end;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const uint32_t length = size > 1400 ? 1400 : static_cast<uint32_t>(size);
    BoundsAccessor accessor(data, length);
    const int32_t result = KMDP::parseMeterDatagram(data, length, kConsole, "TZ8", &accessor);
    check(result == 0 || result == KMDP::kResultShort || result == KMDP::kResultForeign
        || result == KMDP::kResultBadBlock);
    return 0;
}
