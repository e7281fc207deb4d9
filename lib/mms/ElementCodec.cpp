/*
 * Converts single parameter elements between their bytes in the data image and KVariant values.
 * Reading, writing and keeping all find the element through the same place calculation, which
 * gives a byte offset and, for bits, a mask. A write encodes into a local buffer first and then
 * compares it with the image, so the caller learns whether anything changed and a refused value
 * leaves the image alone.
 */
#include "mms/ElementCodec.h"

#include <cmath>
#include <cstring>

#include "klib/KVariant.h"
#include "klib/Report.h"
#include "mms/IntegerBytes.h"
#include "mms/KeptElement.h"
#include "mms/MmsResult.h"
#include "mms/MmsText.h"
#include "mms/ParameterForm.h"
#include "mms/ParameterNode.h"
#include "mms/ValueImages.h"

namespace MMS {

namespace {

constexpr uint32_t kMaxEncoded = 1024;

struct Place
{
    uint64_t byte;
    uint8_t mask;  // bit parameters
};

// Computes in 64 bits so that large positions and indexes can't wrap and pass the bounds check.
// Bits are counted from bitBase: with base 3, index 7 is bit 10, which lies in byte 1 under mask
// 4.
Place placeOf(const ParameterNode& parameter, uint32_t valuePosition, uint32_t index)
{
    const uint64_t start = uint64_t{valuePosition} + parameter.valueArea().base;
    if (parameter.isBit()) {
        const uint64_t bit = uint64_t{parameter.bitBase()} + index;
        return Place{start + bit / 8, static_cast<uint8_t>(1u << (bit % 8))};
    }
    return Place{start + uint64_t{index} * parameter.elementSize(), 0};
}

// Floats are tested directly instead of through an integer, so 0.5 counts as set. When ok comes
// back false, the returned value has no meaning.
bool isNonZero(const KVariant& value, bool* ok)
{
    if (value.getType() == KVariant::TypeFloat) {
        *ok = !std::isnan(value.toFloat());
        return value.toFloat() != 0.0f;
    }
    int64_t number = 0;
    *ok = ParameterForm::toInteger(value, &number);
    return number != 0;
}

} // namespace

bool ElementCodec::isInside(const ParameterNode& parameter, const ValueImages& images, uint32_t valuePosition,
                            uint32_t index)
{
    // The place is only arithmetic here; no image byte is touched until the range is known. A bit
    // needs just the one byte that holds it.
    const Place place = placeOf(parameter, valuePosition, index);
    const uint64_t size = parameter.isBit() ? 1 : parameter.elementSize();
    return images.data != nullptr && place.byte + size <= images.dataSize;
}

uint32_t ElementCodec::encodedSize(const ParameterNode& parameter)
{
    return parameter.isBit() ? 1 : parameter.elementSize();
}

int32_t ElementCodec::read(const ParameterNode& parameter, const ValueImages& images, uint32_t valuePosition,
                           uint32_t index, KVariant* out)
{
    if (out == nullptr)
        return kResultBadArgument;
    if (!isInside(parameter, images, valuePosition, index)) {
        K_DBGBRK();
        return kResultBadArgument;
    }
    const Place place = placeOf(parameter, valuePosition, index);
    const uint8_t* at = images.data + place.byte;
    const uint32_t size = parameter.elementSize();
    switch (parameter.form()) {
    case ValueForm::Signed:
        out->setInt32(static_cast<int32_t>(loadSignedElement(at, size)));
        return kResultOk;
    case ValueForm::Unsigned:
        out->setUInt32(parameter.isBit() ? ((at[0] & place.mask) != 0 ? 1u : 0u) : loadUnsignedElement(at, size));
        return kResultOk;
    case ValueForm::Float: {
        // Copied bytewise because the element may lie at an address not aligned for a float.
        float value;
        std::memcpy(&value, at, sizeof(value));
        out->setFloat(value);
        return kResultOk;
    }
    case ValueForm::Text:
        // The size bounds the text, since one that fills its element has no NUL behind it.
        return isFailure(out->setString(reinterpret_cast<const char*>(at), size)) ? kResultNoMemory : kResultOk;
    default:
        return kResultBadArgument;
    }
}

bool ElementCodec::encode(const ParameterNode& parameter, const KVariant& value, uint8_t* bytes)
{
    const uint32_t size = parameter.elementSize();
    switch (parameter.form()) {
    case ValueForm::Signed:
    case ValueForm::Unsigned: {
        if (parameter.isBit()) {
            bool ok = false;
            bytes[0] = isNonZero(value, &ok) ? 1 : 0;
            return ok;
        }
        int64_t number = 0;
        if (!ParameterForm::toInteger(value, &number))
            return false;
        // Higher bits are dropped without an error: 300 stored in one byte becomes 44, and -1 in
        // two bytes becomes 65535. A range check has to happen before this call.
        storeLowBits(bytes, size, static_cast<uint32_t>(static_cast<uint64_t>(number)));
        return true;
    }
    case ValueForm::Float: {
        float number = 0.0f;
        if (!ParameterForm::toFloat(value, &number) || std::isnan(number))
            return false;
        std::memcpy(bytes, &number, sizeof(number));
        return true;
    }
    case ValueForm::Text: {
        const char* text = value.getString();
        if (text == nullptr)
            return false;
        const uint32_t length = mmsTextLength(text, KVariant::kMaxStringSize);
        // A text as long as the element is accepted and then stored without a NUL.
        if (length > size || size > kMaxEncoded)
            return false;
        // Clearing the rest removes leftovers of a longer text and makes equal texts equal in
        // every byte, which the comparison in write relies on.
        std::memset(bytes, 0, size);
        std::memcpy(bytes, text, length);
        return true;
    }
    default:
        return false;
    }
}

int32_t ElementCodec::write(const ParameterNode& parameter, const ValueImages& images, uint32_t valuePosition,
                            uint32_t index, const KVariant& value)
{
    if (!isInside(parameter, images, valuePosition, index)) {
        K_DBGBRK();
        return kResultBadArgument;
    }
    uint8_t bytes[kMaxEncoded];
    // The size test must come first, because encode fills the buffer without knowing its length.
    if (encodedSize(parameter) > kMaxEncoded || !encode(parameter, value, bytes))
        return kResultBadArgument;
    const Place place = placeOf(parameter, valuePosition, index);
    uint8_t* at = images.data + place.byte;
    if (parameter.isBit()) {
        const bool on = bytes[0] != 0;
        // Only the element's own bit is compared and replaced; the other seven bits of the byte
        // may belong to neighbouring elements.
        if (((at[0] & place.mask) != 0) == on)
            return kResultOk;
        at[0] = static_cast<uint8_t>(on ? (at[0] | place.mask) : (at[0] & ~place.mask));
        return kStatusChanged;
    }
    const uint32_t size = parameter.elementSize();
    if (std::memcmp(at, bytes, size) == 0)
        return kResultOk;
    std::memcpy(at, bytes, size);
    return kStatusChanged;
}

void ElementCodec::keep(const ParameterNode& parameter, const ValueImages& images, uint32_t valuePosition,
                        uint32_t index, const KVariant& stored, KeptElement* out)
{
    *out = KeptElement{};
    const ValueForm form = parameter.form();
    // The output has been cleared by now, so each early return means that nothing is kept.
    if ((form != ValueForm::Signed && form != ValueForm::Unsigned) || parameter.isBit())
        return;
    int64_t number = 0;
    // The type is tested as well as the conversion, so a float or text that would convert to an
    // integer isn't kept.
    if ((stored.getType() != KVariant::TypeInt32 && stored.getType() != KVariant::TypeUInt32) ||
        !ParameterForm::toInteger(stored, &number))
        return;
    const Place place = placeOf(parameter, valuePosition, index);
    const uint32_t size = parameter.elementSize();
    if (images.data == nullptr || place.byte + size > images.dataSize)
        return;
    *out = KeptElement::ifReadsBack(images.data + place.byte, size, number, form == ValueForm::Signed);
}

} // namespace MMS
