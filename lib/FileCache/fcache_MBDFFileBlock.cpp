/*
 * Turns a file or directory on disk into an archive entry and back. setFile builds part A (path,
 * key, flags) and then either packs the content into part B through loadContent or records only
 * the file's size. write sends a loaded block out as it is, or packs the source file straight into
 * the archive. On the way back the content comes from part B in memory or in pieces from the
 * archive; both ways run checkStoredEntry first and end in restoreFile. A block that holds only a
 * size needs its source file until it is written.
 */
#include "FileCache/fcache_MBDFFileBlock.h"

#include "FileCache/fcache_AccessorIo.h"
#include "FileCache/fcache_BinaryAccessor.h"
#include "FileCache/fcache_DeflateStream.h"
#include "FileCache/fcache_ExtractionSession.h"
#include "FileCache/fcache_FileAccessor.h"
#include "FileCache/fcache_FileContentPacker.h"
#include "FileCache/fcache_FileContentUnpacker.h"
#include "FileCache/fcache_IMBDFBlockFactory.h"
#include "FileCache/fcache_MBDFBlockRegistry.h"
#include "FileCache/fcache_PathText.h"
#include "FileCache/fcache_Report_p.h"
#include "FileCache/fcache_ResultCodes.h"
#include "fsw/fsw_api.h"

#include "klib/Report.h"

#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace FILECACHE {

namespace {

    // Half of the 24-byte tag; the other 12 bytes are left for the name.
    constexpr uint32_t kSignatureWidth = 12;
    // Part A starts with these 8 bytes and the path follows. For "a.txt" the length field holds 5
    // and part A is 8 + 5 = 13 bytes long, padded to 16 in the archive.
    constexpr uint32_t kEntryHeaderSize = 8;
    constexpr uint32_t kMaxPathLength = 65535;
    constexpr uint32_t kReservedOffset = 2;
    constexpr uint32_t kKeyOffset = 3;
    constexpr uint32_t kFlagsOffset = 4;
    constexpr uint32_t kPieceSize = 1024;

    bool hasLevel(int level)
    {
        return level >= 0 && level <= MBDFFileBlock::kMaxLevel;
    }

} // namespace

MBDFFileBlock::MBDFFileBlock() = default;

int32_t MBDFFileBlock::parse(const uint8_t* buffer, uint64_t length, uint64_t* consumed)
{
    const int32_t result = MBDFAbstractBlock::parse(buffer, length, consumed);
    // Parsed content has no source file on disk, so an earlier source and deflater are dropped,
    // also when parsing failed.
    setSource(std::string(), kDefaultLevel);
    shareDeflater(nullptr);
    return result;
}

int32_t MBDFFileBlock::assign(MBDFAbstractBlock& other, bool deep)
{
    const int32_t result = MBDFAbstractBlock::assign(other, deep);
    setSource(std::string(), kDefaultLevel);
    shareDeflater(nullptr);
    return result;
}

int32_t MBDFFileBlock::copyFrom(const MBDFAbstractBlock& other)
{
    const int32_t result = MBDFAbstractBlock::copyFrom(other);
    const MBDFFileBlock* const fileBlock = dynamic_cast<const MBDFFileBlock*>(&other);
    // The cast gives null for a block of another kind, which has no source to hand over.
    if (result == 0 && fileBlock && fileBlock != this) {
        setSource(fileBlock->m_baseDirectory, fileBlock->m_level);
        shareDeflater(fileBlock->m_deflater);
    }
    return result;
}

// Bytes put in directly would bypass the scrambling, the deflating and the compressed flag that
// must agree with them. loadContent therefore calls the base class's version by its qualified
// name.
int32_t MBDFFileBlock::setDataB(const uint8_t*, uint32_t)
{
    K_DBGBRK();
    return kResultFailed;
}

int32_t MBDFFileBlock::clear()
{
    MBDFAbstractBlock::clear();
    setSource(std::string(), kDefaultLevel);
    shareDeflater(nullptr);
    return 0;
}

bool MBDFFileBlock::isValid() const
{
    if (signature() != kSignature)
        return false;
    // Part A comes from the file: it must hold the entry header and the whole path.
    const uint32_t lengthA = header().lengthA();
    if (lengthA < kEntryHeaderSize || !dataA())
        return false;
    // The check above guarantees that the two length bytes exist before they are read. A stored
    // path length of 5 needs a part A of at least 13 bytes; the sum cannot overflow, as the length
    // is at most 65535.
    return kEntryHeaderSize + BinaryAccessor::getUInt(dataA(), 2, true) <= lengthA;
}

uint32_t MBDFFileBlock::signatureLength() const
{
    return kSignatureWidth;
}

void MBDFFileBlock::setSource(const std::string& baseDirectory, int level)
{
    m_baseDirectory = baseDirectory;
    m_level = level;
}

void MBDFFileBlock::shareDeflater(std::shared_ptr<DeflateStream> deflater)
{
    m_deflater = std::move(deflater);
}

std::string MBDFFileBlock::storedPath() const
{
    if (!isValid())
        return std::string();
    const uint32_t length = BinaryAccessor::getUInt(dataA(), 2, true);
    // Zero bytes are kept so that the name check sees everything that is stored: "a", a zero byte
    // and "b" give three characters here, but just "a" from path().
    std::string text(reinterpret_cast<const char*>(dataA() + kEntryHeaderSize), length);
    BinaryAccessor::unscramble(reinterpret_cast<uint8_t*>(&text[0]), length, key());
    return text;
}

std::string MBDFFileBlock::path() const
{
    if (!isValid())
        return std::string();
    const uint32_t length = BinaryAccessor::getUInt(dataA(), 2, true);
    const uint8_t scrambleKey = key();
    std::string text;
    text.reserve(length);
    for (uint32_t i = 0; i < length; ++i) {
        // XOR with the same key undoes the scrambling.
        const char c = static_cast<char>(dataA()[kEntryHeaderSize + i] ^ scrambleKey);
        if (c == '\0')
            break;
        text += c;
    }
    return text;
}

uint8_t MBDFFileBlock::key() const
{
    return isValid() ? dataA()[kKeyOffset] : 0;
}

uint32_t MBDFFileBlock::flags() const
{
    return isValid() ? BinaryAccessor::getUInt(dataA() + kFlagsOffset, 4, true) : 0;
}

// Needs a valid block, because the flags are rewritten in place inside part A. Other flags stay as
// they are: 0x09 with false becomes 0x01.
void MBDFFileBlock::markCompressed(bool compressed)
{
    uint32_t value = flags();
    value = compressed ? (value | kCompressed) : (value & ~kCompressed);
    BinaryAccessor::putUInt(mutableDataA() + kFlagsOffset, 4, value, true);
}

// Starts from a cleared block, fills part A first and then deals with the content. With loadNow
// the answer is that of loadContent; without it the source file is not opened here, only its
// attributes and size are asked for.
int32_t MBDFFileBlock::setFile(const char* tagName, bool expectDirectory, const char* baseDirectory,
    const char* relativePath, bool loadNow, int level, uint8_t scrambleKey)
{
    clear();
    if (!relativePath || !hasLevel(level))
        return kResultBadArgument;
    // What is stored here must extract back under the same name.
    if (const char* fault = entryNameFault(relativePath)) {
        FCACHE_REPORT("[E] MBDFFileBlock::setFile - the name cannot be stored: %s! [%s]\n", fault, relativePath);
        return kResultBadArgument;
    }
    const std::string fullPath = joinPath(baseDirectory, relativePath);
    bool readOnly = false;
    bool hidden = false;
    bool attribute40 = false;
    bool directory = false;
    // A directory where a file was expected, or the reverse, counts as an access failure just like
    // a missing entry.
    if (FileAccessor::getAttributes(fullPath.c_str(), &readOnly, &hidden, &attribute40, &directory) < 0
        || directory != expectDirectory)
        return kResultAccess;
    const uint32_t fileSize = directory ? 0 : FileAccessor::fileSize(fullPath.c_str());

    const size_t pathLength = std::strlen(relativePath);
    const uint32_t length = pathLength > kMaxPathLength ? kMaxPathLength : static_cast<uint32_t>(pathLength);
    // The compressed flag is decided here from level and size, so an empty file does not get it. A
    // read-only file with content at level 6 and no other attribute gives 0x01 | 0x08 = 0x09.
    uint32_t entryFlags = (readOnly ? kReadOnly : 0) | (hidden ? kHidden : 0);
    if (directory)
        entryFlags |= kDirectory | kAttribute2;
    else
        entryFlags |= (attribute40 ? kAttribute2 : 0) | (level > 0 && fileSize > 0 ? kCompressed : 0);

    std::vector<uint8_t> partA;
    try {
        // Zero-filling also settles the reserved byte, which is not set below and which
        // checkStoredEntry expects to be zero.
        partA.assign(kEntryHeaderSize + length, 0);
    } catch (const std::bad_alloc&) {
        K_DBGBRK();
        clear();
        return kResultMemory;
    }
    BinaryAccessor::putUInt(partA.data(), 2, length, true);
    partA[kKeyOffset] = scrambleKey;
    BinaryAccessor::putUInt(partA.data() + kFlagsOffset, 4, entryFlags, true);
    std::memcpy(partA.data() + kEntryHeaderSize, relativePath, length);
    if (length > 0)
        BinaryAccessor::scramble(partA.data() + kEntryHeaderSize, length, scrambleKey);

    if (setSignature(kSignature) < 0 || setName(tagName) < 0) {
        clear();
        return kResultBadArgument;
    }
    const int32_t dataResult = setDataA(partA.data(), static_cast<uint32_t>(partA.size()));
    if (dataResult < 0) {
        if (dataResult == kResultMemory)
            K_DBGBRK();
        clear();
        return dataResult == kResultMemory ? kResultMemory : kResultBadArgument;
    }
    // Must come after clear, which resets the source. Without it writeStreamed could not find the
    // file again.
    setSource(baseDirectory ? baseDirectory : "", level);
    if (directory)
        return 0;
    if (loadNow)
        return loadContent(baseDirectory, relativePath, level, scrambleKey);
    // A length with no part B behind it is what sends write to writeStreamed. Until then the
    // length is the unpacked size, so totalSize is an estimate for a file that will be deflated.
    mutableHeader().setLengthB(fileSize);
    return 0;
}

// Needs part A in place, since the compressed flag is updated there. scrambleKey must equal the
// key stored in part A, because extraction unscrambles the content with key().
int32_t MBDFFileBlock::loadContent(const char* baseDirectory, const char* relativePath, int level, uint8_t scrambleKey)
{
    if (!isValid()) {
        K_DBGBRK();
        return kResultMissing;
    }
    if (!relativePath || !hasLevel(level))
        return kResultBadArgument;
    if (isDirectory())
        return 0;
    const std::string fullPath = joinPath(baseDirectory, relativePath);
    FileAccessor source;
    if (source.open(fullPath.c_str(), FileAccessor::kReadOnly) < 0)
        return kResultAccess;
    const uint32_t size = FileAccessor::fileSize(fullPath.c_str());
    // An empty file has no part B at all, not even an empty deflate stream, so the compressed flag
    // is cleared whatever the level.
    if (size == 0) {
        MBDFAbstractBlock::setDataB(nullptr, 0);
        markCompressed(false);
        return 0;
    }
    std::vector<uint8_t> content;
    DeflateStream deflater;
    const int32_t result
        = FileContentPacker(level, scrambleKey, deflater).pack(source, [&content](const uint8_t* data, size_t n) {
              try {
                  content.insert(content.end(), data, data + n);
              } catch (const std::bad_alloc&) {
                  return kResultMemory;
              }
              // The header stores the length of part B in 32 bits; a larger total would be cut by
              // the cast at the end.
              return content.size() > UINT32_MAX ? kResultMemory : 0;
          });
    if (result < 0)
        return result;
    // The flag follows how the content was actually packed.
    markCompressed(level > 0);
    return MBDFAbstractBlock::setDataB(content.data(), static_cast<uint32_t>(content.size()));
}

int32_t MBDFFileBlock::write(FileAccessor& accessor)
{
    if (!isValid()) {
        K_DBGBRK();
        return kResultMissing;
    }
    // A directory, a loaded part B and an empty file need no source file, so the base class writes
    // them from memory.
    if (isDirectory() || isDataBLoaded() || sizeB() == 0)
        return MBDFAbstractBlock::write(accessor);
    return writeStreamed(accessor);
}

// The packed size is known only after packing, so the header goes out twice: first with the
// forecast length as a placeholder, then again over the same place with the real one. The accessor
// must therefore be able to seek back.
int32_t MBDFFileBlock::writeStreamed(FileAccessor& accessor)
{
    const uint64_t start = accessor.tell();
    if (AccessorIo::writeFully(accessor, header().bytes(), MBDFBlockHeader::kSize) < 0
        || AccessorIo::writeFully(accessor, dataA(), header().lengthA()) < 0
        || AccessorIo::writeZeros(accessor, BinaryAccessor::paddingSize(header().lengthA())) < 0)
        return kResultAccess;
    const std::string sourcePath = joinPath(m_baseDirectory, path());
    FileAccessor source;
    if (source.open(sourcePath.c_str(), FileAccessor::kReadOnly) < 0)
        return kResultAccess;
    // The flags have already gone out with part A, so here the level follows the flag and not the
    // other way round, as in loadContent. A set flag with a stored level of 0 packs at 6; a clear
    // flag stores plain.
    const int level = isCompressed() ? (m_level > 0 ? m_level : kDefaultLevel) : 0;
    uint64_t written = 0;
    DeflateStream ownDeflater;
    DeflateStream& deflater = m_deflater ? *m_deflater : ownDeflater;
    const int32_t result = FileContentPacker(level, key(), deflater).pack(source, [&](const uint8_t* data, size_t n) {
        // Checked before the piece is written, so the running total always fits the 32-bit length
        // field. The sum itself is taken in 64 bits and cannot wrap.
        if (written + n > UINT32_MAX)
            return kResultAccess;
        if (AccessorIo::writeFully(accessor, data, static_cast<uint32_t>(n)) < 0)
            return kResultAccess;
        written += n;
        return 0;
    });
    if (result < 0)
        return result == kResultFormat ? kResultFormat : kResultAccess;
    if (AccessorIo::writeZeros(accessor, BinaryAccessor::paddingSize(written)) < 0)
        return kResultAccess;
    // The size taken in setFile was a forecast: the header gets what was copied.
    mutableHeader().setLengthB(static_cast<uint32_t>(written));
    // Taken after setLengthB, because totalSize reads the header. With a part A of 13 bytes and 10
    // bytes written, the block ends at start + 36 + 16 + 12 = start + 64. The accessor is left
    // there, so that the next block follows directly.
    const uint64_t endPosition = start + totalSize();
    if (AccessorIo::seekTo(accessor, start) < 0
        || AccessorIo::writeFully(accessor, header().bytes(), MBDFBlockHeader::kSize) < 0
        || AccessorIo::seekTo(accessor, endPosition) < 0)
        return kResultAccess;
    return 0;
}

void MBDFFileBlock::applyAttributes(const std::string& fullPath) const
{
    FileAccessor::setAttributes(fullPath.c_str(), isReadOnlyEntry(), isHiddenEntry(), hasAttribute2());
}

// Runs before any path is built from the entry. A bad name refuses the entry, while reserved bytes
// that are not zero are only noted in the session.
int32_t MBDFFileBlock::checkStoredEntry(ExtractionSession& session) const
{
    // Entry paths come from the archive: nothing may land outside the target,
    // and no two entries may land on one file.
    const std::string stored = storedPath();
    if (const char* fault = entryNameFault(stored)) {
        FCACHE_REPORT("[E] MBDFFileBlock::extract - refused an entry name: %s! [%s]\n", fault, path().c_str());
        return kResultFormat;
    }
    if (header().reserved() != 0 || dataA()[kReservedOffset] != 0)
        session.noteIgnoredBytes(stored);
    return 0;
}

std::string MBDFFileBlock::targetPath(const char* targetDirectory) const
{
    return joinPath(targetDirectory, path().c_str());
}

// Opens the target, lets fill push the content through the unpacker, finishes, closes, and only
// then removes a failed file or sets attributes. Both the in-memory and the streaming extraction
// pass their own fill.
int32_t MBDFFileBlock::restoreFile(const std::string& fullPath, ExtractionSession& session, const ContentFill& fill,
    bool* nameTaken, OnFailure onFailure) const
{
    // Entries need not come after their folders, but most land in one that is there already:
    // the missing levels (below the target: the path passed the entry-name rule) are made only
    // when the open finds none.
    FileAccessor target;
    // createNew makes the test for an existing name and the creation one step, so no separate
    // check is needed beforehand.
    const auto openTarget = [&] {
        return nameTaken ? target.createNew(fullPath.c_str())
                         : target.open(fullPath.c_str(), FileAccessor::kCreateOrTruncate);
    };
    int32_t opened = openTarget();
    const std::string::size_type slash = fullPath.rfind('/');
    // For "out/a/b.txt" this makes "out/a" and opens once more. A slash at position 0 is left out,
    // as the folder name would be empty.
    if (opened == FSW_E_NOT_FOUND && slash != std::string::npos && slash > 0
        && FileAccessor::makeDirectory(fullPath.substr(0, slash).c_str()) >= 0)
        opened = openTarget();
    if (opened < 0) {
        // Set only when the name is really taken; other open failures leave it false, so the
        // caller can tell the two apart. Returning here also skips the removal below, so a file
        // that was there before is not deleted.
        if (nameTaken)
            *nameTaken = opened == FSW_E_ALREADY_EXISTS;
        return kResultAccess;
    }
    int32_t result = 0;
    // An empty entry is complete once its file has been created; there is no stream to begin or
    // finish.
    if (sizeB() > 0) {
        FileContentUnpacker unpacker(isCompressed(), key(), target, session.inflater());
        result = unpacker.begin();
        if (result == 0)
            result = fill(unpacker);
        // The stream's end, with its check value, must have been read.
        if (result == 0)
            result = unpacker.finish();
        if (result == 0 && unpacker.hasTrailingInput())
            session.noteIgnoredBytes(path());
    }
    // Closed on failure too, before the file may be removed. A failing close spoils a good result
    // but does not replace an earlier error.
    const int32_t closed = target.close();
    if (result == 0 && closed < 0)
        result = kResultAccess;
    if (result < 0) {
        // A file that failed is no file: nothing half-restored or unchecked stays behind.
        if (onFailure == OnFailure::kRemove)
            FileAccessor::remove(fullPath.c_str(), false);
        return result;
    }
    // The file was opened for writing, so it is writable: only a read-only entry changes it.
    if (sizeB() > 0 && isReadOnlyEntry())
        applyAttributes(fullPath);
    return 0;
}

int32_t MBDFFileBlock::extract(const char* targetDirectory)
{
    // A session of its own serves callers that extract a single entry; the overload lets several
    // entries share one session and its inflater.
    ExtractionSession session;
    return extract(targetDirectory, session);
}

int32_t MBDFFileBlock::extract(const char* targetDirectory, ExtractionSession& session)
{
    return extractEntry(targetDirectory, session, nullptr);
}

int32_t MBDFFileBlock::extractAsNewFile(const char* targetDirectory, ExtractionSession& session, bool& nameTaken)
{
    nameTaken = false;
    return extractEntry(targetDirectory, session, &nameTaken);
}

int32_t MBDFFileBlock::extractReadablePart(const char* targetDirectory, ExtractionSession& session)
{
    if (isDirectory())
        return kResultMissing;
    // Same path as extract, except that restoreFile leaves the file in place when the content
    // fails.
    return extractEntry(targetDirectory, session, nullptr, OnFailure::kKeepPart);
}

// Common path for the extractions from memory: validity, loaded content, stored name, then the
// disk. Nothing is created before the first three have passed.
int32_t MBDFFileBlock::extractEntry(
    const char* targetDirectory, ExtractionSession& session, bool* nameTaken, OnFailure onFailure)
{
    if (!isValid()) {
        K_DBGBRK();
        return kResultMissing;
    }
    // A length without data means that part B was left in the archive; extractFromFile is the way
    // to restore such a block.
    if (!isDirectory() && sizeB() > 0 && !isDataBLoaded()) {
        K_DBGBRK();
        return kResultNotInMemory;
    }
    const int32_t checked = checkStoredEntry(session);
    if (checked < 0)
        return checked;
    const std::string fullPath = targetPath(targetDirectory);
    // nameTaken and onFailure play no part for a directory: a folder is neither replaced nor
    // removed again.
    if (isDirectory()) {
        if (FileAccessor::makeDirectory(fullPath.c_str()) < 0)
            return kResultAccess;
        applyAttributes(fullPath);
        return 0;
    }
    return restoreFile(
        fullPath, session,
        [this](FileContentUnpacker& unpacker) {
            // Content held in memory that cannot be written back counts as damaged.
            return unpacker.feed(dataB(), header().lengthB()) < 0 ? kResultFormat : 0;
        },
        nameTaken, onFailure);
}

int32_t MBDFFileBlock::extractFromFile(const char* targetDirectory, FileAccessor& accessor)
{
    ExtractionSession session;
    return extractFromFile(targetDirectory, accessor, session);
}

int32_t MBDFFileBlock::extractFromFile(const char* targetDirectory, FileAccessor& accessor, ExtractionSession& session)
{
    // Asked before read, which refills the block: a block that held part B gets the new one loaded
    // as well, otherwise the content is streamed.
    const bool holdsDataB = isDataBLoaded();
    const uint64_t start = accessor.tell();
    int32_t result = read(accessor, holdsDataB);
    if (result < 0)
        return result;
    if (isDirectory() || holdsDataB || sizeB() == 0)
        return extract(targetDirectory, session);
    result = checkStoredEntry(session);
    if (result < 0)
        return result;
    // Goes to the end of part A without its padding, so that skipPadding can look at those bytes.
    // With start 100 and a part A of 13 bytes this is 149; three padding bytes later, at 152, part
    // B begins.
    if (AccessorIo::seekTo(accessor, start + MBDFBlockHeader::kSize + sizeA(false)) < 0)
        return kResultAccess;
    result = skipPadding(accessor, sizeA(false), session);
    if (result < 0)
        return result;
    return restoreFile(
        targetPath(targetDirectory), session,
        [&](FileContentUnpacker& unpacker) { return streamContentFrom(accessor, unpacker, session); }, nullptr,
        OnFailure::kRemove);
}

// Expects the archive at the first byte of part B and feeds it in pieces, so memory use does not
// grow with the entry. A length of 2500 is read as 1024, 1024 and 452 bytes.
int32_t MBDFFileBlock::streamContentFrom(
    FileAccessor& archive, FileContentUnpacker& unpacker, ExtractionSession& session)
{
    uint8_t piece[kPieceSize];
    uint32_t remaining = header().lengthB();
    while (remaining > 0) {
        const uint32_t wanted = remaining > kPieceSize ? kPieceSize : remaining;
        uint32_t got = 0;
        // The header promised these bytes, so an archive that ends early is a failure and not a
        // shorter file.
        if (AccessorIo::readFully(archive, piece, wanted, &got) < 0 || got < wanted)
            return kResultAccess;
        const int32_t result = unpacker.feed(piece, got);
        if (result < 0)
            return result;
        remaining -= got;
    }
    // Passing the padding leaves the archive at the end of the block.
    return skipPadding(archive, header().lengthB(), session);
}

int32_t MBDFFileBlock::skipPadding(FileAccessor& archive, uint32_t length, ExtractionSession& session) const
{
    // Read rather than skipped, so that padding that is not zero gets its warning.
    uint8_t padding[4] = {};
    // At most 3 bytes, as parts are padded to multiples of 4; a length of 8 needs none and nothing
    // is read.
    const uint32_t count = BinaryAccessor::paddingSize(length);
    uint32_t got = 0;
    if (count > 0 && (AccessorIo::readFully(archive, padding, count, &got) < 0 || got < count))
        return kResultAccess;
    for (uint32_t i = 0; i < count; ++i) {
        if (padding[i] != 0) {
            session.noteIgnoredBytes(path());
            // One note for each run of padding is enough.
            break;
        }
    }
    return 0;
}

void registerFileBlockFactory()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Must be static: the registry goes on using this pointer after the call has ended.
        static MBDFBlockFactory<MBDFFileBlock> factory;
        MBDFBlockRegistry::add(MBDFFileBlock::kSignature, &factory);
    });
}

} // namespace FILECACHE
