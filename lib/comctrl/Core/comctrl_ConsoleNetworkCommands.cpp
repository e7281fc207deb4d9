// The console network protocol's commands: a builder and a parser for the frame of each
// command, over the frame layer.
#include "comctrl/Core/comctrl_ConsoleNetworkProtocol.h"

#include "comctrl/Core/comctrl_Result.h"
#include "klib/KVariant.h"
#include "klib/Report.h"

#include <cstring>

namespace ComControl {

namespace {

    // A frame that passes the protocol's own checks but would leave a field unset or out of its
    // bounds: refused with the consistency report alone, which names the place; the protocol's
    // lines stay the only texts.
#define CNP_REFUSE_UNUSABLE() (K_DBGBRK(), kResultMalformed)

    // The parameter at the cursor without taking it: its type and count, when its head is there.
    bool peekParameter(const uint8_t* frame, const CnpParseState& cursor, uint8_t* type, uint32_t* count)
    {
        // False means that the parameters are used up or that the head would run past the frame.
        // The callers then go on to the ordinary getter, which meets the same condition and
        // reports it. The sum is made in 64 bits so that a position near the 32-bit limit cannot
        // wrap.
        if (cursor.parametersRead >= cursor.parameterCount
            || uint64_t { cursor.position } + kCnpParameterHeadSize > cursor.frameSize)
            return false;
        *type = frame[cursor.position];
        *count = getBigEndianUnsigned(frame + cursor.position + 1, 4);
        return true;
    }

    // The typed parsers' common start: header, code, cursor, size.
    int32_t beginParse(const uint8_t* frame, uint32_t size, uint32_t expected, CnpParseState* cursor)
    {
        // A negative result from cnpGetCommand is handed on as it is. The version is checked there
        // too, so the null argument merely declines to receive it.
        uint32_t code = 0;
        const int32_t result = cnpGetCommand(frame, size, kCnpVersion, &code, nullptr);
        if (result < 0)
            return result;
        // A sound header with another code has its own result and no report, so a caller can tell
        // it from a malformed frame.
        if (code != expected)
            return kResultOtherCommand;
        // The cursor takes its end from the length field, which cnpGetCommand has just matched
        // against size. Later checks against frameSize are therefore checks against the caller's
        // buffer.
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
        // cnpGetDataValue accepts a parameter with no elements and returns success without
        // writing, so the empty case has to be caught before it.
        if (peekParameter(frame, *cursor, &type, &count) && count == 0)
            return CNP_REFUSE_UNUSABLE();
        // The getter writes as many bytes as the target type is wide, so T must have that width:
        // uint8_t for kCnpUInt8, uint16_t for kCnpUInt16, uint32_t for kCnpUInt32.
        return cnpGetDataValue(frame, cursor, targetType, out, 1);
    }

    // A string of at most limit bytes with its terminator (0 = no limit); a count of 0 gives null.
    int32_t getString(const uint8_t* frame, CnpParseState* cursor, uint32_t limit, const char** out)
    {
        const uint8_t* data = nullptr;
        uint32_t count = 0;
        // Nothing is copied: the text stays in the frame, and the pointer is good for as long as
        // the frame buffer is.
        const int32_t result = cnpGetDataPtr(frame, cursor, true, &data, &count);
        if (result < 0)
            return result;
        // The count includes the terminator, so a limit of 16 admits 15 characters. The cursor has
        // already moved past the string when this refuses, so the parse cannot be resumed at it.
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
        // Without requireString, cnpGetDataPtr accepts other types as well and counts elements,
        // not bytes. Three 32-bit numbers would come back as a count of 3 for 12 bytes, so the
        // type is settled first.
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
        // With n = 3 and room for 8, a count of 2 is refused here, 3 goes through, and 9 is left
        // to the getter so that its own report appears. n must not exceed maxCount. With n = 0 an
        // empty parameter passes and the target is not written.
        if (peekParameter(frame, *cursor, &type, &count) && count != n && count <= maxCount)
            return CNP_REFUSE_UNUSABLE();
        return cnpGetDataValue(frame, cursor, targetType, target, maxCount);
    }

    // Combines the steps of a builder: the first failure is kept.
    class FrameWriter {
    public:
        // size serves as both the output and the write position: cnpSetCommand sets it and
        // cnpAddData moves it forward. The frame and size pointers are borrowed and must outlive
        // the writer.
        FrameWriter(uint8_t* frame, uint32_t capacity, uint32_t* size)
            : m_frame(frame)
            , m_capacity(capacity)
            , m_size(size)
        {
        }
        // Must come before the first add, because it sets *size. The count goes into the header as
        // given and is not compared with the number of adds, so a builder that gains a parameter
        // must raise its count too.
        void begin(uint32_t code, uint8_t count) { step(cnpSetCommand(m_frame, m_capacity, m_size, code, count)); }
        void add(uint8_t type, const void* data, uint32_t count)
        {
            // After a failure nothing more is written. This matters most when begin has failed,
            // since *size may then never have been set and would be a meaningless write position.
            if (m_result >= 0)
                step(cnpAddData(m_frame, m_capacity, m_size, type, data, count));
        }
        // Passing the address of the by-value argument is fine because cnpAddData copies the data
        // before it returns.
        void addWord(uint32_t value) { add(kCnpUInt32, &value, 1); }
        void addByte(uint8_t value) { add(kCnpUInt8, &value, 1); }
        void addText(const char* text)
        {
            // The terminator is counted, so "ab" is sent with a count of 3. A null text is sent
            // with a count of 0 and an empty one with a count of 1, which lets getString return
            // null for the first and "" for the second.
            add(kCnpString, text, text != nullptr ? static_cast<uint32_t>(std::strlen(text) + 1) : 0);
        }
        int32_t finish()
        {
            // The length can be written once the last parameter is in, because *size is final
            // then. After a failed step the length field is left alone.
            if (m_result >= 0)
                step(cnpSetLength(m_frame, *m_size));
            return m_result;
        }

    private:
        void step(int32_t result)
        {
            // Later results cannot replace the first failure, so finish returns the cause and not
            // a consequence.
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
        // These commands consist of the header alone; cnpBuildEmpty refuses other codes.
        return code == kCnpTransferDone || code == kCnpTransferDoneAck || code == kCnpClose || code == kCnpCloseAck;
    }

    // The shape of a tagged frame: strings after word and tag, then the extras of that code.
    struct TaggedShape {
        // 1 or 2; with 1 the second text is neither sent nor read.
        uint8_t strings;
        // The total for the header: word, tag, the strings and the extras. File data has 2 + 2 + 3
        // = 7.
        uint8_t parameters;
    };

    bool taggedShape(uint32_t code, TaggedShape* shape)
    {
        switch (code) {
        // The one extra is the file size.
        case kCnpPutFile:
            *shape = { 2, 5 };
            return true;
        // The three extras are offset, chunk and the last marker, in that order.
        case kCnpFileData:
            *shape = { 2, 7 };
            return true;
        // The two extras are the offset and the number of bytes written.
        case kCnpFileDataReply:
            *shape = { 2, 6 };
            return true;
        // These carry word, tag and two strings with no extras, hence 4.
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
        // The directory commands carry word, tag and one string, hence 3.
        case kCnpStartDirSync:
        case kCnpStartDirSyncReply:
        case kCnpRequestDirSync:
        case kCnpRequestDirSyncReply:
        case kCnpStopDirSync:
        case kCnpStopDirSyncReply:
            *shape = { 1, 3 };
            return true;
        // The shape is left as it was for an unknown code; the tagged builder and parser both
        // answer this with kResultBadArgument.
        default:
            return false;
        }
    }

    // Set value and Set block share their first seven parameters.
    int32_t addSetHead(FrameWriter& writer, const CnpSetFrame& fields)
    {
        // The seven are this zero byte, channel, root, depth, path, indexes and origin.
        // parseSetHead reads them in the same order, so a change here needs the matching change
        // there. Set value adds one parameter for a count of 8, Set block two for 9.
        writer.addByte(0);
        writer.addText(fields.channelName);
        writer.addText(fields.rootName);
        // The writer copies elements of the announced width from the address it gets, so the depth
        // needs a real 16-bit variable to point at.
        const uint16_t depth = static_cast<uint16_t>(fields.depth);
        writer.add(kCnpUInt16, &depth, 1);
        // The path goes out either as one text or as an array of ids. No flag says which: the
        // receiver tells them apart by the parameter's type.
        if (fields.pathNames != nullptr)
            writer.addText(fields.pathNames);
        else
            writer.add(kCnpUInt32, fields.ids, fields.depth);
        // One index per level, so the count is the depth, the same as for the ids.
        writer.add(kCnpUInt32, fields.indexes, fields.depth);
        writer.addWord(fields.origin);
        // The result is constant; failures are kept in the writer and come out of its finish.
        return kResultOk;
    }

    bool setHeadArgumentsValid(uint8_t* frame, uint32_t* size, const CnpSetFrame& fields)
    {
        // The depth limit also bounds how far the ids and indexes arrays are read. The root name
        // is not required: a null one is sent with a count of 0.
        if (frame == nullptr || size == nullptr || fields.channelName == nullptr || fields.depth > kCnpMaxDepth)
            return false;
        return true;
    }

    int32_t parseSetHead(const uint8_t* frame, uint32_t size, uint32_t code, CnpParseState* cursor, CnpSetFrame* fields)
    {
        // Until the header has been accepted, *fields stays untouched; after that it is cleared,
        // so a failure further on leaves it partly filled.
        int32_t result = beginParse(frame, size, code, cursor);
        if (result < 0)
            return result;
        *fields = CnpSetFrame {};
        // Read to move the cursor past the leading byte; its value is not examined.
        uint8_t zero = 0;
        uint16_t depth = 0;
        // The || chain stops at the first failure and keeps its result. Its order is the order in
        // the frame, since every getter takes the parameter at the cursor.
        if ((result = getSingle(frame, cursor, kCnpUInt8, &zero)) < 0
            || (result = getString(frame, cursor, kCnpNameSize, &fields->channelName)) < 0
            || (result = getString(frame, cursor, kCnpNameSize, &fields->rootName)) < 0
            || (result = getSingle(frame, cursor, kCnpUInt16, &depth)) < 0)
            return result;
        // Has to come before the path and the indexes, whose expected counts are derived from the
        // depth.
        if (depth > kCnpMaxDepth)
            return CNP_REFUSE_UNUSABLE();
        fields->depth = depth;
        uint8_t type = 0;
        uint32_t count = 0;
        // A text here means path names, and ids then keeps the zeros from the reset. Another type,
        // or a head that cannot be read, goes to the id array, whose getter reports what is wrong.
        if (peekParameter(frame, *cursor, &type, &count) && type == kCnpString) {
            // For a depth above 0 the text may take kCnpPathLevelSize bytes per level, terminator
            // included.
            if ((result = getString(frame, cursor, kCnpPathLevelSize * depth, &fields->pathNames)) < 0)
                return result;
            // An empty parameter gives a null pointer, which cannot name any level. At depth 0
            // there is nothing to name, so null is accepted.
            if (depth > 0 && fields->pathNames == nullptr)
                return CNP_REFUSE_UNUSABLE();
        } else if ((result = getExactArray(frame, cursor, kCnpUInt32, fields->ids, depth, kCnpMaxDepth)) < 0) {
            return result;
        }
        // The count must equal the depth, so each level of the path has its index.
        if ((result = getExactArray(frame, cursor, kCnpUInt32, fields->indexes, depth, kCnpMaxDepth)) < 0
            || (result = getSingle(frame, cursor, kCnpUInt32, &fields->origin)) < 0)
            return result;
        return kResultOk;
    }

} // namespace

int32_t cnpBuildEmpty(uint8_t* frame, uint32_t capacity, uint32_t* size, uint32_t code)
{
    // Tested here because the result differs: cnpSetEmptyCommand would answer a null frame with
    // kResultBadArgument.
    if (frame == nullptr)
        return kResultFailed;
    if (!isEmptyCode(code))
        return kResultBadArgument;
    return cnpSetEmptyCommand(frame, capacity, size, code);
}

int32_t cnpParseEmpty(const uint8_t* frame, uint32_t size, uint32_t code)
{
    // Needed by beginParse, then dropped, because no parameters follow.
    CnpParseState cursor {};
    return beginParse(frame, size, code, &cursor);
}

int32_t cnpBuildOpen(uint8_t* frame, uint32_t capacity, uint32_t* size, const char* channelName, bool senderIsSink)
{
    FrameWriter writer(frame, capacity, size);
    writer.begin(kCnpOpen, 2);
    // A null name becomes an empty one, so a terminator is sent and the parser returns "" and not
    // null.
    writer.addText(channelName != nullptr ? channelName : "");
    // The role travels as 0x80 or 0x00; cnpParseOpen refuses other values.
    writer.addByte(senderIsSink ? 0x80 : 0x00);
    return writer.finish();
}

int32_t cnpParseOpen(const uint8_t* frame, uint32_t size, const char** channelName, bool* senderIsSink)
{
    if (channelName == nullptr || senderIsSink == nullptr)
        return kResultBadArgument;
    // On success *channelName points into the frame, so it must be copied if it is to outlive the
    // buffer.
    CnpParseState cursor {};
    int32_t result = beginParse(frame, size, kCnpOpen, &cursor);
    uint8_t role = 0;
    if (result < 0 || (result = getString(frame, &cursor, kCnpNameSize, channelName)) < 0
        || (result = getSingle(frame, &cursor, kCnpUInt8, &role)) < 0)
        return result;
    // The name has already been stored at this point, so after a failure neither output should be
    // used.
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
    // A leading zero byte, as in the Set commands; cnpParseRootDigest reads it and ignores its
    // value.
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
    // The two digests are copied into the caller's arrays of kCnpDigestSize bytes, while the root
    // name stays a pointer into the frame. A digest of another length is refused, so neither array
    // is left partly filled by a success.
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
    // The frame carries "differs" as 1, whereas the parser gives its caller "equal".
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
    // Both flags are turned round on the way out: a byte of 1 gives false, 0 gives true, and any
    // other value counts as different. They are assigned after the whole frame has parsed, while
    // status and name may be set before a later failure.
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
    // The variant's type selects the type in the frame, and the receiver rebuilds its variant from
    // that.
    switch (value.getType()) {
    case KVariant::TypeInt32: {
        const int32_t number = value.getInteger();
        writer.add(kCnpInt32, &number, 1);
        break;
    }
    case KVariant::TypeUInt32: {
        // The cast keeps the bits, so a variant whose getInteger gives -1 is sent as 0xFFFFFFFF.
        const uint32_t number = static_cast<uint32_t>(value.getInteger());
        writer.add(kCnpUInt32, &number, 1);
        break;
    }
    case KVariant::TypeString:
        writer.addText(value.getString());
        break;
    // The head is already in the buffer and *size has moved, but no length has been written, so
    // the buffer is not a finished frame.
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
    // The value is the eighth parameter, so the cursor must stand just behind the head, where
    // parseSetHead leaves it.
    return cnpGetDataValueForSetPrm(frame, &cursor, value);
}

int32_t cnpBuildSetBlock(uint8_t* frame, uint32_t capacity, uint32_t* size, const CnpSetFrame& fields)
{
    if (!setHeadArgumentsValid(frame, size, fields))
        return kResultBadArgument;
    FrameWriter writer(frame, capacity, size);
    writer.begin(kCnpSetBlock, 9);
    addSetHead(writer, fields);
    // A null block or filter is accepted with a size of 0 and sent as an empty parameter; with
    // another size cnpAddData refuses it.
    writer.add(kCnpUInt8, fields.block, fields.blockSize);
    writer.add(kCnpUInt8, fields.filter, fields.filterSize);
    return writer.finish();
}

int32_t cnpParseSetBlock(const uint8_t* frame, uint32_t size, CnpSetFrame* fields)
{
    if (fields == nullptr)
        return kResultBadArgument;
    CnpParseState cursor {};
    // Block and filter are returned as pointers into the frame, null when empty, so the frame must
    // outlive the fields.
    int32_t result = parseSetHead(frame, size, kCnpSetBlock, &cursor, fields);
    if (result < 0 || (result = getBytes(frame, &cursor, &fields->block, &fields->blockSize)) < 0
        || (result = getBytes(frame, &cursor, &fields->filter, &fields->filterSize)) < 0)
        return result;
    return kResultOk;
}

int32_t cnpBuildTagged(uint8_t* frame, uint32_t capacity, uint32_t* size, uint32_t code, const CnpTaggedFrame& fields)
{
    // The shape supplies the parameter count for the header, so the extras added in the switch
    // below must agree with the table in taggedShape.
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
        // Sent straight from the field's address, so last must stay a 16-bit field.
        writer.add(kCnpUInt16, &fields.last, 1);
        break;
    }
    case kCnpFileDataReply:
        writer.addWord(fields.offset);
        writer.addWord(fields.written);
        break;
    // The other codes end after their strings.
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
    // The limit of 0 leaves these texts bounded by the frame alone; a receiver with a fixed buffer
    // must check the length itself.
    if ((result = getSingle(frame, &cursor, kCnpUInt32, &fields->word)) < 0
        || (result = getSingle(frame, &cursor, kCnpUInt32, &fields->tag)) < 0
        || (result = getString(frame, &cursor, 0, &fields->first)) < 0)
        return result;
    if (shape.strings == 2 && (result = getString(frame, &cursor, 0, &fields->second)) < 0)
        return result;
    // Mirrors the builder's switch. Fields that a code does not carry keep the zeros from the
    // reset above.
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
