#include "DeviceControlFixture.h"

#include "../fsw/CountedSyncs.h"
#include "MMSFunc/mmsf_Result.h"
#include "ZephraCoreServices/ZephraLibraryList.h"
#include "ZephraCoreServices/ZephraLibraryListFacade.h"
#include "ZephraCoreServices/ZephraSceneList.h"
#include "ZephraCoreServices/ZephraSceneListFacade.h"
#include "ZephraCoreServices/ZephraStoreWarning.h"

namespace {

using namespace DeviceControlTesting;

// A store the disk refuses at some sync: the result and the warning say why.
struct RefusalCase {
    const char* name;
    int32_t refusal;
    bool diskFull;
    const char* warning;
    const char* text;
};

void PrintTo(const RefusalCase& refusal, std::ostream* out)
{
    *out << refusal.name;
}

class ShowNeverLostStoreTest : public DeviceControlTest, public ::testing::WithParamInterface<RefusalCase> {
protected:
    // As the console screen stores: through the device-control thread's "Store" command.
    void storeSceneCommand(const char* key)
    {
        TMS::AbstractMessage message = command("Scene",
            { { "Operation", "Store" }, { "Status", "Do" }, { "Number", key }, { "Title", "New" }, { "Comment", "" },
                { "Owner", "" } });
        message.setIntParameter("Category", 0);
        message.setIntParameter("Factor", 0);
        ASSERT_TRUE(m_Sync->runOnThread([&] { message.sendWithWaitingTo("DeviceControl"); }));
        ASSERT_TRUE(m_DeviceControl->runOnThread([] {})) << "handled";
    }

    int32_t onDeviceControl(const std::function<int32_t()>& store)
    {
        int32_t result = 0;
        EXPECT_TRUE(m_DeviceControl->runOnThread([&] { result = store(); }));
        return result;
    }

    static int32_t storeScene(const char* key)
    {
        return ZEPHRA::ZephraSceneListFacade().getSceneList(0)->store(key, "New", "", "", 0, 0);
    }

    static int32_t storePreset()
    {
        MMSFUNC::ListItemHandle stored;
        return ZEPHRA::ZephraLibraryListFacade().getLibraryList(0)->store(&stored, nullptr, "CH", 0, "New", "", "", "", 0, 0);
    }

    // The syncs a store makes when the disk takes them all.
    int syncsOf(const std::function<int32_t()>& store)
    {
        CountedSyncs counted;
        EXPECT_EQ(onDeviceControl(store), 0);
        return counted.count();
    }

    // A refusal at each sync but the last (which only removes the finished change's journal).
    void expectEachRefusalTold(const std::function<int32_t()>& store)
    {
        const RefusalCase& refusal = GetParam();
        const int syncs = syncsOf(store);
        ASSERT_GT(syncs, 1);
        for (int failFrom = 1; failFrom < syncs; ++failFrom) {
            SCOPED_TRACE(failFrom);
            CountedSyncs refusing(failFrom, refusal.refusal);
            const int32_t result = onDeviceControl(store);
            ASSERT_LT(result, 0);
            EXPECT_EQ(result == MMSFUNC::kResultDiskFull, refusal.diskFull) << std::hex << result;
            EXPECT_STREQ(ZEPHRA::storeFailureWarning(result), refusal.warning);
        }
    }
};

TEST_P(ShowNeverLostStoreTest, ASceneStoreTheDiskRefusesSaysWhy)
{
    start();
    ASSERT_EQ(onDeviceControl([] { return storeScene("A03"); }), 0) << "an occupied slot";
    expectEachRefusalTold([] { return storeScene("A03"); });

    WmsgTest::WarningRecorder warnings;
    {
        CountedSyncs refusing(1, GetParam().refusal);
        storeSceneCommand("A03");
    }
    EXPECT_EQ(warnings.count(GetParam().warning), 1);
    EXPECT_EQ(warnings.lastText(GetParam().warning), GetParam().text);
    EXPECT_EQ(warnings.count("WMID_STORAGE_FULL_ERROR") + warnings.count("WMID_CANNOT_STORE"), 1);
}

TEST_P(ShowNeverLostStoreTest, ALibraryStoreTheDiskRefusesSaysWhy)
{
    start();
    expectEachRefusalTold(storePreset);
}

// A kill between the two renames of a store leaves the scene it replaced beside the banks, on
// its way to its undo copy: the next start takes it away.
using StoreLeftovers = DeviceControlTest;

TEST_F(StoreLeftovers, AStoreKilledBetweenItsRenamesLeavesNothingAfterTheNextStart)
{
    start();
    ASSERT_EQ(ZEPHRA::ZephraSceneListFacade().getSceneList(0)->store("A03", "Old", "", "", 0, 0), 0);
    stop();
    const fs::path scenes = ZEPHRA::ZephraProductInfo::getInstance().getDataFolder(4, 0);
    fs::path stored;
    for (const auto& entry : fs::directory_iterator(scenes / "BankA"))
        stored = entry.path();
    ASSERT_FALSE(stored.empty());
    fs::copy_file(stored, scenes / "temp");
    start();
    EXPECT_FALSE(fs::exists(scenes / "temp"));
    EXPECT_TRUE(fs::exists(stored)) << "the bank keeps its scene";
}

// The temporary a store killed before its rename left beside a bank file, as a kill leaves it
// outside any change: the next start takes it away and keeps the files.
TEST_F(StoreLeftovers, AStoreTemporaryOfABankFileGoesAtTheNextStart)
{
    start();
    MMSFUNC::ListItemHandle preset;
    ASSERT_TRUE(m_DeviceControl->runOnThread([&] {
        EXPECT_EQ(ZEPHRA::ZephraLibraryListFacade().getLibraryList(0)->store(
                      &preset, nullptr, "CH", 0, "Kept", "", "", "", 0, 0),
            0);
    }));
    stop();
    const fs::path library = fs::path(ZEPHRA::ZephraProductInfo::getInstance().getDataFolder(5, 0)) / "BankA";
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(library))
        kept.push_back(entry.path());
    ASSERT_EQ(kept.size(), 1u);
    const fs::path temporary = library / ("." + kept[0].filename().string() + ".0A1B2C3D.tmp");
    fs::copy_file(kept[0], temporary);
    start();
    EXPECT_FALSE(fs::exists(temporary));
    EXPECT_TRUE(fs::exists(kept[0]));
}

// The second rename of the move to the undo copy refused by the disk (a folder stands where the
// copy goes): the store fails and the scene it would replace stays, under its own name, now and
// after a start.
TEST_F(StoreLeftovers, AStoreWhoseMoveToTheUndoCopyFailsKeepsTheSceneItWouldReplace)
{
    start();
    const fs::path scenes = ZEPHRA::ZephraProductInfo::getInstance().getDataFolder(4, 0);
    // On the device-control thread, as the console screen stores; the list is made anew by each start.
    const auto atA03 = [this](const char* storedTitle, std::string& title, std::string& file) {
        int32_t stored = 0;
        EXPECT_TRUE(m_DeviceControl->runOnThread([&] {
            ZEPHRA::ZephraSceneList& bank = *ZEPHRA::ZephraSceneListFacade().getSceneList(0);
            if (storedTitle != nullptr)
                stored = bank.store("A03", storedTitle, "", "", 0, 0);
            const MMSFUNC::ListItemHandle handle = bank.getHandleByKey("A03");
            KVariant value;
            const bool titled = handle.isValid() && bank.getInfo(handle, "Info/Title", nullptr, 0, value, 0) == 0
                && value.getString() != nullptr;
            title = titled ? value.getString() : "<none>";
            file = handle.isValid() ? bank.getFileName(handle) : std::string();
        }));
        return stored;
    };
    std::string title;
    std::string stored;
    ASSERT_EQ(atA03("Old", title, stored), 0);
    fs::create_directory(scenes / "BankA" / "1");
    std::string file;
    EXPECT_LT(atA03("New", title, file), 0);
    EXPECT_EQ(title, "Old");
    EXPECT_EQ(file, stored);
    EXPECT_TRUE(fs::exists(scenes / "BankA" / stored));
    EXPECT_FALSE(fs::exists(scenes / "temp"));
    std::error_code ignored;
    fs::remove(scenes / "BankA" / "1", ignored);
    stop();
    start();
    atA03(nullptr, title, file);
    EXPECT_EQ(title, "Old");
    EXPECT_EQ(file, stored);
    EXPECT_TRUE(fs::exists(scenes / "BankA" / stored));
    EXPECT_FALSE(fs::exists(scenes / "temp"));
}

const RefusalCase kRefusals[] = {
    { "DiskFull", FSW_E_DISK_FULL, true, "WMID_STORAGE_FULL_ERROR", "Storage Full!" },
    { "AccessDenied", FSW_E_ACCESS_DENIED, false, "WMID_CANNOT_STORE", "Cannot Store!" },
};

INSTANTIATE_TEST_SUITE_P(Refusals, ShowNeverLostStoreTest, ::testing::ValuesIn(kRefusals),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

} // namespace
