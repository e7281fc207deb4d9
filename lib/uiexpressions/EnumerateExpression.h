#pragma once

#include "uiexpressions/AbstractExpression.h"
#include "uiexpressions/EnumDescriptor.h"
#include "uiexpressions/IDegreeExpression_v0.h"
#include "uiexpressions/IIncDecExpression_v0.h"
#include "uiexpressions/IParameterExpression_v0.h"
#include "uiexpressions/IPositionExpression_v0.h"
#include "uiexpressions/ITextExpression_v0.h"

namespace UIExpressions {

// A choice among the numbered items of a descriptor, shown by their texts, spread over a dial
// or a number of positions. An item is available at a level when its availability level is at
// least that level; dial and position look-ups move to the nearest available item.
class EnumerateExpression : public AbstractExpression,
                            public IParameterExpression_v0,
                            public IPositionExpression_v0,
                            public IDegreeExpression_v0,
                            public ITextExpression_v0,
                            public IIncDecExpression_v0 {
public:
    explicit EnumerateExpression(const EnumDescriptor& descriptor);

    IExpression* getInterface(const char* name) override;
    int32_t checkModelItems(uint32_t count) override;
    int32_t onModelItemChanged(uint32_t itemNumber, int32_t reason) override;

    // Kind 0 is the first item's value; kinds 1 to 4 its default, minimum, maximum, nominal.
    int32_t getParameter(int32_t& value, uint32_t kind) override;
    int32_t setParameter(int32_t value, uint32_t kind) override;

    // 1 when the item had to move to an available one.
    int32_t positionToValue(KVariant& value, uint32_t position, uint32_t positionCount, uint32_t level) override;
    int32_t valueToPosition(uint32_t& position, const KVariant& value, uint32_t positionCount) override;

    // The degree wraps at 360; 1 when it lay outside 30 to 330 or the item moved.
    int32_t degreeToValue(KVariant& value, int32_t degree, uint32_t level) override;
    int32_t valueToDegree(int32_t& degree, const KVariant& value) override;

    // Moves over available items only, stopping at the first and the last item.
    int32_t stepValue(KVariant& value, int32_t steps, uint32_t level, uint32_t acceleration) override;

    int32_t textToValue(KVariant& value, const char* text, uint32_t length, uint32_t flags) override;
    int32_t getTextSize(uint32_t& size, const KVariant& value, uint32_t flags) override;
    // Flags 0x10000 to 0x1FFFF ask for the range text; low word 4 for the alternate text.
    int32_t valueToText(char* buffer, uint32_t size, const KVariant& value, uint32_t flags) override;

    const EnumDescriptor& descriptor() const { return m_descriptor; }
    bool isAvailable(uint32_t item, uint32_t level) const;

    static constexpr uint32_t kRangeTextFlags = 0x10000;
    static constexpr uint32_t kAlternateTextForm = 4;

protected:
    // The item number of a value; false when it names no item.
    bool itemOf(const KVariant& value, uint32_t& item) const;

private:
    // The nearest available item; true when it differs from the given one.
    bool adjustToAvailable(uint32_t& item, uint32_t level) const;

    const EnumDescriptor& m_descriptor;
};

} // namespace UIExpressions
