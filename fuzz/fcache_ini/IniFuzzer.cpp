// Parses untrusted ini text in the file reader's 256-byte pieces; what parsed
// must survive a write and a second parse unchanged.
#include "FileCache/fcache_IniParser.h"
#include "FileCache/fcache_IniWriter.h"

#include <cstdint>
#include <cstdlib>

namespace {

constexpr size_t kPieceSize = 256;

bool parseInPieces(const char* text, size_t size, FILECACHE::IniEntries& entries)
{
    FILECACHE::IniParser parser(entries);
    size_t offset = 0;
    do {
        const size_t piece = size - offset < kPieceSize ? size - offset : kPieceSize;
        if (parser.feed(text + offset, piece, offset + piece == size) != 0)
            return false;
        offset += piece;
    } while (offset < size);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILECACHE::IniEntries entries;
    parseInPieces(reinterpret_cast<const char*>(data), size, entries);
    const std::string written = FILECACHE::formatIniText(entries);
    FILECACHE::IniEntries reread;
    if (!parseInPieces(written.data(), written.size(), reread) || reread != entries)
        std::abort();
    return 0;
}
