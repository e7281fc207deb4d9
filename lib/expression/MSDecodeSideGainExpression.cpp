/*
 * Converts a side gain between its value, its text and a position on a scale made of two straight
 * lines that meet at value 0, position 270. Three values have names in place of numbers, and
 * toText and fromText use the same three. The lower line starts at the floor that the constructor
 * passes to the base, and the upper one ends at the maximum of the value information, so its slope
 * depends on the parameter.
 */
#include "expression/MSDecodeSideGainExpression.h"

#include "expression/ExpressionResult.h"
#include "expression/ExpressionText.h"
#include "expression/NumberConversion.h"
#include "expression/TextScan.h"
#include "expression/TypedText.h"
#include "expression/ValueFormat.h"
#include "expression/ValueInfo.h"

namespace Expression {

namespace {

    constexpr double kBreakPosition = 270;
    constexpr int64_t kBreakValue = 0;
    constexpr const char* kMonoText = "MONO";
    constexpr const char* kStereoText = "STEREO";
    constexpr const char* kExpandedText = "EXP.ST";

} // namespace

MSDecodeSideGainExpression::MSDecodeSideGainExpression()
    : FloorLevelExpression(nullptr, 0, 35, -9000)
{
}

int32_t MSDecodeSideGainExpression::toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value,
    const ValueInfo& info, uint32_t /*flags*/) const
{
    length = 0;
    const int64_t v = valueOf(value);
    if (v < valueOf(info.minimum) || v > valueOf(info.maximum))
        return kResultBadArgument;
    // 0 is tested before the limits, so a range that ends at 0 shows STEREO there and not EXP.ST.
    if (v == kBreakValue)
        length = writeText(buffer, capacity, kStereoText);
    else if (v == valueOf(info.minimum))
        length = writeText(buffer, capacity, kMonoText);
    else if (v == valueOf(info.maximum))
        length = writeText(buffer, capacity, kExpandedText);
    else
        length = writeWithPlus(buffer, capacity, v > 0, [&](char* rest, uint32_t room) {
            // Hundredths are cut to tenths, not rounded: 345 becomes 34, shown as 3.4 after the
            // plus sign.
            return formatFixedS16(rest, room, static_cast<int16_t>(toElement(v) / 10), 1);
        });
    return textResult(length);
}

int32_t MSDecodeSideGainExpression::fromText(
    KVariant& out, const char* text, uint32_t length, const ValueInfo& info) const
{
    const TypedText typed(text, length);
    const char* named = typed.text();
    // Names are tried before numbers, without regard to case. Each one goes through normalize like
    // a typed number, so the result is held to the same fine steps.
    if (compareTextNoCase(named, kMonoText) == 0)
        return normalize(out, info.minimum, info, StepFine);
    if (compareTextNoCase(named, kStereoText) == 0)
        return normalize(out, KVariant(static_cast<int32_t>(kBreakValue)), info, StepFine);
    if (compareTextNoCase(named, kExpandedText) == 0)
        return normalize(out, info.maximum, info, StepFine);
    return fromScaledText(out, text, length, info, info.scaling);
}

int32_t MSDecodeSideGainExpression::toPosition(uint32_t& position, const KVariant& value, const ValueInfo& info) const
{
    const int64_t v = valueOf(value);
    if (v < floorValue()) {
        position = lowPosition();
        return kResultOk;
    }
    double place = 0;
    // Lower line: -4500 is halfway from -9000 to 0, so it lands at 235 x 0.5 + 35 = 152.5.
    if (v < kBreakValue) {
        place = (kBreakPosition - floorPosition()) * static_cast<double>(v - floorValue())
                / static_cast<double>(kBreakValue - floorValue())
            + floorPosition();
    } else {
        const int64_t maximum = valueOf(info.maximum);
        // Keeps the division below from a zero divisor. A value of exactly 0 takes this branch
        // too, so it also fails when the maximum is 0.
        if (maximum == kBreakValue)
            return kResultBadArgument;
        place = (highPosition() - kBreakPosition) * static_cast<double>(v - kBreakValue)
                / static_cast<double>(maximum - kBreakValue)
            + kBreakPosition;
    }
    // The fraction is cut, not rounded, so 152.5 gives 152.
    position = saturate<uint32_t>(place);
    return kResultOk;
}

int32_t MSDecodeSideGainExpression::fromPosition(KVariant& out, uint32_t position, const ValueInfo& info) const
{
    const double place = position;
    double gain = 0;
    if (place < floorPosition()) {
        gain = static_cast<double>(valueOf(info.minimum));
    } else if (place < kBreakPosition) {
        // Inverse of the lower line, though not exact after the cut in toPosition: 152 gives -9000
        // + 117 / 235 x 9000, about -4519, where -4500 went in.
        gain = floorValue()
            + (place - floorPosition()) / (kBreakPosition - floorPosition())
                * static_cast<double>(kBreakValue - floorValue());
    } else {
        if (highPosition() == kBreakPosition)
            return kResultBadArgument;
        gain = kBreakValue
            + (place - kBreakPosition) / (highPosition() - kBreakPosition)
                * static_cast<double>(valueOf(info.maximum) - kBreakValue);
    }
    KVariant shortGain;
    writeElement(shortGain, toElement(gain));
    // The qualified call goes straight to DefaultExpression and passes over any nearer override,
    // whereas fromText calls normalize virtually.
    return DefaultExpression::normalize(out, shortGain, info, StepFine);
}

} // namespace Expression
