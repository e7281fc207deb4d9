#pragma once

#include <cstdint>

namespace MMS {

struct ParameterDefinition;

// The checks of a parameter definition's optional attributes: an attribute that fails its
// check is dropped (its flag stays clear) and the parameter is still made.
class ParameterAttributeCheck
{
public:
    static constexpr uint8_t kMinimum = 0x01;
    static constexpr uint8_t kMaximum = 0x02;
    static constexpr uint8_t kDefault = 0x04;
    static constexpr uint8_t kStep = 0x08;
    static constexpr uint8_t kNominal = 0x10;

    // Longest text a KVariant can hold: text parameters with a longer maximum are refused.
    static constexpr uint32_t kMaxTextLength = 1023;

    struct Accepted
    {
        uint32_t minimum;
        uint32_t maximum;
        uint32_t defaultValue;
        uint32_t step;
        uint32_t nominal;
        uint8_t flags;
    };

    // Words in the parameter's own form. 0, or 0x80000001 for a text maximum above 1023.
    static int32_t check(const ParameterDefinition& definition, Accepted* accepted);

private:
    static void checkText(const ParameterDefinition& definition, Accepted* accepted);
    static void checkInteger(const ParameterDefinition& definition, Accepted* accepted);
    static void checkFloat(const ParameterDefinition& definition, Accepted* accepted);
};

} // namespace MMS
