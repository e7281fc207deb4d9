/*
 * Builds the two-character sheet version by packing two groups of input ports into small numbers
 * and writing each as one character. With inputs 35, 37, 6 and 8 on, the groups give 1 + 4 = 5 and
 * 2 + 8 = 10, so the text is "5A".
 */
#include "ZephraCore/ZephraSheetVersion.h"

#include "ZephraCore/ZephraGPIOCollection.h"

#include <cstddef>
#include <cstdint>

namespace ZEPHRA {

namespace {

    // Weight 1, 2, 4, ... of each listed input that reads on.
    template <size_t N> uint32_t readBits(ZephraGPIOCollection& ports, const int32_t (&ids)[N])
    {
        uint32_t bits = 0;
        for (size_t i = 0; i < N; ++i) {
            uint8_t value = 0;
            if (ports.readPort(ids[i], &value) == 0 && value != 0)
                bits |= 1u << i;
        }
        return bits;
    }

    // The position sets the weight, so the order matters.
    constexpr int32_t kFirstDigitInputs[] = { 35, 36, 37 };
    constexpr int32_t kSecondDigitInputs[] = { 5, 6, 7, 8 };
    constexpr char kHexDigits[] = "0123456789ABCDEF";

} // namespace

std::string composeSheetVersion(ZephraGPIOCollection& ports)
{
    std::string text;
    // Three inputs give at most 7, which keeps this a decimal digit.
    text += static_cast<char>('0' + readBits(ports, kFirstDigitInputs));
    text += kHexDigits[readBits(ports, kSecondDigitInputs)];
    return text;
}

} // namespace ZEPHRA
