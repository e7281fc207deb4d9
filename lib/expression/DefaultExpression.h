/*
 * Declares linear behaviour for the whole expression interface, so that a derived class overrides
 * just what differs. The methods build on each other through virtual calls: stepValue asks
 * getAccelerationFactor, which asks getStepCount, and both stepValue and fromText finish in
 * normalize. Overriding one of these therefore also changes the methods that call it.
 */
#pragma once

#include "expression/IExpression.h"

namespace Expression {

// The linear expression every other one derives from: values snap to the multiples of the
// step counted from 0, text has the scaling's fixed decimals, positions map linearly onto
// the position range (30..330 or 30..300).
class DefaultExpression : public IExpression {
public:
    // The range is swapped when high lies below low.
    DefaultExpression(uint32_t lowPosition, uint32_t highPosition);

    // Writes out on success and on failure alike: the snapped value, or the nearest end with an
    // out-of-range status.
    int32_t normalize(KVariant& out, const KVariant& value, const ValueInfo& info, uint32_t stepKind) const override;
    int32_t stepValue(KVariant& out, const KVariant& value, const ValueInfo& info, int32_t delta,
        uint32_t accelerationIndex, uint32_t stepKind) const override;
    // The length comes from this object's own toText, with the same flags and the same failures.
    int32_t getTextLength(
        uint32_t& length, const KVariant& value, const ValueInfo& info, uint32_t flags) const override;
    int32_t toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value, const ValueInfo& info,
        uint32_t flags) const override;
    int32_t fromText(KVariant& out, const char* text, uint32_t length, const ValueInfo& info) const override;
    int32_t toPosition(uint32_t& position, const KVariant& value, const ValueInfo& info) const override;
    // The result is not normalized, so it need not be a multiple of the step.
    int32_t fromPosition(KVariant& out, uint32_t position, const ValueInfo& info) const override;
    int32_t toIndex(uint32_t& index, uint32_t count, const KVariant& value, const ValueInfo& info) const override;
    int32_t fromIndex(KVariant& out, uint32_t index, uint32_t count, const ValueInfo& info) const override;
    int32_t toSegments(uint32_t* segments, uint32_t count, const KVariant& value) const override;
    int32_t toColor(ColorBytes& colour, const KVariant& value) const override;
    // A class with a list of items has to override these four item methods together; the defaults
    // refuse every call.
    int32_t getItemCount(uint32_t& count, uint32_t* longestLength, uint32_t textForm) const override;
    int32_t getItemText(
        char* buffer, uint32_t& length, uint32_t capacity, uint32_t index, uint32_t textForm) const override;
    int32_t valueOfItem(KVariant& out, uint32_t index, const ValueInfo& info) const override;
    int32_t itemOfValue(uint32_t& index, const KVariant& value, const ValueInfo& info) const override;
    // Never 0 in the default version; getAccelerationFactor divides this count to find how many
    // steps one click moves.
    uint32_t getStepCount(const ValueInfo& info, uint32_t stepKind) const override;
    uint32_t getAccelerationFactor(const ValueInfo& info, uint32_t accelerationIndex, uint32_t stepKind) const override;

    uint32_t lowPosition() const { return m_lowPosition; }
    uint32_t highPosition() const { return m_highPosition; }

private:
    // Never above m_highPosition after construction.
    uint32_t m_lowPosition;
    uint32_t m_highPosition;
};

} // namespace Expression
