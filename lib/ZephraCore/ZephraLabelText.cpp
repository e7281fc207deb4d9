/*
 * Formats numbers and side letters for labels.
 */
#include "ZephraCore/ZephraLabelText.h"

namespace ZEPHRA {

std::string paddedNumber(int32_t value, uint32_t width)
{
    std::string text = std::to_string(value);
    // Wider numbers are never cut: width 2 turns 7 into " 7" but leaves 123 alone.
    if (text.size() < width)
        text.insert(0, width - text.size(), ' ');
    return text;
}

const char* sideLetter(int32_t number)
{
    return number % 2 == 0 ? "L" : "R";
}

} // namespace ZEPHRA
