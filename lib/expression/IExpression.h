#pragma once

#include <cstdint>

class KVariant;

namespace Expression {

struct ValueInfo;

// Step kinds: fine (Shift held or a panel's fine flag) or normal.
enum StepKind : uint32_t {
    StepFine = 1,
    StepNormal = 2,
};

// Low byte of the toText flags: which text of a string-table entry to show.
enum TextForm : uint32_t {
    TextFormName = 1,
    TextFormLabel = 2,
    TextFormShort = 4,
};

// toText flag: append the unit text of the value information.
constexpr uint32_t WithUnit = 0x100;

// Display colour: four bytes 0, red, green, blue.
using ColorBytes = uint8_t[4];

// Converts a parameter's value to text, fader or knob position, stop index and back, and
// moves it by encoder or key steps. Expressions never touch the model and hold no mutable
// state, so any thread may call them. Every operation answers 0 or a code of
// ExpressionResult.h; text lengths count the terminator unless said otherwise.
class IExpression {
public:
    virtual int32_t normalize(KVariant& out, const KVariant& value, const ValueInfo& info, uint32_t stepKind) const = 0;
    virtual int32_t stepValue(KVariant& out, const KVariant& value, const ValueInfo& info, int32_t delta,
        uint32_t accelerationIndex, uint32_t stepKind) const = 0;
    virtual int32_t getTextLength(
        uint32_t& length, const KVariant& value, const ValueInfo& info, uint32_t flags) const = 0;
    virtual int32_t toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value,
        const ValueInfo& info, uint32_t flags) const = 0;
    virtual int32_t fromText(KVariant& out, const char* text, uint32_t length, const ValueInfo& info) const = 0;
    virtual int32_t toPosition(uint32_t& position, const KVariant& value, const ValueInfo& info) const = 0;
    virtual int32_t fromPosition(KVariant& out, uint32_t position, const ValueInfo& info) const = 0;
    virtual int32_t toIndex(uint32_t& index, uint32_t count, const KVariant& value, const ValueInfo& info) const = 0;
    virtual int32_t fromIndex(KVariant& out, uint32_t index, uint32_t count, const ValueInfo& info) const = 0;
    virtual int32_t toSegments(uint32_t* segments, uint32_t count, const KVariant& value) const = 0;
    virtual int32_t toColor(ColorBytes& colour, const KVariant& value) const = 0;
    virtual int32_t getItemCount(uint32_t& count, uint32_t* longestLength, uint32_t textForm) const = 0;
    virtual int32_t getItemText(
        char* buffer, uint32_t& length, uint32_t capacity, uint32_t index, uint32_t textForm) const = 0;
    virtual int32_t valueOfItem(KVariant& out, uint32_t index, const ValueInfo& info) const = 0;
    virtual int32_t itemOfValue(uint32_t& index, const KVariant& value, const ValueInfo& info) const = 0;
    // Steps across the range, at least 1.
    virtual uint32_t getStepCount(const ValueInfo& info, uint32_t stepKind) const = 0;
    // Steps per encoder click, at least 1.
    virtual uint32_t getAccelerationFactor(
        const ValueInfo& info, uint32_t accelerationIndex, uint32_t stepKind) const = 0;
    virtual ~IExpression() = default;
};

} // namespace Expression
