// Every parser on arbitrary frames; what parses is rebuilt, re-parsed, and must give the same fields.
#include "comctrl/Core/comctrl_ConsoleNetworkProtocol.h"
#include "klib/KVariant.h"

#include <cstdlib>
#include <cstring>
#include <vector>

using namespace ComControl;

namespace {

// Aborts in every build type, whereas an assert would vanish under NDEBUG.
void check(bool condition)
{
    if (!condition)
        std::abort();
}

// The order of the arguments matters: a is the original, b the re-parsed text. A null original may
// come back as an empty text, but an empty original that comes back null is a difference.
bool sameText(const char* a, const char* b)
{
    return (a == nullptr && b == nullptr) || (a != nullptr && b != nullptr && std::strcmp(a, b) == 0)
        || (a == nullptr && b != nullptr && b[0] == 0);
}

// Shared by all rebuilds, each overwriting the one before. It is as large as the biggest accepted
// input, 1 << 20 bytes.
std::vector<uint8_t> g_rebuilt(1 << 20);

void setFrames(const uint8_t* data, uint32_t size)
{
    CnpSetFrame fields;
    KVariant value;
    uint32_t rebuiltSize = 0;
    // Only a frame with a channel name and a value type up to TypeString is rebuilt. A builder
    // that refuses it skips the checks, but once a frame is built it must parse again.
    if (cnpParseSetValue(data, size, &fields, &value) >= 0 && fields.channelName != nullptr
        && value.getType() <= KVariant::TypeString
        && cnpBuildSetValue(g_rebuilt.data(), static_cast<uint32_t>(g_rebuilt.size()), &rebuiltSize, fields, value)
            >= 0) {
        CnpSetFrame again;
        KVariant valueAgain;
        check(cnpParseSetValue(g_rebuilt.data(), rebuiltSize, &again, &valueAgain) >= 0);
        check(again.depth == fields.depth && again.origin == fields.origin && valueAgain == value);
        // Compares the whole index array, not just the first depth entries, so the unused entries
        // must agree as well.
        check(std::memcmp(again.indexes, fields.indexes, sizeof fields.indexes) == 0);
    }
    // The same bytes are tried as a block frame whatever the value parse above gave.
    if (cnpParseSetBlock(data, size, &fields) >= 0 && fields.channelName != nullptr
        && cnpBuildSetBlock(g_rebuilt.data(), static_cast<uint32_t>(g_rebuilt.size()), &rebuiltSize, fields) >= 0) {
        CnpSetFrame again;
        check(cnpParseSetBlock(g_rebuilt.data(), rebuiltSize, &again) >= 0);
        check(again.blockSize == fields.blockSize && again.filterSize == fields.filterSize);
        // A size of 0 is accepted first, which keeps memcmp away from a block pointer that may be
        // null.
        check(fields.blockSize == 0 || std::memcmp(again.block, fields.block, fields.blockSize) == 0);
    }
}

void taggedFrames(const uint8_t* data, uint32_t size)
{
    uint32_t code = 0;
    // The code comes from the frame itself and then drives parse, rebuild and second parse alike,
    // so one input byte pattern can reach any tagged command.
    if (cnpGetCommand(data, size, kCnpVersion, &code, nullptr) < 0)
        return;
    CnpTaggedFrame fields;
    if (cnpParseTagged(data, size, code, &fields) < 0)
        return;
    uint32_t rebuiltSize = 0;
    // Stricter than setFrames: whatever cnpParseTagged accepts, the builder must be able to write.
    check(cnpBuildTagged(g_rebuilt.data(), static_cast<uint32_t>(g_rebuilt.size()), &rebuiltSize, code, fields) >= 0);
    CnpTaggedFrame again;
    check(cnpParseTagged(g_rebuilt.data(), rebuiltSize, code, &again) >= 0);
    check(again.word == fields.word && again.tag == fields.tag && sameText(fields.first, again.first)
        && sameText(fields.second, again.second) && again.offset == fields.offset && again.last == fields.last
        && again.chunkSize == fields.chunkSize && again.written == fields.written && again.fileSize == fields.fileSize);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    const auto length = static_cast<uint32_t>(size);
    const char* name = nullptr;
    bool sink = false;
    uint32_t rebuiltSize = 0;
    if (cnpParseOpen(data, length, &name, &sink) >= 0) {
        // The builder is told of 4096 bytes only, so a name that parses must also fit a frame of
        // that size.
        check(cnpBuildOpen(g_rebuilt.data(), 4096, &rebuiltSize, name, sink) >= 0);
        const char* nameAgain = nullptr;
        // Starts as the opposite of the expected value, so a parser that leaves it unwritten fails
        // the comparison below.
        bool sinkAgain = !sink;
        check(cnpParseOpen(g_rebuilt.data(), rebuiltSize, &nameAgain, &sinkAgain) >= 0);
        check(sameText(name, nameAgain) && sink == sinkAgain);
    }
    uint8_t id[16];
    uint8_t digest[16];
    if (cnpParseRootDigest(data, length, &name, id, digest) >= 0 && name != nullptr) {
        check(cnpBuildRootDigest(g_rebuilt.data(), 4096, &rebuiltSize, name, id, digest) >= 0);
        uint8_t idAgain[16];
        uint8_t digestAgain[16];
        check(cnpParseRootDigest(g_rebuilt.data(), rebuiltSize, &name, idAgain, digestAgain) >= 0);
        check(std::memcmp(id, idAgain, 16) == 0 && std::memcmp(digest, digestAgain, 16) == 0);
    }
    uint32_t status = 0;
    bool definitionEqual = false;
    bool contentEqual = false;
    // The digest answer and the empty frames are only parsed, with the results ignored; they
    // exercise the parsers on arbitrary bytes without a rebuild.
    cnpParseRootDigestAnswer(data, length, &status, &name, &definitionEqual, &contentEqual);
    for (uint32_t code : { kCnpTransferDone, kCnpTransferDoneAck, kCnpClose, kCnpCloseAck })
        cnpParseEmpty(data, length, code);
    setFrames(data, length);
    taggedFrames(data, length);
    return 0;
}
