#pragma once
// The discovery payload of this console family: texts, each one length byte
// (0..255) followed by that many bytes.

#include <cstdint>
#include <string>
#include <vector>

namespace ZEPHRA {

// Appends each text as its length (at most 255, a longer text is cut) and its bytes.
void appendPayloadText(std::vector<uint8_t>* payload, const std::string& text);

// The payload's texts in order; an incomplete last text is dropped.
std::vector<std::string> splitPayloadTexts(const uint8_t* payload, uint32_t length);

} // namespace ZEPHRA
