/*
 * Packs texts into the discovery payload and takes them apart again.
 */
#include "ZephraCore/ZephraKSDPPayload.h"

#include <algorithm>

namespace ZEPHRA {

void appendPayloadText(std::vector<uint8_t>* payload, const std::string& text)
{
    // The length must fit its single byte: a text of 300 bytes is stored as 255 and its first 255
    // bytes.
    const size_t length = std::min<size_t>(text.size(), 255);
    payload->push_back(static_cast<uint8_t>(length));
    payload->insert(payload->end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
}

std::vector<std::string> splitPayloadTexts(const uint8_t* payload, uint32_t length)
{
    std::vector<std::string> texts;
    if (payload == nullptr)
        return texts;
    uint32_t at = 0;
    while (at < length) {
        const uint32_t textLength = payload[at];
        // With at below length the subtraction cannot wrap. In the 5 bytes 2 A B 5 C the second
        // text claims 5 bytes where 1 is left, so only "AB" is returned.
        if (textLength > length - at - 1)
            break;
        texts.emplace_back(reinterpret_cast<const char*>(payload + at + 1), textLength);
        at += 1 + textLength;
    }
    return texts;
}

} // namespace ZEPHRA
