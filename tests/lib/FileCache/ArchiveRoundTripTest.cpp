// What the archive writer stores must extract back byte-identically, and what
// a reader refuses the writer refuses first.
#include "ArchiveBytes.h"
#include "FileCacheFixture.h"

#include "FileCache/fcache_ArchiveFile.h"
#include "FileCache/fcache_FileAccessor.h"
#include "FileCache/fcache_MBDF.h"
#include "FileCache/fcache_MBDFFileBlock.h"
#include "FileCache/fcache_PathText.h"

#include <zlib.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace ArchiveBytes;
using FILECACHE::ArchiveFile;
using FILECACHE::MBDF;
using FILECACHE::MBDFFileBlock;

constexpr int32_t kFailed = static_cast<int32_t>(0x80000000);
constexpr int32_t kFormat = static_cast<int32_t>(0x80000003);
constexpr uint32_t kVersion = 0x56010500;
constexpr uint8_t kKey = 0xA7;
// Where the 16 random file-id bytes sit in every archive: top block header, then 20 bytes of part A.
constexpr size_t kFileIdOffset = 36 + 20;
constexpr size_t kFileIdSize = 16;

Bytes deflated(const Bytes& content)
{
    Bytes out(compressBound(content.size()));
    uLongf size = out.size();
    EXPECT_EQ(compress2(out.data(), &size, content.data(), content.size(), 6), Z_OK);
    out.resize(size);
    return out;
}

// Part A of a "#FILE" entry with the name stored as given (key 0, so unscrambled).
Bytes entryHeader(const std::string& name, uint32_t flags, uint8_t reserved = 0)
{
    Bytes partA { static_cast<uint8_t>(name.size() >> 8), static_cast<uint8_t>(name.size()), reserved, 0 };
    appendU32(partA, flags);
    partA.insert(partA.end(), name.begin(), name.end());
    return partA;
}

Bytes archiveOf(std::initializer_list<Bytes> blocks)
{
    Bytes out = topBlock();
    for (const Bytes& block : blocks)
        out.insert(out.end(), block.begin(), block.end());
    const Bytes end = endBlock();
    out.insert(out.end(), end.begin(), end.end());
    return out;
}

class ArchiveRoundTripTest : public FileCacheFixture {
protected:
    // Packs the listed items of root "src", opens the result and extracts it into "out".
    int32_t packAndUnpack(std::initializer_list<const char*> items, int level)
    {
        ArchiveFile packer;
        packer.setRootDirectory(path("src").c_str());
        for (const char* item : items) {
            if (packer.addItem(item) != 0)
                return kFailed;
        }
        if (packer.save(root().c_str(), "packed.tz8f", "TZ8", kVersion, level, kKey, nullptr, nullptr) != 0)
            return kFailed;
        return unpack("packed.tz8f");
    }

    int32_t unpack(const std::string& archiveName)
    {
        ArchiveFile reader;
        if (reader.open(root().c_str(), archiveName.c_str(), nullptr, 0) != 0)
            return kFailed;
        return reader.extract(path("out").c_str(), nullptr, nullptr);
    }

    bool isEmptyFolder(const std::string& relative) const { return !exists(relative) || listNames(relative).empty(); }
};

struct NameRow {
    std::string name;
    bool storable;
    // Whether the name can be created on this file system (for the writer's side).
    bool onDisk;
};

class EntryNameRuleTest : public ArchiveRoundTripTest, public testing::WithParamInterface<NameRow> { };

// Writer and reader keep the same rule: a name is stored and extracted back, or
// refused by both.
TEST_P(EntryNameRuleTest, WriterAndReaderAgree)
{
    const NameRow& row = GetParam();
    EXPECT_EQ(FILECACHE::entryNameFault(row.name) == nullptr, row.storable);

    const std::string content = "content of the entry";
    if (row.onDisk) {
        const std::filesystem::path file = std::filesystem::path(path("src")) / row.name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }
    // A name with a NUL cannot even be handed to the writer.
    const bool writable = row.name.find('\0') == std::string::npos;
    for (const int level : { 0, 6 }) {
        if (!writable)
            break;
        std::filesystem::remove_all(path("out"));
        clearConsole();
        const int32_t packed = packAndUnpack({ row.name.c_str() }, level);
        if (row.storable) {
            ASSERT_EQ(packed, 0) << consoleText();
            EXPECT_EQ(readFile("out/" + row.name), content);
        } else {
            EXPECT_EQ(packed, kFailed);
            EXPECT_NE(
                consoleText().find("[E] AbstractArchiveFile::addItem - the name cannot be stored"), std::string::npos);
            EXPECT_FALSE(exists("packed.tz8f"));
        }
    }

    if (row.name.size() > 0xFFFF)
        return;
    // The reader on an archive of another writer holding the name as stored bytes.
    writeBytes("crafted.tz8f", archiveOf({ block(tag("#FILE", 12, ""), entryHeader(row.name, 0), text(content)) }));
    std::filesystem::remove_all(path("out"));
    EXPECT_EQ(unpack("crafted.tz8f"), row.storable ? 0 : kFailed);
    if (row.storable) {
        EXPECT_EQ(readFile("out/" + row.name), content);
    } else {
        EXPECT_TRUE(isEmptyFolder("out"));
    }
    MBDF archive;
    ASSERT_EQ(archive.load(path("crafted.tz8f").c_str(), true, nullptr, nullptr), 0);
    std::filesystem::remove_all(path("out"));
    EXPECT_EQ(archive.fileBlockAt(archive.begin())->extract(path("out").c_str()), row.storable ? 0 : kFormat);
    if (!row.storable) {
        EXPECT_TRUE(isEmptyFolder("out"));
    }
}

INSTANTIATE_TEST_SUITE_P(Names, EntryNameRuleTest,
    testing::Values(NameRow { "plain.txt", true, true }, NameRow { "nested/deeper/file.bin", true, true },
        NameRow { "\xC3\xBCmlaut \xE2\x9C\x93.txt", true, true }, NameRow { "..hidden", true, true },
        NameRow { " spaced ", true, true },
        // A colon is refused on both sides: archives travel to systems where it names a drive or a stream.
        NameRow { "notes:v1.txt", false, true }, NameRow { "back\\slash", false, true },
        NameRow { "\xFF\xFE.bin", false, true }, NameRow { "\xC0\xAF", false, true },
        NameRow { std::string("a\0b", 3), false, false }, NameRow { "a//b", false, false },
        NameRow { "./a", false, false }, NameRow { "a/.", false, false }, NameRow { "a/", false, false },
        NameRow { std::string(65536, 'n'), false, false }));

TEST_F(ArchiveRoundTripTest, EntriesBeforeOrWithoutTheirFolderExtract)
{
    makeDirectory("src/a/deeper");
    writeFile("src/a/deeper/c.bin", std::string(3000, 'c'));
    writeFile("src/a/b.txt", "bee");
    ASSERT_EQ(packAndUnpack({ "a/deeper/c.bin", "a/b.txt", "a" }, 6), 0);
    EXPECT_EQ(readFile("out/a/deeper/c.bin"), std::string(3000, 'c'));
    EXPECT_EQ(readFile("out/a/b.txt"), "bee");
}

struct DamageRow {
    const char* what;
    Bytes (*damage)(Bytes stream);
};

class DamagedContentTest : public ArchiveRoundTripTest, public testing::WithParamInterface<DamageRow> { };

// A file whose content fails is removed again, also when only the check value is wrong.
TEST_P(DamagedContentTest, LeavesNoFileBehind)
{
    const std::string content(5000, 'z');
    const Bytes stream = GetParam().damage(deflated(text(content)));
    writeBytes("damaged.tz8f",
        archiveOf({ block(tag("#FILE", 12, ""), entryHeader("sub/x.txt", MBDFFileBlock::kCompressed), stream) }));
    EXPECT_EQ(unpack("damaged.tz8f"), kFailed) << GetParam().what;
    EXPECT_FALSE(exists("out/sub/x.txt"));
    MBDF archive;
    ASSERT_EQ(archive.load(path("damaged.tz8f").c_str(), true, nullptr, nullptr), 0);
    EXPECT_EQ(archive.fileBlockAt(archive.begin())->extract(path("out").c_str()), kFormat);
    EXPECT_FALSE(exists("out/sub/x.txt"));
}

INSTANTIATE_TEST_SUITE_P(Streams, DamagedContentTest,
    testing::Values(DamageRow { "check value missing",
                        [](Bytes stream) {
                            stream.resize(stream.size() - 4);
                            return stream;
                        } },
        DamageRow { "check value wrong",
            [](Bytes stream) {
                stream.back() ^= 0x01;
                return stream;
            } },
        DamageRow { "cut in the middle",
            [](Bytes stream) {
                stream.resize(stream.size() / 2);
                return stream;
            } },
        DamageRow { "not a stream", [](Bytes) { return text("not a zlib stream at all"); } }));

TEST_F(ArchiveRoundTripTest, IgnoredBytesAreWarnedOnceAndTheContentStands)
{
    Bytes first = block(tag("#FILE", 12, ""), entryHeader("one.txt", 0, 0), text("first"), 7);
    first[36 + 15] = 0xEE; // padding after part A (8 + 7 bytes)
    first.back() = 0xEE; // padding after part B (5 bytes)
    Bytes stream = deflated(text("second"));
    stream.push_back(0x42); // data after the stream's end
    const Bytes second = block(tag("#FILE", 12, ""), entryHeader("two.txt", MBDFFileBlock::kCompressed, 9), stream);
    writeBytes("irregular.tz8f", archiveOf({ first, second }));
    ASSERT_EQ(unpack("irregular.tz8f"), 0);
    EXPECT_EQ(readFile("out/one.txt"), "first");
    EXPECT_EQ(readFile("out/two.txt"), "second");
    const std::string console = consoleText();
    const std::string::size_type warning = console.find("[W] MBDFFileBlock::extract - ignored");
    EXPECT_NE(warning, std::string::npos);
    EXPECT_EQ(console.find("[W]", warning + 1), std::string::npos);
}

// Archives written before the entry-name rule and the shared zlib streams: they
// extract unchanged, and the same tree saved now gives the same bytes (but for
// the random file id).
TEST_F(ArchiveRoundTripTest, ArchivesWrittenBeforeReadBackAndAreWrittenAlike)
{
    makeDirectory("src/folder");
    std::string readme;
    for (int i = 0; i < 120; ++i)
        readme += "line " + std::to_string(i) + " of a text that compresses\n";
    writeFile("src/readme.txt", readme);
    std::string data;
    for (int i = 0; i < 1025; ++i)
        data += static_cast<char>((i * 37) & 0xFF);
    writeFile("src/folder/data.bin", data);
    writeFile("src/empty.txt", "");

    for (const int level : { 0, 6 }) {
        const std::string name = "written-before-level" + std::to_string(level) + ".tz8f";
        std::ifstream in(std::string(FILECACHE_TEST_DATA_DIR) + "/" + name, std::ios::binary);
        const Bytes before((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(before.empty()) << name;
        writeBytes(name, before);
        std::filesystem::remove_all(path("out"));
        ASSERT_EQ(unpack(name), 0);
        EXPECT_EQ(readFile("out/readme.txt"), readme);
        EXPECT_EQ(readFile("out/folder/data.bin"), data);
        EXPECT_TRUE(exists("out/empty.txt"));

        ArchiveFile packer;
        packer.setRootDirectory(path("src").c_str());
        ASSERT_EQ(packer.addItem("readme.txt"), 0);
        ASSERT_EQ(packer.addItem("folder"), 0);
        ASSERT_EQ(packer.addItem("empty.txt"), 0);
        ASSERT_EQ(packer.save(root().c_str(), "now.tz8f", "TZ8", kVersion, level, kKey, nullptr, nullptr), 0);
        Bytes now = readBytes("now.tz8f");
        ASSERT_EQ(now.size(), before.size());
        std::copy_n(before.begin() + kFileIdOffset, kFileIdSize, now.begin() + kFileIdOffset);
        EXPECT_TRUE(now == before) << "level " << level;
    }
}

} // namespace
