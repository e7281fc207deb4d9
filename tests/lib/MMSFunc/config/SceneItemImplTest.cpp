/*
 * Runs the life of a scene item against real files: store, load, recall, import, protect, back up
 * and unload. Each case gets its own bank folder, running fields and product bindings from SetUp,
 * and TearDown puts the global bindings back and deletes the folder. The tests then look from
 * three sides: at the archive on disk, at the item's own information values, and at the running
 * fields after a recall, using the probes of RecallTest. Recalls must follow a store or load, and
 * probes are changed in between so that the effect shows.
 */
#include "ConsoleTestSupport.h"
#include "RecallTestScene.h"

#include "MMSFunc/config/mmsf_ConsoleStorageBinding.h"
#include "MMSFunc/config/mmsf_RecallCreatorsForPZ.h"
#include "MMSFunc/config/mmsf_SceneItemImplForPZ.h"
#include "MMSFunc/mmsf_DataHash.h"
#include "MMSFunc/mmsf_MBDFMMSFieldBlock.h"
#include "MMSFunc/mmsf_ProductBindings.h"
#include "MMSFunc/mmsf_RecallSafe.h"

#include "FileCache/fcache_FileTimeStamp.h"
#include "FileCache/fcache_MBDF.h"
#include "FileCache/fcache_MBDFTopBlock.h"
#include "klib/KVariant.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using RecallTest::Probe;

constexpr int32_t kMixing = 0;
constexpr int32_t kProcessing = 1;
constexpr int32_t kFx = 2;
constexpr int32_t kSetup = 3;
constexpr int32_t kSceneInfo = 12;
// Results are signed, so the bit patterns are cast: 0x80000007 becomes -2147483641. Failures of
// this form are therefore negative.
constexpr int32_t kProtected = static_cast<int32_t>(0x80000007u);
constexpr int32_t kOtherDocument = static_cast<int32_t>(0x80000009u);
constexpr uint32_t kTargetEffects = 1u;

// Names come in archive order, so comparing the list with a vector checks the order of the blocks
// as well as their presence.
std::vector<std::string> blockNames(const FILECACHE::MBDF& archive, const char* signature)
{
    std::vector<std::string> names;
    for (auto position = archive.begin(); position != archive.end(); ++position)
        if (archive.blockAt(position).signature() == signature)
            names.push_back(archive.blockAt(position).name());
    return names;
}

// Scene items of the console over running fields of the shipped definitions, in a scratch
// bank folder; the information fields come from the shipped "SceneInfo" definition.
class SceneItemImplTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The product looks for its definitions in ./Descriptor.
        ConsoleTest::linkDescriptorFolder();
    }

    void SetUp() override
    {
        MMSFUNC::bindRecallImplementations(bindings);
        MMSFUNC::setProductBindings(bindings);
        // ctest runs the cases in parallel: one bank folder each.
        bank
            = fs::absolute(std::string("scene_bank_") + ::testing::UnitTest::GetInstance()->current_test_info()->name())
            / "A";
        // Clears what an interrupted earlier run may have left. The parent folder belongs to the
        // case too, as backups are checked for a file there.
        fs::remove_all(bank.parent_path());
        fs::create_directories(bank);
        ASSERT_EQ(item.initialize(&fields, directory()), 0);
    }

    void TearDown() override
    {
        // GoogleTest calls this even after a fatal failure in the test body, so neither the
        // bindings nor the folder outlive the case.
        MMSFUNC::setProductBindings(previous);
        fs::remove_all(bank.parent_path());
    }

    const char* directory() const
    {
        // The member keeps the text alive behind the returned pointer; the c_str() of a temporary
        // would dangle. It is mutable because this method is const, and the next call rewrites it.
        directoryText = bank.string();
        return directoryText.c_str();
    }

    MMS::IField* field(int32_t index) { return fields.facade(index); }
    bool exists(const std::string& name) const { return fs::exists(bank / name); }

    void readArchive(FILECACHE::MBDF& archive, const std::string& name)
    {
        // A failed assertion returns from this helper only, so the caller goes on with an archive
        // that did not load.
        ASSERT_EQ(archive.load((bank / name).c_str(), true, nullptr, nullptr), 0);
    }

    int32_t storeAs(MMSFUNC::SceneItemImplForPZ& target, const char* name, const char* title = "Opening")
    {
        return target.store(name, "A01", title, "comment", "owner", 0, 0, 0, 0);
    }

    // The stored file again, with the other family's product string.
    void rewriteAsOtherFamily(const std::string& from, const std::string& to)
    {
        FILECACHE::MBDF source;
        readArchive(source, from);
        FILECACHE::MBDF other;
        // Version and file id are taken over from the source, so the product string "PZ" is what
        // marks the new archive as foreign. Only field blocks are copied; blocks with another
        // signature, such as "#MMS FILTER", are left out.
        ASSERT_EQ(other.create("Scene", "PZ", source.version(), source.fileId(), source.fileIdSize()), 0);
        for (auto position = source.begin(); position != source.end(); ++position) {
            if (source.blockAt(position).signature() != MMSFUNC::MBDFMMSFieldBlock::kSignature)
                continue;
            MMSFUNC::MBDFMMSFieldBlock block;
            ASSERT_EQ(block.copyFrom(source.blockAt(position)), 0);
            ASSERT_EQ(other.addBlock(block), 0);
        }
        ASSERT_EQ(other.save((bank / to).c_str(), nullptr, nullptr), 0);
    }

    // Members are destroyed in reverse order, so the item, which was given a pointer to these
    // fields, goes before them.
    ConsoleTest::ShippedFields fields { kMixing, kProcessing, kFx, kSetup, kSceneInfo };
    const MMSFUNC::ProductBindings previous = MMSFUNC::productBindings();
    // Starts as a copy of the bindings found, so entries that SetUp does not replace stay as they
    // were. It has to be declared after previous, because members are initialised in that order.
    MMSFUNC::ProductBindings bindings = previous;
    fs::path bank;
    mutable std::string directoryText;
    MMSFUNC::SceneItemImplForPZ item;
};

TEST_F(SceneItemImplTest, StoreWritesASceneOfThisProductWithANewIdEachTime)
{
    ASSERT_EQ(storeAs(item, "first.tz8s"), 0);
    // Copied now, because the second store gives the item another id and this one has to serve as
    // the outdated hash.
    const MMSFUNC::DataHash firstHash = item.hash();
    FILECACHE::MBDF archive;
    readArchive(archive, "first.tz8s");
    EXPECT_TRUE(archive.isDocumentType("Scene"));
    EXPECT_TRUE(archive.isProduct("TZ8"));
    EXPECT_EQ(blockNames(archive, MMSFUNC::MBDFMMSFieldBlock::kSignature),
        (std::vector<std::string> { "Scene", "Mixing", "Process", "FX" }));
    // With no focus target set the file has no filter block; the test with a target finds at least
    // one.
    EXPECT_TRUE(blockNames(archive, "#MMS FILTER").empty());
    EXPECT_EQ(item.fileName(), "first.tz8s");
    EXPECT_EQ(item.key(), "A01");

    KVariant value;
    ASSERT_EQ(item.getValue("Info/Title", nullptr, 0, value, 0), 0);
    EXPECT_STREQ(value.getString(), "Opening");
    // Product name and data format are separate values: a stored scene says "TZ8" in the first and
    // "PZ" in the second.
    ASSERT_EQ(item.getValue("Info/ProductName", nullptr, 0, value, 0), 0);
    EXPECT_STREQ(value.getString(), "TZ8");
    ASSERT_EQ(item.getValue("Focus/DataFormat", nullptr, 0, value, 0), 0);
    EXPECT_STREQ(value.getString(), "PZ");
    FILECACHE::FileTimeStamp stamp;
    ASSERT_EQ(item.timeStamp(stamp, false), 0);
    EXPECT_GE(stamp.year, 2024);

    // A second store moves the item to its new file and gives it a new id.
    ASSERT_EQ(storeAs(item, "second.tz8s"), 0);
    EXPECT_FALSE(exists("first.tz8s"));
    EXPECT_FALSE(item.hash().matches(&firstHash));
    // A hash that does not match gives 6, a positive result of its own and not one of the negative
    // failure codes.
    EXPECT_EQ(item.recall(nullptr, nullptr, &firstHash, 0, 0, 0), 6);
}

TEST_F(SceneItemImplTest, StaleHashWritesNothingAndAMatchingOneRecalls)
{
    ASSERT_EQ(storeAs(item, "scene.tz8s"), 0);
    // One probe serves both recalls. It is marked kept while the hash is stale, so 500 must
    // survive, and is then flipped so that the same original must return.
    std::vector<Probe> probes { { kMixing, "InputChannel/Fader/Level", { 0 }, 500, true } };
    RecallTest::changeAll(fields, probes);
    MMSFUNC::DataHash stale;
    // The three given bytes are followed by thirteen zeros, which fills the 16 bytes that set is
    // told to read.
    const uint8_t otherId[16] = { 1, 2, 3 };
    ASSERT_EQ(stale.set(otherId, 16), 0);
    EXPECT_EQ(item.recall(nullptr, nullptr, &stale, 0, 0, 0), 6);
    RecallTest::expectOutcomes(fields, probes);

    const MMSFUNC::DataHash current = item.hash();
    probes[0].kept = false;
    EXPECT_EQ(item.recall(nullptr, nullptr, &current, 0, 0, 0), 0);
    RecallTest::expectOutcomes(fields, probes);
}

// Focus and recall safe each spare what they mark; with both active, what either marks.
TEST_F(SceneItemImplTest, ReloadedFocusAndRecallSafeBothLimitTheRecall)
{
    // The target is set before storing so that the file carries it. The safe flag belongs to
    // Setup, which a scene does not store, so it comes from the running fields.
    RecallTest::writeValue(field(kSceneInfo), "Focus/PZ/Target", {}, KVariant(kTargetEffects));
    RecallTest::writeInteger(field(kSetup), "RecallSafe/PZ/InputChannel/SafeOn", { 0, 0, 3 }, 1);
    ASSERT_EQ(storeAs(item, "focus.tz8s"), 0);
    FILECACHE::MBDF archive;
    readArchive(archive, "focus.tz8s");
    EXPECT_FALSE(blockNames(archive, "#MMS FILTER").empty());

    // A second item loads the file, so the focus that limits the recall must come from disk and
    // not from what the first item remembers.
    MMSFUNC::SceneItemImplForPZ reloaded;
    ASSERT_EQ(reloaded.initialize(&fields, directory()), 0);
    ASSERT_EQ(reloaded.load("A01", "focus.tz8s", true), 0);
    MMSFUNC::RecallSafe recallSafe;
    ASSERT_EQ(recallSafe.initialize(0, &fields, 0, nullptr), 0);

    // Target 1 lets only the effects through, so both Mixing faders keep 500 although recall safe
    // covers neither input 0 nor Mix 1.
    std::vector<Probe> probes {
        { kFx, "FX/MixBalance", { 1 }, 50, false },
        { kMixing, "InputChannel/Fader/Level", { 0 }, 500, true },
        { kMixing, "Mix/Fader/Level", { 1 }, 500, true },
    };
    RecallTest::changeAll(fields, probes);
    EXPECT_EQ(reloaded.recall(&recallSafe, nullptr, nullptr, 0, 0, 0), 0);
    RecallTest::expectOutcomes(fields, probes);

    // Without focus only the recall safe spares (input channel 3).
    ASSERT_EQ(reloaded.setValue("Focus/PZ/Target", nullptr, 0, KVariant(0u), 0), 0);
    EXPECT_TRUE(reloaded.isModified(0, false));
    std::vector<Probe> safeOnly {
        { kMixing, "InputChannel/Fader/Level", { 3 }, 700, true },
        { kMixing, "InputChannel/Fader/Level", { 1 }, 700, false },
    };
    RecallTest::changeAll(fields, safeOnly);
    EXPECT_EQ(reloaded.recall(&recallSafe, nullptr, nullptr, 0, 0, 0), 0);
    RecallTest::expectOutcomes(fields, safeOnly);
}

TEST_F(SceneItemImplTest, RecallUnlinksOrphanedPairsAndPairsMonitorSources)
{
    // A pair is 128 on one channel and 1 on the next. Inputs 8 and 9 form one and keep their
    // values. Input 5 has 128 but its neighbour has 0, so the recall resets it to 0.
    RecallTest::writeInteger(field(kMixing), "InputChannel/Signal/Relation", { 5 }, 128);
    RecallTest::writeInteger(field(kMixing), "InputChannel/Signal/Relation", { 6 }, 0);
    RecallTest::writeInteger(field(kMixing), "InputChannel/Signal/Relation", { 8 }, 128);
    RecallTest::writeInteger(field(kMixing), "InputChannel/Signal/Relation", { 9 }, 1);
    // Mix 0 holds the second half's value with no partner, so the recall clears both its relation
    // and its pan link. Mixes 3 and 4 are a complete pair.
    RecallTest::writeInteger(field(kMixing), "Mix/Signal/Relation", { 0 }, 1);
    RecallTest::writeInteger(field(kMixing), "Mix/Signal/PanLink", { 0 }, 1);
    RecallTest::writeInteger(field(kMixing), "Mix/Signal/Relation", { 3 }, 128);
    RecallTest::writeInteger(field(kMixing), "Mix/Signal/Relation", { 4 }, 1);
    ASSERT_EQ(storeAs(item, "pairs.tz8s"), 0);
    // Set after the store, with the two halves of the pair differing. The recall must switch Mix 4
    // on to match Mix 3, although Setup itself is not part of the scene.
    RecallTest::writeInteger(field(kSetup), "Monitor/Source/Mix/On", { 0, 0, 3 }, 1);
    RecallTest::writeInteger(field(kSetup), "Monitor/Source/Mix/On", { 0, 0, 4 }, 0);

    EXPECT_EQ(item.recall(nullptr, nullptr, nullptr, 0, 0, 0), 0);
    EXPECT_EQ(RecallTest::readInteger(field(kMixing), "InputChannel/Signal/Relation", { 5 }), 0);
    EXPECT_EQ(RecallTest::readInteger(field(kMixing), "InputChannel/Signal/Relation", { 8 }), 128);
    EXPECT_EQ(RecallTest::readInteger(field(kMixing), "InputChannel/Signal/Relation", { 9 }), 1);
    EXPECT_EQ(RecallTest::readInteger(field(kMixing), "Mix/Signal/Relation", { 0 }), 0);
    EXPECT_EQ(RecallTest::readInteger(field(kMixing), "Mix/Signal/PanLink", { 0 }), 0);
    EXPECT_EQ(RecallTest::readInteger(field(kMixing), "Mix/Signal/Relation", { 3 }), 128);
    EXPECT_EQ(RecallTest::readInteger(field(kSetup), "Monitor/Source/Mix/On", { 0, 0, 4 }), 1);
}

TEST_F(SceneItemImplTest, OtherFamilyIsRefusedByLoadAndConvertedByImport)
{
    ASSERT_EQ(storeAs(item, "mine.tz8s"), 0);
    // The information values are changed and saved first, so that the field blocks copied into the
    // foreign archive name the other family too.
    ASSERT_EQ(item.setStringValue("Info/ProductName", nullptr, 0, "PZ", 0), 0);
    ASSERT_EQ(item.setStringValue("Focus/DataFormat", nullptr, 0, "TZ", 0), 0);
    ASSERT_EQ(item.save(), 0);
    rewriteAsOtherFamily("mine.tz8s", "theirs.pzs");
    MMSFUNC::SceneItemImplForPZ imported;
    ASSERT_EQ(imported.initialize(&fields, directory()), 0);
    // A plain load refuses the foreign file and leaves it in place, which the import below relies
    // on.
    EXPECT_EQ(imported.load("A02", "theirs.pzs", true), kOtherDocument);

    uint8_t converted = 0;
    // Importing writes the scene under the new name, removes the source file and points the item
    // at the result. Both the archive's product string and the information values must be
    // converted, so both are checked.
    ASSERT_EQ(imported.loadOrImport("A02", "theirs.pzs", &converted, "converted.tz8s", true), 0);
    EXPECT_EQ(converted, 1);
    EXPECT_FALSE(exists("theirs.pzs"));
    EXPECT_EQ(imported.fileName(), "converted.tz8s");
    FILECACHE::MBDF archive;
    readArchive(archive, "converted.tz8s");
    EXPECT_TRUE(archive.isProduct("TZ8"));
    KVariant value;
    ASSERT_EQ(imported.getValue("Info/ProductName", nullptr, 0, value, 0), 0);
    EXPECT_STREQ(value.getString(), "TZ8");
    ASSERT_EQ(imported.getValue("Focus/DataFormat", nullptr, 0, value, 0), 0);
    EXPECT_STREQ(value.getString(), "PZ");

    // A scene of this product is adopted as it is.
    MMSFUNC::SceneItemImplForPZ adopted;
    ASSERT_EQ(adopted.initialize(&fields, directory()), 0);
    // The flag still holds 1 from the import, so reading 0 afterwards shows that the call sets it
    // in this case too.
    ASSERT_EQ(adopted.loadOrImport("A01", "mine.tz8s", &converted, "unused.tz8s", false), 0);
    EXPECT_EQ(converted, 0);
    EXPECT_EQ(adopted.fileName(), "mine.tz8s");
    EXPECT_FALSE(exists("unused.tz8s"));
}

TEST_F(SceneItemImplTest, ProtectedItemsRefuseStoreAndEditsButTheirFlag)
{
    ASSERT_EQ(storeAs(item, "kept.tz8s"), 0);
    // Once protected, the item refuses a store before any file appears, and refuses edits to its
    // title. The flag itself stays writable, or the protection could never be lifted.
    ASSERT_EQ(item.setValue("Info/Protect", nullptr, 0, KVariant(uint8_t(1)), 0), 0);
    EXPECT_EQ(storeAs(item, "other.tz8s"), kProtected);
    EXPECT_EQ(item.setStringValue("Info/Title", nullptr, 0, "x", 0), kProtected);
    EXPECT_FALSE(exists("other.tz8s"));
    EXPECT_EQ(item.setValue("Info/Protect", nullptr, 0, KVariant(uint8_t(0)), 0), 0);
}

TEST_F(SceneItemImplTest, BackupsMoveThroughTheTemporaryFile)
{
    ASSERT_EQ(storeAs(item, "scene.tz8s"), 0);
    // Slot 4 reports success but moves nothing: the scene file is still there.
    EXPECT_EQ(item.moveToBackup(4), 0);
    EXPECT_TRUE(exists("scene.tz8s"));
    // Slot 2 turns the scene into a file named "2" in the bank folder. The temporary file in the
    // parent folder must be gone afterwards.
    ASSERT_EQ(item.moveToBackup(2), 0);
    EXPECT_FALSE(exists("scene.tz8s"));
    EXPECT_TRUE(exists("2"));
    EXPECT_FALSE(fs::exists(bank.parent_path() / "temp"));
    ASSERT_EQ(item.restoreBackup("back.tz8s", 2), 0);
    EXPECT_TRUE(exists("back.tz8s"));
    EXPECT_FALSE(exists("2"));
    EXPECT_EQ(item.fileName(), "back.tz8s");
    // Slot 3 was never filled. Removing a missing backup counts as success, whereas restoring one
    // is an error.
    EXPECT_EQ(item.removeBackup(3), 0);
    // A missing backup leaves the item's file alone.
    EXPECT_EQ(item.restoreBackup("none.tz8s", 3), static_cast<int32_t>(0x8000000Bu));
    EXPECT_TRUE(exists("back.tz8s"));
    // The item must still be able to read its file after the failed restore, under the name that
    // the earlier one gave it.
    ASSERT_EQ(item.reload(), 0);
    EXPECT_TRUE(item.isLoaded());
    FILECACHE::MBDF archive;
    readArchive(archive, "back.tz8s");
}

TEST_F(SceneItemImplTest, UnloadedItemReadsOneFieldFromItsFile)
{
    ASSERT_EQ(storeAs(item, "scene.tz8s"), 0);
    // After unloading, the Mixing snapshot can only come from the file. Setup is not stored in a
    // scene, so asking for it fails even though the file is there.
    ASSERT_EQ(item.unload(), 0);
    EXPECT_FALSE(item.isLoaded());
    MMSFUNC::DataSnapshot mixing;
    EXPECT_EQ(item.getSnapshot(kMixing, mixing), 0);
    EXPECT_TRUE(mixing.isValid());
    MMSFUNC::DataSnapshot setup;
    EXPECT_EQ(item.getSnapshot(kSetup, setup), static_cast<int32_t>(0x80000001u));
}

TEST(SceneItemBindingTest, ConsoleStorageBindsTheSceneItem)
{
    const MMSFUNC::ProductBindings previous = MMSFUNC::productBindings();
    MMSFUNC::bindConsoleStorage();
    ASSERT_NE(MMSFUNC::productBindings().createSceneItemImpl, nullptr);
    // The factory is also called, because being bound does not show that it produces an item.
    EXPECT_NE(MMSFUNC::productBindings().createSceneItemImpl(), nullptr);
    MMSFUNC::setProductBindings(previous);
}

} // namespace
