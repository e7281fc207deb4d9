/*
 * Supplies one list of named colours both to the string table base class and to the colour lookup.
 * The names are copied out of the colour list at compile time, so a name and its colour share the
 * same row number and cannot drift apart. Adding or moving a row changes the order that the base
 * class receives.
 */
#include "expression/ChannelColorExpression.h"

#include "expression/ExpressionResult.h"
#include "klib/KVariant.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace Expression {

namespace {

    struct ChannelColor {
        const char* name;
        uint8_t red;
        uint8_t green;
        uint8_t blue;
    };

    constexpr ChannelColor kColors[] = {
        { "Blue", 0, 0, 255 },
        { "Green", 0, 255, 0 },
        { "Orange", 255, 127, 0 },
        { "Pink", 255, 0, 255 },
        { "Purple", 63, 0, 255 },
        { "Red", 255, 0, 0 },
        { "SkyBlue", 0, 255, 255 },
        { "Yellow", 255, 255, 15 },
        { "", 0, 0, 0 },
    };

    constexpr size_t kColorCount = sizeof(kColors) / sizeof(kColors[0]);

    // Copies just the names, in row order; the other two fields of each entry stay null.
    constexpr std::array<StringTableEntry, kColorCount> colorNames()
    {
        std::array<StringTableEntry, kColorCount> names {};
        for (size_t i = 0; i < kColorCount; ++i)
            names[i] = StringTableEntry { kColors[i].name, nullptr, nullptr };
        return names;
    }

    // Static storage keeps the pointer given to the base constructor valid for as long as an
    // expression exists.
    constexpr std::array<StringTableEntry, kColorCount> kColorNames = colorNames();

} // namespace

ChannelColorExpression::ChannelColorExpression()
    : StringTableExpression(30, 330, kColorNames.data(), static_cast<uint32_t>(kColorNames.size()))
{
}

int32_t ChannelColorExpression::toColor(ColorBytes& colour, const KVariant& value) const
{
    // Cleared first, so a null text or an unknown name leaves all bytes 0 and still answers
    // kResultOk.
    std::fill(colour, colour + sizeof(ColorBytes), 0);
    const char* text = value.getString();
    if (text == nullptr)
        return kResultOk;
    for (const ChannelColor& known : kColors) {
        if (std::strcmp(text, known.name) == 0) {
            // Red, green and blue go to bytes 1 to 3, while byte 0 stays 0: "Orange" gives 0, 255,
            // 127, 0.
            colour[1] = known.red;
            colour[2] = known.green;
            colour[3] = known.blue;
            break;
        }
    }
    return kResultOk;
}

} // namespace Expression
