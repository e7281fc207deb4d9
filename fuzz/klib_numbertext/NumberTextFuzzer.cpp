// Number texts come from definition files: any bytes, any length, no terminator promised.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "klib/KVariant.h"
#include "klib/NumberText.h"

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The buffer goes in uncopied and without a terminator, so length is the parser's only bound.
    const auto* text = reinterpret_cast<const char*>(data);
    const auto length = static_cast<uint32_t>(size);

    KVariant value(int32_t(-1));
    // Both outputs start with marker values. A negative result must leave them as they are, so a
    // parser that writes an output before it fails trips the check below.
    uint32_t kind = 99;
    const int32_t result = parseNumberText(&value, &kind, text, length);
    if (result < 0) {
        check(result == kNumberTextMissingArgument || result == kNumberTextMalformed);
        check(kind == 99 && value.getType() == KVariant::TypeInt32 && value.getInteger() == -1);
    } else {
        check(result == kNumberTextEndedByNul || result == kNumberTextFilledLength);
        check(kind <= NumberKindFloat);
        const uint32_t expectedType = kind == NumberKindUnsigned ? KVariant::TypeUInt32
            : kind == NumberKindSigned                            ? KVariant::TypeInt32
                                                                  : KVariant::TypeFloat;
        check(value.getType() == expectedType);
        // A float that was accepted must be finite, so digits too large for the type may not come
        // back as infinity or NaN.
        if (kind == NumberKindFloat)
            check(std::isfinite(value.toFloat()));
    }

    uint32_t bits = 0;
    kind = 99;
    // The second parser is held to less: the kind is checked on success, the bits are not.
    const int32_t floatResult = parseFloatText(&bits, &kind, text, length);
    check(floatResult < 0 || kind <= NumberKindFloat);
    return 0;
}
