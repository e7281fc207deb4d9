// The console network protocol's frame layer: big-endian numbers, the header, typed parameters
// read and added, and the status a reply carries.
#include "comctrl/Core/comctrl_ConsoleNetworkProtocol.h"

#include "comctrl/Core/comctrl_Result.h"
#include "klib/KVariant.h"
#include "klib/Report.h"

#include <cstring>

namespace ComControl {

namespace {

    // Reports a refused frame: the consistency report first, then the line.
#define CNP_PARSE_ERROR(...)                                                                                           \
    do {                                                                                                               \
        K_DBGBRK();                                                                                                    \
        reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__, __VA_ARGS__);                                        \
    } while (0)

    bool isStringType(uint8_t type)
    {
        // The whole range 0x30 to 0x3F counts as text, one byte per element and with a terminator.
        return type >= 0x30 && type <= 0x3F;
    }

    uint32_t elementSize(uint8_t type)
    {
        // For numbers the low four bits of the type are the width in bytes: 0x11 has 1. Text types
        // do not follow that rule and are set to 1 explicitly.
        return isStringType(type) ? 1u : (type & 0x0Fu);
    }

    int32_t convertElement(const uint8_t* source, uint8_t fromType, uint8_t toType, uint8_t* target)
    {
        // Each number passes through 32 bits: the source type decides how it is widened, the
        // target type how much is kept. A signed byte 0xFF becomes 0xFFFFFFFF and arrives in 16
        // bits as 0xFFFF, an unsigned one arrives as 0x00FF.
        uint32_t bits = 0;
        switch (fromType) {
        case kCnpUInt8:
        case kCnpUInt16:
        case kCnpUInt32:
            bits = getBigEndianUnsigned(source, fromType & 0x0Fu);
            break;
        case kCnpInt8:
        case kCnpInt16:
        case kCnpInt32:
            bits = static_cast<uint32_t>(getBigEndianSigned(source, fromType & 0x0Fu));
            break;
        default:
            if (isStringType(fromType))
                CNP_PARSE_ERROR("[E] cnpGetValue (Error:Parameter FromType String)!!!!!!!!!!\n");
            else
                CNP_PARSE_ERROR("[E] cnpGetValue (Error:Parameter FromType Unknown)!!!!!!!!!!\n");
            return kResultMalformed;
        }
        // Narrowing keeps the low bits without a report: 0x0180 read into one byte gives 0x80.
        // Signed and unsigned targets share a case because the stored bits are the same.
        switch (toType) {
        case kCnpUInt8:
        case kCnpInt8:
            *target = static_cast<uint8_t>(bits);
            return kResultOk;
        case kCnpUInt16:
        case kCnpInt16: {
            const uint16_t value = static_cast<uint16_t>(bits);
            // Copied bytewise because target is a plain byte pointer with no promise of alignment;
            // the result is in the host's byte order.
            std::memcpy(target, &value, sizeof value);
            return kResultOk;
        }
        case kCnpUInt32:
        case kCnpInt32:
            std::memcpy(target, &bits, sizeof bits);
            return kResultOk;
        default:
            CNP_PARSE_ERROR("[E] cnpGetValue (Error:Parameter ToType Unknown)!!!!!!!!!!\n");
            return kResultMalformed;
        }
    }

} // namespace

int32_t putBigEndian(uint8_t* buffer, uint32_t n, uint32_t value)
{
    if (buffer == nullptr || n < 1 || n > 4)
        return kResultFailed;
    // The highest byte goes first: for n = 3 and 0x123456 the shifts are 16, 8 and 0, giving 12 34
    // 56. Bits above n bytes are dropped.
    for (uint32_t i = 0; i < n; ++i)
        buffer[i] = static_cast<uint8_t>(value >> (8 * (n - 1 - i)));
    return kResultOk;
}

uint32_t getBigEndianUnsigned(const uint8_t* data, uint32_t n)
{
    // The 0 for a bad argument looks like a 0 that was read, so callers must check pointer and
    // width themselves.
    if (data == nullptr || n < 1 || n > 4)
        return 0;
    uint32_t value = 0;
    for (uint32_t i = 0; i < n; ++i)
        value = (value << 8) | data[i];
    return value;
}

int32_t getBigEndianSigned(const uint8_t* data, uint32_t n)
{
    const uint32_t value = getBigEndianUnsigned(data, n);
    // Four bytes already fill the result. The test also keeps n = 0 away from the shift below,
    // whose count would wrap.
    if (data == nullptr || n < 1 || n > 4 || n == 4)
        return static_cast<int32_t>(value);
    // Flipping the sign bit and subtracting it extends the sign. One byte 0xFE: 0xFE ^ 0x80 =
    // 0x7E, less 0x80 is -2; 0x05 becomes 0x85 and then 5 again.
    const uint32_t sign = 1u << (8 * n - 1);
    return static_cast<int32_t>((value ^ sign) - sign);
}

// The header is the version in byte 0, the length in bytes 1 to 4, the code in bytes 5 to 7 and
// the parameter count in byte 8. The length does not count the first five bytes, so a frame of 20
// bytes carries 15. The received size must match exactly: trailing bytes are refused as well as
// missing ones.
int32_t cnpGetCommand(const uint8_t* frame, uint32_t size, uint8_t version, uint32_t* code, uint8_t* versionOut)
{
    if (frame == nullptr || code == nullptr)
        return kResultBadArgument;
    // Comes first because the version is read from byte 0 next.
    if (size == 0) {
        CNP_PARSE_ERROR("[E] cnpGetCommand (Error:size)\n");
        return kResultMalformed;
    }
    // Stored before the comparison, so the caller learns the version of a refused frame too.
    if (versionOut != nullptr)
        *versionOut = frame[0];
    if (frame[0] != version) {
        CNP_PARSE_ERROR("[E] cnpGetCommand (Error:command version)\n");
        return kResultMalformed;
    }
    // A frame shorter than its header cannot hold the code and count that follow the length.
    if (size < kCnpHeaderSize || uint64_t { getBigEndianUnsigned(frame + 1, 4) } + 5 != size) {
        CNP_PARSE_ERROR("[E] cnpGetCommand (Error:size)\n");
        return kResultMalformed;
    }
    *code = getBigEndianUnsigned(frame + 5, 3);
    return kResultOk;
}

int32_t cnpInitParse(const uint8_t* frame, CnpParseState* cursor)
{
    if (frame == nullptr || cursor == nullptr)
        return kResultBadArgument;
    // There is no size argument here, so the header must already be known to lie in the buffer;
    // the command parsers call cnpGetCommand first.
    cursor->parametersRead = 0;
    cursor->position = kCnpHeaderSize;
    // In 32 bits a length of 0xFFFFFFFE plus 5 would wrap to 3. The sum is made in 64 bits and
    // capped at the largest value the field can hold.
    const uint64_t frameSize = uint64_t { getBigEndianUnsigned(frame + 1, 4) } + 5;
    cursor->frameSize = frameSize > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(frameSize);
    cursor->parameterCount = frame[8];
    return kResultOk;
}

int32_t cnpGetDataPtr(
    const uint8_t* frame, CnpParseState* cursor, bool requireString, const uint8_t** data, uint32_t* count)
{
    if (frame == nullptr || cursor == nullptr || data == nullptr)
        return kResultBadArgument;
    // On each refusal in this function the cursor stays where it was; it moves once all checks
    // have passed.
    if (cursor->parametersRead >= cursor->parameterCount) {
        CNP_PARSE_ERROR("[E] cnpGetDataPtr (Error:parse 0)\n");
        return kResultMalformed;
    }
    const uint64_t head = cursor->position;
    if (head + kCnpParameterHeadSize > cursor->frameSize) {
        CNP_PARSE_ERROR("[E] cnpGetDataPtr (Error:parse 1)\n");
        return kResultMalformed;
    }
    const uint8_t type = frame[head];
    const uint32_t elements = getBigEndianUnsigned(frame + head + 1, 4);
    // The end of the parameter: three 32-bit numbers take the head plus 12 bytes. The product
    // needs 64 bits, since a large announced count would wrap in 32 and slip under the frame size.
    const uint64_t end = head + kCnpParameterHeadSize + uint64_t { elements } * elementSize(type);
    if (end > cursor->frameSize) {
        CNP_PARSE_ERROR("[E] cnpGetDataPtr (Error:parse 2)\n");
        return kResultMalformed;
    }
    // The last counted byte must be the terminator, so callers can use the pointer as a C string.
    // An empty parameter has no last byte to test and is returned as null.
    if (isStringType(type) && elements > 0 && frame[end - 1] != 0) {
        CNP_PARSE_ERROR("[E] cnpGetDataPtr (Error:parse 3)\n");
        return kResultMalformed;
    }
    if (!isStringType(type) && requireString) {
        CNP_PARSE_ERROR("[E] cnpGetDataPtr (Error:parse 4)\n");
        return kResultMalformed;
    }
    // The cast loses nothing because end is at most the 32-bit frameSize. Numbers behind *data are
    // still big-endian; callers that want host order use cnpGetDataValue.
    cursor->position = static_cast<uint32_t>(end);
    ++cursor->parametersRead;
    *data = elements > 0 ? frame + head + kCnpParameterHeadSize : nullptr;
    if (count != nullptr)
        *count = elements;
    return kResultOk;
}

int32_t cnpGetDataValue(
    const uint8_t* frame, CnpParseState* cursor, uint8_t targetType, void* target, uint32_t maxCount)
{
    if (frame == nullptr || cursor == nullptr || target == nullptr)
        return kResultBadArgument;
    // The three Japanese lines are in Shift-JIS, the code page the debug console window reads.
    if (cursor->parametersRead >= cursor->parameterCount) {
        CNP_PARSE_ERROR(
            "[E] cnpGetDataValue -> Parse Error "
            "\x83\x70\x83\x89\x83\x81\x81\x5B\x83\x5E\x90\x94(%d) " // パラメータ数
            "\x8C\xBB\x8D\xDD\x82\xCC\x83\x70\x83\x89\x83\x81\x81\x5B\x83\x5E\x88\xCA\x92\x75(%d)\n", // 現在のパラメータ位置
            cursor->parameterCount, cursor->parametersRead);
        return kResultMalformed;
    }
    // Text cannot be converted element by element; this is the caller's mistake and not the
    // frame's, so nothing is reported.
    if (targetType == kCnpString)
        return kResultBadArgument;
    const uint64_t head = cursor->position;
    if (head + kCnpParameterHeadSize > cursor->frameSize) {
        CNP_PARSE_ERROR("[E] cnpGetDataValue -> Parse Error "
                        // データがあると思われる位置
                        "\x83\x66\x81\x5B\x83\x5E\x82\xAA\x82\xA0\x82\xE9\x82\xC6\x8E\x76\x82\xED\x82\xEA\x82\xE9\x88"
                        "\xCA\x92\x75(%d) "
                        "\x83\x6F\x83\x62\x83\x74\x83\x40\x83\x54\x83\x43\x83\x59(%d)\n", // バッファサイズ
            static_cast<int32_t>(head + kCnpParameterHeadSize), static_cast<int32_t>(cursor->frameSize));
        return kResultMalformed;
    }
    const uint8_t type = frame[head];
    // The count comes from the frame and is checked twice before use: against the frame's end,
    // then against the room in target.
    const uint32_t elements = getBigEndianUnsigned(frame + head + 1, 4);
    const uint32_t size = elementSize(type);
    const uint64_t end = head + kCnpParameterHeadSize + uint64_t { elements } * size;
    if (end > cursor->frameSize) {
        CNP_PARSE_ERROR("[E] cnpGetDataValue (Error:"
                        "\x91\x7A\x92\xE8\x83\x54\x83\x43\x83\x59(%d)," // 想定サイズ
                        "\x8E\xC0\x83\x54\x83\x43\x83\x59(%d))\n", // 実サイズ
            static_cast<int32_t>(end > 0x7FFFFFFF ? 0x7FFFFFFF : end), static_cast<int32_t>(cursor->frameSize));
        return kResultMalformed;
    }
    // Must precede the loop, which would otherwise write past the caller's array. A smaller count
    // is accepted, and the remaining elements keep their old values.
    if (elements > maxCount) {
        CNP_PARSE_ERROR("[E] cnpGetDataValue (Parse Error 3)\n");
        return kResultMalformed;
    }
    // Source and target widths are separate, so 8-bit elements can fill a 32-bit array: the source
    // advances by 1, the target by 4.
    const uint32_t targetSize = targetType & 0x0Fu;
    auto* out = static_cast<uint8_t*>(target);
    for (uint32_t i = 0; i < elements; ++i) {
        const int32_t result = convertElement(
            frame + head + kCnpParameterHeadSize + uint64_t { i } * size, type, targetType, out + i * targetSize);
        // The types are the same for all elements, so a refusal comes at the first one, before
        // target has been written.
        if (result < 0)
            return result;
    }
    cursor->position = static_cast<uint32_t>(end);
    ++cursor->parametersRead;
    return kResultOk;
}

int32_t cnpGetDataValueForSetPrm(const uint8_t* frame, CnpParseState* cursor, KVariant* value)
{
    if (frame == nullptr || cursor == nullptr || value == nullptr)
        return kResultBadArgument;
    if (cursor->parametersRead >= cursor->parameterCount) {
        CNP_PARSE_ERROR("[E] cnpGetDataValueForSetPrm (Error:parse 0)\n");
        return kResultMalformed;
    }
    const uint64_t head = cursor->position;
    // A text is handed to cnpGetDataPtr for its bounds and terminator checks. The head is tested
    // for room before its type byte is read.
    if (head + kCnpParameterHeadSize <= cursor->frameSize && frame[head] == kCnpString) {
        const uint8_t* text = nullptr;
        uint32_t count = 0;
        const int32_t result = cnpGetDataPtr(frame, cursor, true, &text, &count);
        if (result < 0)
            return result;
        // count includes the terminator, and text is null for an empty parameter. The cursor has
        // already moved if this fails.
        if (value->setString(reinterpret_cast<const char*>(text), count) < 0)
            return kResultFailed;
        return kResultOk;
    }
    if (head + kCnpParameterHeadSize > cursor->frameSize) {
        CNP_PARSE_ERROR("[E] cnpGetDataValueForSetPrm (Error:parse 1)\n");
        return kResultMalformed;
    }
    const uint8_t type = frame[head];
    // A variant holds one value, so an empty parameter and an array are both refused.
    if (getBigEndianUnsigned(frame + head + 1, 4) != 1) {
        CNP_PARSE_ERROR("[E] cnpGetDataValueForSetPrm (Error:parse 2)\n");
        return kResultMalformed;
    }
    const uint64_t end = head + kCnpParameterHeadSize + elementSize(type);
    if (end > cursor->frameSize) {
        CNP_PARSE_ERROR("[E] cnpGetDataValueForSetPrm (Error:parse 3)\n");
        return kResultMalformed;
    }
    // Moved before the type is examined, so a refusal in the switch leaves the cursor behind the
    // parameter.
    cursor->position = static_cast<uint32_t>(end);
    ++cursor->parametersRead;
    const uint8_t* element = frame + head + kCnpParameterHeadSize;
    switch (type) {
    case kCnpUInt8:
    case kCnpUInt16:
    case kCnpUInt32:
        // Smaller widths are widened, so the variant is set to a 32-bit unsigned or signed value
        // and the width used in the frame is lost. A signed byte 0xFE arrives as -2.
        value->setUInt32(getBigEndianUnsigned(element, type & 0x0Fu));
        return kResultOk;
    case kCnpInt8:
    case kCnpInt16:
    case kCnpInt32:
        value->setInt32(getBigEndianSigned(element, type & 0x0Fu));
        return kResultOk;
    default:
        CNP_PARSE_ERROR("[E] cnpGetDataValueForSetPrm (Error:parse 4)\n");
        return kResultMalformed;
    }
}

int32_t cnpSetCommand(uint8_t* frame, uint32_t capacity, uint32_t* size, uint32_t commandCode, uint8_t parameterCount)
{
    if (frame == nullptr || size == nullptr)
        return kResultBadArgument;
    if (capacity < kCnpHeaderSize)
        return kResultNoRoom;
    // Bytes 1 to 4 stay unwritten here, since the length is not known yet. The frame is complete
    // after cnpSetLength.
    frame[0] = kCnpVersion;
    // The code has three bytes, so bits above the low 24 are not sent.
    putBigEndian(frame + 5, 3, commandCode);
    frame[8] = parameterCount;
    *size = kCnpHeaderSize;
    return kResultOk;
}

int32_t cnpSetEmptyCommand(uint8_t* frame, uint32_t capacity, uint32_t* size, uint32_t commandCode)
{
    const int32_t result = cnpSetCommand(frame, capacity, size, commandCode, 0);
    if (result < 0)
        return result;
    // With no parameters to follow, the size is final and the length can be set at once.
    return cnpSetLength(frame, *size);
}

int32_t cnpAddData(uint8_t* frame, uint32_t capacity, uint32_t* size, uint8_t type, const void* data, uint32_t count)
{
    // *size must hold the end of what has been written so far, as cnpSetCommand leaves it. Null
    // data is allowed with a count of 0. The header's parameter count is not changed here.
    if (frame == nullptr || size == nullptr || (data == nullptr && count > 0))
        return kResultBadArgument;
    uint32_t width = 0;
    switch (type) {
    case kCnpUInt8:
    case kCnpInt8:
    case kCnpString:
        width = 1;
        break;
    case kCnpUInt16:
    case kCnpInt16:
        width = 2;
        break;
    case kCnpUInt32:
    case kCnpInt32:
        width = 4;
        break;
    default:
        return kResultBadArgument;
    }
    // Computed in 64 bits: 0x40000000 elements of 4 bytes would come to 0 in 32 bits and seem to
    // fit. When there is no room, neither the frame nor *size changes.
    const uint64_t end = uint64_t { *size } + kCnpParameterHeadSize + uint64_t { count } * width;
    if (end > capacity)
        return kResultNoRoom;
    uint8_t* out = frame + *size;
    out[0] = type;
    putBigEndian(out + 1, 4, count);
    out += kCnpParameterHeadSize;
    // Single bytes have no byte order and are copied as a block. The count is tested first because
    // memcpy must not be given a null pointer even for a length of 0.
    if (width == 1) {
        if (count > 0)
            std::memcpy(out, data, count);
    } else {
        // Wider elements are read in host order through memcpy, as data need not be aligned, and
        // then written big-endian.
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t value = 0;
            if (width == 2) {
                uint16_t half = 0;
                std::memcpy(&half, static_cast<const uint8_t*>(data) + i * 2, 2);
                value = half;
            } else {
                std::memcpy(&value, static_cast<const uint8_t*>(data) + i * 4, 4);
            }
            putBigEndian(out + i * width, width, value);
        }
    }
    *size = static_cast<uint32_t>(end);
    return kResultOk;
}

int32_t cnpSetLength(uint8_t* frame, uint32_t size)
{
    // A size below 5 would wrap in the subtraction below.
    if (frame == nullptr || size < 5)
        return kResultBadArgument;
    return putBigEndian(frame + 1, 4, size - 5);
}

int32_t cnpResultToStatus(int32_t result)
{
    // Positive results also count as success, so a reply carries 0 for them.
    if (result >= 0)
        return 0;
    const uint32_t low = lowBits(result);
    // Codes from 0x1000 upwards go through with the top bit set: 0x1234 is sent as 0x80001234.
    if (low >= 0x1000)
        return static_cast<int32_t>(0x80000000u | low);
    // Smaller codes are reduced to a few results. 2 and 3 share one, so the peer cannot tell them
    // apart.
    switch (low) {
    case 2:
    case 3:
        return kResultMalformed;
    case 4:
        return kResultBadArgument;
    case 5:
        return kResultRange;
    case 6:
        return kResultNoRoom;
    // Any other small code is sent as a general failure, so an error does not reach the peer as
    // success.
    default:
        return kResultFailed;
    }
}

} // namespace ComControl
