#pragma once

#include <cstdint>

class KVariant;

// The frames of the console network protocol: version, length, 24-bit command code, typed
// parameters. Stateless functions over caller-owned buffers; nothing is allocated. Numbers on
// the wire are big-endian.
namespace ComControl {

constexpr uint8_t kCnpVersion = 0x11;
constexpr uint32_t kCnpHeaderSize = 9;
constexpr uint32_t kCnpParameterHeadSize = 5;

// Element types; the low four bits are the element size.
constexpr uint8_t kCnpUInt8 = 0x11;
constexpr uint8_t kCnpUInt16 = 0x12;
constexpr uint8_t kCnpUInt32 = 0x14;
constexpr uint8_t kCnpInt8 = 0x21;
constexpr uint8_t kCnpInt16 = 0x22;
constexpr uint8_t kCnpInt32 = 0x24;
constexpr uint8_t kCnpString = 0x31;

// Command codes 0xCCNNKK: component, command, kind (0x01 request, 0x10 reply).
enum CnpCode : uint32_t {
    kCnpOpen = 0x010101,
    kCnpTransferDone = 0x010401,
    kCnpTransferDoneAck = 0x010410,
    kCnpClose = 0x010501,
    kCnpCloseAck = 0x010510,
    kCnpRootDigest = 0x011001,
    kCnpRootDigestAnswer = 0x011010,
    kCnpSetValue = 0x011101,
    kCnpSetBlock = 0x011401,
    kCnpPutFile = 0x020101,
    kCnpPutFileReply = 0x020110,
    kCnpGetFile = 0x020201,
    kCnpGetFileReply = 0x020210,
    kCnpFileData = 0x020301,
    kCnpFileDataReply = 0x020310,
    kCnpAbortTransfer = 0x020401,
    kCnpAbortTransferReply = 0x020410,
    kCnpDeleteFile = 0x020501,
    kCnpDeleteFileReply = 0x020510,
    kCnpEvent = 0x030101,
    kCnpEventReply = 0x030110,
    kCnpStartDirSync = 0x040101,
    kCnpStartDirSyncReply = 0x040110,
    kCnpRequestDirSync = 0x040201,
    kCnpRequestDirSyncReply = 0x040210,
    kCnpStopDirSync = 0x040301,
    kCnpStopDirSyncReply = 0x040310,
};

// Table lengths of received names and blocks.
constexpr uint32_t kCnpNameSize = 24; // channel, root and event names, with the terminator
constexpr uint32_t kCnpPathLevelSize = 24; // per level of a path given as node names
constexpr uint32_t kCnpEventTextSize = 1024; // with the terminator
constexpr uint32_t kCnpMaxDepth = 5;
constexpr uint32_t kCnpDigestSize = 16;
constexpr uint32_t kCnpMaxChunk = 2048;

// Largest frames (the components' largest message sizes).
constexpr uint32_t kCnpLargestEventFrame = 1085;
constexpr uint32_t kCnpLargestFileFrame = 2388;

struct CnpParseState {
    uint8_t parametersRead;
    uint8_t parameterCount;
    uint32_t position;
    uint32_t frameSize;
};

int32_t putBigEndian(uint8_t* buffer, uint32_t n, uint32_t value);
uint32_t getBigEndianUnsigned(const uint8_t* data, uint32_t n);
int32_t getBigEndianSigned(const uint8_t* data, uint32_t n);

// Reading.
int32_t cnpGetCommand(const uint8_t* frame, uint32_t size, uint8_t version, uint32_t* code, uint8_t* versionOut);
int32_t cnpInitParse(const uint8_t* frame, CnpParseState* cursor);
int32_t cnpGetDataPtr(
    const uint8_t* frame, CnpParseState* cursor, bool requireString, const uint8_t** data, uint32_t* count);
int32_t cnpGetDataValue(
    const uint8_t* frame, CnpParseState* cursor, uint8_t targetType, void* target, uint32_t maxCount);
int32_t cnpGetDataValueForSetPrm(const uint8_t* frame, CnpParseState* cursor, KVariant* value);

// Building.
int32_t cnpSetCommand(uint8_t* frame, uint32_t capacity, uint32_t* size, uint32_t commandCode, uint8_t parameterCount);
int32_t cnpSetEmptyCommand(uint8_t* frame, uint32_t capacity, uint32_t* size, uint32_t commandCode);
int32_t cnpAddData(uint8_t* frame, uint32_t capacity, uint32_t* size, uint8_t type, const void* data, uint32_t count);
int32_t cnpSetLength(uint8_t* frame, uint32_t size);

// The status a reply carries for a result.
int32_t cnpResultToStatus(int32_t result);

// Parameterless commands (Transfer done, its acknowledgement, Close, its acknowledgement).
int32_t cnpBuildEmpty(uint8_t* frame, uint32_t capacity, uint32_t* size, uint32_t code);
int32_t cnpParseEmpty(const uint8_t* frame, uint32_t size, uint32_t code);

// Open: role false = the sender is the source (0x00), true = the sender is the sink (0x80).
int32_t cnpBuildOpen(uint8_t* frame, uint32_t capacity, uint32_t* size, const char* channelName, bool senderIsSink);
int32_t cnpParseOpen(const uint8_t* frame, uint32_t size, const char** channelName, bool* senderIsSink);

int32_t cnpBuildRootDigest(uint8_t* frame, uint32_t capacity, uint32_t* size, const char* rootName,
    const uint8_t definitionId[kCnpDigestSize], const uint8_t digest[kCnpDigestSize]);
int32_t cnpParseRootDigest(const uint8_t* frame, uint32_t size, const char** rootName,
    uint8_t definitionId[kCnpDigestSize], uint8_t digest[kCnpDigestSize]);

// The answer carries "differs" flags; the parser gives them back as "equal" flags.
int32_t cnpBuildRootDigestAnswer(uint8_t* frame, uint32_t capacity, uint32_t* size, uint32_t status,
    const char* rootName, bool definitionDiffers, bool contentDiffers);
int32_t cnpParseRootDigestAnswer(const uint8_t* frame, uint32_t size, uint32_t* status, const char** rootName,
    bool* definitionEqual, bool* contentEqual);

// Set value and Set block. The path goes as node names (pathNames, "/"-joined) or as node ids.
struct CnpSetFrame {
    const char* channelName = nullptr;
    const char* rootName = nullptr; // null: none
    uint32_t depth = 0;
    const char* pathNames = nullptr;
    uint32_t ids[kCnpMaxDepth] = {};
    uint32_t indexes[kCnpMaxDepth] = {};
    uint32_t origin = 0;
    const uint8_t* block = nullptr; // Set block
    uint32_t blockSize = 0;
    const uint8_t* filter = nullptr;
    uint32_t filterSize = 0;
};
int32_t cnpBuildSetValue(
    uint8_t* frame, uint32_t capacity, uint32_t* size, const CnpSetFrame& fields, const KVariant& value);
int32_t cnpParseSetValue(const uint8_t* frame, uint32_t size, CnpSetFrame* fields, KVariant* value);
int32_t cnpBuildSetBlock(uint8_t* frame, uint32_t capacity, uint32_t* size, const CnpSetFrame& fields);
int32_t cnpParseSetBlock(const uint8_t* frame, uint32_t size, CnpSetFrame* fields);

// The frames of the file transferer, the event messenger and the directory synchroniser share
// their head: a word (0 in requests, the status in replies), the request tag, then strings.
struct CnpTaggedFrame {
    uint32_t word = 0;
    uint32_t tag = 0;
    const char* first = nullptr; // transfer, event or directory name
    const char* second = nullptr; // file name or event text (none for directory frames)
    uint32_t fileSize = 0; // Put file
    uint32_t offset = 0; // File data and its reply
    const uint8_t* chunk = nullptr; // File data
    uint32_t chunkSize = 0;
    uint16_t last = 0; // File data
    uint32_t written = 0; // File data reply
};
// Every code of components 2, 3 and 4; another code gives 0x80000001 (builder) or 0x80000005.
int32_t cnpBuildTagged(uint8_t* frame, uint32_t capacity, uint32_t* size, uint32_t code, const CnpTaggedFrame& fields);
int32_t cnpParseTagged(const uint8_t* frame, uint32_t size, uint32_t code, CnpTaggedFrame* fields);

} // namespace ComControl
