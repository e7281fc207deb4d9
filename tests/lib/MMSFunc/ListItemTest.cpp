/*
 * Tests scene and preset items, the file name helpers, and the table of address patterns behind a
 * preset's contents. The two item classes are front ends: initialize() makes an implementation
 * through the product bindings, and until that succeeds every operation tried here fails. The
 * contents class turns patterns with tokens into addresses, reads values through them into a map
 * keyed by pattern, and can write such a map back. The contents tests share one set of fields, so
 * a test that changes a value there also has to put it back.
 */
#include "FileCache/fcache_FileTimeStamp.h"
#include "MMSFunc/mmsf_DataSnapshot.h"
#include "MMSFunc/mmsf_ItemFileName.h"
#include "MMSFunc/mmsf_LibraryItem.h"
#include "MMSFunc/mmsf_LibraryItemContents.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "MMSFunc/mmsf_Result.h"
#include "MMSFunc/mmsf_SceneItem.h"
#include "klib/KVariant.h"
#include "support/ListStandIns.h"
#include "support/ModelTestAccess.h"

#include <gtest/gtest.h>

#include <vector>

using namespace MMSFUNC;

namespace {

TEST(ListItemFrontEndTest, BeforeAnImplementationEveryOperationFails)
{
    SceneItem scene;
    LibraryItem preset;
    KVariant value;
    FILECACHE::FileTimeStamp stamp;
    DataSnapshot snapshot;
    std::vector<DataSnapshot> snapshots;
    // A braced list is evaluated from left to right, so the index in a failure message is the
    // position here: 0 is scene.store() and 14 is preset.store().
    const std::vector<int32_t> results = {
        scene.store("F.tz8s", "A01", "t", "c", "o", 0),
        scene.recall(nullptr, nullptr, nullptr, 0),
        scene.load("A01", "F.tz8s", false),
        scene.captureCurrent(snapshots),
        scene.setKey("A01"),
        scene.timeStamp(stamp, true),
        scene.getValue("Info/Title", nullptr, 0, value, 0),
        scene.setStringValue("Info/Title", nullptr, 0, "x", 0),
        scene.getSnapshot(0, snapshot),
        scene.save(),
        scene.moveToBackup(4),
        scene.restoreBackup("F.tz8s", 1),
        scene.onAdded(),
        scene.reload(),
        preset.store("CH", 0, "F.tz8p", "t", "", "", "", 0, 0),
        preset.recall("CH", 0, "ALL", nullptr, 0),
        preset.load("F.tz8p", false),
        preset.timeStamp(stamp, true),
        preset.setValue("Info/Title", nullptr, 0, value, 0),
        preset.save(0),
        preset.remove(),
        preset.unload(),
    };
    for (size_t i = 0; i < results.size(); ++i)
        EXPECT_EQ(results[i], kResultFailed) << "operation " << i;
    EXPECT_EQ(scene.key(), "");
    EXPECT_EQ(scene.fileName(), "");
    // Joined with ||, so a single true answer fails the check.
    EXPECT_FALSE(scene.hasKey() || scene.isProtected() || scene.isLoaded() || scene.isModified(0, false));
    EXPECT_EQ(preset.fileName(), "");
    EXPECT_FALSE(preset.isInitialized() || preset.isLoaded() || preset.isProtected() || preset.isModified(0, false));

    // The product binds no items by default.
    EXPECT_EQ(scene.initialize(nullptr, "."), kResultFailed);
    EXPECT_EQ(preset.initialize(nullptr, "."), kResultFailed);
    // The failed initialize() attached nothing, so the scene still answers as it did before.
    EXPECT_EQ(scene.save(), kResultFailed);
}

TEST(ListItemFrontEndTest, ForwardsToTheImplementationItMade)
{
    // Without these bindings initialize() fails, as the previous test shows, so they have to be in
    // place first.
    ListTest::ScopedListBindings bindings;
    ListTest::BankFields fields(TZ8_DESCRIPTOR_DIR, false);
    MMSFuncTest::ScratchFolder scratch;
    LibraryItem preset;
    ASSERT_EQ(preset.initialize(&fields, scratch.path().c_str()), kResultOk);
    // The second call is refused and the first implementation stays; the store below depends on
    // that.
    EXPECT_EQ(preset.initialize(&fields, scratch.path().c_str()), kResultFailed) << "initialised twice";
    ASSERT_EQ(preset.store("CH", 3, "P.tz8p", "title", "", nullptr, "", 0, 0), kResultOk);
    EXPECT_EQ(preset.fileName(), "P.tz8p");
    EXPECT_FALSE(preset.isProtected());
    // isProtected() follows the stored Info/Protect value: false after the store, true once 1 is
    // written.
    ASSERT_EQ(preset.setValue("Info/Protect", nullptr, 0, KVariant(static_cast<uint32_t>(1)), 0), kResultOk);
    EXPECT_TRUE(preset.isProtected());

    SceneItem scene;
    ASSERT_EQ(scene.initialize(&fields, scratch.path().c_str()), kResultOk);
    EXPECT_EQ(scene.initialize(&fields, scratch.path().c_str()), kResultFailed);
    ASSERT_EQ(scene.store("S.tz8s", "A01", "scene", "", "", 0), kResultOk) << "a failed initialize keeps it attached";
    EXPECT_EQ(scene.key(), "A01");
}

// A trailing number in brackets after a space is counted up; otherwise " (2)" is appended. "Live
// (9)" becomes "Live (10)", so the number is counted as a whole and not as one digit. "Live(2)"
// has no space before the bracket and so gets a number of its own. An empty name fails and stays
// empty.
TEST(ItemFileNameTest, MakesTheNextCopyName)
{
    struct Row {
        const char* name;
        int32_t result;
        const char* next;
    };
    const Row rows[] = {
        { "Live", kResultOk, "Live (2)" },
        { "Live (2)", kResultOk, "Live (3)" },
        { "Live (9)", kResultOk, "Live (10)" },
        { "Live ()", kResultOk, "Live () (2)" },
        { "Live (x)", kResultOk, "Live (x) (2)" },
        { "Live(2)", kResultOk, "Live(2) (2)" },
        { "", kResultFailed, "" },
    };
    for (const Row& row : rows) {
        std::string name = row.name;
        EXPECT_EQ(makeNextCopyName(name), row.result) << row.name;
        EXPECT_EQ(name, row.next);
    }
    std::string taken = "NAME (2).tz8p";
    // The callback answers whether a name is taken. Here (2) and (3) are, so the search stops at
    // (4), and the number stays in front of the extension.
    EXPECT_EQ(makeUniqueFileName(taken, [](const std::string& n) { return n != "NAME (4).tz8p"; }), kResultOk);
    EXPECT_EQ(taken, "NAME (4).tz8p");
}

// Dots are fine as part of a longer name, but "." and ".." alone are refused because they name
// folders. Separators of either kind, control characters, ':' and '*' are refused anywhere in the
// name.
TEST(ItemFileNameTest, OnlyPlainNamesMayBeJoinedToABank)
{
    for (const char* name : { "A.tz8s", "with space.tz8p", "..x", "x.." })
        EXPECT_TRUE(isPlainFileName(name)) << name;
    for (const char* name : { "", ".", "..", "../x", "a/b", "a\\b", "/abs", "bad\x01", "a:b", "a*b" })
        EXPECT_FALSE(isPlainFileName(name)) << name;
}

class LibraryItemContentsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fields().isBuilt()); }
    // Built once for all tests of this fixture, so values written by one test are still there for
    // the next.
    static ListTest::BankFields& fields()
    {
        static ListTest::BankFields built(TZ8_DESCRIPTOR_DIR, true);
        return built;
    }
    // With these, "#TYPE:#CH" in a pattern reads as "InputChannel:5".
    const LibraryItemContents::TokenMap tokens { { "#TYPE", "InputChannel" }, { "#CH", "5" } };
};

TEST_F(LibraryItemContentsTest, ResolvesPatternsWithTokens)
{
    static const char* const kTable[] = { "x" };
    LibraryItemContents contents;
    ASSERT_EQ(contents.initialize(&fields(), nullptr, kTable, 1), kResultOk);
    EXPECT_EQ(contents.initialize(&fields(), "CH", nullptr, 1), kResultFailed);

    MMSAddress address;
    // A pattern needs a field and at least one level below it; a bare field name is refused and
    // the address gets no field.
    EXPECT_EQ(contents.resolve(address, "Mixing", tokens), kResultFailed);
    EXPECT_EQ(address.field(), nullptr);

    // The first part selects the field and the others become levels, each with its index after the
    // colon. That gives four levels under Mixing.
    ASSERT_EQ(contents.resolve(address, "/Mixing/#TYPE:#CH/Gate:0/Bank:0/Type:0", tokens), kResultOk);
    EXPECT_EQ(address.field(), fields().facade(0));
    EXPECT_EQ(address.depth(), 4u);
    char path[64] = {};
    // The path holds level names only, without the field name and the indices.
    ASSERT_EQ(address.getPath(path, sizeof(path)), kResultOk);
    EXPECT_STREQ(path, "InputChannel/Gate/Bank/Type");
    // The 5 comes from the #CH token; the other indices stand in the pattern itself.
    EXPECT_EQ(
        std::vector<int32_t>({ address.getIndex(0), address.getIndex(1), address.getIndex(2), address.getIndex(3) }),
        std::vector<int32_t>({ 5, 0, 0, 0 }));

    // An unknown field is not an error, so callers must check field() as well as the result.
    ASSERT_EQ(contents.resolve(address, "/Nowhere/InputChannel:0", tokens), kResultOk);
    EXPECT_EQ(address.field(), nullptr) << "an unknown field leaves the address without one";

    EXPECT_EQ(contents.resolve(address, "/Mixing/InputChannel:999/Gate:0/On:0", tokens), kResultFailed);
    EXPECT_EQ(address.depth(), 0u) << "an index beyond its level names no element, not element 0";
}

TEST_F(LibraryItemContentsTest, CapturesAndAppliesTheTable)
{
    // Entries 0 and 2 are the same wildcard pattern, entry 1 is one channel chosen by token, and
    // the last cannot be resolved. The capture should thus end with two keys.
    static const char* const kTable[] = {
        "/Mixing/#TYPE:*/Gate:0/Bank:0/Type:0",
        "/Mixing/#TYPE:#CH/Gate:0/Bank:0/Type:0",
        "/Mixing/#TYPE:*/Gate:0/Bank:0/Type:0",
        "Mixing",
    };
    LibraryItemContents contents;
    ASSERT_EQ(contents.initialize(&fields(), "CH", kTable, 4), kResultOk);
    MMSAddress single;
    ASSERT_EQ(contents.resolve(single, kTable[1], tokens), kResultOk);
    const KVariant original = single.value();

    LibraryItemContents::ValueMap defaults;
    // One bad pattern makes the result a failure, yet the entries that could be read are still in
    // the map.
    EXPECT_EQ(contents.captureDefaults(defaults, tokens), kResultFailed) << "the one-part pattern fails the capture";
    ASSERT_EQ(defaults.size(), 2u) << "a duplicated pattern keeps its first entry";
    EXPECT_EQ(defaults[kTable[0]].size(), 16u) << "one value per channel";

    // Moves the value away from its default, so that the apply below has something to restore.
    ASSERT_EQ(single.setStringValue("OTHER", 0), kResultOk);
    LibraryItemContents::ValueMap current;
    contents.captureValues(current, tokens);
    // The map is keyed by the pattern as written, tokens included, and not by the resolved path. A
    // single address gives a list of one value.
    EXPECT_STREQ(current[kTable[1]].at(0).getString(), "OTHER");
    EXPECT_EQ(contents.apply(defaults, tokens), kResultOk);
    // Holds because the original was read before any write here, when the channel still had its
    // default.
    EXPECT_EQ(single.value(), original);
}

} // namespace
