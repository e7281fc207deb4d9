/*
 * Stores presets as files in a scratch folder, loads them back, and checks that the library item
 * reports fixed codes while it holds nothing and takes the kind of whatever it last stored or
 * loaded. Each test builds its own item and initialises it with the fixture's fields and folder,
 * because calls before that are refused. The kind is read back through "Info/ChType", so a store
 * or load is judged by its content as well as by its return code. A separate test checks which
 * class the console's bindings create.
 */
#include "ConsoleTestSupport.h"

#include "MMSFunc/config/mmsf_ConsoleStorageBinding.h"
#include "MMSFunc/config/mmsf_LibraryItemImplForPZ.h"
#include "MMSFunc/mmsf_ProductBindings.h"

#include "FileCache/fcache_FileTimeStamp.h"
#include "klib/KVariant.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int32_t kNoItem = static_cast<int32_t>(0x80000008u);
constexpr int32_t kBadArgument = static_cast<int32_t>(0x80000001u);

// The console's library item over running fields of the shipped definitions: it holds a channel
// preset or a patch preset and changes kind with the files and stores it is given.
class LibraryItemImplTest : public testing::Test {
protected:
    // Runs before the first fixture object exists, and so before its fields member is constructed.
    static void SetUpTestSuite()
    {
        ConsoleTest::linkDescriptorFolder();
    }

    void SetUp() override
    {
        // The name carries the running test's name, so two tests of this suite in separate
        // processes do not share files.
        folder
            = fs::absolute(std::string("any_library_") + testing::UnitTest::GetInstance()->current_test_info()->name());
        // Whatever an aborted run left behind goes first, since a stale preset could make a load
        // succeed that should fail.
        fs::remove_all(folder);
        fs::create_directories(folder);
        folderText = folder.string();
    }

    void TearDown() override { fs::remove_all(folder); }

    std::string kindOf(MMSFUNC::ILibraryItemImpl& item)
    {
        KVariant value;
        const int32_t first[] = { 0, 0 };
        // EXPECT and not ASSERT, because an ASSERT can return only from a void function; after a
        // failure the empty string fails the caller's comparison too.
        EXPECT_EQ(item.getValue("Info/ChType", first, 2, value, 0), 0);
        return value.getString() ? value.getString() : "";
    }

    int32_t storeAs(MMSFUNC::ILibraryItemImpl& item, const char* type, const char* name)
    {
        return item.store(type, 0, name, "title", nullptr, nullptr, nullptr, 0, 0);
    }

    ConsoleTest::ShippedFields fields { 0, 1, 2, 3, 6, 7, 13 };
    fs::path folder;
    std::string folderText;
};

TEST_F(LibraryItemImplTest, BeforeAnyLoadOrStoreNothingIsForwarded)
{
    MMSFUNC::LibraryItemImplForPZ item;
    EXPECT_EQ(item.recall("CH", 0, "ALL", nullptr, 0), kBadArgument) << "not initialised";
    ASSERT_EQ(item.initialize(&fields, folderText.c_str()), 0);
    EXPECT_EQ(item.initialize(&fields, folderText.c_str()), kBadArgument);
    KVariant value;
    FILECACHE::FileTimeStamp stamp {};
    EXPECT_EQ(item.recall("CH", 0, "ALL", nullptr, 0), kNoItem);
    EXPECT_EQ(item.getValue("Info/Title", nullptr, 0, value, 0), kNoItem);
    EXPECT_EQ(item.setStringValue("Info/Title", nullptr, 0, "x", 0), kNoItem);
    EXPECT_EQ(item.timeStamp(stamp, false), kNoItem);
    EXPECT_EQ(item.reload(), kNoItem);
    // With nothing held, save, remove and unload count as done, while the calls above that need an
    // item report kNoItem.
    EXPECT_EQ(item.save(0), 0);
    EXPECT_EQ(item.remove(), 0);
    EXPECT_EQ(item.unload(), 0);
    EXPECT_FALSE(item.isModified(0, false));
    EXPECT_FALSE(item.isInitialized());
    EXPECT_FALSE(item.isLoaded());
    EXPECT_EQ(item.fileName(), "");
    EXPECT_EQ(item.store(nullptr, 0, "x", "t", nullptr, nullptr, nullptr, 0, 0), kBadArgument);
    // The item is initialised by now, so it is the absent file that fails the load, with a code of
    // its own.
    EXPECT_EQ(item.load("missing.tz8p", true), ConsoleTest::kFailed);
}

TEST_F(LibraryItemImplTest, TheKindFollowsStoresAndFiles)
{
    MMSFUNC::LibraryItemImplForPZ item;
    ASSERT_EQ(item.initialize(&fields, folderText.c_str()), 0);
    ASSERT_EQ(storeAs(item, "CH", "channel.tz8p"), 0);
    EXPECT_EQ(kindOf(item), "CH");
    EXPECT_TRUE(item.isInitialized());
    // The same object now gets the other kind, without an unload in between.
    ASSERT_EQ(storeAs(item, "DNTP", "patch.tz8p"), 0);
    EXPECT_EQ(kindOf(item), "DNTP");
    EXPECT_TRUE(fs::exists(folder / "channel.tz8p")) << "the replaced item's file stays";

    MMSFUNC::LibraryItemImplForPZ reader;
    ASSERT_EQ(reader.initialize(&fields, folderText.c_str()), 0);
    ASSERT_EQ(reader.load("channel.tz8p", true), 0);
    EXPECT_EQ(kindOf(reader), "CH");
    ASSERT_EQ(reader.load("patch.tz8p", true), 0);
    EXPECT_EQ(kindOf(reader), "DNTP");
    EXPECT_TRUE(reader.isLoaded());
    // A new patch item took the channel item's place: the channel file stays.
    EXPECT_TRUE(fs::exists(folder / "channel.tz8p"));
    ASSERT_EQ(storeAs(item, "DNTP", "second.tz8p"), 0);
    ASSERT_EQ(reader.load("second.tz8p", true), 0);
    EXPECT_EQ(kindOf(reader), "DNTP");
    // Starts at 1, so the 0 checked below proves that the call wrote it.
    uint8_t converted = 1;
    EXPECT_EQ(reader.loadOrImport("second.tz8p", &converted, nullptr, false), 0);
    EXPECT_EQ(converted, 0);
}

TEST(LibraryItemBindingTest, ConsoleStorageBindsTheLibraryItem)
{
    const MMSFUNC::ProductBindings previous = MMSFUNC::productBindings();
    MMSFUNC::bindConsoleStorage();
    ASSERT_NE(MMSFUNC::productBindings().createLibraryItemImpl, nullptr);
    const auto made = MMSFUNC::productBindings().createLibraryItemImpl();
    // The factory hands out an interface, so the cast is what shows the concrete class.
    EXPECT_NE(dynamic_cast<MMSFUNC::LibraryItemImplForPZ*>(made.get()), nullptr);
    MMSFUNC::setProductBindings(previous);
}

} // namespace
