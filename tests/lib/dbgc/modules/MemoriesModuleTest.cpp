#include "dbgc/modules/dbgc_ModuleMemories.h"
#include "dbgc/modules/dbgc_ModuleTable.h"

#include "MMSFunc/config/mmsf_ConsoleStorageBinding.h"
#include "MMSFunc/mmsf_ILibraryListObserver.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraCoreServices/ZephraLibraryList.h"
#include "ZephraCoreServices/ZephraLibraryListFacade.h"
#include "ZephraCoreServices/ZephraSceneList.h"
#include "ZephraCoreServices/ZephraSceneListFacade.h"
#include "klib/KVariant.h"
#include "support/ConsoleModel.h"
#include "support/MemoryLowIO.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using ConsoleThreadsTest::Message;
using ConsoleThreadsTest::RecordingThread;

// The general failure code as the console prints it, in signed decimal and in hex.
const std::string kRefused = "ResultCode=-2147483648(0x80000000)\n";

class Owner : public DBGC::IDebugConsoleCallback {
public:
    int32_t requestService(DBGC::DebugConsole*) override { return 0; }
};

// Overrides nothing, which is possible because the interface has no pure methods. The lists are
// simply given its address.
class QuietObserver : public MMSFUNC::ILibraryListObserver { };

// Binary mode keeps the bytes unchanged, which the archive edited below depends on. A file that
// cannot be opened gives an empty string.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Scene and library banks in a fresh folder over the shipped fields, in the editor (stores run at
// once), with recording "Sync", "DeviceControl" and "Diag" threads and the console's own table.
class MemoriesModuleTest : public ConsoleThreadsTest::ConsoleModelTest {
protected:
    static void SetUpTestSuite()
    {
        ConsoleModelTest::SetUpTestSuite();
        MMSFUNC::bindConsoleStorage();
    }

    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "dbgc-memories-XXXXXX").string();
        // mkdtemp() replaces the six X characters in place, so it needs a writable buffer, and the
        // string then holds the name of the folder it made.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        // The threads are registered under the names that commands send to, so recalls end up in
        // m_deviceControl and the log request in m_diag.
        ASSERT_EQ(m_sync.start("Sync"), 0);
        ASSERT_EQ(m_deviceControl.start("DeviceControl"), 0);
        ASSERT_EQ(m_diag.start("Diag"), 0);
        ConsoleThreadsTest::loadApplicationType("editor");
        m_sync.setEditorState(0);
        ASSERT_EQ(ZEPHRA::ZephraSceneListFacade::initializeLists((m_root / "SceneList").c_str(), &m_observer), 0);
        ASSERT_EQ(ZEPHRA::ZephraLibraryListFacade::initializeLists((m_root / "Library").c_str(), &m_observer), 0);
        ASSERT_EQ(m_console.initialize(&m_owner, &m_channel, DBGC::consoleModules(), DBGC::kConsoleModuleCount), 0);
    }
    void TearDown() override
    {
        // The console goes first because its commands use the lists, and the folder goes last
        // because the lists keep their files in it.
        m_console.finalize();
        ZEPHRA::ZephraSceneListFacade::finalizeLists();
        ZEPHRA::ZephraLibraryListFacade::finalizeLists();
        // The application type is kept outside the fixture, so the "editor" set in SetUp has to be
        // undone here.
        ConsoleThreadsTest::loadApplicationType("none");
        fs::remove_all(m_root);
    }

    // Straight to the module: these paths are longer than a console line.
    int32_t runLibrary(std::vector<std::string> words)
    {
        // One element more than there are words, so the array is never empty. The count passed to
        // the module leaves the spare one out.
        std::vector<DBGC::StringElement> argv(words.size() + 1);
        for (size_t i = 0; i < words.size(); ++i)
            argv[i].set(words[i].c_str());
        return DBGC::libraryModule(m_console, static_cast<int32_t>(words.size()), argv.data());
    }

    // Looks for the failure line anywhere in the answer, since other text may surround it. False
    // means just that this one code was not printed; a command that ended with a different error
    // code would also count as not refused.
    bool refused(const std::string& line) { return m_channel.answer(line).find(kRefused) != std::string::npos; }

    // Bank 0 is the preset list, "p" on the command line, and bank 1 the user list, "u". The
    // pointer is dereferenced directly, so the lists must have been initialized.
    ZEPHRA::ZephraSceneList& scenes(int32_t bank) { return *ZEPHRA::ZephraSceneListFacade().getSceneList(bank); }
    ZEPHRA::ZephraLibraryList& library(int32_t bank) { return *ZEPHRA::ZephraLibraryListFacade().getLibraryList(bank); }

    // Reads one text field of a scene in the user bank. A failed lookup or a value without text
    // gives "?", which keeps a null pointer out of std::string and shows up clearly in a failed
    // comparison.
    std::string sceneInfo(const char* key, const char* path)
    {
        KVariant value;
        const MMSFUNC::ListItemHandle handle = scenes(1).getHandleByKey(key);
        if (scenes(1).getInfo(handle, path, nullptr, 0, value, 0) < 0 || value.getString() == nullptr)
            return "?";
        return value.getString();
    }

    fs::path m_root;
    QuietObserver m_observer;
    RecordingThread m_sync;
    RecordingThread m_deviceControl;
    RecordingThread m_diag;
    Owner m_owner;
    DbgcTest::MemoryLowIO m_channel;
    // Declared after the owner and the channel so that it is destroyed before them, as
    // initialize() is given their addresses.
    DBGC::DebugConsole m_console;
};

TEST_F(MemoriesModuleTest, SceneStoreListRecallCopyAndRemoveByThreeDigitNumber)
{
    // The typed number 5 becomes the key "005", under which the scene is looked up from here on.
    EXPECT_FALSE(refused("/scene store u 5 Intro Test"));
    ASSERT_TRUE(scenes(1).getHandleByKey("005").isValid());
    EXPECT_EQ(sceneInfo("005", "Info/Title"), "Intro");
    EXPECT_EQ(sceneInfo("005", "Info/Comment"), "Test");
    // The owner name is not among the typed arguments; storing fills it in.
    EXPECT_EQ(sceneInfo("005", "Info/OwnerName"), "Korvan");

    const std::string list = m_channel.answer("/scene list u");
    EXPECT_NE(list.find("[005]Intro (Test)\t\t - "), std::string::npos) << list;
    // A bank without scenes prints nothing at all, not even an error.
    EXPECT_EQ(m_channel.answer("/scene list p"), "");

    // Drops what was recorded so far so that the size check below counts the recall alone.
    m_deviceControl.clear();
    EXPECT_FALSE(refused("/scene recall u 5"));
    const std::vector<Message> recalls = m_deviceControl.messages(1);
    ASSERT_EQ(recalls.size(), 1u);
    // The recall names the scene by the file name in its handle, not by the typed number or the
    // key.
    EXPECT_EQ(recalls[0].at("FileName"), scenes(1).getHandleByKey("005").name());
    EXPECT_FALSE(refused("/scene store p 12 Pre Set"));
    m_deviceControl.clear();
    EXPECT_FALSE(refused("/scene recall p 12"));
    const std::vector<Message> preset = m_deviceControl.messages(1);
    ASSERT_EQ(preset.size(), 1u);
    EXPECT_EQ(preset[0].at("FileName"), scenes(0).getHandleByKey("012").name());

    EXPECT_FALSE(refused("/scene copy u 5 7"));
    EXPECT_TRUE(scenes(1).getHandleByKey("007").isValid());
    // Scene 9 was never stored, so there is nothing to copy. The second removal of scene 7 below
    // fails for the same reason.
    EXPECT_TRUE(refused("/scene copy u 9 10"));
    EXPECT_FALSE(refused("/scene remove u 7"));
    EXPECT_FALSE(scenes(1).getHandleByKey("007").isValid());
    EXPECT_TRUE(refused("/scene remove u 7"));
}

TEST_F(MemoriesModuleTest, SceneCommandsNeedTheirArguments)
{
    // Storing needs bank, number, title and comment, so "u 5 Intro" stops one word short. The
    // other lines lack a bank, a number or a known command.
    for (const char* line :
        { "/scene", "/scene store u 5 Intro", "/scene recall u", "/scene list", "/scene Store", "/scene bogus u 1" })
        EXPECT_TRUE(refused(line)) << line;
    EXPECT_EQ(m_channel.answer("/scene ?"),
        "help | ?                      : This help\n"
        "recall [p/u] nnn              : Recall scene[nnn].\n"
        "store [p/u] nnn title comment : Store/Overwrite to scene[nnn].\n"
        "remove [p/u] nnn              : Delete scene[nnn].\n"
        "copy [p/u] nnn mmm            : Copy scene[nnn] to scene[mmm].\n"
        "list [p/u]                    : Display scene list.\n"
        "\n"
        "--- p = PresetSceneList, u = UserSceneList\n"
        "\n");
}

TEST_F(MemoriesModuleTest, LibraryItemsByPosition)
{
    // Library numbers are positions in the list, not keys. With one item stored, 0 exists and 7
    // does not; copying raises the count to 2, which makes position 1 removable.
    EXPECT_FALSE(refused("/library store u 0 ch 1 Vocal Warm"));
    ASSERT_EQ(library(1).getItemCount(), 1u);
    const std::string list = m_channel.answer("/library list u");
    EXPECT_EQ(list.find("  0 : Vocal (Warm)\t\t - "), 0u) << list;

    EXPECT_FALSE(refused("/library recall u 0 ch 1 all"));
    // An unknown channel type recalls with an empty kind, which the list refuses.
    EXPECT_TRUE(refused("/library recall u 0 bus 1 eq"));
    // Channels are numbered from 1 on the command line, so 0 is refused even with a valid channel
    // type.
    EXPECT_TRUE(refused("/library recall u 0 ch 0 eq"));

    EXPECT_TRUE(refused("/library copy u")) << "without a number nothing is duplicated";
    EXPECT_EQ(library(1).getItemCount(), 1u);
    EXPECT_FALSE(refused("/library copy u 0"));
    EXPECT_EQ(library(1).getItemCount(), 2u);
    EXPECT_FALSE(refused("/library remove u 1"));
    EXPECT_EQ(library(1).getItemCount(), 1u);
    EXPECT_TRUE(refused("/library remove u 7"));
    EXPECT_TRUE(refused("/library copy p 0"));
}

TEST_F(MemoriesModuleTest, SaveDiagLogAsksDiagWithTheStoragePath)
{
    EXPECT_FALSE(refused("/library savediaglog"));
    const std::vector<Message> sent = m_diag.messages(1);
    ASSERT_EQ(sent.size(), 1u);
    // The whole parameter map is compared, so an extra parameter would fail the test as well as a
    // wrong path.
    EXPECT_EQ(sent[0],
        (Message { { "CommandName", "SaveDiagLog" },
            { "Path", ZEPHRA::ZephraProductInfo::getInstance().getStoragePath() + "/DiagLog.txt" } }));
}

TEST_F(MemoriesModuleTest, PackAndUnpackKeepFilesAndStayInTheOutputFolder)
{
    fs::create_directories(m_root / "in" / "sub");
    std::ofstream(m_root / "in" / "one.txt") << "first";
    std::ofstream(m_root / "in" / "sub" / "two.txt") << "second";
    const std::string out = (m_root / "out").string();
    fs::create_directories(out);
    const std::string in = (m_root / "in").string();

    constexpr int32_t kFailure = static_cast<int32_t>(0x80000000);
    // The result is 0 although nothing was packed, so the missing file is the only sign of the
    // short version.
    EXPECT_EQ(runLibrary({ "pack", out, "a.bin", in, "V1" }), 0);
    EXPECT_FALSE(fs::exists(fs::path(out) / "a.bin")) << "a version shorter than 4 packs nothing";
    // A version is a V followed by digits, with a letter allowed at the end: "X102" has the wrong
    // first letter and "V1x2" a letter among the digits, while "V102" and "V102b" are accepted
    // below.
    EXPECT_EQ(runLibrary({ "pack", out, "a.bin", in, "X102" }), kFailure);
    EXPECT_EQ(runLibrary({ "pack", out, "a.bin", in, "V1x2" }), kFailure);

    // The last word is optional: the second pack below leaves it out, and unpacking this archive
    // does not need it.
    ASSERT_EQ(runLibrary({ "pack", out, "a.bin", in, "V102b", "k" }), 0);
    ASSERT_TRUE(fs::exists(fs::path(out) / "a.bin"));
    const std::string target = (m_root / "t").string();
    fs::create_directories(target);
    ASSERT_EQ(runLibrary({ "unpack", out, "a.bin", target }), 0);
    EXPECT_EQ(readFile(fs::path(target) / "one.txt"), "first");
    EXPECT_EQ(readFile(fs::path(target) / "sub" / "two.txt"), "second");

    // An archive naming "../evil" writes nothing beside the output folder: the writer refuses such
    // a name, so a packed "zz_evil" is renamed in the file.
    fs::create_directories(m_root / "bad");
    std::ofstream(m_root / "bad" / "zz_evil") << "outside";
    ASSERT_EQ(runLibrary({ "pack", out, "evil.bin", (m_root / "bad").string(), "V102" }), 0);
    std::string bytes = readFile(fs::path(out) / "evil.bin");
    const size_t name = bytes.find("zz_evil");
    ASSERT_NE(name, std::string::npos);
    // Both names are 7 characters long, so the archive keeps its size and whatever follows the
    // name stays in place.
    bytes.replace(name, 7, "../evil");
    std::ofstream(fs::path(out) / "evil.bin", std::ios::binary | std::ios::trunc) << bytes;
    // The target lies one folder below "t", so "../evil" would resolve to "t/evil", the path
    // checked at the end.
    const std::string deep = (m_root / "t" / "deep").string();
    fs::create_directories(deep);
    EXPECT_EQ(runLibrary({ "unpack", out, "evil.bin", deep }), kFailure);
    EXPECT_FALSE(fs::exists(m_root / "t" / "evil"));
}

TEST_F(MemoriesModuleTest, LibraryRefusesAndHelp)
{
    // Names for save and load may not contain a path separator, which is why "../up" and "a/b" are
    // refused. Pack and unpack are refused here for having too few words.
    for (const char* line : { "/library", "/library save", "/library save ../up", "/library load a/b",
             "/library pack a b c", "/library unpack a b", "/library nothing 1", "/library copyuserlevel 1" })
        EXPECT_TRUE(refused(line)) << line;
    const std::string help = m_channel.answer("/library help");
    // A position of 0 pins the help to its first two lines, while the later checks accept their
    // text at any place.
    EXPECT_EQ(help.find("help | ?                                  : This help\n"
                        "recall [p/u/f] nnn chtype ch libtype      : Recall library item[nnn].\n"),
        0u);
    EXPECT_NE(
        help.find("duplicate [p/u/f] nnn                     : Duplicate library item[nnn].\n"), std::string::npos);
    EXPECT_NE(help.find("--- libtype = all/eq/gate/comp/leveler/ducker/geq/fx\n\n"), std::string::npos);
}

} // namespace
