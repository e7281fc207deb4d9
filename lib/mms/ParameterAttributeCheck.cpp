/*
 * Turns a definition's optional attributes into 32-bit words, with a flag for each one accepted.
 * check() zeroes the result and picks the text, integer or float path by the type's value form. On
 * the number paths each attribute is first converted on its own, then orderBounds() weighs the
 * limits and the default against each other, and the step is tested after that. clearDropped()
 * comes last, because a word may have been written for an attribute that a later test turned down.
 */
#include "mms/ParameterAttributeCheck.h"

#include <cfloat>
#include <cmath>

#include "klib/KVariant.h"
#include "klib/Report.h"
#include "mms/MmsResult.h"
#include "mms/ParameterDefinition.h"
#include "mms/ParameterForm.h"
#include "mms/ParameterType.h"

namespace MMS {

namespace {

using ParameterForm::compareWords;

// An integer attribute that converts and lies in the type's range, as its word. Unsigned
// types check only the upper bound, on the converted value.
bool integerWord(const KVariant* value, uint32_t type, uint32_t* word)
{
    // An absent attribute fails like an unconvertible one; word is written only on success.
    if (value == nullptr)
        return false;
    int64_t lowest = 0;
    int64_t highest = 0;
    ParameterForm::integerRange(type, &lowest, &highest);
    // For an 8-bit type, integer -1 converts to 4294967295 and fails against 255, while a float
    // -3.5 is clamped to 0 and passes.
    if (valueFormOf(type) == ValueForm::Unsigned) {
        uint32_t converted = 0;
        if (!ParameterForm::toUnsignedWord(*value, &converted) || converted > highest)
            return false;
        *word = converted;
        return true;
    }
    // Compared in 64 bits before narrowing, so 200 for a signed 8-bit type is refused rather than
    // wrapped.
    int64_t number = 0;
    if (!ParameterForm::toInteger(*value, &number) || number < lowest || number > highest)
        return false;
    *word = static_cast<uint32_t>(static_cast<int32_t>(number));
    return true;
}

// Refuses infinities and NaN, so accepted words always have an order when orderBounds() compares
// them.
bool floatWord(const KVariant* value, uint32_t* word)
{
    float number = 0.0f;
    if (value == nullptr || !ParameterForm::toFloat(*value, &number) || !std::isfinite(number) ||
        std::fabs(number) > FLT_MAX)
        return false;
    *word = ParameterForm::floatWord(number);
    return true;
}

// Minimum, maximum, default and nominal of a number parameter, ordered as the checks ask.
void orderBounds(ValueForm form, bool minimumOk, bool maximumOk, bool defaultOk, bool nominalOk,
                 ParameterAttributeCheck::Accepted* accepted)
{
    using Check = ParameterAttributeCheck;
    // The minimum is not tested against the others, so it wins a conflict. With minimum 10,
    // maximum 5 and default 7, the maximum is dropped, and then the default too, being below 10.
    if (minimumOk)
        accepted->flags |= Check::kMinimum;
    if (maximumOk && !(minimumOk && compareWords(form, accepted->maximum, accepted->minimum) < 0))
        accepted->flags |= Check::kMaximum;
    // Limits count by their flags, not by the arguments, so a maximum dropped above no longer
    // restricts the default.
    const bool aboveMinimum = (accepted->flags & Check::kMinimum) == 0 ||
                              compareWords(form, accepted->defaultValue, accepted->minimum) >= 0;
    const bool belowMaximum = (accepted->flags & Check::kMaximum) == 0 ||
                              compareWords(form, accepted->defaultValue, accepted->maximum) <= 0;
    if (defaultOk && aboveMinimum && belowMaximum)
        accepted->flags |= Check::kDefault;
    // The nominal value is not held against minimum and maximum; only its own conversion counts.
    if (nominalOk)
        accepted->flags |= Check::kNominal;
}

// A dropped attribute leaves no word behind.
void clearDropped(ParameterAttributeCheck::Accepted* accepted)
{
    using Check = ParameterAttributeCheck;
    // Needed for values that converted but lost a later test, such as a maximum below the minimum
    // or a float step of -1.
    const uint8_t flags = accepted->flags;
    if ((flags & Check::kMinimum) == 0)
        accepted->minimum = 0;
    if ((flags & Check::kMaximum) == 0)
        accepted->maximum = 0;
    if ((flags & Check::kDefault) == 0)
        accepted->defaultValue = 0;
    if ((flags & Check::kStep) == 0)
        accepted->step = 0;
    if ((flags & Check::kNominal) == 0)
        accepted->nominal = 0;
}

} // namespace

int32_t ParameterAttributeCheck::check(const ParameterDefinition& definition, Accepted* accepted)
{
    *accepted = Accepted{0, 0, 0, 0, 0, 0};
    switch (valueFormOf(definition.type)) {
    case ValueForm::Text:
        checkText(definition, accepted);
        // Here the maximum is a length in bytes: 1023 passes, while 1024 fails the whole parameter
        // instead of just dropping the attribute.
        if ((accepted->flags & kMaximum) != 0 && accepted->maximum > kMaxTextLength) {
            setReportLocation(__FILE__, __LINE__);
            reportError("[E] ParameterNode::setUp - Text parameter '%s' of %u bytes is longer than a value holds!\n",
                        definition.name, accepted->maximum);
            return kResultInternal;
        }
        return kResultOk;
    case ValueForm::Signed:
    case ValueForm::Unsigned:
        checkInteger(definition, accepted);
        clearDropped(accepted);
        return kResultOk;
    case ValueForm::Float:
        checkFloat(definition, accepted);
        clearDropped(accepted);
        return kResultOk;
    default:
        return kResultInternal;
    }
}

void ParameterAttributeCheck::checkText(const ParameterDefinition& definition, Accepted* accepted)
{
    // An absent maximum is accepted as length 0; one that is negative or does not convert also
    // leaves 0, but without the flag.
    if (definition.maximum == nullptr) {
        accepted->flags |= kMaximum;  // no maximum: length 0
    } else {
        int64_t length = 0;
        // The upper limit keeps the cast exact: 4294967296 is dropped instead of turning into
        // length 0.
        if (ParameterForm::toInteger(*definition.maximum, &length) && length >= 0 && length <= 0xFFFFFFFFll) {
            accepted->maximum = static_cast<uint32_t>(length);
            accepted->flags |= kMaximum;
        }
    }
    // These words are text offsets, so they are not compared with the maximum, which is a length.
    if (definition.defaultValue != nullptr &&
        ParameterForm::toUnsignedWord(*definition.defaultValue, &accepted->defaultValue))
        accepted->flags |= kDefault;
    if (definition.nominal != nullptr && ParameterForm::toUnsignedWord(*definition.nominal, &accepted->nominal))
        accepted->flags |= kNominal;
}

void ParameterAttributeCheck::checkInteger(const ParameterDefinition& definition, Accepted* accepted)
{
    const uint32_t type = definition.type;
    const bool minimumOk = integerWord(definition.minimum, type, &accepted->minimum);
    const bool maximumOk = integerWord(definition.maximum, type, &accepted->maximum);
    const bool defaultOk = integerWord(definition.defaultValue, type, &accepted->defaultValue);
    const bool nominalOk = integerWord(definition.nominal, type, &accepted->nominal);
    orderBounds(valueFormOf(type), minimumOk, maximumOk, defaultOk, nominalOk, accepted);
    // A step of 0 is dropped, and a bit parameter takes no step even when one is defined.
    if (type != kTypeBit && integerWord(definition.step, type, &accepted->step) && accepted->step != 0)
        accepted->flags |= kStep;
}

void ParameterAttributeCheck::checkFloat(const ParameterDefinition& definition, Accepted* accepted)
{
    const bool minimumOk = floatWord(definition.minimum, &accepted->minimum);
    const bool maximumOk = floatWord(definition.maximum, &accepted->maximum);
    const bool defaultOk = floatWord(definition.defaultValue, &accepted->defaultValue);
    const bool nominalOk = floatWord(definition.nominal, &accepted->nominal);
    orderBounds(ValueForm::Float, minimumOk, maximumOk, defaultOk, nominalOk, accepted);
    // The word must be read back as a float for this test: as an integer, the bits of -1.0 would
    // look positive.
    if (floatWord(definition.step, &accepted->step) && ParameterForm::wordFloat(accepted->step) > 0.0f)
        accepted->flags |= kStep;
}

} // namespace MMS
