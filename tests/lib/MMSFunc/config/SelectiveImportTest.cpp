/*
 * Exercises SelectiveImportForPZ on fields built from shipped definitions, with one set of fields
 * playing both sides. A test writes the project's values into the fields, saves them as an
 * archive, overwrites the same fields with the console's values, imports and looks at what
 * changed. That order matters: an archive written after the console values would hold nothing to
 * import. The scene test adds files on disk, a scene list archive and a project archive that is
 * saved and loaded again.
 */
#include "ConsoleTestSupport.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/config/mmsf_LoadItemSelectorForPZ.h"
#include "MMSFunc/config/mmsf_SelectiveImportForPZ.h"
#include "MMSFunc/mmsf_FieldInfo.h"
#include "MMSFunc/mmsf_MBDFMMSFieldBlock.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "lib/MMSFunc/support/ModelTestAccess.h"

#include "FileCache/fcache_FileAccessor.h"
#include "FileCache/fcache_MBDF.h"
#include "FileCache/fcache_MBDFFileBlock.h"
#include "FileCache/fcache_MBDFTopBlock.h"
#include "klib/ConsoleCapture.h"
#include "klib/KVariant.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using MMSFUNC::LoadItemSelectorForPZ;
using MMSFUNC::SelectiveImportForPZ;

// Only the first byte is given; the other 15 are zero. Each archive made here gets this same id.
constexpr uint8_t kFileId[16] = { 7 };
// The literal is above the int32_t maximum, so it is cast to the negative number that the int32_t
// results are compared with.
constexpr int32_t kUnreadable = static_cast<int32_t>(0x8000000Bu);
constexpr int32_t kNoField = static_cast<int32_t>(0x80000008u);

// One parameter with the value the project holds and the one the console holds before the load.
struct Probe {
    const char* name;
    // Number of the field in m_fields; writeBackup() uses the same numbers to choose the fields it
    // stores.
    int32_t field;
    const char* path;
    // The list does not own its numbers. They live as long as kProbes because the rows are
    // initialised in place, so probes are passed by reference.
    std::initializer_list<int32_t> indexes;
    // Must differ from the console value in each row, otherwise an import could not be told from
    // no import.
    int32_t project;
    int32_t console;
};

// The names are the keys that the expected sets of EachSelectionImportsExactlyItsParts use, so
// renaming a row means renaming it there too. Six rows are in none of those sets and must stay at
// the console value: "scene info", "selected channel", "sends on fader", "selected bank", "bank 6"
// and "account 0". "dante device" goes from 1 to 0, which shows that a zero is imported as well.
// The two account rows differ only in their third index.
const Probe kProbes[] = {
    { "mixing", 0, "InputChannel/Input/Gain", { 3 }, -100, 0 },
    { "processing", 1, "BuiltIn/InputPort/HeadAmp/Gain", { 0, 2, 0 }, 300, 0 },
    { "fx", 2, "FX/Bypass", { 1 }, 1, 0 },
    { "preset", 13, "Info/IncludedChNum", { 0 }, 2, 1 },
    { "scene info", 12, "Info/Protect", { 0 }, 1, 0 },
    { "recall safe", 3, "RecallSafe/PZ/InputChannel/SafeOn", { 0, 0, 5 }, 1, 0 },
    { "dante device", 3, "Dante/RemoteDevice/WithRecall", { 0, 7 }, 0, 1 },
    { "mute master", 3, "MuteMaster/On", { 2 }, 1, 0 },
    { "user keys", 15, "UserDefinedKeys/BankSelect", { 0 }, 1, 0 },
    { "custom bank", 15, "FaderBank/CustomBank/ChStrip/Source", { 0, 1, 3 }, 7, 0 },
    { "master strip", 15, "FaderBank/MasterStrip/Source", { 0, 3 }, 9, 0 },
    { "selected channel", 15, "Common/SelectedCH", { 0 }, 5, 0 },
    { "sends on fader", 15, "Common/SendsOnFader/TargetBus", { 0, 0 }, 2, 0 },
    { "selected bank", 15, "FaderBank/SelectedBank", { 0 }, 3, 0 },
    { "bank 6", 15, "FaderBank/Bank/SelectedCH", { 0, 6 }, 5, 0 },
    { "account 1", 5, "UserAccount/TZ8/UserLevel/PanelAccess/FaderBank", { 0, 0, 1, 0 }, 11, 0 },
    { "account 0", 5, "UserAccount/TZ8/UserLevel/PanelAccess/FaderBank", { 0, 0, 0, 0 }, 12, 0 },
};

// Sets each listed position to 1 and leaves the others as the constructor made them. The checks
// are EXPECT because an ASSERT cannot be used in a function that returns a value.
LoadItemSelectorForPZ selectorOf(std::initializer_list<uint32_t> positions, bool overrides = true)
{
    LoadItemSelectorForPZ selector;
    for (uint32_t position : positions)
        EXPECT_EQ(selector.setSelected(position, 1), 0);
    selector.setOverrides(overrides);
    return selector;
}

// The console's fields that a project's current memory and scene banks reach, on running fields
// of the shipped definitions; project archives are written into a scratch folder.
class SelectiveImportTest : public ::testing::Test {
protected:
    MMSFUNC::MMSAddress at(const Probe& probe) const
    {
        return MMSFuncTest::addressOf(m_fields, probe.field, probe.path, probe.indexes);
    }
    // Puts all probes on one side: true writes the project values, false the console values.
    void setAll(bool project)
    {
        for (const Probe& probe : kProbes)
            MMSFuncTest::setIntegerAt(at(probe), project ? probe.project : probe.console);
    }
    // Returns void so that ASSERT can be used. A failure leaves only this helper, and the test
    // goes on, marked as failed.
    void setText(int32_t field, const char* path, const char* text)
    {
        ASSERT_EQ(MMSFuncTest::addressOf(m_fields, field, path, {}).setStringValue(text, 0), 0);
    }
    std::string textAt(int32_t field, const char* path) const
    {
        // The variant is kept in a local so that its string is still there when it is copied into
        // the result; a null string becomes an empty one.
        const KVariant value = MMSFuncTest::addressOf(m_fields, field, path, {}).value();
        return value.getString() ? value.getString() : "";
    }
    // The "Backup" archive of the fields' current values, as a project's current memory holds it.
    std::string writeBackup(const char* product, const std::vector<int32_t>& fields, bool withUnknownBlock)
    {
        FILECACHE::MBDF archive;
        EXPECT_EQ(archive.create("Backup", product, 0, kFileId, sizeof(kFileId)), 0);
        for (int32_t field : fields) {
            MMSFUNC::MBDFMMSFieldBlock block;
            EXPECT_EQ(block.setFieldImage(m_fields.fieldInfo(field)->shortName, m_fields.facade(field), nullptr), 0);
            EXPECT_EQ(archive.addBlock(block), 0);
        }
        if (withUnknownBlock) {
            MMSFUNC::MBDFMMSFieldBlock block;
            // The image is that of field 0, so it is the name alone that sets this block apart
            // from a known one.
            EXPECT_EQ(block.setFieldImage("Weird", m_fields.facade(0), nullptr), 0);
            EXPECT_EQ(archive.addBlock(block), 0);
        }
        const std::string path = m_folder.path(std::string(product) + "CurrentBackupFile.bup");
        EXPECT_EQ(archive.save(path.c_str(), nullptr, nullptr), 0);
        return path;
    }

    // Field 4 is left out on purpose: FailuresAreReportedWithTheirCodes needs a number without a
    // field. Fields 10 and 11 serve the scene test.
    ConsoleTest::ShippedFields m_fields { 0, 1, 2, 3, 5, 10, 11, 12, 13, 15 };
    MMSFuncTest::ScratchFolder m_folder;
};

// One backup serves all cases. Each case resets the console, imports with its own selectors and
// then checks all probes, so a part that came in without being chosen fails just like a chosen
// part that is missing.
TEST_F(SelectiveImportTest, EachSelectionImportsExactlyItsParts)
{
    setAll(true);
    const std::string backup = writeBackup("TZ8", { 0, 1, 2, 3, 5, 12, 13, 15 }, false);
    // Not quite the whole backup: "scene info" stays out although field 12 is stored, and the
    // accounts need their own selector.
    const std::set<std::string> everything { "mixing", "processing", "fx", "preset", "recall safe", "dante device",
        "mute master", "user keys", "custom bank", "master strip" };
    struct Case {
        std::initializer_list<uint32_t> selectors;
        std::set<std::string> imported;
    };
    std::set<std::string> everythingAndAccount = everything;
    everythingAndAccount.insert("account 1");
    // Each row pairs selectors with the probes they bring in. The last row chooses only scene and
    // library banks, which bring nothing from the current memory, yet the import still has to
    // return 0.
    const Case cases[] = {
        { { LoadItemSelectorForPZ::kEverything }, everything },
        { { LoadItemSelectorForPZ::kCustomFaderBanks }, { "custom bank", "master strip" } },
        { { LoadItemSelectorForPZ::kUserAccount }, { "account 1" } },
        { { LoadItemSelectorForPZ::kUserDefinedKeys, LoadItemSelectorForPZ::kRecallSafe,
              LoadItemSelectorForPZ::kDanteSetup },
            { "user keys", "recall safe", "dante device" } },
        { { LoadItemSelectorForPZ::kEverything, LoadItemSelectorForPZ::kUserAccount }, everythingAndAccount },
        { { LoadItemSelectorForPZ::kSceneBankA, LoadItemSelectorForPZ::kLibraryBankA }, {} },
    };
    for (const Case& c : cases) {
        // Without this reset, values imported by the case before would pass for imports of this
        // one.
        setAll(false);
        const LoadItemSelectorForPZ selector = selectorOf(c.selectors);
        SelectiveImportForPZ import(m_fields, selector, 0);
        EXPECT_EQ(import.importCurrentMemory(backup), 0);
        for (const Probe& probe : kProbes) {
            // With kCustomFaderBanks, for example, "custom bank" must read 7 and "master strip" 9,
            // while "user keys" stays 0 although it is in the same field 15.
            const bool imported = c.imported.count(probe.name) != 0;
            EXPECT_EQ(MMSFuncTest::integerAt(at(probe)), imported ? probe.project : probe.console)
                << probe.name << " with " << c.selectors.size() << " selectors starting at " << *c.selectors.begin();
        }
    }
}

// The backup holds "OLD" and the console "PZ", so reading "PZ" afterwards shows that the format
// was not taken over. The backup also carries the "Weird" block, which has to be reported and
// skipped without making the import fail.
TEST_F(SelectiveImportTest, AWholeImportKeepsTheRecallSafeFormatAndSkipsUnknownBlocks)
{
    setText(3, "RecallSafe/DataFormat", "OLD");
    const std::string backup = writeBackup("TZ8", { 3 }, true);
    setText(3, "RecallSafe/DataFormat", "PZ");
    // Has to exist before the import runs, since the message is read from what it captured.
    DBGC::ConsoleCapture console;
    const LoadItemSelectorForPZ selector = selectorOf({ LoadItemSelectorForPZ::kEverything });
    SelectiveImportForPZ import(m_fields, selector, 0);
    EXPECT_EQ(import.importCurrentMemory(backup), 0);
    EXPECT_EQ(textAt(3, "RecallSafe/DataFormat"), "PZ");
    EXPECT_NE(console.text().find("[FilteredLoad] : skip loading Field \"Weird\". unknown name."), std::string::npos);
}

// The backup is written for product "PZ" instead of "TZ8", and the target goes in as 0x41 and must
// come out as 0x301: bit 0x40 is replaced by 0x300 and bit 0x01 stays. A plain import without
// conversion would leave 0x41.
TEST_F(SelectiveImportTest, TheOtherFamilysSetupIsConvertedAfterTheImport)
{
    MMSFUNC::MMSAddress target
        = MMSFuncTest::addressOf(m_fields, 3, "RecallSafe/PZ/InputChannel/Target", { 0, 0, 2 });
    MMSFuncTest::setIntegerAt(target, 0x41);
    const std::string backup = writeBackup("PZ", { 3 }, false);
    // Cleared after the backup is written, so the final value can only come from the import.
    MMSFuncTest::setIntegerAt(target, 0);
    const LoadItemSelectorForPZ selector = selectorOf({ LoadItemSelectorForPZ::kEverything });
    SelectiveImportForPZ import(m_fields, selector, 0);
    EXPECT_EQ(import.importCurrentMemory(backup), 0);
    EXPECT_EQ(MMSFuncTest::integerAt(target), 0x301);
}

TEST_F(SelectiveImportTest, FailuresAreReportedWithTheirCodes)
{
    const LoadItemSelectorForPZ selector = selectorOf({ LoadItemSelectorForPZ::kEverything });
    SelectiveImportForPZ import(m_fields, selector, 0);
    EXPECT_EQ(import.importCurrentMemory(m_folder.path("missing.bup")), kUnreadable);

    const std::vector<uint8_t> garbage(64, 0xA5);
    DBGC::ConsoleCapture console;
    // The number is what fails here, as m_fields was built without field 4.
    EXPECT_EQ(import.writeFieldImage(4, garbage.data(), nullptr, 64), kNoField) << "no StaticSetup here";
    // Field 0 exists, so this time the 64 bytes themselves are refused, and the message names the
    // field type.
    EXPECT_EQ(import.writeFieldImage(0, garbage.data(), garbage.data(), 64), ConsoleTest::kFailed);
    EXPECT_NE(console.text().find("[FilteredLoad] MMS::Field Type[0] failed to import."), std::string::npos);
}

// Scene banks: bank A of a project with three slots, loaded over a console whose slot 1 is
// protected; overrides off.
TEST_F(SelectiveImportTest, SceneSlotsTakeTheProjectsEntriesAndFilesUnlessProtected)
{
    // The project folder supplies the files packed into the project archive; BankA stands for the
    // console's own folder and starts with the file of slot 1 only. Each stream is a temporary
    // that closes at the end of its statement, so the files are complete before they are used.
    const std::string projectFolder = m_folder.path("project");
    const std::string bankA = m_folder.path("BankA");
    fs::create_directories(projectFolder);
    fs::create_directories(bankA);
    for (const char* name : { "P0.tz8s", "P1.tz8s" })
        std::ofstream(projectFolder + "/" + name) << "scene " << name;
    std::ofstream(bankA + "/C1.tz8s") << "console scene";

    auto fileName = [&](int32_t bank, int32_t number) {
        return MMSFuncTest::addressOf(m_fields, 10, "Bank/Info/FileName", { bank, number });
    };
    // Returns void so that ASSERT can be used; as in setText(), a failure does not stop the test
    // itself.
    auto setName = [&](int32_t bank, int32_t number, const char* name) {
        ASSERT_EQ(fileName(bank, number).setStringValue(name, 0), 0);
    };
    auto nameAt = [&](int32_t bank, int32_t number) {
        const KVariant value = fileName(bank, number).value();
        return std::string(value.getString() ? value.getString() : "");
    };
    // The project: slot 0 with a file, slot 1 (protected here) with a file, slot 2 without.
    setName(0, 0, "P0.tz8s");
    setName(0, 1, "P1.tz8s");
    setName(0, 2, "Gone.tz8s");
    // Joined to bank A's folder, this name leads to "victim" in the scratch folder, which the last
    // check expects not to exist.
    setName(0, 3, "../victim");
    // Gives bank B a project entry that differs from the console's, so taking it over by mistake
    // would show.
    setName(1, 0, "PB.tz8s");
    // The list is saved now, while field 10 still holds the project's names; further down the same
    // field is overwritten with the console's.
    FILECACHE::MBDF list;
    ASSERT_EQ(list.create("Backup", "TZ8", 0, kFileId, sizeof(kFileId)), 0);
    MMSFUNC::MBDFMMSFieldBlock listBlock;
    ASSERT_EQ(listBlock.setFieldImage("SceneList", m_fields.facade(10), nullptr), 0);
    ASSERT_EQ(list.addBlock(listBlock), 0);
    ASSERT_EQ(list.save(m_folder.path("CurrentListBackupFile.bup").c_str(), nullptr, nullptr), 0);

    FILECACHE::registerFileBlockFactory();
    FILECACHE::MBDF project;
    ASSERT_EQ(project.create("ProjectFile", "TZ8", 0, kFileId, sizeof(kFileId)), 0);
    SelectiveImportForPZ::SceneFiles filesA;
    for (const char* name : { "P0.tz8s", "P1.tz8s" }) {
        FILECACHE::MBDFFileBlock block;
        ASSERT_EQ(block.setFile("Scene:A", false, projectFolder.c_str(), name, true, 0, 0), 0);
        ASSERT_EQ(project.addBlock(block), 0);
        // The block just added is the last one, so its index is the count minus one. The indexes
        // are taken from this archive but used with the one loaded from disk, which works only if
        // saving and loading keep the block order.
        filesA[name] = project.blockCount() - 1;
    }
    const std::string projectPath = m_folder.path("Project.tz8f");
    ASSERT_EQ(project.save(projectPath.c_str(), nullptr, nullptr), 0);
    // The import gets both the loaded archive and an open read-only accessor on the same project
    // file.
    FILECACHE::MBDF opened;
    ASSERT_EQ(opened.load(projectPath.c_str(), false, nullptr, nullptr), 0);
    FILECACHE::FileAccessor file;
    ASSERT_EQ(file.open(projectPath.c_str(), FILECACHE::FileAccessor::kReadOnly), 0);

    // The console before the load.
    for (int32_t number = 0; number < 4; ++number)
        setName(0, number, ("C" + std::to_string(number) + ".tz8s").c_str());
    setName(1, 0, "CB.tz8s");
    // Protection is held in field 11, apart from the names in field 10; the indexes { 0, 1 } mean
    // slot 1 of bank A.
    MMSFuncTest::setIntegerAt(MMSFuncTest::addressOf(m_fields, 11, "Bank/Info/Protect", { 0, 1 }), 1);

    SelectiveImportForPZ::SceneBankSources sources;
    sources.sceneListBackup = m_folder.path("CurrentListBackupFile.bup");
    // This file does not exist, and loading the scene bank must succeed all the same.
    sources.currentBackup = m_folder.path("missing.bup");
    sources.bankFolders[0] = bankA;
    sources.bankFolders[1] = m_folder.path("BankB");
    // Only bank A gets a file map; the entry for bank B is left as it is.
    sources.files[0] = &filesA;
    const LoadItemSelectorForPZ selector = selectorOf({ LoadItemSelectorForPZ::kSceneBankA }, false);
    SelectiveImportForPZ import(m_fields, selector, 0);
    int steps = 0;
    ASSERT_EQ(import.loadSceneBanks(opened, file, sources, [&] { ++steps; }), 0);

    // The callback count does not follow the files: 200 calls are expected although the project
    // holds two.
    EXPECT_EQ(steps, 200);
    EXPECT_EQ(nameAt(0, 0), "P0.tz8s");
    EXPECT_TRUE(fs::exists(bankA + "/P0.tz8s"));
    EXPECT_EQ(nameAt(0, 1), "C1.tz8s") << "a protected slot keeps its entry";
    EXPECT_FALSE(fs::exists(bankA + "/P1.tz8s")) << "and gets no file";
    EXPECT_TRUE(fs::exists(bankA + "/C1.tz8s"));
    EXPECT_EQ(nameAt(0, 2), "Gone.tz8s") << "an entry without file in the project still comes";
    EXPECT_EQ(nameAt(1, 0), "CB.tz8s") << "bank B was not chosen";
    EXPECT_FALSE(fs::exists(m_folder.path("victim")));
}

} // namespace
