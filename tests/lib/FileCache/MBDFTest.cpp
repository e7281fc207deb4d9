/*
 * Checks the MBDF archive container byte by byte: a top block, any data blocks, then an end block.
 * Tests build archives through MBDF itself or from raw bytes made by the ArchiveBytes helpers,
 * save or load them in the temporary folder, and compare bytes, result codes and the observer's
 * record of progress and failures. Loading can leave part B on disk and fetch it later by block
 * offset. Saving has to be all or nothing: an abort or failure leaves the old file as it was and
 * nothing else beside it.
 */
#include "ArchiveBytes.h"
#include "FileCacheFixture.h"
#include "RecordingObserver.h"

#include "FileCache/fcache_FileAccessor.h"
#include "FileCache/fcache_IMBDFBlockFactory.h"
#include "FileCache/fcache_MBDF.h"
#include "FileCache/fcache_MBDFFileBlock.h"
#include "FileCache/fcache_MBDFNullBlock.h"

#include <cstring>

namespace {

using namespace ArchiveBytes;
using FILECACHE::MBDF;
using FILECACHE::MBDFAbstractBlock;

// The codes have the top bit set, so as int32_t they are negative; the damaged file test relies on
// this when it branches on row.result < 0.
constexpr int32_t kFailed = static_cast<int32_t>(0x80000000);
constexpr int32_t kMissing = static_cast<int32_t>(0x80000002);
constexpr int32_t kFormat = static_cast<int32_t>(0x80000003);
constexpr int32_t kAccess = static_cast<int32_t>(0x80000004);
constexpr uint32_t kVersion = 0x56011400; // V1.20

const uint8_t kFileId[16]
    = { 0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF };

// A plain block kind with a 12-byte signature, for building archives in memory.
class NamedBlock : public MBDFAbstractBlock {
public:
    // The tag at the start of a header is 24 bytes, so a 12-byte signature leaves 12 bytes for the
    // name.
    uint32_t signatureLength() const override { return 12; }
};

std::unique_ptr<NamedBlock> makeBlock(const char* signature, const char* name, const Bytes& partA, const Bytes& partB)
{
    std::unique_ptr<NamedBlock> block(new NamedBlock());
    // The signature has to come first: setting data on a block without one is refused with
    // kMissing.
    block->setSignature(signature);
    block->setName(name);
    block->setDataA(partA.data(), static_cast<uint32_t>(partA.size()));
    block->setDataB(partB.data(), static_cast<uint32_t>(partB.size()));
    return block;
}

class MBDFTest : public FileCacheFixture {
protected:
    // A fatal assertion in here ends only this helper, so tests that depend on the archive fail
    // again at their next check.
    void createArchive(MBDF& archive, const char* documentType = "Archive")
    {
        ASSERT_EQ(archive.create(documentType, "TZ8", kVersion, kFileId, sizeof(kFileId)), 0);
    }
};

TEST_F(MBDFTest, EmptyArchiveIs108BytesAndLoadsBack)
{
    MBDF archive;
    createArchive(archive);
    EXPECT_TRUE(archive.isValid());
    ASSERT_EQ(archive.save(path("empty.tz8f").c_str(), nullptr, nullptr), 0);

    const Bytes bytes = readBytes("empty.tz8f");
    // The top block is a 36-byte header plus a 36-byte part A, and the end block is a bare header:
    // 72 + 36 = 108.
    ASSERT_EQ(bytes.size(), 108u);
    EXPECT_EQ(bytes, concat({ topBlock("Archive", "TZ8", kVersion), endBlock() }));
    EXPECT_EQ(std::memcmp(bytes.data(), "#KORVAN MBDF", 12), 0);
    // Header bytes 24 to 35 hold the length of part A, the length of part B and the reserved word,
    // four bytes each with the high byte first.
    EXPECT_EQ(Bytes(bytes.begin() + 24, bytes.begin() + 36), (Bytes { 0, 0, 0, 36, 0, 0, 0, 0, 0, 0, 0, 0 }));
    // The version sits 16 bytes into part A, at 36 + 16 = 52, also high byte first.
    EXPECT_EQ(Bytes(bytes.begin() + 52, bytes.begin() + 56), (Bytes { 0x56, 0x01, 0x14, 0x00 }));

    MBDF loaded;
    ASSERT_EQ(loaded.load(path("empty.tz8f").c_str(), true, nullptr, nullptr), 0);
    EXPECT_TRUE(loaded.isValid());
    EXPECT_EQ(loaded.blockCount(), 0u);
    EXPECT_TRUE(loaded.isDocumentType("Archive"));
    EXPECT_FALSE(loaded.isDocumentType("Scene"));
    EXPECT_FALSE(loaded.isDocumentType(nullptr));
    EXPECT_TRUE(loaded.isProduct("TZ8"));
    EXPECT_FALSE(loaded.isProduct("PZ"));
    EXPECT_EQ(loaded.productName(), "TZ8");
    EXPECT_EQ(loaded.version(), kVersion);
    ASSERT_NE(loaded.fileId(), nullptr);
    EXPECT_EQ(std::memcmp(loaded.fileId(), kFileId, 16), 0);
    EXPECT_EQ(loaded.fileIdSize(), 16u);
    EXPECT_EQ(loaded.path(), path("empty.tz8f"));
    // Asking for the block at end() is allowed and yields the null block.
    EXPECT_TRUE(loaded.blockAt(loaded.end()).isNull());
}

TEST_F(MBDFTest, ReportsProgressWhileSavingAndLoading)
{
    MBDF archive;
    createArchive(archive);
    // The block made here dies at the end of the statement, which works because addBlock stores a
    // copy.
    ASSERT_EQ(archive.addBlock(*makeBlock("#ONE", "a", text("A"), text("BB"))), 0);
    ASSERT_EQ(archive.addBlock(*makeBlock("#TWO", "b", text("A"), {})), 0);
    RecordingObserver saving;
    ASSERT_EQ(archive.save(path("two.bin").c_str(), nullptr, &saving), 0);
    EXPECT_EQ(saving.texts(),
        (std::vector<std::string> { "Writing top block...", "Writing data blocks...", "Writing data blocks...",
            "Writing end block...", "Finshed." }));
    // Saving counts blocks: top, two data blocks and end make 4. Loading, further down, counts
    // bytes, so its final position equals the file size.
    EXPECT_EQ(saving.progress.back().position, 4u);
    EXPECT_EQ(saving.progress.back().total, 4u);
    EXPECT_TRUE(saving.progress.back().finished);
    EXPECT_EQ(saving.progress.front().direction, 1);
    EXPECT_TRUE(saving.failures.empty());

    RecordingObserver loading;
    MBDF loaded;
    ASSERT_EQ(loaded.load(path("two.bin").c_str(), true, nullptr, &loading), 0);
    // One "Reading data blocks..." per header looked at, the end block's included.
    EXPECT_EQ(loading.texts(),
        (std::vector<std::string> { "Reading top block...", "Reading data blocks...", "Reading data blocks...",
            "Reading data blocks...", "Reading end block...", "Finished." }));
    const uint32_t size = static_cast<uint32_t>(readBytes("two.bin").size());
    EXPECT_EQ(loading.progress.back().position, size);
    EXPECT_EQ(loading.progress.back().total, size);
    EXPECT_EQ(loading.progress.front().direction, 0);
    EXPECT_EQ(loading.progress.front().path, path("two.bin"));
    ASSERT_EQ(loaded.blockCount(), 2u);
    const MBDFAbstractBlock& first = loaded.blockAt(loaded.begin());
    EXPECT_EQ(first.signature(), "#ONE");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(first.dataB()), 2), "BB");
}

struct DamagedRow {
    const char* name;
    Bytes bytes;
    bool loadDataParts;
    int32_t result;
};

class MBDFDamagedFileTest : public MBDFTest, public testing::WithParamInterface<DamagedRow> {
protected:
    void SetUp() override
    {
        MBDFTest::SetUp();
        // Without this factory the #FILE rows would load as plain blocks, and the checks on the
        // entry inside part A would not run. It must be in place before load, since the block kind
        // is chosen while reading.
        FILECACHE::registerFileBlockFactory();
    }
};

// Each failed load must reach the observer exactly once, with direction 0 for reading and the same
// code that load returns.
TEST_P(MBDFDamagedFileTest, LoadAnswersWithTheReason)
{
    const DamagedRow& row = GetParam();
    writeBytes("damaged.bin", row.bytes);
    MBDF archive;
    RecordingObserver observer;
    EXPECT_EQ(archive.load(path("damaged.bin").c_str(), row.loadDataParts, nullptr, &observer), row.result);
    if (row.result < 0) {
        ASSERT_EQ(observer.failures.size(), 1u);
        EXPECT_EQ(observer.failures[0].direction, 0);
        EXPECT_EQ(observer.failures[0].result, row.result);
    } else {
        EXPECT_TRUE(observer.failures.empty());
    }
}

const Bytes kTop = topBlock();
const Bytes kEnd = endBlock();
// This block takes 36 + 4 + 4 = 44 bytes, as "abc" is padded to four and "defg" already fits.
// Dropping the last 4 bytes in TruncatedDataBlock therefore removes the whole of part B.
const Bytes kData = block(tag("#DATA", 12, "x"), text("abc"), text("defg"));

// Lengths of 0xFFFFFFFD are the sharpest rows: rounding up to a multiple of four adds 3 and would
// wrap to 0 in 32 bits, making a huge part look empty. HugeLengthBBeyondTheFile loads without data
// parts, so a length must be checked against the file even when the part is skipped. Bytes after
// the end block are the one irregularity that still gives 0.
INSTANTIATE_TEST_SUITE_P(Files, MBDFDamagedFileTest,
    testing::Values(DamagedRow { "TopAndEnd", concat({ kTop, kEnd }), true, 0 },
        DamagedRow { "BytesAfterTheEndAreIgnored", concat({ kTop, kData, kEnd, text("trailing junk") }), true, 0 },
        DamagedRow { "NoEndBlock", concat({ kTop, kData }), true, kFormat }, DamagedRow { "Empty", {}, true, kFormat },
        DamagedRow { "TruncatedTopHeader", Bytes(kTop.begin(), kTop.begin() + 20), true, kFormat },
        DamagedRow { "TruncatedTopPart", Bytes(kTop.begin(), kTop.begin() + 50), true, kFormat },
        DamagedRow { "BadTopSignature", concat({ block(tag("#KORVAN MBDX", 12, "Archive"), Bytes(36, 0), {}), kEnd }),
            true, kFormat },
        DamagedRow { "ShortTopPart", concat({ block(tag("#KORVAN MBDF", 12, "Archive"), Bytes(35, 0), {}), kEnd }),
            true, kFormat },
        DamagedRow {
            "ZeroFirstTagByte", concat({ kTop, block(std::string("\0DATA", 5), text("a"), {}), kEnd }), true, kFormat },
        DamagedRow { "TruncatedDataBlock", concat({ kTop, Bytes(kData.begin(), kData.end() - 4) }), true, kFormat },
        DamagedRow { "HugeLengthA", concat({ kTop, header("#DATA", 0xFFFFFFFD, 0), kEnd }), false, kFormat },
        DamagedRow {
            "HugeLengthBLoaded", concat({ kTop, header("#DATA", 4, 0xFFFFFFFD), Bytes(4, 0), kEnd }), true, kFormat },
        DamagedRow { "HugeLengthBBeyondTheFile", concat({ kTop, header("#DATA", 4, 0xFFFFFFFD), Bytes(4, 0), kEnd }),
            false, kFormat },
        DamagedRow { "EndBlockWithData", concat({ kTop, block("#END", text("x"), {}) }), true, kFormat },
        DamagedRow { "FileBlockPathLongerThanPartA",
            concat({ kTop, block(tag("#FILE", 12, ""), Bytes { 0x00, 0x10, 0, 0, 0, 0, 0, 0, 'a' }, {}), kEnd }), true,
            kFormat },
        DamagedRow { "FileBlockShorterThanItsEntryHeader",
            concat({ kTop, block(tag("#FILE", 12, ""), Bytes { 0x00 }, {}), kEnd }), true, kFormat }),
    [](const testing::TestParamInfo<DamagedRow>& info) { return std::string(info.param.name); });

TEST_F(MBDFTest, MissingFileIsAnAccessFailure)
{
    MBDF archive;
    RecordingObserver observer;
    EXPECT_EQ(archive.load(path("missing.bin").c_str(), true, nullptr, &observer), kAccess);
    ASSERT_EQ(observer.failures.size(), 1u);
    EXPECT_EQ(observer.failures[0].path, path("missing.bin"));
    EXPECT_EQ(observer.failures[0].result, kAccess);
    // The path is kept even though the load failed. The null path below is refused with kFailed,
    // not kAccess.
    EXPECT_EQ(archive.path(), path("missing.bin"));
    EXPECT_EQ(archive.load(nullptr, true, nullptr, nullptr), kFailed);
}

TEST_F(MBDFTest, PartsArePaddedAndHeaderLengthsExcludeThePadding)
{
    MBDF archive;
    createArchive(archive);
    ASSERT_EQ(archive.addBlock(*makeBlock("#PAD", "five", text("12345"), {})), 0);
    ASSERT_EQ(archive.addBlock(*makeBlock("#NEXT", "", text("x"), text("yz"))), 0);
    ASSERT_EQ(archive.save(path("pad.bin").c_str(), nullptr, nullptr), 0);
    const Bytes bytes = readBytes("pad.bin");
    // Data blocks start right after the 72-byte top block.
    const size_t first = 72;
    EXPECT_EQ(Bytes(bytes.begin() + first + 24, bytes.begin() + first + 32), (Bytes { 0, 0, 0, 5, 0, 0, 0, 0 }));
    EXPECT_EQ(
        Bytes(bytes.begin() + first + 36, bytes.begin() + first + 44), (Bytes { '1', '2', '3', '4', '5', 0, 0, 0 }));
    // "12345" is stored as 8 bytes, so the first block takes 36 + 8 = 44 and the second starts at
    // 116. The header still says 5.
    const size_t second = first + 44;
    EXPECT_EQ(std::string(bytes.begin() + second, bytes.begin() + second + 5), "#NEXT");
    EXPECT_EQ(bytes.size(), second + 36 + 4 + 4 + 36);
    EXPECT_EQ(archive.blockOffset(archive.begin()), 72u);
    EXPECT_EQ(archive.blockOffset(archive.begin() + 1), second);
    // The offset of end() is where the end block begins, 116 + 44 = 160; blockOffsets lists the
    // data blocks only.
    EXPECT_EQ(archive.blockOffset(archive.end()), second + 44);
    EXPECT_EQ(archive.blockOffsets(), (std::vector<uint64_t> { 72u, second }));
}

TEST_F(MBDFTest, UnknownSignatureIsKeptAndRewrittenByteIdentically)
{
    const Bytes original = concat(
        { kTop, block(tag("#CUSTOM", 12, "named"), text("part A"), text("part B!"), 0x01020304), kData, kEnd });
    writeBytes("in.bin", original);
    MBDF archive;
    ASSERT_EQ(archive.load(path("in.bin").c_str(), true, nullptr, nullptr), 0);
    ASSERT_EQ(archive.blockCount(), 2u);
    const MBDFAbstractBlock& custom = archive.blockAt(archive.begin());
    EXPECT_EQ(custom.signature(), "#CUSTOM");
    // With no factory for #CUSTOM the name stays empty, although the tag holds "named". The tag
    // and the reserved word must still be kept as read, or the rewritten file would differ.
    EXPECT_EQ(custom.name(), "");
    EXPECT_EQ(custom.header().reserved(), 0x01020304u);
    ASSERT_EQ(archive.save(path("out.bin").c_str(), nullptr, nullptr), 0);
    EXPECT_EQ(readBytes("out.bin"), original);
}

TEST_F(MBDFTest, LazyLoadingReadsPartBOnDemand)
{
    // The block in front has a padded one-byte part A and no part B, so it takes 40 bytes and the
    // block under test starts at 72 + 40 = 112, not at the first position.
    writeBytes("lazy.bin", concat({ kTop, block(tag("#A", 12, ""), text("a"), {}), kData, kEnd }));
    MBDF archive;
    EXPECT_EQ(archive.loadBlock(archive.begin(), nullptr), kAccess); // no path yet
    ASSERT_EQ(archive.load(path("lazy.bin").c_str(), false, nullptr, nullptr), 0);
    const MBDF::Iterator data = archive.begin() + 1;
    // This reference is used across the loads and unloads below, so they have to change the block
    // in place and not swap in another object.
    const MBDFAbstractBlock& block = archive.blockAt(data);
    EXPECT_FALSE(block.isDataBLoaded());
    EXPECT_FALSE(block.isComplete());
    // The size of part B comes from the header, so it is known before the data is read.
    EXPECT_EQ(block.sizeB(), 4u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.dataA()), 3), "abc");

    ASSERT_EQ(archive.loadBlock(data, nullptr), 0);
    EXPECT_TRUE(block.isComplete());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.dataB()), 4), "defg");
    FILECACHE::FileAccessor accessor;
    ASSERT_EQ(archive.unloadBlock(data), 0);
    EXPECT_FALSE(block.isDataBLoaded());
    ASSERT_EQ(accessor.open(path("lazy.bin").c_str(), FILECACHE::FileAccessor::kReadOnly), 0);
    // An accessor passed in is used for reading and stays open, which lets the loadBlockAt call
    // below use it again.
    ASSERT_EQ(archive.loadBlock(data, &accessor), 0);
    EXPECT_TRUE(block.isComplete());
    // Walking the blocks: the offset the caller gives is where the block is read.
    ASSERT_EQ(archive.unloadBlock(data), 0);
    ASSERT_EQ(archive.loadBlockAt(data, archive.blockOffsets()[1], &accessor), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.dataB()), 4), "defg");
    EXPECT_EQ(archive.loadBlock(archive.begin(), nullptr), 0); // nothing in part B
    EXPECT_EQ(archive.loadBlock(archive.end(), nullptr), kFormat);
    EXPECT_EQ(archive.unloadBlock(archive.end()), kFailed);

    FILECACHE::FileAccessor blockData;
    ASSERT_EQ(archive.openBlockData(&blockData, data), 0);
    // openBlockData leaves the accessor at the start of the block's header, not at its data.
    EXPECT_EQ(blockData.tell(), archive.blockOffset(data));
    EXPECT_EQ(archive.openBlockData(nullptr, data), static_cast<int32_t>(0x80000001));
    EXPECT_EQ(archive.openBlockData(&blockData, archive.end()), kFormat);

    ASSERT_EQ(archive.unloadBlock(data), 0);
    // reload reads the file again by the path remembered from load; the block reference from above
    // is not used after it.
    ASSERT_EQ(archive.reload(), 0);
    EXPECT_EQ(archive.blockCount(), 2u);
}

TEST_F(MBDFTest, FailedLoadBlockKeepsTheListedBlock)
{
    writeBytes("lazy.bin", concat({ kTop, kData, kEnd }));
    MBDF archive;
    ASSERT_EQ(archive.load(path("lazy.bin").c_str(), false, nullptr, nullptr), 0);
    // The file now ends at offset 72, exactly where the listed block used to start, so reading it
    // again finds no header.
    writeBytes("lazy.bin", Bytes(kTop.begin(), kTop.end()));
    EXPECT_EQ(archive.loadBlock(archive.begin(), nullptr), kFormat);
    const MBDFAbstractBlock& block = archive.blockAt(archive.begin());
    EXPECT_EQ(block.signature(), "#DATA");
    EXPECT_EQ(block.sizeB(), 4u);
}

TEST_F(MBDFTest, OnlyPartsHeldInMemoryCountAgainstTheTenMiBLimit)
{
    // Part A is 1 MiB and part B 12 MiB. A lazy load holds 1 MiB and passes; with part B the block
    // would need 13 MiB, so both loadBlock and a full load answer kFormat.
    writeBytes("big.bin", concat({ kTop, block(tag("#BIG", 12, ""), Bytes(1u << 20, 1), Bytes(12u << 20, 2)), kEnd }));
    MBDF archive;
    ASSERT_EQ(archive.load(path("big.bin").c_str(), false, nullptr, nullptr), 0);
    EXPECT_EQ(archive.blockAt(archive.begin()).sizeB(), 12u << 20);
    EXPECT_EQ(archive.loadBlock(archive.begin(), nullptr), kFormat);
    EXPECT_EQ(archive.load(path("big.bin").c_str(), true, nullptr, nullptr), kFormat);
}

TEST_F(MBDFTest, AbortBeforeLoadReportsAbortedAndReturnsZero)
{
    writeBytes("a.bin", concat({ kTop, kData, kEnd }));
    std::atomic<uint8_t> abort { 1 };
    RecordingObserver observer;
    MBDF archive;
    // An abort is not an error: load returns 0, so a caller learns of it from the "Aborted." text
    // or its own flag, not from the result.
    EXPECT_EQ(archive.load(path("a.bin").c_str(), true, &abort, &observer), 0);
    EXPECT_EQ(observer.texts(), std::vector<std::string> { "Aborted." });
    EXPECT_TRUE(observer.progress.back().finished);
}

TEST_F(MBDFTest, AbortWhileSavingLeavesTheOldFileByteIdentical)
{
    const Bytes old = concat({ kTop, kData, kEnd });
    for (const bool beforeStart : { true, false }) {
        writeBytes("target.bin", old);
        MBDF archive;
        createArchive(archive);
        ASSERT_EQ(archive.addBlock(*makeBlock("#ONE", "", text("1"), {})), 0);
        ASSERT_EQ(archive.addBlock(*makeBlock("#TWO", "", text("2"), {})), 0);
        std::atomic<uint8_t> abort { beforeStart ? uint8_t(1) : uint8_t(0) };
        RecordingObserver observer;
        // Raises the flag from inside the save, at the first data block report. The block being
        // written is still finished, so the position ends at 2, the top block plus one data block,
        // and #TWO is not written.
        observer.onProgress = [&abort](const RecordingObserver::Progress& p) {
            if (p.text == "Writing data blocks...")
                abort = 1;
        };
        EXPECT_EQ(archive.save(path("target.bin").c_str(), &abort, &observer), 0);
        EXPECT_EQ(observer.progress.back().text, "Aborted.");
        EXPECT_TRUE(observer.progress.back().finished);
        EXPECT_EQ(observer.progress.back().position, beforeStart ? 0u : 2u);
        EXPECT_EQ(readBytes("target.bin"), old);
        // The unfinished output must be gone too, leaving the target as the only entry.
        EXPECT_EQ(listNames(""), std::vector<std::string> { "target.bin" });
    }
}

TEST_F(MBDFTest, AbortedSaveOfANewFileCreatesNothing)
{
    MBDF archive;
    createArchive(archive);
    std::atomic<uint8_t> abort { 1 };
    // A new target must not appear even as an empty file when the flag is already set.
    EXPECT_EQ(archive.save(path("new.bin").c_str(), &abort, nullptr), 0);
    EXPECT_TRUE(listNames("").empty());
}

TEST_F(MBDFTest, SaveRefusesAnInvalidArchiveBeforeTouchingTheFile)
{
    writeFile("target.bin", "keep me");
    MBDF archive;
    RecordingObserver observer;
    // An archive without create has no valid top block, and save has to notice this before it
    // opens the target.
    EXPECT_EQ(archive.save(path("target.bin").c_str(), nullptr, &observer), kFailed);
    EXPECT_EQ(readFile("target.bin"), "keep me");
    ASSERT_EQ(observer.failures.size(), 1u);
    EXPECT_EQ(observer.failures[0].direction, 1);
    createArchive(archive);
    // The archive is valid by now, so the missing path is the sole reason for kFailed.
    EXPECT_EQ(archive.save(nullptr, nullptr, nullptr), kFailed);
}

TEST_F(MBDFTest, SaveOverAFileInUseOrReadOnlyKeepsIt)
{
    writeFile("busy.bin", "busy");
    writeFile("locked.bin", "locked");
    ASSERT_EQ(FILECACHE::FileAccessor::setAttributes(path("locked.bin").c_str(), true, false, false), 0);
    FILECACHE::FileAccessor writer;
    // writer has to stay open until the saves are done; it is what makes busy.bin count as in use.
    ASSERT_EQ(writer.open(path("busy.bin").c_str(), FILECACHE::FileAccessor::kOpenExisting), 0);
    MBDF archive;
    createArchive(archive);
    RecordingObserver observer;
    EXPECT_EQ(archive.save(path("busy.bin").c_str(), nullptr, &observer), kAccess);
    EXPECT_EQ(archive.save(path("locked.bin").c_str(), nullptr, &observer), kAccess);
    EXPECT_EQ(readFile("busy.bin"), "busy");
    EXPECT_EQ(readFile("locked.bin"), "locked");
    EXPECT_EQ(observer.failures.size(), 2u);
    // Neither refused save may leave a temporary file next to the targets.
    EXPECT_EQ(listNames(""), (std::vector<std::string> { "busy.bin", "locked.bin" }));
}

// A block kind that cannot be written, to fail a save half-way.
class UnwritableBlock : public NamedBlock {
public:
    int32_t write(FILECACHE::FileAccessor&) override { return kAccess; }
};

TEST_F(MBDFTest, FailedSaveLeavesTheOldFileAndNoTemporaryFile)
{
    writeFile("target.bin", "previous content");
    MBDF archive;
    createArchive(archive);
    // This block is written without trouble, so the save fails only after some output has been
    // produced.
    ASSERT_EQ(archive.addBlock(*makeBlock("#OK", "", text("fine"), {})), 0);
    std::unique_ptr<UnwritableBlock> broken(new UnwritableBlock());
    broken->setSignature("#BROKEN");
    broken->setDataA(reinterpret_cast<const uint8_t*>("x"), 1);
    // adoptBlock takes over this very object, so save calls the overridden write and gets its
    // kAccess.
    ASSERT_EQ(archive.adoptBlock(std::move(broken)), 0);
    RecordingObserver observer;
    EXPECT_EQ(archive.save(path("target.bin").c_str(), nullptr, &observer), kAccess);
    ASSERT_EQ(observer.failures.size(), 1u);
    // The failure names the target the caller asked for, whatever file was being written at the
    // time.
    EXPECT_EQ(observer.failures[0].path, path("target.bin"));
    EXPECT_EQ(observer.failures[0].result, kAccess);
    EXPECT_EQ(readFile("target.bin"), "previous content");
    EXPECT_EQ(listNames(""), std::vector<std::string> { "target.bin" });
}

TEST_F(MBDFTest, AddBlockInsertsCopiesAtAPosition)
{
    MBDF archive;
    createArchive(archive);
    const std::unique_ptr<NamedBlock> first = makeBlock("#FIRST", "", text("1"), {});
    ASSERT_EQ(archive.addBlock(*first), 0);
    // A position past the end, here 99, appends. The next call inserts at 1 and pushes #LAST from
    // index 1 to 2.
    ASSERT_EQ(archive.addBlock(*makeBlock("#LAST", "", text("3"), {}), 99), 0);
    ASSERT_EQ(archive.addBlock(*makeBlock("#MIDDLE", "", text("2"), {}), 1), 0);
    ASSERT_EQ(archive.blockCount(), 3u);
    EXPECT_EQ(archive.blockAt(archive.begin()).signature(), "#FIRST");
    EXPECT_EQ(archive.blockAt(archive.begin() + 1).signature(), "#MIDDLE");
    EXPECT_EQ(archive.blockAt(archive.begin() + 2).signature(), "#LAST");
    // Different addresses show that the archive copied the data and does not share the caller's
    // buffer.
    EXPECT_NE(archive.blockAt(archive.begin()).dataA(), first->dataA());
    EXPECT_EQ(archive.fileBlockAt(archive.begin()), nullptr);
    EXPECT_EQ(archive.adoptBlock(nullptr), kFailed);
    archive.clear();
    EXPECT_EQ(archive.blockCount(), 0u);
    // clear drops the top block as well as the data blocks, so the archive needs create or load
    // before it can be saved.
    EXPECT_FALSE(archive.isValid());
}

class FirstKind : public NamedBlock { };
class SecondKind : public NamedBlock { };

TEST_F(MBDFTest, FirstFactoryRegisteredForASignatureWins)
{
    // Static, because registration belongs to MBDF as a whole and not to one archive: later loads
    // may still call these factories after the test has returned.
    static FILECACHE::MBDFBlockFactory<FirstKind> first;
    static FILECACHE::MBDFBlockFactory<SecondKind> second;
    EXPECT_EQ(MBDF::registerBlockFactory("#KIND TEST", &first), 0);
    // The second registration also answers 0, so the result does not tell that it has no effect.
    EXPECT_EQ(MBDF::registerBlockFactory("#KIND TEST", &second), 0);
    EXPECT_EQ(MBDF::registerBlockFactory(nullptr, &first), kFailed);
    writeBytes("kind.bin", concat({ kTop, block(tag("#KIND TEST", 12, "n"), text("a"), {}), kEnd }));
    MBDF archive;
    ASSERT_EQ(archive.load(path("kind.bin").c_str(), true, nullptr, nullptr), 0);
    ASSERT_EQ(archive.blockCount(), 1u);
    // Both kinds behave alike, so only the dynamic type shows which factory made the block.
    EXPECT_NE(dynamic_cast<FirstKind*>(&archive.blockAt(archive.begin())), nullptr);
    EXPECT_EQ(archive.blockAt(archive.begin()).name(), "n");
}

TEST(MBDFCreateTest, TopBlockFieldsAreCutToTheirWidths)
{
    MBDF archive;
    EXPECT_EQ(archive.create("Archive", "TZ8", 1, nullptr, 16), kFailed);
    EXPECT_EQ(archive.create("Archive", "TZ8", 1, kFileId, 0), kFailed);
    // The file id field is 16 bytes wide. A longer id is refused, unlike the document type and
    // product name, which are cut.
    const uint8_t longId[17] = {};
    EXPECT_EQ(archive.create("Archive", "TZ8", 1, longId, 17), kFailed);
    EXPECT_FALSE(archive.isValid());

    ASSERT_EQ(archive.create("DocumentTypeTooLong", "0123456789ABCDEF", 1, kFileId, 4), 0);
    EXPECT_EQ(archive.productName(), "0123456789ABCDEF");
    // The type shares the 24-byte tag with the signature and has 12 bytes, so
    // "DocumentTypeTooLong" is cut after "DocumentType".
    EXPECT_TRUE(archive.isDocumentType("DocumentType"));
    EXPECT_EQ(std::memcmp(archive.fileId(), kFileId, 4), 0);
    // A short id is filled up with zeros; only the first 4 bytes were given.
    EXPECT_EQ(archive.fileId()[4], 0);
    ASSERT_EQ(archive.create("Archive", "0123456789ABCDEF-cut", 1, kFileId, 16), 0);
    EXPECT_EQ(archive.productName(), "0123456789ABCDEF");
}

TEST(MBDFBlockTest, ParseChecksEveryLength)
{
    const Bytes good = block(tag("#P", 12, "name"), text("abcde"), text("xy"));
    NamedBlock parsed;
    uint64_t consumed = 0;
    ASSERT_EQ(parsed.parse(good.data(), good.size(), &consumed), 0);
    // 36 for the header, 8 for the padded "abcde" and 4 for the padded "xy" make 48 bytes.
    EXPECT_EQ(consumed, good.size());
    EXPECT_EQ(parsed.name(), "name");
    EXPECT_EQ(parsed.sizeA(), 5u);
    EXPECT_EQ(parsed.sizeA(true), 8u);
    EXPECT_EQ(parsed.totalSize(), good.size());
    EXPECT_EQ(parsed.parse(nullptr, 10, &consumed), static_cast<int32_t>(0x80000001));
    // 35 bytes cut the header and 40 cut part A, which needs 44. 47 miss just one padding byte,
    // which is still required. A failed parse also clears what the earlier success had stored,
    // hence sizeA of 0.
    for (const size_t length : { size_t(35), size_t(36 + 4), good.size() - 1 }) {
        EXPECT_EQ(parsed.parse(good.data(), length, &consumed), kFormat) << length;
        EXPECT_EQ(consumed, 0u);
        EXPECT_EQ(parsed.sizeA(), 0u);
    }
    const Bytes huge = header("#P", 0xFFFFFFFD, 0);
    EXPECT_EQ(parsed.parse(huge.data(), huge.size(), &consumed), kFormat);
    // The null block accepts any input and consumes nothing, so a loop advancing by consumed would
    // not move on.
    EXPECT_EQ(FILECACHE::MBDFNullBlock::instance().parse(good.data(), good.size(), &consumed), 0);
    EXPECT_EQ(consumed, 0u);
}

TEST(MBDFBlockTest, DataNeedsASignatureAndInvalidBlocksAreNotWritten)
{
    NamedBlock block;
    EXPECT_EQ(block.setDataA(reinterpret_cast<const uint8_t*>("x"), 1), kMissing);
    EXPECT_FALSE(block.isValid());
    EXPECT_EQ(block.setSignature(nullptr), static_cast<int32_t>(0x80000001));
    ASSERT_EQ(block.setSignature("#SIG"), 0);
    EXPECT_EQ(block.setDataA(reinterpret_cast<const uint8_t*>("x"), 1), 0);
    // A null pointer with length 0 is the way to empty a part, and dataA is null again afterwards.
    EXPECT_EQ(block.setDataA(nullptr, 0), 0);
    EXPECT_EQ(block.sizeA(), 0u);
    EXPECT_EQ(block.dataA(), nullptr);
    MBDFAbstractBlock plain;
    // Without an override of signatureLength the signature takes the whole tag, which leaves no
    // space for a name.
    EXPECT_EQ(plain.setName("no room"), static_cast<int32_t>(0x80000001));
    FILECACHE::FileAccessor closed;
    // The accessor is closed as well, yet the answer is kMissing: write checks the block before it
    // touches the file. read has no such check to fail first and reports kAccess.
    EXPECT_EQ(plain.write(closed), kMissing);
    EXPECT_EQ(plain.read(closed, true), kAccess);
}

} // namespace
