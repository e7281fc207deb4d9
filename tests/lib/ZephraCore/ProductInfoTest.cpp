/*
 * Checks how the product settings are read from "SystemSetting.ini" and an optional model file,
 * and which values are used when a key is absent or unusable. Every test works on the same
 * ZephraProductInfo instance, so a load must replace what the previous one left behind. The
 * fixture writes the files to a temporary folder and makes that the working folder while load()
 * runs. The getters are then compared with the text that was written. Several tests load twice or
 * more to show that old values do not linger.
 */
#include "ZephraCoreTestSupport.h"

#include "ZephraCore/ZephraNetworkPorts.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "klib/ConsoleCapture.h"
#include "ossupport/NetworkInterfaces.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using ZEPHRA::ZephraProductInfo;
using namespace ZephraCoreTest;

namespace {

// The instance outlives each test, so values set in one test are still there when the next begins.
ZephraProductInfo& settings()
{
    return ZephraProductInfo::getInstance();
}

// Each test loads its own "SystemSetting.ini" (and model file) in a temporary working folder.
class ProductInfoTest : public ::testing::Test {
protected:
    // load() takes no path and looks in the working folder, so the files have to be written before
    // it is called. Leaving out the model text does not delete a model file from an earlier call
    // in the same test.
    int32_t load(const std::string& settingsText, const std::optional<std::string>& modelText = std::nullopt)
    {
        m_Folder.write("SystemSetting.ini", settingsText);
        if (modelText)
            m_Folder.write("TZ8.model", *modelText);
        WorkingDirectoryScope scope(m_Folder.path());
        return settings().load();
    }

    // The mixer type can be set without a load, so it is put back to 0 for whichever test runs
    // next in this process.
    void TearDown() override { settings().setMixerType(0); }

    TempFolder m_Folder;
};

TEST_F(ProductInfoTest, AMissingSettingsFileIsReportedAndNotCreated)
{
    // The capture has to start before load(), or the error line would be missed.
    DBGC::ConsoleCapture console;
    WorkingDirectoryScope scope(m_Folder.path());
    EXPECT_EQ(settings().load(), kFailed);
    EXPECT_FALSE(std::filesystem::exists(m_Folder.file("SystemSetting.ini")));
    EXPECT_NE(
        console.text().find("[E] ZephraProductInfo::load() - Cannot load \"SystemSetting.ini\"."), std::string::npos)
        << console.text();
}

TEST_F(ProductInfoTest, TheEditorDoesNotReadTheModelFile)
{
    // The model text would give type 6 under FIRMWARE. Under the editor both types stay 0, so the
    // file had no effect.
    ASSERT_EQ(load("[ProductInfo]\nApplicationType = editor\n", "TZ8"), 0);
    EXPECT_EQ(settings().getApplicationType(), ZephraProductInfo::kEditor);
    EXPECT_EQ(settings().getMixerType(ZephraProductInfo::kDetectedType), 0);
    EXPECT_EQ(settings().getMixerType(ZephraProductInfo::kCurrentType), 0);
}

TEST_F(ProductInfoTest, ApplicationTypes)
{
    // Upper and lower case are treated alike. The unknown and empty texts come after Editor, so
    // their 0 also shows that the earlier 3 was not kept.
    const std::vector<std::pair<const char*, int32_t>> rows
        = { { "FIRMWARE", 1 }, { "fader_iqc", 2 }, { "Editor", 3 }, { "console", 0 }, { "", 0 } };
    for (const auto& [text, type] : rows) {
        ASSERT_EQ(load(std::string("[ProductInfo]\nApplicationType = ") + text + "\n"), 0);
        EXPECT_EQ(settings().getApplicationType(), type) << text;
    }
}

TEST_F(ProductInfoTest, TheModelFileIsComparedExactly)
{
    // The whole content must match: a line end, a leading space, another case or a longer text
    // gives 0. The explicit length 4 is needed to get the zero byte into the string, since a plain
    // literal would end before it.
    const std::vector<std::pair<std::string, int32_t>> rows
        = { { "TZ8S", 5 }, { "TZ8S-P", 5 }, { "TZ8", 6 }, { "TZ8\n", 0 }, { "tz8", 0 }, { " TZ8", 0 }, { "", 0 },
              { std::string("TZ8\0", 4), 0 }, { "TZ8S-PLUS-MORE", 0 } };
    for (const auto& [text, type] : rows) {
        ASSERT_EQ(load("[ProductInfo]\nApplicationType = FIRMWARE\n", text), 0);
        EXPECT_EQ(settings().getMixerType(ZephraProductInfo::kDetectedType), type) << "'" << text << "'";
        EXPECT_EQ(settings().getMixerType(ZephraProductInfo::kCurrentType), type);
    }
    // The file from the last row is still in the folder, so it must go before the case of no model
    // file can be tested.
    std::filesystem::remove(m_Folder.file("TZ8.model"));
    ASSERT_EQ(load("[ProductInfo]\nApplicationType = FIRMWARE\n"), 0);
    EXPECT_EQ(settings().getMixerType(ZephraProductInfo::kDetectedType), 0);
}

TEST_F(ProductInfoTest, MixerTypeChoice)
{
    // The editor detects no type, so each current type below comes from setMixerType() alone.
    ASSERT_EQ(load("[ProductInfo]\nApplicationType = EDITOR\n"), 0);
    EXPECT_STREQ(settings().getMixerTypeName(ZephraProductInfo::kCurrentType), "---");
    EXPECT_EQ(settings().setMixerType(6), 0);
    EXPECT_STREQ(settings().getMixerTypeName(ZephraProductInfo::kCurrentType), "TZ8");
    EXPECT_STREQ(settings().getMixerTypeName(ZephraProductInfo::kReservedType), "---");
    EXPECT_EQ(settings().setMixerType(7), kFailed);
    EXPECT_EQ(settings().getMixerType(ZephraProductInfo::kCurrentType), 6) << "a refused type keeps the old one";
    EXPECT_EQ(settings().setMixerType(5), 0);
    EXPECT_STREQ(settings().getMixerTypeName(ZephraProductInfo::kCurrentType), "TZ8S");
    // Type 4 is accepted, unlike 7 which is refused, but it does not become current: the current
    // type drops from 5 to 0 instead of staying at 5.
    EXPECT_EQ(settings().setMixerType(4), 0);
    EXPECT_EQ(settings().getMixerType(ZephraProductInfo::kCurrentType), 0) << "the other family is never current";
    EXPECT_EQ(settings().getMixerType(ZephraProductInfo::kDetectedType), 0);
    EXPECT_STREQ(ZephraProductInfo::getProductName(), "TZ8");
    EXPECT_EQ(ZephraProductInfo::getRecorderListLimit(), 150u);
}

TEST_F(ProductInfoTest, SystemDataFolders)
{
    // The slash at the end of the path is removed before the folder name is added, which avoids
    // "/data//Descriptor".
    ASSERT_EQ(load("[Setting]\nSystemDataPath = /data/\n"), 0);
    EXPECT_EQ(settings().getDescriptorPath(), "/data/Descriptor");
    EXPECT_EQ(settings().getFontPath(), "/data/Font");
    EXPECT_EQ(settings().getOpeningPath(), "/data/Opening");
    EXPECT_EQ(settings().getHelpPath(), "/data/Help");
    // The second argument selects the base: 1 is the factory data below the system path, 0 the
    // user data. Group 0 is the base folder itself, and later groups are subfolders of it.
    EXPECT_EQ(settings().getDataFolder(0, 1), "/data/FactoryPreset");
    EXPECT_EQ(settings().getDataFolder(7, 1), "/data/FactoryPreset/System");

    // Without a path the folders are relative to the working folder. It also shows that "/data"
    // from the first load is gone.
    ASSERT_EQ(load("[Setting]\n"), 0);
    EXPECT_EQ(settings().getDescriptorPath(), "./Descriptor");
    EXPECT_EQ(settings().getDataFolder(5, 1), "./FactoryPreset/Library");
    EXPECT_EQ(settings().getFirmwarePath(), "./Firmware");
    // Groups run from 0 to 7 and the second argument is 0 or 1. Anything outside gives an empty
    // string, which callers must not use as a folder.
    EXPECT_EQ(settings().getDataFolder(8, 0), "");
    EXPECT_EQ(settings().getDataFolder(-1, 0), "");
    EXPECT_EQ(settings().getDataFolder(0, 2), "");
}

TEST_F(ProductInfoTest, UserDataFolders)
{
    ASSERT_EQ(load("[Setting]\nUserDataPath = /srv/tz8/\nStoragePath = /media/usb/\nFirmwarePath = fw/\n"), 0);
    // One entry is needed for each group, in group order, because the loop below indexes this list
    // up to kDataFolderGroups without a bounds check.
    const std::vector<std::string> expected
        = { "/srv/tz8", "/srv/tz8/Current", "/srv/tz8/CurrentList", "/srv/tz8/CurrentUnloadable", "/srv/tz8/SceneList",
              "/srv/tz8/Library", "/srv/tz8/UserAccount", "/srv/tz8/System" };
    for (int32_t group = 0; group < ZephraProductInfo::kDataFolderGroups; ++group)
        EXPECT_EQ(settings().getDataFolder(group, 0), expected[group]);
    EXPECT_EQ(settings().getUserDataPath(), "/srv/tz8");
    EXPECT_EQ(settings().getStoragePath(), "/media/usb");
    EXPECT_EQ(settings().getFirmwarePath(), "fw");
}

// Data folders are deleted recursively later: an empty or root base must never be used.
TEST_F(ProductInfoTest, AnEmptyOrRootUserDataPathTakesTheDefault)
{
    // A load without the key supplies the default to compare with. The two assertions matter: if
    // the default were itself empty or "/", the comparisons below would pass and prove nothing.
    ASSERT_EQ(load("[Setting]\n"), 0);
    const std::string fallback = settings().getUserDataPath();
    ASSERT_FALSE(fallback.empty());
    ASSERT_NE(fallback, "/");
    EXPECT_NE(settings().getStoragePath(), "");
    for (const char* value : { "/", "//" }) {
        ASSERT_EQ(load(std::string("[Setting]\nUserDataPath = ") + value + "\n"), 0);
        EXPECT_EQ(settings().getUserDataPath(), fallback) << value;
        EXPECT_EQ(settings().getDataFolder(1, 0), fallback + "/Current");
    }
}

TEST_F(ProductInfoTest, TheDebugConsoleAddressIsLoopbackUnlessAnotherIPv4AddressIsNamed)
{
    struct Case {
        const char* lines;
        const char* address;
        bool warned;
    };
    const Case cases[] = {
        { "[Setting]\n", "127.0.0.1", false },
        { "[Setting]\nDebugConsoleAddress = 0.0.0.0\n", "0.0.0.0", false },
        { "[Setting]\nDebugConsoleAddress = 192.168.1.20\n", "192.168.1.20", false },
        { "[Setting]\nDebugConsoleAddress = everywhere\n", "127.0.0.1", true },
        { "[Setting]\nDebugConsoleAddress = 300.1.1.1\n", "127.0.0.1", true },
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps a warning from one row out of the next.
        DBGC::ConsoleCapture console;
        ASSERT_EQ(load(c.lines), 0) << c.lines;
        EXPECT_EQ(settings().getDebugConsoleAddress(), c.address) << c.lines;
        EXPECT_EQ(console.text().find("[W] ZephraProductInfo::load() - DebugConsoleAddress") != std::string::npos,
            c.warned)
            << c.lines;
    }
}

TEST_F(ProductInfoTest, Switches)
{
    // The texts on, true and 1 switch a setting on, in any of the letter cases used here. Other
    // words do not: yes leaves the CPU load off.
    ASSERT_EQ(load("[Setting]\nUseMMSExplorer = on\nUseTestRecPlay = TRUE\nUseDebugConsole = 1\nUseCpuLoad = yes\n"
                   "StartupDiag = True\n"),
        0);
    EXPECT_TRUE(settings().isMMSExplorerEnabled());
    EXPECT_TRUE(settings().isTestRecPlayEnabled());
    EXPECT_TRUE(settings().isDebugConsoleEnabled());
    EXPECT_FALSE(settings().isCpuLoadEnabled());
    EXPECT_TRUE(settings().getDeveloperSettings().startupDiagnosis);
    EXPECT_FALSE(settings().getDeveloperSettings().splashOnEmulator);
    EXPECT_FALSE(settings().getSpareFlag());

    // An absent switch reads as off, even right after a load that had it on.
    ASSERT_EQ(load("[Setting]\n"), 0);
    EXPECT_FALSE(settings().isMMSExplorerEnabled());
    EXPECT_FALSE(settings().isDebugConsoleEnabled());
}

TEST_F(ProductInfoTest, DebugOutputLevel)
{
    // Note that on means level 1, the same as ErrorOnly, and not full output. Level 2 is used for
    // 3, for ALL and when the key is absent, as in the last row.
    const std::vector<std::pair<std::string, int32_t>> rows = { { "DebugOutputLevel = off", 0 },
        { "DebugOutputLevel = 0", 0 }, { "DebugOutputLevel = ErrorOnly", 1 }, { "DebugOutputLevel = on", 1 },
        { "DebugOutputLevel = 1", 1 }, { "DebugOutputLevel = 3", 2 }, { "DebugOutputLevel = ALL", 2 }, { "", 2 } };
    for (const auto& [line, level] : rows) {
        ASSERT_EQ(load("[Setting]\n" + line + "\n"), 0);
        EXPECT_EQ(settings().getDeveloperSettings().debugOutputLevel, level) << line;
    }
}

// The mode depends on two keys: UseHUI switches it on, and the application type makes it 1 for the
// firmware or 2 for the editor. Text that is not a number gives port 0 and baud rate 115200. The
// last load shows that the baud rate is read even while the mode is 0.
TEST_F(ProductInfoTest, HUISettings)
{
    ASSERT_EQ(load("[ProductInfo]\nApplicationType = FIRMWARE\n[Setting]\nUseHUI = on\nHUIPort = 7\n"), 0);
    EXPECT_EQ(settings().getDeveloperSettings().huiMode, 1);
    EXPECT_EQ(settings().getDeveloperSettings().huiPort, 7u);
    EXPECT_EQ(settings().getDeveloperSettings().huiBaudRate, 115200u);

    ASSERT_EQ(load("[ProductInfo]\nApplicationType = EDITOR\n[Setting]\nUseHUI = 1\nHUIPort = com\n"
                   "HUIBaudRate = fast\n"),
        0);
    EXPECT_EQ(settings().getDeveloperSettings().huiMode, 2);
    EXPECT_EQ(settings().getDeveloperSettings().huiPort, 0u);
    EXPECT_EQ(settings().getDeveloperSettings().huiBaudRate, 115200u);

    ASSERT_EQ(load("[Setting]\nHUIBaudRate = 9600\n"), 0);
    EXPECT_EQ(settings().getDeveloperSettings().huiMode, 0);
    EXPECT_EQ(settings().getDeveloperSettings().huiBaudRate, 9600u);
}

// Index 0 is the main port and index 1 the Dante port. Other indexes give an empty name.
TEST_F(ProductInfoTest, NetworkPortNames)
{
    ASSERT_EQ(load("[Setting]\nEtherPortEmu = enp1s0\nEtherPortDanteEmu = enp2s0\n"), 0);
    EXPECT_EQ(settings().getEtherPortName(0), "enp1s0");
    EXPECT_EQ(settings().getEtherPortName(1), "enp2s0");
    EXPECT_EQ(settings().getEtherPortName(2), "");
    EXPECT_EQ(settings().getEtherPortName(-1), "");
}

int32_t oneInterface(std::vector<OSSUPPORT::InterfaceName>* list)
{
    list->push_back({ "enp9s0", "Wired" });
    return 0;
}

// Fails without touching the list, so the port names have to come from the built-in defaults.
int32_t brokenInterfaceList(std::vector<OSSUPPORT::InterfaceName>*)
{
    return kFailed;
}

// With no names in the settings, the interface list is asked during load(), so each source must be
// installed before the load. One interface fills port 0 and leaves "eth1" for port 1; a failing
// list gives both defaults. The former source is put back at the end for later tests.
TEST_F(ProductInfoTest, NetworkPortNamesDefaultToTheMachinesInterfaces)
{
    const ZEPHRA::InterfaceListSource previous = ZEPHRA::setInterfaceListSource(oneInterface);
    ASSERT_EQ(load("[Setting]\n"), 0);
    EXPECT_EQ(settings().getEtherPortName(0), "enp9s0");
    EXPECT_EQ(settings().getEtherPortName(1), "eth1");
    ZEPHRA::setInterfaceListSource(brokenInterfaceList);
    ASSERT_EQ(load("[Setting]\n"), 0);
    EXPECT_EQ(settings().getEtherPortName(0), "eth0");
    EXPECT_EQ(settings().getEtherPortName(1), "eth1");
    ZEPHRA::setInterfaceListSource(previous);
}

// load() also hands the application type on to the network support, where 3 stands for the editor
// as it does in getApplicationType().
TEST_F(ProductInfoTest, TheNetworkSupportSeesTheApplicationType)
{
    ASSERT_EQ(load("[ProductInfo]\nApplicationType = EDITOR\n"), 0);
    EXPECT_EQ(OSSUPPORT::applicationType(), 3);
}

TEST_F(ProductInfoTest, VersionTable)
{
    ASSERT_EQ(load("[Setting]\n"), 0);
    const std::vector<std::pair<int32_t, const char*>> rows
        = { { 0, "V1.12" }, { 1, "V0.00" }, { 2, "V1.05" }, { 3, "V0.00" }, { 8, "V1.1.2" }, { 10, "V1.05" },
              { 11, "V1.02" }, { 12, "V1.07" }, { 13, "V1.00" }, { 14, "V1.10" } };
    for (const auto& [index, expected] : rows) {
        std::string text;
        EXPECT_EQ(settings().getVersionString(index, text), 0) << index;
        EXPECT_EQ(text, expected) << index;
    }
    // Both failures still write a text, so a caller that ignores the result has something to show.
    // Index 4 gives dashes and a version of 0, while 15 is past the end of the table and gives
    // "ERROR!".
    std::string text;
    EXPECT_EQ(settings().getVersionString(4, text), kFailed);
    EXPECT_EQ(text, "------");
    EXPECT_EQ(settings().getVersionString(15, text), kFailed);
    EXPECT_EQ(text, "ERROR!");
    // This is the number behind "V1.12": 0x56 is the letter V in ASCII, followed by 1 and 0x0C,
    // which is 12.
    EXPECT_EQ(settings().getVersion(0), 0x56010C00u);
    EXPECT_EQ(settings().getVersion(4), 0u);
    EXPECT_EQ(settings().getVersionText(0), "-------");
    EXPECT_EQ(settings().getVersionText(2), "-----");
    // Nothing is attached to the board revision inputs.
    EXPECT_EQ(settings().getSheetVersion(), "00");
}

} // namespace
