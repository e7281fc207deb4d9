/*
 * Derives the known-type test, the record class and the element size from a parameter's type code.
 */
#include "mms/ParameterType.h"

#include "mms/ImageLayout.h"

namespace MMS {

bool isKnownType(uint32_t type)
{
    return valueFormOf(type) != ValueForm::Unknown;
}

uint8_t valueClassOf(uint32_t type)
{
    switch (valueFormOf(type)) {
    case ValueForm::Signed:
        return Image::kClassSigned;
    case ValueForm::Unsigned:
        return Image::kClassUnsigned;
    case ValueForm::Float:
        return Image::kClassFloat;
    default:
        return Image::kClassText;
    }
}

uint32_t elementSizeOf(uint32_t type, uint32_t textMaximum)
{
    switch (type) {
    case kTypeBit:
        return 0;
    case kTypeString:
        return textMaximum;
    default:
        // 0x102 gives 2 from its low byte; 0x201 would give 1, so text needs its own case above.
        return isKnownType(type) ? (type & 0xFF) : 0;
    }
}

} // namespace MMS
