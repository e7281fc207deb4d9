#pragma once

#include "uiexpressions/AbstractExpression.h"
#include "uiexpressions/IDegreeExpression_v0.h"
#include "uiexpressions/IIncDecExpression_v0.h"
#include "uiexpressions/IIndicatorExpression_v0.h"
#include "uiexpressions/IParameterExpression_v0.h"
#include "uiexpressions/ITextExpression_v0.h"
#include "uiexpressions/ITextValueExpression_v0.h"
#include "uiexpressions/ValueBounds.h"

#include <string>

namespace UIExpressions {

// Plain numbers between two bounds, with fixed decimals and an optional unit. The shared
// instance has the bounds 0 and 0, no unit, no decimals and step 1.
class DefaultExpression : public AbstractExpression,
                          public IParameterExpression_v0,
                          public IDegreeExpression_v0,
                          public IIncDecExpression_v0,
                          public ITextExpression_v0,
                          public IIndicatorExpression_v0,
                          public ITextValueExpression_v0 {
public:
    struct Settings {
        KVariant low { int32_t { 0 } };
        KVariant high { int32_t { 0 } };
        const char* unit = nullptr;
        int32_t decimals = 0;
        KVariant step { int32_t { 1 } };
    };

    DefaultExpression();
    explicit DefaultExpression(const Settings& settings);

    IExpression* getInterface(const char* name) override;
    int32_t checkModelItems(uint32_t count) override;
    int32_t onModelItemChanged(uint32_t itemNumber, int32_t reason) override;

    // Kind 0 is the first item's value; kinds 1 to 4 stand for themselves.
    int32_t getParameter(int32_t& value, uint32_t kind) override;
    int32_t setParameter(int32_t value, uint32_t kind) override;

    int32_t degreeToValue(KVariant& value, int32_t degree, uint32_t level) override;
    int32_t valueToDegree(int32_t& degree, const KVariant& value) override;

    // Larger strides with higher acceleration (1 to 9) on long ranges; 1 when a bound was hit.
    int32_t stepValue(KVariant& value, int32_t steps, uint32_t level, uint32_t acceleration) override;

    // A typed integer scaled by the decimals; saturates, then clamps (1 when clamped).
    int32_t textToValue(KVariant& value, const char* text, uint32_t length, uint32_t flags) override;
    int32_t getTextSize(uint32_t& size, const KVariant& value, uint32_t flags) override;
    // Flag bit 0 appends the unit.
    int32_t valueToText(char* buffer, uint32_t size, const KVariant& value, uint32_t flags) override;

    // A centre-zero bar over count cells.
    int32_t getIndicator(uint32_t* cells, const KVariant& value, uint32_t count) override;

    int32_t copyText(char* buffer, uint32_t size, const char* text, uint32_t length) override;
    int32_t copyDisplayText(char* buffer, uint32_t size, const char* text, uint32_t length) override;

    static constexpr uint32_t kWithUnit = 0x1;
    static constexpr uint32_t kIndicatorColour = 0xA8D94C;

private:
    uint32_t unitLength(uint32_t limit) const;

    ValueBounds m_bounds;
    std::string m_unit;
    int32_t m_decimals;
    KVariant m_step;
};

} // namespace UIExpressions
