/*
 * Converts attribute values between variants, integers, floats and 32-bit words. A word carries no
 * type: the value form decides whether its bits are read as signed, unsigned or float, so writer
 * and reader must agree on it. Failed conversions return false and leave out unwritten. Range
 * checks are left to the caller, with integerRange() supplying the limits.
 */
#include "mms/ParameterForm.h"

#include <cmath>
#include <cstring>

#include "klib/KVariant.h"

namespace MMS {
namespace ParameterForm {

namespace {
constexpr double kIntegerLimit = 1099511627776.0;  // 2^40: beyond every 32-bit range, exact in double
} // namespace

bool toInteger(const KVariant& value, int64_t* out)
{
    switch (value.getType()) {
    case KVariant::TypeInt32:
        *out = value.getInteger();
        return true;
    // The cast to 32 unsigned bits comes before widening, so the bits 0xFFFFFFFF count as
    // 4294967295 and not as -1.
    case KVariant::TypeUInt32:
        *out = static_cast<uint32_t>(value.getInteger());
        return true;
    case KVariant::TypeFloat: {
        const double number = value.toDouble();
        if (std::isnan(number))
            return false;
        // Fractions are cut toward zero, so 127.9 becomes 127. The clamp keeps the cast to int64_t
        // defined for huge or infinite input, and a clamped value still fails every 32-bit range
        // check.
        const double cut = std::trunc(number);
        *out = static_cast<int64_t>(cut > kIntegerLimit ? kIntegerLimit : (cut < -kIntegerLimit ? -kIntegerLimit : cut));
        return true;
    }
    default:
        return false;
    }
}

bool toFloat(const KVariant& value, float* out)
{
    bool ok = false;
    const float number = value.toFloat(&ok);
    if (ok)
        *out = number;
    return ok;
}

bool toUnsignedWord(const KVariant& value, uint32_t* out)
{
    // Integer variants keep their 32 bits, so -1 becomes 0xFFFFFFFF. Floats are clamped instead:
    // -3.5 gives 0 and 5e9 gives 0xFFFFFFFF.
    if (value.getType() == KVariant::TypeInt32 || value.getType() == KVariant::TypeUInt32) {
        *out = static_cast<uint32_t>(value.getInteger());
        return true;
    }
    int64_t number = 0;
    if (!toInteger(value, &number))
        return false;
    *out = number < 0 ? 0u : (number > 0xFFFFFFFFll ? 0xFFFFFFFFu : static_cast<uint32_t>(number));
    return true;
}

void integerRange(uint32_t type, int64_t* lowest, int64_t* highest)
{
    switch (type) {
    case kTypeInt8:
        *lowest = -128;
        *highest = 127;
        break;
    case kTypeInt16:
        *lowest = -32768;
        *highest = 32767;
        break;
    case kTypeInt32:
        *lowest = -2147483648ll;
        *highest = 2147483647ll;
        break;
    case kTypeBit:
        *lowest = 0;
        *highest = 1;
        break;
    case kTypeUInt8:
        *lowest = 0;
        *highest = 255;
        break;
    case kTypeUInt16:
        *lowest = 0;
        *highest = 65535;
        break;
    // Any type not listed gets the full unsigned 32-bit range.
    default:
        *lowest = 0;
        *highest = 4294967295ll;
        break;
    }
}

void wordToVariant(uint32_t type, uint32_t word, KVariant* out)
{
    switch (valueFormOf(type)) {
    case ValueForm::Signed:
        out->setInt32(static_cast<int32_t>(word));
        break;
    case ValueForm::Float:
        out->setFloat(wordFloat(word));
        break;
    default:
        out->setUInt32(word);
        break;
    }
}

uint32_t floatWord(float value)
{
    // The bits are copied, not converted: 1.0f becomes 0x3F800000. A pointer cast would break the
    // aliasing rules.
    uint32_t word;
    std::memcpy(&word, &value, sizeof(word));
    return word;
}

float wordFloat(uint32_t word)
{
    float value;
    std::memcpy(&value, &word, sizeof(value));
    return value;
}

int compareWords(ValueForm form, uint32_t first, uint32_t second)
{
    // The form decides the order: 0xFFFFFFFF is below 1 as a signed word (-1) but above it as an
    // unsigned one.
    switch (form) {
    case ValueForm::Signed: {
        const auto a = static_cast<int32_t>(first);
        const auto b = static_cast<int32_t>(second);
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    // A NaN on either side yields 0, as if equal, because both comparisons are false.
    case ValueForm::Float: {
        const float a = wordFloat(first);
        const float b = wordFloat(second);
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    default:
        return first < second ? -1 : (first > second ? 1 : 0);
    }
}

} // namespace ParameterForm
} // namespace MMS
