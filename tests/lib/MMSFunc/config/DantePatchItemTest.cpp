/*
 * Tests how audio-network patch presets are stored, loaded, recalled and refused, using real
 * fields and real files. A store takes the patch from the Status field and a recall writes it to
 * the Volatile field, so the main test sets a value in one and looks for it in the other. Each
 * test starts with an empty library folder and an item attached to it.
 */
#include "ConsoleTestSupport.h"
#include "RecallTestScene.h"

#include "MMSFunc/config/mmsf_DantePatchLibraryItemImpl.h"
#include "MMSFunc/mmsf_MBDFMMSFieldBlock.h"

#include "FileCache/fcache_MBDF.h"
#include "klib/KVariant.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// These must match the console's field table, because ShippedFields finds the definition to build
// by this index.
constexpr int32_t kMixing = 0;
constexpr int32_t kSetup = 3;
constexpr int32_t kVolatile = 6;
constexpr int32_t kStatus = 7;
constexpr int32_t kPresetInfo = 13;
constexpr int32_t kFailed = ConsoleTest::kFailed;
constexpr const char* kPatchValue = "Dante/Config/AES67Mode";

// Audio-network patch presets over running fields of the shipped definitions, in a scratch
// library folder of their own.
class DantePatchItemTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ConsoleTest::linkDescriptorFolder();
    }

    void SetUp() override
    {
        // The test's name is part of the folder, so tests running at the same time do not delete
        // each other's files.
        folder = fs::absolute(
            std::string("dante_library_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        folderText = folder.string();
        ASSERT_EQ(item.initialize(&fields, folderText.c_str()), 0);
    }

    void TearDown() override { fs::remove_all(folder); }

    int32_t storeAs(const char* type, int32_t index, const char* name)
    {
        return item.store(type, index, name, "Stage box", "comment", nullptr, "owner", 0, 0);
    }

    // Writes a preset file that has a valid header but no blocks, so that a test can vary the
    // document type and the product alone.
    void writeArchive(const char* name, const char* documentType, const char* product)
    {
        FILECACHE::MBDF archive;
        const uint8_t id[16] = { 7 };
        ASSERT_EQ(archive.create(documentType, product, 1, id, 16), 0);
        ASSERT_EQ(archive.save((folder / name).c_str(), nullptr, nullptr), 0);
    }

    MMS::IField* field(int32_t index) { return fields.facade(index); }

    // Declared before the item, so the item is destroyed first and does not outlive the fields it
    // was attached to.
    ConsoleTest::ShippedFields fields { kMixing, kSetup, kVolatile, kStatus, kPresetInfo };
    fs::path folder;
    std::string folderText;
    MMSFUNC::DantePatchLibraryItemImpl item;
};

TEST_F(DantePatchItemTest, StoreWritesOneTaggedStatusBlockAndRecallWritesTheVolatilePatch)
{
    RecallTest::writeInteger(field(kStatus), kPatchValue, {}, 1);
    ASSERT_EQ(storeAs("DNTP", 0, "patch.tz8p"), 0);
    FILECACHE::MBDF archive;
    ASSERT_EQ(archive.load((folder / "patch.tz8p").c_str(), true, nullptr, nullptr), 0);
    EXPECT_TRUE(archive.isDocumentType("PresetDante"));
    EXPECT_TRUE(archive.isProduct("TZ8"));
    std::vector<std::string> names;
    std::string tag;
    for (auto position = archive.begin(); position != archive.end(); ++position) {
        const FILECACHE::MBDFAbstractBlock& block = archive.blockAt(position);
        // Other kinds of block are passed over; the name list below covers field blocks alone.
        if (block.signature() != MMSFUNC::MBDFMMSFieldBlock::kSignature)
            continue;
        names.push_back(block.name());
        if (block.name() == "Status")
            tag.assign(reinterpret_cast<const char*>(block.dataA()), static_cast<size_t>(block.sizeA()));
    }
    EXPECT_EQ(names, (std::vector<std::string> { "Preset", "Status" }));
    // The length of 8 is needed: built from the literal alone, the string would end at the first
    // zero and hold 4 characters.
    EXPECT_EQ(tag, std::string("DNTP\0\0\0\0", 8));
    KVariant value;
    const int32_t first[] = { 0, 0 };
    ASSERT_EQ(item.getValue("Info/ChType", first, 2, value, 0), 0);
    EXPECT_STREQ(value.getString(), "DNTP");
    ASSERT_EQ(item.getValue("Info/IncludedChNum", nullptr, 0, value, 0), 0);
    EXPECT_EQ(value.toInt(), 1);

    // A fresh item reads the file back; "ALL" is no module of a patch.
    MMSFUNC::DantePatchLibraryItemImpl reader;
    ASSERT_EQ(reader.initialize(&fields, folderText.c_str()), 0);
    ASSERT_EQ(reader.load("patch.tz8p", true), 0);
    EXPECT_TRUE(reader.isLoaded());
    EXPECT_EQ(reader.recall("DNTP", 0, "ALL", nullptr, 0), kFailed);
    // Still 0, so the refused recall wrote nothing. Without this check the 1 read below could have
    // come from either recall.
    EXPECT_EQ(RecallTest::readInteger(field(kVolatile), kPatchValue, {}), 0);
    // Failure codes have the top bit set and are negative as int32_t, so any result from 0 upwards
    // counts as success.
    EXPECT_GE(reader.recall("DNTP", 0, "DANTEPATCH", nullptr, 0), 0);
    EXPECT_EQ(RecallTest::readInteger(field(kVolatile), kPatchValue, {}), 1);
}

TEST_F(DantePatchItemTest, StoresOfOtherChannelsFailAndWriteNothing)
{
    EXPECT_EQ(storeAs("CH", 0, "ch.tz8p"), kFailed);
    // The right type is not enough: a patch is stored at index 0, and index 1 is refused.
    EXPECT_EQ(storeAs("DNTP", 1, "one.tz8p"), kFailed);
    EXPECT_TRUE(fs::is_empty(folder));
    // Protection has its own result code, and it blocks changes to the title as well as stores.
    ASSERT_EQ(item.setValue("Info/Protect", nullptr, 0, KVariant(uint8_t(1)), 0), 0);
    EXPECT_EQ(storeAs("DNTP", 0, "kept.tz8p"), static_cast<int32_t>(0x80000007u));
    EXPECT_EQ(item.setStringValue("Info/Title", nullptr, 0, "x", 0), static_cast<int32_t>(0x80000007u));
}

TEST_F(DantePatchItemTest, FilesOfOtherKindsAndProductsAreRefusedAndKept)
{
    writeArchive("empty.tz8p", "PresetDante", "TZ8");
    writeArchive("theirs.pzp", "PresetDante", "PZ");
    writeArchive("scene.tz8p", "Scene", "TZ8");
    EXPECT_EQ(item.load("scene.tz8p", true), kFailed);
    // Starts at 1, so the 0 expected below shows that the call really wrote to it.
    uint8_t converted = 1;
    // For the same file load() gives the general failure, while loadOrImport() says that it is
    // another kind of document.
    EXPECT_EQ(item.loadOrImport("scene.tz8p", &converted, nullptr, true), static_cast<int32_t>(0x80000009u));
    EXPECT_EQ(converted, 0);
    // A failed import leaves the user's file where it was.
    EXPECT_EQ(item.loadOrImport("theirs.pzp", &converted, nullptr, true), kFailed);
    EXPECT_TRUE(fs::exists(folder / "theirs.pzp"));
    // A preset without patch records reads but is not loaded.
    EXPECT_EQ(item.load("empty.tz8p", true), 0);
    EXPECT_FALSE(item.isLoaded());
}

TEST_F(DantePatchItemTest, SaveRetriesAndKeepsAnUnsavedChangeMarked)
{
    MMSFUNC::DantePatchLibraryItemImpl unbound;
    // The item has no library folder, so the save cannot succeed, and the elapsed time shows that
    // it kept trying before it gave up. The limit is a minimum, so a slow machine cannot fail the
    // test.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(unbound.save(0), static_cast<int32_t>(0x80000001u));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(450));

    ASSERT_EQ(storeAs("DNTP", 0, "patch.tz8p"), 0);
    ASSERT_EQ(item.setStringValue("Info/Title", nullptr, 0, "Renamed", 0), 0);
    // Without its folder the save has to fail. The item must still count as modified afterwards,
    // or the new title could be dropped without notice.
    fs::remove_all(folder);
    EXPECT_EQ(item.save(0), kFailed);
    EXPECT_TRUE(item.isModified(0, false));
}

} // namespace
