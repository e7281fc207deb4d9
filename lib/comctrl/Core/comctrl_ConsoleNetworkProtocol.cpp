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

    // A frame that passes the protocol's own checks but would leave a field unset or out of its
    // bounds: refused with the consistency report alone, which names the place; the protocol's
    // lines stay the only texts.
#define CNP_REFUSE_UNUSABLE() (K_DBGBRK(), kResultMalformed)

    bool isStringType(uint8_t type)
    {
        return type >= 0x30 && type <= 0x3F;
    }


    uint32_t elementSize(uint8_t type)
    {
        return isStringType(type) ? 1u : (type & 0x0Fu);
    }

    // The parameter at the cursor without taking it: its type and count, when its head is there.
    bool peekParameter(const uint8_t* frame, const CnpParseState& cursor, uint8_t* type, uint32_t* count)
    {
        if (cursor.parametersRead >= cursor.parameterCount
            || uint64_t { cursor.position } + kCnpParameterHeadSize > cursor.frameSize)
            return false;
        *type = frame[cursor.position];
        *count = getBigEndianUnsigned(frame + cursor.position + 1, 4);
        return true;
    }

    int32_t convertElement(const uint8_t* source, uint8_t fromType, uint8_t toType, uint8_t* target)
    {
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
        switch (toType) {
        case kCnpUInt8:
        case kCnpInt8:
            *target = static_cast<uint8_t>(bits);
            return kResultOk;
        case kCnpUInt16:
        case kCnpInt16: {
            const uint16_t value = static_cast<uint16_t>(bits);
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

    // The typed parsers' common start: header, code, cursor, size.
    int32_t beginParse(const uint8_t* frame, uint32_t size, uint32_t expected, CnpParseState* cursor)
    {
        uint32_t code = 0;
        const int32_t result = cnpGetCommand(frame, size, kCnpVersion, &code, nullptr);
        if (result < 0)
            return result;
        if (code != expected)
            return kResultOtherCommand;
        cnpInitParse(frame, cursor);
        if (size < cursor->frameSize)
            return kResultMalformed;
        return kResultOk;
    }

    // A single integer: more than one element is the protocol's "Parse Error 3"; none would leave
    // the output unset.
    template <typename T> int32_t getSingle(const uint8_t* frame, CnpParseState* cursor, uint8_t targetType, T* out)
    {
        uint8_t type = 0;
        uint32_t count = 0;
        if (peekParameter(frame, *cursor, &type, &count) && count == 0)
            return CNP_REFUSE_UNUSABLE();
        return cnpGetDataValue(frame, cursor, targetType, out, 1);
    }

    // A string of at most limit bytes with its terminator (0 = no limit); a count of 0 gives null.
    int32_t getString(const uint8_t* frame, CnpParseState* cursor, uint32_t limit, const char** out)
    {
        const uint8_t* data = nullptr;
        uint32_t count = 0;
        const int32_t result = cnpGetDataPtr(frame, cursor, true, &data, &count);
        if (result < 0)
            return result;
        if (limit != 0 && count > limit)
            return CNP_REFUSE_UNUSABLE();
        *out = reinterpret_cast<const char*>(data);
        return kResultOk;
    }

    // A byte block of type 0x11 (any count).
    int32_t getBytes(const uint8_t* frame, CnpParseState* cursor, const uint8_t** data, uint32_t* count)
    {
        uint8_t type = 0;
        uint32_t announced = 0;
        if (peekParameter(frame, *cursor, &type, &announced) && type != kCnpUInt8)
            return CNP_REFUSE_UNUSABLE();
        return cnpGetDataPtr(frame, cursor, false, data, count);
    }

    // Exactly n elements of an integer array whose target holds maxCount: more than maxCount is
    // the protocol's "Parse Error 3"; another count would leave elements unset or stray.
    int32_t getExactArray(
        const uint8_t* frame, CnpParseState* cursor, uint8_t targetType, void* target, uint32_t n, uint32_t maxCount)
    {
        uint8_t type = 0;
        uint32_t count = 0;
        if (peekParameter(frame, *cursor, &type, &count) && count != n && count <= maxCount)
            return CNP_REFUSE_UNUSABLE();
        return cnpGetDataValue(frame, cursor, targetType, target, maxCount);
    }

    // Combines the steps of a builder: the first failure is kept.
    class FrameWriter {
    public:
        FrameWriter(uint8_t* frame, uint32_t capacity, uint32_t* size)
            : m_frame(frame)
            , m_capacity(capacity)
            , m_size(size)
        {
        }
        void begin(uint32_t code, uint8_t count) { step(cnpSetCommand(m_frame, m_capacity, m_size, code, count)); }
        void add(uint8_t type, const void* data, uint32_t count)
        {
            if (m_result >= 0)
                step(cnpAddData(m_frame, m_capacity, m_size, type, data, count));
        }
        void addWord(uint32_t value) { add(kCnpUInt32, &value, 1); }
        void addByte(uint8_t value) { add(kCnpUInt8, &value, 1); }
        void addText(const char* text)
        {
            add(kCnpString, text, text != nullptr ? static_cast<uint32_t>(std::strlen(text) + 1) : 0);
        }
        int32_t finish()
        {
            if (m_result >= 0)
                step(cnpSetLength(m_frame, *m_size));
            return m_result;
        }

    private:
        void step(int32_t result)
        {
            if (result < 0 && m_result >= 0)
                m_result = result;
        }
        uint8_t* m_frame;
        uint32_t m_capacity;
        uint32_t* m_size;
        int32_t m_result = kResultOk;
    };

    bool isEmptyCode(uint32_t code)
    {
        return code == kCnpTransferDone || code == kCnpTransferDoneAck || code == kCnpClose || code == kCnpCloseAck;
    }

    // The shape of a tagged frame: strings after word and tag, then the extras of that code.
    struct TaggedShape {
        uint8_t strings;
        uint8_t parameters;
    };

    bool taggedShape(uint32_t code, TaggedShape* shape)
    {
        switch (code) {
        case kCnpPutFile:
            *shape = { 2, 5 };
            return true;
        case kCnpFileData:
            *shape = { 2, 7 };
            return true;
        case kCnpFileDataReply:
            *shape = { 2, 6 };
            return true;
        case kCnpPutFileReply:
        case kCnpGetFile:
        case kCnpGetFileReply:
        case kCnpAbortTransfer:
        case kCnpAbortTransferReply:
        case kCnpDeleteFile:
        case kCnpDeleteFileReply:
        case kCnpEvent:
        case kCnpEventReply:
            *shape = { 2, 4 };
            return true;
        case kCnpStartDirSync:
        case kCnpStartDirSyncReply:
        case kCnpRequestDirSync:
        case kCnpRequestDirSyncReply:
        case kCnpStopDirSync:
        case kCnpStopDirSyncReply:
            *shape = { 1, 3 };
            return true;
        default:
            return false;
        }
    }

    // Set value and Set block share their first seven parameters.
    int32_t addSetHead(FrameWriter& writer, const CnpSetFrame& fields)
    {
        writer.addByte(0);
        writer.addText(fields.channelName);
        writer.addText(fields.rootName);
        const uint16_t depth = static_cast<uint16_t>(fields.depth);
        writer.add(kCnpUInt16, &depth, 1);
        if (fields.pathNames != nullptr)
            writer.addText(fields.pathNames);
        else
            writer.add(kCnpUInt32, fields.ids, fields.depth);
        writer.add(kCnpUInt32, fields.indexes, fields.depth);
        writer.addWord(fields.origin);
        return kResultOk;
    }

    bool setHeadArgumentsValid(uint8_t* frame, uint32_t* size, const CnpSetFrame& fields)
    {
        if (frame == nullptr || size == nullptr || fields.channelName == nullptr || fields.depth > kCnpMaxDepth)
            return false;
        return true;
    }

    int32_t parseSetHead(const uint8_t* frame, uint32_t size, uint32_t code, CnpParseState* cursor, CnpSetFrame* fields)
    {
        int32_t result = beginParse(frame, size, code, cursor);
        if (result < 0)
            return result;
        *fields = CnpSetFrame {};
        uint8_t zero = 0;
        uint16_t depth = 0;
        if ((result = getSingle(frame, cursor, kCnpUInt8, &zero)) < 0
            || (result = getString(frame, cursor, kCnpNameSize, &fields->channelName)) < 0
            || (result = getString(frame, cursor, kCnpNameSize, &fields->rootName)) < 0
            || (result = getSingle(frame, cursor, kCnpUInt16, &depth)) < 0)
            return result;
        if (depth > kCnpMaxDepth)
            return CNP_REFUSE_UNUSABLE();
        fields->depth = depth;
        uint8_t type = 0;
        uint32_t count = 0;
        if (peekParameter(frame, *cursor, &type, &count) && type == kCnpString) {
            if ((result = getString(frame, cursor, kCnpPathLevelSize * depth, &fields->pathNames)) < 0)
                return result;
            if (depth > 0 && fields->pathNames == nullptr)
                return CNP_REFUSE_UNUSABLE();
        } else if ((result = getExactArray(frame, cursor, kCnpUInt32, fields->ids, depth, kCnpMaxDepth)) < 0) {
            return result;
        }
        if ((result = getExactArray(frame, cursor, kCnpUInt32, fields->indexes, depth, kCnpMaxDepth)) < 0
            || (result = getSingle(frame, cursor, kCnpUInt32, &fields->origin)) < 0)
            return result;
        return kResultOk;
    }

} // namespace

int32_t putBigEndian(uint8_t* buffer, uint32_t n, uint32_t value)
{
    if (buffer == nullptr || n < 1 || n > 4)
        return kResultFailed;
    for (uint32_t i = 0; i < n; ++i)
        buffer[i] = static_cast<uint8_t>(value >> (8 * (n - 1 - i)));
    return kResultOk;
}

uint32_t getBigEndianUnsigned(const uint8_t* data, uint32_t n)
{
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
    if (data == nullptr || n < 1 || n > 4 || n == 4)
        return static_cast<int32_t>(value);
    const uint32_t sign = 1u << (8 * n - 1);
    return static_cast<int32_t>((value ^ sign) - sign);
}

int32_t cnpGetCommand(const uint8_t* frame, uint32_t size, uint8_t version, uint32_t* code, uint8_t* versionOut)
{
    if (frame == nullptr || code == nullptr)
        return kResultBadArgument;
    if (size == 0) {
        CNP_PARSE_ERROR("[E] cnpGetCommand (Error:size)\n");
        return kResultMalformed;
    }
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
    cursor->parametersRead = 0;
    cursor->position = kCnpHeaderSize;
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
    const uint64_t end = head + kCnpParameterHeadSize + uint64_t { elements } * elementSize(type);
    if (end > cursor->frameSize) {
        CNP_PARSE_ERROR("[E] cnpGetDataPtr (Error:parse 2)\n");
        return kResultMalformed;
    }
    if (isStringType(type) && elements > 0 && frame[end - 1] != 0) {
        CNP_PARSE_ERROR("[E] cnpGetDataPtr (Error:parse 3)\n");
        return kResultMalformed;
    }
    if (!isStringType(type) && requireString) {
        CNP_PARSE_ERROR("[E] cnpGetDataPtr (Error:parse 4)\n");
        return kResultMalformed;
    }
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
    if (elements > maxCount) {
        CNP_PARSE_ERROR("[E] cnpGetDataValue (Parse Error 3)\n");
        return kResultMalformed;
    }
    const uint32_t targetSize = targetType & 0x0Fu;
    auto* out = static_cast<uint8_t*>(target);
    for (uint32_t i = 0; i < elements; ++i) {
        const int32_t result = convertElement(
            frame + head + kCnpParameterHeadSize + uint64_t { i } * size, type, targetType, out + i * targetSize);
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
    if (head + kCnpParameterHeadSize <= cursor->frameSize && frame[head] == kCnpString) {
        const uint8_t* text = nullptr;
        uint32_t count = 0;
        const int32_t result = cnpGetDataPtr(frame, cursor, true, &text, &count);
        if (result < 0)
            return result;
        if (value->setString(reinterpret_cast<const char*>(text), count) < 0)
            return kResultFailed;
        return kResultOk;
    }
    if (head + kCnpParameterHeadSize > cursor->frameSize) {
        CNP_PARSE_ERROR("[E] cnpGetDataValueForSetPrm (Error:parse 1)\n");
        return kResultMalformed;
    }
    const uint8_t type = frame[head];
    if (getBigEndianUnsigned(frame + head + 1, 4) != 1) {
        CNP_PARSE_ERROR("[E] cnpGetDataValueForSetPrm (Error:parse 2)\n");
        return kResultMalformed;
    }
    const uint64_t end = head + kCnpParameterHeadSize + elementSize(type);
    if (end > cursor->frameSize) {
        CNP_PARSE_ERROR("[E] cnpGetDataValueForSetPrm (Error:parse 3)\n");
        return kResultMalformed;
    }
    cursor->position = static_cast<uint32_t>(end);
    ++cursor->parametersRead;
    const uint8_t* element = frame + head + kCnpParameterHeadSize;
    switch (type) {
    case kCnpUInt8:
    case kCnpUInt16:
    case kCnpUInt32:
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
    frame[0] = kCnpVersion;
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
    return cnpSetLength(frame, *size);
}

int32_t cnpAddData(uint8_t* frame, uint32_t capacity, uint32_t* size, uint8_t type, const void* data, uint32_t count)
{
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
    const uint64_t end = uint64_t { *size } + kCnpParameterHeadSize + uint64_t { count } * width;
    if (end > capacity)
        return kResultNoRoom;
    uint8_t* out = frame + *size;
    out[0] = type;
    putBigEndian(out + 1, 4, count);
    out += kCnpParameterHeadSize;
    if (width == 1) {
        if (count > 0)
            std::memcpy(out, data, count);
    } else {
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
    if (frame == nullptr || size < 5)
        return kResultBadArgument;
    return putBigEndian(frame + 1, 4, size - 5);
}

int32_t cnpResultToStatus(int32_t result)
{
    if (result >= 0)
        return 0;
    const uint32_t low = lowBits(result);
    if (low >= 0x1000)
        return static_cast<int32_t>(0x80000000u | low);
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
    default:
        return kResultFailed;
    }
}

int32_t cnpBuildEmpty(uint8_t* frame, uint32_t capacity, uint32_t* size, uint32_t code)
{
    if (frame == nullptr)
        return kResultFailed;
    if (!isEmptyCode(code))
        return kResultBadArgument;
    return cnpSetEmptyCommand(frame, capacity, size, code);
}

int32_t cnpParseEmpty(const uint8_t* frame, uint32_t size, uint32_t code)
{
    CnpParseState cursor {};
    return beginParse(frame, size, code, &cursor);
}

int32_t cnpBuildOpen(uint8_t* frame, uint32_t capacity, uint32_t* size, const char* channelName, bool senderIsSink)
{
    FrameWriter writer(frame, capacity, size);
    writer.begin(kCnpOpen, 2);
    writer.addText(channelName != nullptr ? channelName : "");
    writer.addByte(senderIsSink ? 0x80 : 0x00);
    return writer.finish();
}

int32_t cnpParseOpen(const uint8_t* frame, uint32_t size, const char** channelName, bool* senderIsSink)
{
    if (channelName == nullptr || senderIsSink == nullptr)
        return kResultBadArgument;
    CnpParseState cursor {};
    int32_t result = beginParse(frame, size, kCnpOpen, &cursor);
    uint8_t role = 0;
    if (result < 0 || (result = getString(frame, &cursor, kCnpNameSize, channelName)) < 0
        || (result = getSingle(frame, &cursor, kCnpUInt8, &role)) < 0)
        return result;
    if (role != 0x00 && role != 0x80)
        return CNP_REFUSE_UNUSABLE();
    *senderIsSink = role == 0x80;
    return kResultOk;
}

int32_t cnpBuildRootDigest(uint8_t* frame, uint32_t capacity, uint32_t* size, const char* rootName,
    const uint8_t definitionId[kCnpDigestSize], const uint8_t digest[kCnpDigestSize])
{
    FrameWriter writer(frame, capacity, size);
    writer.begin(kCnpRootDigest, 4);
    writer.addByte(0);
    writer.addText(rootName);
    writer.add(kCnpUInt8, definitionId, kCnpDigestSize);
    writer.add(kCnpUInt8, digest, kCnpDigestSize);
    return writer.finish();
}

int32_t cnpParseRootDigest(const uint8_t* frame, uint32_t size, const char** rootName,
    uint8_t definitionId[kCnpDigestSize], uint8_t digest[kCnpDigestSize])
{
    if (rootName == nullptr || definitionId == nullptr || digest == nullptr)
        return kResultBadArgument;
    CnpParseState cursor {};
    uint8_t zero = 0;
    int32_t result = beginParse(frame, size, kCnpRootDigest, &cursor);
    if (result < 0 || (result = getSingle(frame, &cursor, kCnpUInt8, &zero)) < 0
        || (result = getString(frame, &cursor, kCnpNameSize, rootName)) < 0
        || (result = getExactArray(frame, &cursor, kCnpUInt8, definitionId, kCnpDigestSize, kCnpDigestSize)) < 0
        || (result = getExactArray(frame, &cursor, kCnpUInt8, digest, kCnpDigestSize, kCnpDigestSize)) < 0)
        return result;
    return kResultOk;
}

int32_t cnpBuildRootDigestAnswer(uint8_t* frame, uint32_t capacity, uint32_t* size, uint32_t status,
    const char* rootName, bool definitionDiffers, bool contentDiffers)
{
    FrameWriter writer(frame, capacity, size);
    writer.begin(kCnpRootDigestAnswer, 4);
    writer.addWord(status);
    writer.addText(rootName);
    writer.addByte(definitionDiffers ? 1 : 0);
    writer.addByte(contentDiffers ? 1 : 0);
    return writer.finish();
}

int32_t cnpParseRootDigestAnswer(const uint8_t* frame, uint32_t size, uint32_t* status, const char** rootName,
    bool* definitionEqual, bool* contentEqual)
{
    if (status == nullptr || rootName == nullptr || definitionEqual == nullptr || contentEqual == nullptr)
        return kResultBadArgument;
    CnpParseState cursor {};
    uint8_t definitionDiffers = 0;
    uint8_t contentDiffers = 0;
    int32_t result = beginParse(frame, size, kCnpRootDigestAnswer, &cursor);
    if (result < 0 || (result = getSingle(frame, &cursor, kCnpUInt32, status)) < 0
        || (result = getString(frame, &cursor, kCnpNameSize, rootName)) < 0
        || (result = getSingle(frame, &cursor, kCnpUInt8, &definitionDiffers)) < 0
        || (result = getSingle(frame, &cursor, kCnpUInt8, &contentDiffers)) < 0)
        return result;
    *definitionEqual = definitionDiffers == 0;
    *contentEqual = contentDiffers == 0;
    return kResultOk;
}

int32_t cnpBuildSetValue(
    uint8_t* frame, uint32_t capacity, uint32_t* size, const CnpSetFrame& fields, const KVariant& value)
{
    if (!setHeadArgumentsValid(frame, size, fields))
        return kResultBadArgument;
    FrameWriter writer(frame, capacity, size);
    writer.begin(kCnpSetValue, 8);
    addSetHead(writer, fields);
    switch (value.getType()) {
    case KVariant::TypeInt32: {
        const int32_t number = value.getInteger();
        writer.add(kCnpInt32, &number, 1);
        break;
    }
    case KVariant::TypeUInt32: {
        const uint32_t number = static_cast<uint32_t>(value.getInteger());
        writer.add(kCnpUInt32, &number, 1);
        break;
    }
    case KVariant::TypeString:
        writer.addText(value.getString());
        break;
    default:
        return kResultFailed;
    }
    return writer.finish();
}

int32_t cnpParseSetValue(const uint8_t* frame, uint32_t size, CnpSetFrame* fields, KVariant* value)
{
    if (fields == nullptr || value == nullptr)
        return kResultBadArgument;
    CnpParseState cursor {};
    const int32_t result = parseSetHead(frame, size, kCnpSetValue, &cursor, fields);
    if (result < 0)
        return result;
    return cnpGetDataValueForSetPrm(frame, &cursor, value);
}

int32_t cnpBuildSetBlock(uint8_t* frame, uint32_t capacity, uint32_t* size, const CnpSetFrame& fields)
{
    if (!setHeadArgumentsValid(frame, size, fields))
        return kResultBadArgument;
    FrameWriter writer(frame, capacity, size);
    writer.begin(kCnpSetBlock, 9);
    addSetHead(writer, fields);
    writer.add(kCnpUInt8, fields.block, fields.blockSize);
    writer.add(kCnpUInt8, fields.filter, fields.filterSize);
    return writer.finish();
}

int32_t cnpParseSetBlock(const uint8_t* frame, uint32_t size, CnpSetFrame* fields)
{
    if (fields == nullptr)
        return kResultBadArgument;
    CnpParseState cursor {};
    int32_t result = parseSetHead(frame, size, kCnpSetBlock, &cursor, fields);
    if (result < 0 || (result = getBytes(frame, &cursor, &fields->block, &fields->blockSize)) < 0
        || (result = getBytes(frame, &cursor, &fields->filter, &fields->filterSize)) < 0)
        return result;
    return kResultOk;
}

int32_t cnpBuildTagged(uint8_t* frame, uint32_t capacity, uint32_t* size, uint32_t code, const CnpTaggedFrame& fields)
{
    TaggedShape shape {};
    if (frame == nullptr || size == nullptr || !taggedShape(code, &shape))
        return kResultBadArgument;
    FrameWriter writer(frame, capacity, size);
    writer.begin(code, shape.parameters);
    writer.addWord(fields.word);
    writer.addWord(fields.tag);
    writer.addText(fields.first);
    if (shape.strings == 2)
        writer.addText(fields.second);
    switch (code) {
    case kCnpPutFile:
        writer.addWord(fields.fileSize);
        break;
    case kCnpFileData: {
        writer.addWord(fields.offset);
        writer.add(kCnpUInt8, fields.chunk, fields.chunkSize);
        writer.add(kCnpUInt16, &fields.last, 1);
        break;
    }
    case kCnpFileDataReply:
        writer.addWord(fields.offset);
        writer.addWord(fields.written);
        break;
    default:
        break;
    }
    return writer.finish();
}

int32_t cnpParseTagged(const uint8_t* frame, uint32_t size, uint32_t code, CnpTaggedFrame* fields)
{
    TaggedShape shape {};
    if (fields == nullptr || !taggedShape(code, &shape))
        return kResultBadArgument;
    CnpParseState cursor {};
    int32_t result = beginParse(frame, size, code, &cursor);
    if (result < 0)
        return result;
    *fields = CnpTaggedFrame {};
    if ((result = getSingle(frame, &cursor, kCnpUInt32, &fields->word)) < 0
        || (result = getSingle(frame, &cursor, kCnpUInt32, &fields->tag)) < 0
        || (result = getString(frame, &cursor, 0, &fields->first)) < 0)
        return result;
    if (shape.strings == 2 && (result = getString(frame, &cursor, 0, &fields->second)) < 0)
        return result;
    switch (code) {
    case kCnpPutFile:
        result = getSingle(frame, &cursor, kCnpUInt32, &fields->fileSize);
        break;
    case kCnpFileData:
        if ((result = getSingle(frame, &cursor, kCnpUInt32, &fields->offset)) < 0
            || (result = getBytes(frame, &cursor, &fields->chunk, &fields->chunkSize)) < 0)
            return result;
        result = getSingle(frame, &cursor, kCnpUInt16, &fields->last);
        break;
    case kCnpFileDataReply:
        if ((result = getSingle(frame, &cursor, kCnpUInt32, &fields->offset)) < 0)
            return result;
        result = getSingle(frame, &cursor, kCnpUInt32, &fields->written);
        break;
    default:
        break;
    }
    return result < 0 ? result : kResultOk;
}

} // namespace ComControl
