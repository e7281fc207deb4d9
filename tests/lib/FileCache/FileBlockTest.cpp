/*
 * Checks how a file or folder below a base directory becomes an archive block and how it is
 * written out again. setFile puts a small header and the path into part A and the content into
 * part B, XORed with a key and then deflated if a level asks for it. The content may be taken in
 * at once or read while the archive is saved, and it can be extracted from memory or streamed from
 * the archive. Tests of damaged or unacceptable entries build the archive bytes by hand, and
 * several run through both ways of extracting.
 */
#include "ArchiveBytes.h"
#include "FileCacheFixture.h"

#include "FileCache/fcache_ExtractionSession.h"
#include "FileCache/fcache_FileAccessor.h"
#include "FileCache/fcache_MBDF.h"
#include "FileCache/fcache_MBDFFileBlock.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace {

using namespace ArchiveBytes;
using FILECACHE::FileAccessor;
using FILECACHE::MBDF;
using FILECACHE::MBDFFileBlock;

// These are the block's and archive's own codes, and the numbers differ from the accessor's:
// 0x80000001 is a bad argument here but means "not found" when FileAccessor returns it.
constexpr int32_t kFailed = static_cast<int32_t>(0x80000000);
constexpr int32_t kBadArgument = static_cast<int32_t>(0x80000001);
constexpr int32_t kFormat = static_cast<int32_t>(0x80000003);
constexpr int32_t kAccess = static_cast<int32_t>(0x80000004);
constexpr int32_t kNotInMemory = static_cast<int32_t>(0x80000006);
constexpr uint8_t kKey = 0x5C;
const uint8_t kFileId[16] = { 1 };

// XOR undoes itself, so the same function serves for scrambling and for restoring. With key 0 the
// text stays as it is.
Bytes scrambled(const std::string& text, uint8_t key)
{
    Bytes out(text.begin(), text.end());
    for (uint8_t& byte : out)
        byte ^= key;
    return out;
}

// The output has room for 65536 bytes, plenty for the 5000-byte sample. Longer content would make
// uncompress fail with Z_BUF_ERROR.
Bytes inflated(const uint8_t* data, size_t length)
{
    Bytes out(1 << 16);
    uLongf size = out.size();
    EXPECT_EQ(uncompress(out.data(), &size, data, length), Z_OK);
    out.resize(size);
    return out;
}

// Numbered lines compress well, yet differ from one another, so misplaced content is noticed. The
// last line is cut to give exactly the length asked for.
std::string repeatedText(size_t length)
{
    std::string text;
    for (size_t i = 0; text.size() < length; ++i)
        text += "line " + std::to_string(i) + " of the packed file\n";
    text.resize(length);
    return text;
}

class FileBlockTest : public FileCacheFixture {
protected:
    void SetUp() override
    {
        FileCacheFixture::SetUp();
        FILECACHE::registerFileBlockFactory();
        makeDirectory("src/sub");
        writeFile("src/sub/data.txt", repeatedText(5000));
    }

    // Saves the block alone in an archive and reads it back without its content.
    const MBDFFileBlock* roundTrip(const MBDFFileBlock& block, MBDF& loaded)
    {
        MBDF archive;
        EXPECT_EQ(archive.create("Archive", "TZ8", 1, kFileId, 16), 0);
        EXPECT_EQ(archive.addBlock(block), 0);
        EXPECT_EQ(archive.save(path("one.bin").c_str(), nullptr, nullptr), 0);
        // False leaves the content on disk: a test that wants it calls loadBlock or streams it
        // through openBlockData.
        EXPECT_EQ(loaded.load(path("one.bin").c_str(), false, nullptr, nullptr), 0);
        // The pointer refers to a block held by the caller's archive, so that archive must outlive
        // its use. Null means that the archive did not hold exactly one file block.
        return loaded.blockCount() == 1 ? loaded.fileBlockAt(loaded.begin()) : nullptr;
    }
};

TEST_F(FileBlockTest, PlainContentIsTheFileXorTheKey)
{
    MBDFFileBlock block;
    ASSERT_EQ(block.setFile("tag", false, path("src").c_str(), "sub/data.txt", true, 0, kKey), 0);
    EXPECT_TRUE(block.isValid());
    EXPECT_EQ(block.signature(), "#FILE");
    EXPECT_EQ(block.name(), "tag");
    EXPECT_EQ(block.path(), "sub/data.txt");
    EXPECT_EQ(block.key(), kKey);
    EXPECT_EQ(block.flags(), 0u);
    // Eight header bytes and the 12 characters of "sub/data.txt".
    EXPECT_EQ(block.sizeA(), 8u + 12u);
    const uint8_t* partA = block.dataA();
    // Byte 1 holds the path length and byte 3 the key. The last byte is for the flags, 0 here
    // because the content is not deflated. The header itself is not scrambled; the path after it
    // is.
    EXPECT_EQ(Bytes(partA, partA + 8), (Bytes { 0, 12, 0, kKey, 0, 0, 0, 0 }));
    EXPECT_EQ(Bytes(partA + 8, partA + 20), scrambled("sub/data.txt", kKey));
    ASSERT_EQ(block.sizeB(), 5000u);
    EXPECT_EQ(Bytes(block.dataB(), block.dataB() + 5000), scrambled(readFile("src/sub/data.txt"), kKey));
}

TEST_F(FileBlockTest, DeflatedContentIsAZlibStreamOfTheScrambledBytes)
{
    // With true the content is packed from memory, with false it is read while the archive is
    // saved. Both have to give an equivalent stream.
    for (const bool loadNow : { true, false }) {
        MBDFFileBlock block;
        ASSERT_EQ(block.setFile(nullptr, false, path("src").c_str(), "sub/data.txt", loadNow, 6, kKey), 0);
        EXPECT_EQ(block.flags(), MBDFFileBlock::kCompressed);
        MBDF loaded;
        const MBDFFileBlock* read = roundTrip(block, loaded);
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(read->isCompressed());
        // roundTrip loads without content, so part B has to be fetched before its bytes can be
        // looked at.
        ASSERT_EQ(loaded.loadBlock(loaded.begin(), nullptr), 0);
        EXPECT_LT(read->sizeB(), 5000u);
        // Inflating yields the scrambled bytes, not the file: the key is applied before deflating,
        // so a reader has to inflate first and XOR afterwards.
        EXPECT_EQ(inflated(read->dataB(), read->sizeB()), scrambled(readFile("src/sub/data.txt"), kKey));
    }
}

TEST_F(FileBlockTest, DirectoriesCarryFlags0x84AndNoContent)
{
    makeDirectory("src/.hiddenDir");
    MBDFFileBlock block;
    ASSERT_EQ(block.setFile(nullptr, true, path("src").c_str(), "sub", true, 6, kKey), 0);
    // Level 6 is asked for, but a folder has nothing to pack, so the compressed flag is not set
    // and the block is complete without content.
    EXPECT_EQ(block.flags(), 0x84u);
    EXPECT_EQ(block.sizeB(), 0u);
    EXPECT_TRUE(block.isComplete());
    // Read-only adds 1 to the flags and hidden adds 2: 0x84 becomes 0x85 for this folder and 0x86
    // for the one whose name starts with a dot.
    ASSERT_EQ(FileAccessor::setAttributes(path("src/sub").c_str(), true, false, false), 0);
    ASSERT_EQ(block.setFile(nullptr, true, path("src").c_str(), "sub", true, 6, kKey), 0);
    EXPECT_EQ(block.flags(), 0x85u);
    ASSERT_EQ(block.setFile(nullptr, true, path("src").c_str(), ".hiddenDir", true, 6, kKey), 0);
    EXPECT_EQ(block.flags(), 0x86u);

    // The block now describes .hiddenDir, since a later setFile replaces the earlier entry. The
    // folder "out" does not exist yet and is made by the extraction.
    ASSERT_EQ(block.extract(path("out").c_str()), 0);
    bool directory = false;
    bool hidden = false;
    ASSERT_EQ(FileAccessor::getAttributes(path("out/.hiddenDir").c_str(), nullptr, &hidden, nullptr, &directory), 0);
    EXPECT_TRUE(directory);
    EXPECT_TRUE(hidden);
}

TEST_F(FileBlockTest, EmptyFileHasNoContentAndNoDeflateFlag)
{
    writeFile("src/empty.txt", "");
    MBDFFileBlock block;
    ASSERT_EQ(block.setFile(nullptr, false, path("src").c_str(), "empty.txt", true, 6, kKey), 0);
    // There is nothing to deflate, so the flag stays clear in spite of level 6. A reader would
    // otherwise expect a zlib stream where there are no bytes.
    EXPECT_EQ(block.flags() & MBDFFileBlock::kCompressed, 0u);
    EXPECT_EQ(block.sizeB(), 0u);
    ASSERT_EQ(block.extract(path("out").c_str()), 0);
    EXPECT_TRUE(exists("out/empty.txt"));
    EXPECT_EQ(readFile("out/empty.txt"), "");
}

TEST_F(FileBlockTest, SetFileChecksItsArguments)
{
    MBDFFileBlock block;
    // The second argument says whether a folder is meant. A mismatch with what is on disk is
    // answered like a missing file, in both directions.
    EXPECT_EQ(block.setFile(nullptr, false, path("src").c_str(), "sub", false, 0, kKey), kAccess);
    EXPECT_EQ(block.setFile(nullptr, true, path("src").c_str(), "sub/data.txt", false, 0, kKey), kAccess);
    EXPECT_EQ(block.setFile(nullptr, false, path("src").c_str(), "missing", false, 0, kKey), kAccess);
    EXPECT_EQ(block.setFile(nullptr, false, path("src").c_str(), nullptr, false, 0, kKey), kBadArgument);
    // Levels run from 0 to 10, so 11 and -1 are the nearest values outside.
    EXPECT_EQ(block.setFile(nullptr, false, path("src").c_str(), "sub/data.txt", false, 11, kKey), kBadArgument);
    EXPECT_EQ(block.setFile(nullptr, false, path("src").c_str(), "sub/data.txt", false, -1, kKey), kBadArgument);
    // None of the refused calls may leave a half-filled entry behind. The two calls after this one
    // show that content cannot be given to a block that has no entry yet.
    EXPECT_FALSE(block.isValid());
    EXPECT_EQ(block.path(), "");
    EXPECT_EQ(block.setDataB(reinterpret_cast<const uint8_t*>("x"), 1), kFailed);
    EXPECT_EQ(block.loadContent(path("src").c_str(), "sub/data.txt", 0, kKey), static_cast<int32_t>(0x80000002));
}

TEST_F(FileBlockTest, ExtractRestoresContentAndReadOnly)
{
    ASSERT_EQ(FileAccessor::setAttributes(path("src/sub/data.txt").c_str(), true, false, false), 0);
    // Level 0 stores the content as it is, while 6 and 10 deflate it. Extraction takes no level,
    // so the block itself has to tell how its content is to be read.
    for (const int level : { 0, 6, 10 }) {
        MBDFFileBlock block;
        ASSERT_EQ(block.setFile(nullptr, false, path("src").c_str(), "sub/data.txt", true, level, kKey), 0);
        EXPECT_TRUE(block.isReadOnlyEntry());
        // A folder of its own for the level, so that a read-only file from an earlier pass is
        // neither in the way nor mistaken for this result.
        const std::string target = "out" + std::to_string(level);
        makeDirectory(target + "/sub");
        ASSERT_EQ(block.extract(path(target).c_str()), 0) << level;
        EXPECT_EQ(readFile(target + "/sub/data.txt"), readFile("src/sub/data.txt"));
        bool readOnly = false;
        ASSERT_EQ(
            FileAccessor::getAttributes(path(target + "/sub/data.txt").c_str(), &readOnly, nullptr, nullptr, nullptr),
            0);
        // The attribute has to be set after the content is written, or at least must not keep the
        // content from being written; both are checked here.
        EXPECT_TRUE(readOnly);
    }
}

// Extracting as a new file writes only where the name is free: a taken one is answered and left.
TEST_F(FileBlockTest, ExtractAsNewFileLeavesATakenNameAlone)
{
    MBDFFileBlock block;
    ASSERT_EQ(block.setFile(nullptr, false, path("src").c_str(), "sub/data.txt", true, 6, kKey), 0);
    FILECACHE::ExtractionSession session;
    // Starts as true, so the successful call has to clear it.
    bool nameTaken = true;
    ASSERT_EQ(block.extractAsNewFile(path("out").c_str(), session, nameTaken), 0) << "the folder is made";
    EXPECT_FALSE(nameTaken);
    EXPECT_EQ(readFile("out/sub/data.txt"), readFile("src/sub/data.txt"));
    writeFile("out/sub/data.txt", "kept");
    // The code alone could also mean another access problem; nameTaken tells the caller that a
    // different name may help.
    EXPECT_EQ(block.extractAsNewFile(path("out").c_str(), session, nameTaken), kAccess);
    EXPECT_TRUE(nameTaken);
    EXPECT_EQ(readFile("out/sub/data.txt"), "kept");
    ASSERT_EQ(block.extract(path("out").c_str(), session), 0) << "a plain extraction replaces it";
    EXPECT_EQ(readFile("out/sub/data.txt"), readFile("src/sub/data.txt"));
}

TEST_F(FileBlockTest, ExtractNeedsTheContentInMemoryAndStreamsItFromTheFileOtherwise)
{
    MBDFFileBlock block;
    // The content is not taken in here, so extracting straight away has no bytes to write and
    // answers kNotInMemory.
    ASSERT_EQ(block.setFile(nullptr, false, path("src").c_str(), "sub/data.txt", false, 6, kKey), 0);
    EXPECT_EQ(block.extract(path("out").c_str()), kNotInMemory);
    MBDF loaded;
    // The cast is needed because roundTrip returns a const pointer while extractFromFile is not
    // const. The block belongs to the non-const archive above.
    MBDFFileBlock* read = const_cast<MBDFFileBlock*>(roundTrip(block, loaded));
    ASSERT_NE(read, nullptr);
    FileAccessor accessor;
    // Opens the archive file at this block's content; extractFromFile then reads on from that
    // place through the same accessor.
    ASSERT_EQ(loaded.openBlockData(&accessor, loaded.begin()), 0);
    makeDirectory("out/sub");
    ASSERT_EQ(read->extractFromFile(path("out").c_str(), accessor), 0);
    EXPECT_EQ(readFile("out/sub/data.txt"), readFile("src/sub/data.txt"));
}

TEST_F(FileBlockTest, StreamedContentIsWhatTheFileHoldsWhenSaved)
{
    MBDFFileBlock block;
    ASSERT_EQ(block.setFile(nullptr, false, path("src").c_str(), "sub/data.txt", false, 0, kKey), 0);
    EXPECT_EQ(block.sizeB(), 5000u);
    // Changed between setFile and the save. The size noted earlier, 5000, is then out of date, and
    // the saved block has to carry the 6 bytes really read.
    writeFile("src/sub/data.txt", "shrunk");
    MBDF loaded;
    const MBDFFileBlock* read = roundTrip(block, loaded);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->sizeB(), 6u);
    // The 20 is part A, 8 header bytes and 12 of path, and the 8 is the six content bytes with
    // padding. Had the old size been kept, the file would be far longer.
    EXPECT_EQ(readBytes("one.bin").size(), 72u + 36u + 20u + 8u + 36u);
}

struct HostilePathRow {
    const char* path;
};

class FileBlockHostilePathTest : public FileBlockTest, public testing::WithParamInterface<HostilePathRow> { };

TEST_P(FileBlockHostilePathTest, EntriesOutsideTheTargetAreRefused)
{
    const std::string entryPath = GetParam().path;
    // The header is zero except for the path length, so key and flags are 0 and both path and
    // content stand in the archive unscrambled and unpacked.
    Bytes partA(8 + entryPath.size(), 0);
    partA[1] = static_cast<uint8_t>(entryPath.size());
    std::copy(entryPath.begin(), entryPath.end(), partA.begin() + 8);
    const Bytes content = text("evil");
    // The target lies one level down, so that a file written through "../x" would appear in
    // "deep", where the listing below looks for it.
    makeDirectory("deep/target");
    writeBytes("crafted.bin", concat({ topBlock(), block(tag("#FILE", 12, ""), partA, content), endBlock() }));
    MBDF archive;
    ASSERT_EQ(archive.load(path("crafted.bin").c_str(), true, nullptr, nullptr), 0);
    MBDFFileBlock* entry = archive.fileBlockAt(archive.begin());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->extract(path("deep/target").c_str()), kFormat);
    FileAccessor accessor;
    // The content is dropped from memory to run the same path through the streaming extraction,
    // which has to refuse it as well.
    ASSERT_EQ(archive.unloadBlock(archive.begin()), 0);
    ASSERT_EQ(archive.openBlockData(&accessor, archive.begin()), 0);
    EXPECT_EQ(entry->extractFromFile(path("deep/target").c_str(), accessor), kFormat);
    EXPECT_EQ(listNames("deep"), std::vector<std::string> { "target" });
    EXPECT_TRUE(listNames("deep/target").empty());
}

// The rows cover a step to the parent, one hidden behind an inner folder ("a/../../x" enters one
// level and leaves two), an absolute path, a backslash as separator, a drive letter and an empty
// path.
INSTANTIATE_TEST_SUITE_P(Paths, FileBlockHostilePathTest,
    testing::Values(HostilePathRow { "../x" }, HostilePathRow { "a/../../x" }, HostilePathRow { "/tmp/x" },
        HostilePathRow { "..\\x" }, HostilePathRow { "C:x" }, HostilePathRow { "" }));

TEST_F(FileBlockTest, DamagedDeflateStreamFailsTheExtraction)
{
    // Path length 5 for "x.txt", key 0 and the compressed flag in the last byte, so the plain text
    // below is taken for a zlib stream.
    Bytes partA { 0, 5, 0, 0, 0, 0, 0, MBDFFileBlock::kCompressed };
    for (const char c : std::string("x.txt"))
        partA.push_back(static_cast<uint8_t>(c));
    writeBytes("crafted.bin",
        concat({ topBlock(), block(tag("#FILE", 12, ""), partA, text("not a zlib stream")), endBlock() }));
    MBDF archive;
    ASSERT_EQ(archive.load(path("crafted.bin").c_str(), true, nullptr, nullptr), 0);
    MBDFFileBlock* entry = archive.fileBlockAt(archive.begin());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->extract(path("out").c_str()), kFormat);
    // Unloading makes the second attempt read from the archive file; the damage must be told with
    // the same code there.
    ASSERT_EQ(archive.unloadBlock(archive.begin()), 0);
    FileAccessor accessor;
    ASSERT_EQ(archive.openBlockData(&accessor, archive.begin()), 0);
    EXPECT_EQ(entry->extractFromFile(path("out").c_str(), accessor), kFormat);
}

// Damage in the middle of a deflated entry: a plain extraction leaves no file, a look at what
// still reads keeps the content before the damage.
TEST_F(FileBlockTest, TheReadablePartOfADamagedEntryIsWhatComesBeforeTheDamage)
{
    const std::string content = repeatedText(200000);
    // compressBound gives the largest size the packed data can have, so compress2 cannot run out
    // of room. The buffer is cut to the real size afterwards.
    Bytes packed(compressBound(content.size()));
    uLongf packedSize = packed.size();
    ASSERT_EQ(
        compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(content.data()), content.size(), 6), Z_OK);
    packed.resize(packedSize);
    // Inverting the bits changes these eight bytes for certain, whatever they were. The start of
    // the stream stays whole, so there is something readable before the damage.
    for (size_t at = packed.size() / 2; at < packed.size() / 2 + 8; ++at)
        packed[at] = static_cast<uint8_t>(~packed[at]);
    Bytes partA { 0, 5, 0, 0, 0, 0, 0, MBDFFileBlock::kCompressed };
    for (const char c : std::string("x.txt"))
        partA.push_back(static_cast<uint8_t>(c));
    writeBytes("crafted.bin", concat({ topBlock(), block(tag("#FILE", 12, ""), partA, packed), endBlock() }));
    MBDF archive;
    ASSERT_EQ(archive.load(path("crafted.bin").c_str(), true, nullptr, nullptr), 0);
    MBDFFileBlock* entry = archive.fileBlockAt(archive.begin());
    ASSERT_NE(entry, nullptr);
    FILECACHE::ExtractionSession session;
    EXPECT_EQ(entry->extract(path("whole").c_str(), session), kFormat);
    EXPECT_FALSE(FileAccessor::exists(path("whole/x.txt").c_str()));
    // The damage is still answered as a format error although a file is kept, so a caller must not
    // take the error to mean that nothing was written.
    EXPECT_EQ(entry->extractReadablePart(path("part").c_str(), session), kFormat);
    // The inflater may give a few bytes past the damage before it sees it.
    const std::string part = readFile("part/x.txt");
    // Counts the leading bytes that agree with the original. Both ends are given to mismatch, so
    // it stops in time whichever text is shorter.
    const size_t same = static_cast<size_t>(
        std::mismatch(part.begin(), part.end(), content.begin(), content.end()).first - part.begin());
    // At least 50001 of the 200000 bytes must be right. The bound is loose because the middle of
    // the packed data need not be the middle of the text.
    EXPECT_GT(same, content.size() / 4);
    EXPECT_LT(part.size(), content.size());
}

TEST_F(FileBlockTest, CopiesResetTheSourceLevel)
{
    MBDFFileBlock block;
    ASSERT_EQ(block.setFile(nullptr, false, path("src").c_str(), "sub/data.txt", false, 2, kKey), 0);
    EXPECT_EQ(block.level(), 2);
    EXPECT_EQ(block.baseDirectory(), path("src"));
    MBDFFileBlock copy;
    // True leaves the source as it was, which the second assign below relies on. The copy keeps
    // the entry's path but not the base directory or level 2.
    ASSERT_EQ(copy.assign(block, true), 0);
    EXPECT_EQ(copy.level(), MBDFFileBlock::kDefaultLevel);
    EXPECT_EQ(copy.baseDirectory(), "");
    EXPECT_EQ(copy.path(), "sub/data.txt");
    // With false the entry is moved: the source is no longer valid afterwards, so this has to be
    // the last use of its content.
    ASSERT_EQ(copy.assign(block, false), 0);
    EXPECT_FALSE(block.isValid());
    EXPECT_TRUE(copy.isValid());
}

} // namespace
