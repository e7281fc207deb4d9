/*
 * Moves one value between a KVariant and the bytes of an element that a locator has already found
 * in an opened image. Reading picks the form by the record's value class and element size; writing
 * does the same in typed mode, while the two fill modes set the whole located range to one byte
 * value. Positions are taken as given, without a bounds check here. The codec holds only a
 * reference to the opened root, which has to outlive it.
 */
#include "mms/ImageElementCodec.h"

#include <cstring>

#include "klib/KVariant.h"
#include "mms/ImageLayout.h"
#include "mms/ImageLocator.h"
#include "mms/MmsResult.h"
#include "mms/SerializedRoot.h"

namespace MMS {

using namespace Image;

namespace {

    bool numberOf(const KVariant& value, int32_t* number)
    {
        bool ok = false;
        *number = value.toInt(&ok);
        return ok;
    }

    // A float is tested as a float, so 0.5 counts as non-zero whatever an integer conversion would
    // make of it. When the answer is false, nonZero must not be used.
    bool isNonZero(const KVariant& value, bool* nonZero)
    {
        if (value.getType() == KVariant::TypeFloat) {
            bool ok = false;
            *nonZero = value.toFloat(&ok) != 0.0f;
            return ok;
        }
        int32_t number = 0;
        if (!numberOf(value, &number))
            return false;
        *nonZero = number != 0;
        return true;
    }

    // The widening to 32 bits keeps the sign, so the single byte 0xFE gives -2. The values go
    // through memcpy because an element may stand at an unaligned position.
    int32_t readSigned(const uint8_t* at, uint32_t size, KVariant* out)
    {
        switch (size) {
        case 1: {
            int8_t v;
            std::memcpy(&v, at, 1);
            out->setInt32(v);
            return kResultOk;
        }
        case 2: {
            int16_t v;
            std::memcpy(&v, at, 2);
            out->setInt32(v);
            return kResultOk;
        }
        case 4: {
            int32_t v;
            std::memcpy(&v, at, 4);
            out->setInt32(v);
            return kResultOk;
        }
        default:
            return kResultInternal;
        }
    }

    int32_t readUnsigned(const uint8_t* at, uint32_t size, KVariant* out)
    {
        switch (size) {
        case 1:
            out->setUInt32(at[0]);
            return kResultOk;
        case 2: {
            uint16_t v;
            std::memcpy(&v, at, 2);
            out->setUInt32(v);
            return kResultOk;
        }
        case 4: {
            uint32_t v;
            std::memcpy(&v, at, 4);
            out->setUInt32(v);
            return kResultOk;
        }
        // Sizes other than 1, 2 and 4 are not numbers here: the element is handed out as a block
        // of its full size.
        default:
            return isFailure(out->setBinary(at, size)) ? kResultInternal : kResultOk;
        }
    }

    // The caller must have limited size to 1, 2 or 4, since whatever is not 1 or 2 stores four
    // bytes. Going through a narrower variable takes the low bits on hosts of either byte order:
    // -1 arrives as 0xFFFFFFFF and is stored as 0xFF in one byte.
    void storeInteger(uint8_t* at, uint32_t size, uint32_t bits)
    {
        if (size == 1) {
            at[0] = static_cast<uint8_t>(bits);
        } else if (size == 2) {
            const uint16_t v = static_cast<uint16_t>(bits);
            std::memcpy(at, &v, 2);
        } else {
            std::memcpy(at, &bits, 4);
        }
    }

} // namespace

int32_t ImageElementCodec::read(const ImageLocation& at, KVariant* out) const
{
    if (out == nullptr || !at.isParameter)
        return kResultBadArgument;
    const uint8_t* bytes = m_root.data() + at.bytePosition;
    const ParameterRecord& record = at.parameter;
    if (record.isBit()) {
        out->setUInt32((bytes[0] >> at.bitPosition) & 1u);
        return kResultOk;
    }
    switch (record.valueClass) {
    case kClassSigned:
        return readSigned(bytes, record.elementSize, out);
    case kClassUnsigned:
        return readUnsigned(bytes, record.elementSize, out);
    case kClassText: {
        // The element size bounds the text, because a text that fills its element is stored
        // without a terminator.
        const int32_t result = out->setString(reinterpret_cast<const char*>(bytes), record.elementSize);
        return isFailure(result) ? kResultInternal : kResultOk;
    }
    case kClassFloat: {
        if (record.elementSize != 4)
            return kResultInternal;
        float v;
        std::memcpy(&v, bytes, 4);
        out->setFloat(v);
        return kResultOk;
    }
    default:
        return kResultInternal;
    }
}

// The byte is read, changed and stored as a whole, so its other seven bits keep their values:
// setting bit 3 of 0x01 gives 0x09.
void ImageElementCodec::writeBit(const ImageLocation& at, bool on) const
{
    uint8_t& byte = m_root.data()[at.bytePosition];
    const uint8_t mask = static_cast<uint8_t>(1u << at.bitPosition);
    byte = on ? static_cast<uint8_t>(byte | mask) : static_cast<uint8_t>(byte & ~mask);
}

int32_t ImageElementCodec::writeTyped(const ImageLocation& at, const KVariant& value) const
{
    uint8_t* bytes = m_root.data() + at.bytePosition;
    const ParameterRecord& record = at.parameter;
    const uint32_t size = record.elementSize;
    if (record.isBit()) {
        bool on = false;
        if (!isNonZero(value, &on))
            return kResultInternal;
        writeBit(at, on);
        return kResultOk;
    }
    switch (record.valueClass) {
    case kClassSigned:
    case kClassUnsigned: {
        // Counterpart of the block case in readUnsigned. A shorter block is copied to the front of
        // the element and the bytes after it stay as they were; a longer one is refused.
        if (record.valueClass == kClassUnsigned && size != 1 && size != 2 && size != 4) {
            bool ok = false;
            const uint8_t* block = value.getBinary(&ok);
            const uint32_t length = value.getBinarySize();
            if (!ok || length > size)
                return kResultInternal;
            std::memcpy(bytes, block, length);
            return kResultOk;
        }
        int32_t number = 0;
        if ((size != 1 && size != 2 && size != 4) || !numberOf(value, &number))
            return kResultInternal;
        storeInteger(bytes, size, static_cast<uint32_t>(number));
        return kResultOk;
    }
    case kClassFloat: {
        bool ok = false;
        const float v = value.toFloat(&ok);
        if (size != 4 || !ok)
            return kResultInternal;
        std::memcpy(bytes, &v, 4);
        return kResultOk;
    }
    case kClassText: {
        bool ok = false;
        const char* text = value.getString(&ok);
        if (!ok)
            return kResultInternal;
        const uint32_t length = static_cast<uint32_t>(std::strlen(text));
        // A text of 8 characters still fits an element of 8 bytes, without its terminator; one of
        // 5 characters copies 6 bytes.
        if (length > size)
            return kResultInternal;
        // The terminator goes in when it fits, so a shorter text does not read on into old bytes.
        std::memcpy(bytes, text, length < size ? length + 1 : length);
        return kResultOk;
    }
    default:
        return kResultInternal;
    }
}

int32_t ImageElementCodec::write(const ImageLocation& at, const KVariant& value, uint8_t mode) const
{
    if (mode != kModeTyped && mode != kModeFillLowByte && mode != kModeFillFlag)
        return kResultBadArgument;
    if (mode == kModeTyped)
        return at.isParameter ? writeTyped(at, value) : kResultInternal;
    const bool bit = at.isParameter && at.parameter.isBit();
    if (mode == kModeFillLowByte) {
        int32_t number = 0;
        // A bit's location covers the whole byte that it shares, so a fill would overwrite the
        // neighbouring bits.
        if (bit)
            return kResultBadArgument;
        if (!numberOf(value, &number))
            return kResultInternal;
        // Only the low byte counts: 0x1234 fills the range with 0x34.
        std::memset(m_root.data() + at.bytePosition, number & 0xFF, at.byteCount);
        return kResultOk;
    }
    bool on = false;
    if (!isNonZero(value, &on))
        return kResultInternal;
    if (bit)
        writeBit(at, on);
    else
        std::memset(m_root.data() + at.bytePosition, on ? 0xFF : 0x00, at.byteCount);
    return kResultOk;
}

} // namespace MMS
