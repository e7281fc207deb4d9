// The editor's project extraction on projects written by the console's own item and archive
// classes, with the system's temporary folder pointed at a scratch folder that must stay empty.
#include "ConsoleTestSupport.h"

#include "FileCache/fcache_IMBDFObserver.h"
#include "FileCache/fcache_MBDF.h"
#include "FileCache/fcache_MBDFFileBlock.h"
#include "MMSFunc/config/mmsf_ConsoleStorageBinding.h"
#include "MMSFunc/mmsf_PrivateWorkFolder.h"
#include "MMSFunc/mmsf_LibraryItem.h"
#include "MMSFunc/mmsf_SceneItem.h"
#include "MMSFunc/mmsf_ZephraEditorProjectFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using MMSFUNC::ZephraEditorProjectFile;

// Field-table indexes. The tests store real scenes and presets, so the fixture builds all of these
// fields and not just Mixing.
constexpr int32_t kMixing = 0, kProcessing = 1, kFx = 2, kSetup = 3, kVolatile = 6, kStatus = 7, kSceneInfo = 12,
                  kPresetInfo = 13;
// The code that extractFiles returns and the one it reports to the observer can differ: a project
// of another product returns kOtherDocument but is reported as kFormat.
constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
constexpr int32_t kBadArgument = static_cast<int32_t>(0x80000001u);
constexpr int32_t kFormat = static_cast<int32_t>(0x80000003u);
constexpr int32_t kNoAccess = static_cast<int32_t>(0x80000004u);
constexpr int32_t kOtherDocument = static_cast<int32_t>(0x80000009u);
constexpr int32_t kUnreadable = static_cast<int32_t>(0x8000000Bu);
const uint8_t kFileId[] = { 1, 2, 3, 4 };

// Binary mode leaves the bytes as they are, so comparisons are exact. A file that cannot be opened
// gives an empty string and no error.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const fs::path& path, const std::string& content)
{
    // Truncates first, so a damaged copy written over its project leaves no tail of the old
    // content. The stream closes on return, so the content is in the file before the next step
    // reads it.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

// Every file below the folder (relative path -> content).
std::map<std::string, std::string> tree(const fs::path& folder)
{
    // Folders are listed too, with a marker in place of content, so an empty folder left behind
    // also shows up. A missing root gives an empty map. The map sorts its paths, which gives the
    // tests a fixed order to compare.
    std::map<std::string, std::string> files;
    if (!fs::exists(folder))
        return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        files[fs::relative(entry.path(), folder).string()] = entry.is_regular_file() ? readFile(entry.path()) : "<dir>";
    return files;
}

// Plain names: "<title>.<suffix>", or the configured name; copies with std::filesystem.
struct PlainHelpers : MMSFUNC::IExtractionFileHelpers {
    std::string uniqueTitleFileName(
        const std::string& folder, const std::string& title, const std::string& suffix) const override
    {
        // Recorded before any decision is made, so the list shows each file that a title name was
        // asked for, in order.
        calls.push_back(title + "|" + suffix);
        // A forced name skips the check for an existing file. A test can so hand out the same name
        // twice, as if it had been taken between the question and the renaming.
        if (!forcedName.empty())
            return forcedName;
        const std::string name = title + "." + suffix;
        // An empty result means that the name is taken. The title "Intro" with the suffix "tz8s"
        // gives "Intro.tz8s" the first time and an empty string once that file exists in the
        // folder.
        return fs::exists(fs::path(folder) / name) ? std::string() : name;
    }
    bool copyContents(const std::string& source, const std::string& destination) const override
    {
        // Passing an error code turns a failed copy into a false result where it would otherwise
        // throw. The copy is made even when copySucceeds is false, so a test can see a failure
        // that comes after files have arrived.
        std::error_code error;
        fs::copy(source, destination, fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
        return !error && copySucceeds;
    }
    // Mutable because the interface's methods are const and still have to record their calls.
    mutable std::vector<std::string> calls;
    std::string forcedName;
    bool copySucceeds = true;
};

struct Reports : FILECACHE::IMBDFObserver {
    void onMBDFProgressChanged(
        int32_t, uint32_t index, uint32_t count, const char* path, const char* text, bool finished) override
    {
        // Text, path and the finished mark are joined into one string, so a single comparison
        // checks wording, order and end together. The last call of an aborted run, with no path,
        // becomes "Aborted.:!".
        progress.push_back(std::string(text) + ":" + path + (finished ? "!" : ""));
        last = { index, count };
        // Called after the step has been recorded, so a test can act in the middle of an
        // extraction, for example by setting the abort flag.
        if (onProgress)
            onProgress();
    }
    void onMBDFFailed(int32_t direction, const char* path, int32_t code) override
    {
        failures.push_back({ direction, path, code });
    }
    struct Failure {
        int32_t direction;
        std::string path;
        int32_t code;
    };
    std::vector<std::string> progress;
    std::vector<Failure> failures;
    std::pair<uint32_t, uint32_t> last;
    std::function<void()> onProgress;
};

class EditorProjectFileTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Both settings hold for the whole process and are in place before the first item or
        // project is created.
        ConsoleTest::linkDescriptorFolder();
        MMSFUNC::bindConsoleStorage();
    }

    void SetUp() override
    {
        root = fs::absolute(std::string("editor_project_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        // "items" holds the files that go into projects, "projects" the archives themselves,
        // "destination" the extracted result, and "tmp" stands in for the system's temporary
        // folder.
        for (const char* folder : { "items", "projects", "destination", "tmp" })
            fs::create_directories(root / folder);
        const char* previous = std::getenv("TMPDIR");
        // Copied at once, because a later setenv may invalidate the pointer that getenv returned.
        // hadTemp keeps a variable that was not set apart from one that was set but empty.
        previousTemp = previous ? previous : "";
        hadTemp = previous != nullptr;
        ::setenv("TMPDIR", (root / "tmp").c_str(), 1);
        // Comes after TMPDIR has been switched, so any temporary folder the project makes lands
        // where TearDown looks for leftovers.
        ASSERT_EQ(project.initialize(&fields, (root / "projects").c_str()), 0);
    }

    void TearDown() override
    {
        // Checked before the root is deleted. The check is non-fatal, so TMPDIR is put back and
        // the folders are removed even when something was left over.
        EXPECT_TRUE(fs::is_empty(root / "tmp")) << "the work folder goes in every case";
        if (hadTemp)
            ::setenv("TMPDIR", previousTemp.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        fs::remove_all(root);
    }

    // The file name and the title are separate, so a test can tell whether a file was extracted
    // under its title or under its stored name.
    void writeScene(const std::string& name, const char* title)
    {
        MMSFUNC::SceneItem item;
        ASSERT_EQ(item.initialize(&fields, (root / "items").c_str()), 0);
        ASSERT_EQ(item.store(name.c_str(), "A01", title, "comment", "owner", 0), 0);
    }
    void writePreset(const std::string& name, const char* title)
    {
        MMSFUNC::LibraryItem item;
        ASSERT_EQ(item.initialize(&fields, (root / "items").c_str()), 0);
        ASSERT_EQ(item.store("CH", 0, name.c_str(), title, "comment", "Vocal", nullptr, 0, 0), 0);
    }
    // A project of (location, file of "items") blocks under that product string.
    void writeProject(const std::string& name, const std::vector<std::pair<const char*, std::string>>& files,
        const char* product = "TZ8", const char* documentType = "ProjectFile")
    {
        FILECACHE::MBDF archive;
        ASSERT_EQ(archive.create(documentType, product, 0, kFileId, sizeof(kFileId)), 0);
        // Blocks go in by list order, and the tests that compare progress lines rely on that
        // order.
        for (const auto& file : files) {
            FILECACHE::MBDFFileBlock block;
            // The file must already be in "items". A failed ASSERT inside a helper ends the helper
            // but not the calling test, which goes on with the failure recorded.
            ASSERT_EQ(block.setFile(file.first, false, (root / "items").c_str(), file.second.c_str(), false, 6, 0x5A), 0);
            ASSERT_EQ(archive.addBlock(block), 0);
        }
        ASSERT_EQ(archive.save((root / "projects" / name).c_str(), nullptr, nullptr), 0);
    }
    // The reports add up over several calls, so a test that counts the failures of a second run
    // has to reset them first.
    int32_t extract(const char* name, const std::atomic<uint8_t>* abortFlag = nullptr)
    {
        return project.extractFiles(name, (root / "destination").c_str(), abortFlag, &reports);
    }
    std::string projectPath(const char* name) const { return (root / "projects" / name).string(); }

    ConsoleTest::ShippedFields fields { kMixing, kProcessing, kFx, kSetup, kVolatile, kStatus, kSceneInfo, kPresetInfo };
    fs::path root;
    std::string previousTemp;
    bool hadTemp = false;
    // Members are built in the order of their declaration, so the helpers must stand before the
    // project, which takes them in its constructor.
    PlainHelpers helpers;
    ZephraEditorProjectFile project { helpers };
    Reports reports;
};

TEST_F(EditorProjectFileTest, MapsTheFiveBankLocationsAndKeepsAnExistingOne)
{
    const std::map<std::string, std::string> expected = { { "Library:A", "Library/BankA" },
        { "Library:B", "Library/BankB" }, { "Library:DNT", "Library/Dante" }, { "Scene:A", "Scene/BankA" },
        { "Scene:B", "Scene/BankB" } };
    EXPECT_EQ(project.locationFolders(), expected);
    // Adding a known location succeeds but leaves its folder as it was, while an empty location is
    // refused. Comparing the map again shows that neither call changed it.
    EXPECT_EQ(project.addLocationFolder("Scene:A", "Elsewhere"), 0);
    EXPECT_EQ(project.addLocationFolder("", "Elsewhere"), kFailed);
    EXPECT_EQ(project.locationFolders(), expected);
}

TEST_F(EditorProjectFileTest, ExtractsTheBanksUnderTheirTitlesThroughAPrivateWorkFolder)
{
    writeScene("S1.tz8s", "Intro");
    writeScene("S2.tz8s", "Finale");
    writePreset("P1.tz8p", "Vocal");
    // Plain text is enough here: no title is asked for a Dante file, so it need not be a real
    // preset.
    writeFile(root / "items" / "D1.tz8p", "dante");
    // "Current" is not one of the five mapped locations, so this file is neither extracted nor
    // announced.
    writeFile(root / "items" / "Current.bup", "current");
    writeProject("Show.tz8f", { { "Current", "Current.bup" }, { "Scene:A", "S1.tz8s" }, { "Scene:B", "S2.tz8s" },
                                  { "Library:B", "P1.tz8p" }, { "Library:DNT", "D1.tz8p" } });

    ASSERT_EQ(extract("Show.tz8f"), 0);
    const auto files = tree(root / "destination");
    std::vector<std::string> names;
    for (const auto& file : files)
        names.push_back(file.first);
    // Library/BankA is mapped too, but the project holds nothing for it, so no empty folder
    // appears. The names come sorted from the map, not in the order of extraction.
    EXPECT_EQ(names, std::vector<std::string>({ "Library", "Library/BankB", "Library/BankB/Vocal.tz8p", "Library/Dante",
                         "Library/Dante/D1.tz8p", "Scene", "Scene/BankA", "Scene/BankA/Intro.tz8s", "Scene/BankB",
                         "Scene/BankB/Finale.tz8s" }));
    EXPECT_EQ(files.at("Scene/BankA/Intro.tz8s"), readFile(root / "items" / "S1.tz8s"));
    EXPECT_EQ(files.at("Library/Dante/D1.tz8p"), "dante");
    EXPECT_EQ(helpers.calls, std::vector<std::string>({ "Intro|tz8s", "Finale|tz8s", "Vocal|tz8p" }));
    // The Dante preset keeps its stored name and is announced without one.
    EXPECT_EQ(reports.progress,
        std::vector<std::string>({ "Extracting files...:Intro.tz8s", "Extracting files...:Finale.tz8s",
            "Extracting files...:Vocal.tz8p", "Extracting files...:", "Finshed.:" + projectPath("Show.tz8f") + "!" }));
    // The total of 5 matches the five blocks in the project, although only four files come out.
    EXPECT_EQ(reports.last, std::make_pair(5u, 5u));
    EXPECT_TRUE(reports.failures.empty());
}

TEST_F(EditorProjectFileTest, RefusedProjectsWriteNothingAndSaySo)
{
    writeScene("S1.tz8s", "Intro");
    // This project and the next differ from the good one in one point each, the product here and
    // the document type there, so each refusal has a single cause.
    writeProject("Other.pzf", { { "Scene:A", "S1.tz8s" } }, "PZ");
    writeProject("Backup.tz8f", { { "Scene:A", "S1.tz8s" } }, "TZ8", "Backup");
    writeProject("Good.tz8f", { { "Scene:A", "S1.tz8s" } });
    const std::string good = readFile(projectPath("Good.tz8f"));
    // Drops the last 20 bytes, so the file ends too early while its beginning stays intact.
    writeFile(root / "projects" / "Cut.tz8f", good.substr(0, good.size() - 20));
    std::string damaged = good;
    // rfind gives the position of the last "#END", and 3 further on is its "D", so the mark
    // becomes "#ENX". The file keeps its length, which sets this case apart from the cut one.
    damaged[damaged.rfind("#END") + 3] = 'X';
    writeFile(root / "projects" / "Damaged.tz8f", damaged);

    // "result" is what extractFiles returns, and "reported" is the code the observer gets.
    struct Case {
        const char* file;
        int32_t result;
        int32_t reported;
    };
    const Case cases[] = {
        { "Other.pzf", kOtherDocument, kFormat },
        { "Backup.tz8f", kOtherDocument, kFormat },
        { "Missing.tz8f", kUnreadable, kNoAccess },
        // A file that is there but cut short or damaged is told as a format failure, not as one of
        // access; the header load already refuses a damaged block.
        { "Cut.tz8f", kUnreadable, kFormat },
        { "Damaged.tz8f", kUnreadable, kFormat },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.file);
        reports = Reports();
        EXPECT_EQ(extract(test.file), test.result);
        // Fatal, because the checks below read the first entry, which must exist.
        ASSERT_EQ(reports.failures.size(), 1u);
        EXPECT_EQ(reports.failures[0].direction, 0);
        EXPECT_EQ(reports.failures[0].path, projectPath(test.file));
        EXPECT_EQ(reports.failures[0].code, test.reported);
        EXPECT_TRUE(reports.progress.empty());
        EXPECT_TRUE(tree(root / "destination").empty());
    }
    // An empty name, a missing destination and a project that was never initialised all count as
    // bad arguments. These calls also pass no observer.
    EXPECT_EQ(project.extractFiles("", (root / "destination").c_str(), nullptr, nullptr), kBadArgument);
    EXPECT_EQ(project.extractFiles("Good.tz8f", nullptr, nullptr, nullptr), kBadArgument);
    ZephraEditorProjectFile unattached(helpers);
    EXPECT_EQ(unattached.extractFiles("Good.tz8f", (root / "destination").c_str(), nullptr, nullptr), kBadArgument);
}

// A file whose title cannot be read is extracted under its stored name; the others keep going.
TEST_F(EditorProjectFileTest, AFileWhoseTitleCannotBeReadKeepsItsStoredName)
{
    writeScene("S1.tz8s", "Intro");
    // The archive stores this content intact, so reading the title is the only step that can go
    // wrong for it.
    writeFile(root / "items" / "Broken.tz8s", "not a scene");
    writeScene("S3.tz8s", "Outro");
    writePreset("P1.tz8p", "Vocal");
    writeProject("Broken.tz8f", { { "Scene:A", "S1.tz8s" }, { "Scene:A", "Broken.tz8s" }, { "Scene:B", "S3.tz8s" },
                                    { "Library:A", "P1.tz8p" } });

    ASSERT_EQ(extract("Broken.tz8f"), 0);
    const auto files = tree(root / "destination");
    EXPECT_EQ(files.at("Scene/BankA/Broken.tz8s"), "not a scene");
    EXPECT_EQ(files.at("Scene/BankA/Intro.tz8s"), readFile(root / "items" / "S1.tz8s"));
    EXPECT_EQ(files.at("Scene/BankB/Outro.tz8s"), readFile(root / "items" / "S3.tz8s"));
    EXPECT_EQ(files.at("Library/BankA/Vocal.tz8p"), readFile(root / "items" / "P1.tz8p"));
    // Falling back to the stored name is not a failure: nothing is reported, and the run returns
    // 0.
    EXPECT_TRUE(reports.failures.empty());
    EXPECT_EQ(reports.progress,
        std::vector<std::string>({ "Extracting files...:Intro.tz8s", "Extracting files...:Broken.tz8s",
            "Extracting files...:Outro.tz8s", "Extracting files...:Vocal.tz8p",
            "Finshed.:" + projectPath("Broken.tz8f") + "!" }));
}

// One file that cannot be extracted keeps every file of the project out.
TEST_F(EditorProjectFileTest, OneFailedFileLeavesTheDestinationUntouched)
{
    writeScene("S1.tz8s", "Intro");
    writeScene("S3.tz8s", "Outro");
    // A file of the user's own. It is part of the snapshot below, so the comparison shows both
    // that nothing was added and that this file was kept.
    writeFile(root / "destination" / "mine.txt", "mine");
    const auto before = tree(root / "destination");

    // A file whose content cannot be restored is said once.
    writeProject("Damaged.tz8f", { { "Scene:A", "S1.tz8s" }, { "Scene:B", "S3.tz8s" } });
    std::string damaged = readFile(projectPath("Damaged.tz8f"));
    {
        FILECACHE::MBDF archive;
        // Loaded just to find out where the first block lies. The inner braces end the archive's
        // life before the file is written over.
        ASSERT_EQ(archive.load(projectPath("Damaged.tz8f").c_str(), false, nullptr, nullptr), 0);
        const auto first = archive.begin();
        // Half of the block's size past its start: a block of 60 bytes at offset 100 gives 130.
        const size_t middle = archive.blockOffset(first) + archive.blockAt(first).totalSize() / 2;
        // XOR with 0xFF flips all eight bits, so the byte is certain to change whatever it was.
        damaged[middle] = static_cast<char>(damaged[middle] ^ 0xFF);
        damaged[middle + 1] = static_cast<char>(damaged[middle + 1] ^ 0xFF);
    }
    writeFile(projectPath("Damaged.tz8f"), damaged);
    EXPECT_EQ(extract("Damaged.tz8f"), kFailed);
    EXPECT_EQ(tree(root / "destination"), before);
    // Intro stands first in the project, yet Outro is the first one announced: the run goes on
    // past the damaged file before it returns the failure.
    EXPECT_EQ(reports.progress.front(), "Extracting files...:Outro.tz8s") << "the damaged file is not announced";
    ASSERT_EQ(reports.failures.size(), 1u);
    EXPECT_EQ(reports.failures[0].code, kFailed);

    // A failed final copy is said too.
    reports = Reports();
    // The files can be extracted this time, so the failure comes from the last step, the copy into
    // the destination.
    helpers.copySucceeds = false;
    writeProject("Good.tz8f", { { "Scene:A", "S1.tz8s" } });
    EXPECT_EQ(extract("Good.tz8f"), kFailed);
    ASSERT_EQ(reports.failures.size(), 1u);
    EXPECT_EQ(reports.failures[0].code, kFailed);
}

// A copy into the destination that could not finish leaves a sign there that says so, whatever
// stopped it; a finished run leaves none.
TEST_F(EditorProjectFileTest, ADestinationTheCopyCouldNotFinishSaysSo)
{
    writeScene("S1.tz8s", "Intro");
    writeProject("Good.tz8f", { { "Scene:A", "S1.tz8s" } });
    const fs::path sign = root / "destination" / "EXTRACTION INCOMPLETE.txt";
    helpers.copySucceeds = false;
    EXPECT_EQ(extract("Good.tz8f"), kFailed);
    // The text names the project, so someone who finds the sign can tell which extraction has to
    // be repeated.
    EXPECT_NE(readFile(sign).find("\"Good.tz8f\" into this folder did not finish"), std::string::npos);
    // The second run uses the same destination. overwrite_existing lets its files replace those of
    // the first run, and the success takes the sign away.
    helpers.copySucceeds = true;
    ASSERT_EQ(extract("Good.tz8f"), 0);
    EXPECT_FALSE(fs::exists(sign));
    EXPECT_TRUE(fs::exists(root / "destination" / "Scene" / "BankA" / "Intro.tz8s"));
}

// What a killed run left in the temporary folder goes at the next start; the folder of a run
// under way stays, and so does what is not a run's.
TEST_F(EditorProjectFileTest, AStartRemovesTheWorkFoldersOfRunsAndPastesThatEndedUncleanly)
{
    const fs::path left = root / "tmp" / "ProjectFile-Ab12Cd";
    fs::create_directories(left / "Scene" / "BankA");
    writeFile(left / "Scene" / "BankA" / "Intro.tz8s", "copy");
    const fs::path pasted = root / "tmp" / "SceneTemp-Ef34Gh";
    fs::create_directories(pasted);
    writeFile(pasted / "0.tz8s", "copy");
    // The ending has the same shape but the prefix is neither run's, so the clean-up must leave
    // this folder alone.
    fs::create_directories(root / "tmp" / "Other-Ab12Cd");
    {
        const MMSFUNC::PrivateWorkFolder running(MMSFUNC::PrivateWorkFolder::kExtraction);
        const MMSFUNC::PrivateWorkFolder pasting(MMSFUNC::PrivateWorkFolder::kScenePaste);
        ASSERT_TRUE(running.isValid() && pasting.isValid());
        // Four folders have a matching prefix, but only the two without a living owner are removed
        // and counted.
        EXPECT_EQ(MMSFUNC::PrivateWorkFolder::removeLeftovers(), 2);
        EXPECT_TRUE(fs::exists(running.path()));
        EXPECT_TRUE(fs::exists(pasting.path()));
        EXPECT_FALSE(fs::exists(left));
        EXPECT_FALSE(fs::exists(pasted));
        EXPECT_TRUE(fs::exists(root / "tmp" / "Other-Ab12Cd"));
    }
    // TearDown expects an empty temporary folder, so this one is removed by hand. The two folders
    // in use went when their objects left the inner scope.
    fs::remove(root / "tmp" / "Other-Ab12Cd");
}

TEST_F(EditorProjectFileTest, ANameTakenMeanwhileKeepsTheStoredName)
{
    writeScene("S1.tz8s", "Intro");
    // Has the same title as S1, so by title alone both files would be called "Intro.tz8s".
    writeScene("S2.tz8s", "Intro");
    writeProject("Taken.tz8f", { { "Scene:A", "S1.tz8s" }, { "Scene:A", "S2.tz8s" } });
    // Both files get the name the first one took: the second is not renamed over it.
    helpers.forcedName = "Intro.tz8s";
    ASSERT_EQ(extract("Taken.tz8f"), 0);
    const auto files = tree(root / "destination" / "Scene" / "BankA");
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files.at("Intro.tz8s"), readFile(root / "items" / "S1.tz8s"));
    EXPECT_EQ(files.at("S2.tz8s"), readFile(root / "items" / "S2.tz8s"));
}

TEST_F(EditorProjectFileTest, AnAbortLeavesNothingBehind)
{
    writeScene("S1.tz8s", "Intro");
    writeScene("S2.tz8s", "Outro");
    writeProject("Abort.tz8f", { { "Scene:A", "S1.tz8s" }, { "Scene:B", "S2.tz8s" } });
    std::atomic<uint8_t> abortFlag { 0 };
    // The flag is set during the first progress call, so the run has one file behind it when it
    // notices the abort.
    reports.onProgress = [&] { abortFlag = 1; };
    // An abort that was asked for is no error, so the result is 0 and the last progress line tells
    // how the run ended.
    EXPECT_EQ(extract("Abort.tz8f", &abortFlag), 0);
    EXPECT_EQ(reports.progress, std::vector<std::string>({ "Extracting files...:Intro.tz8s", "Aborted.:!" }));
    // Shows where the run stopped: one of the two files was done.
    EXPECT_EQ(reports.last, std::make_pair(1u, 2u));
    EXPECT_TRUE(tree(root / "destination").empty());
}

// The hostile entry names of the landed project seeds are refused and fail the run.
TEST_F(EditorProjectFileTest, EntriesThatAreNoPlainFileNamesFailTheRun)
{
    fs::copy_file(fs::path(TZ8_PROJECT_CORPUS_DIR) / "escaping-names-and-unknown-tag.tz8f",
        root / "projects" / "Escaping.tz8f");
    EXPECT_EQ(extract("Escaping.tz8f"), kFailed);
    EXPECT_TRUE(tree(root / "destination").empty());
    // The root lies one level above the destination. A name that climbs out with "../" would land
    // here, where the check of the destination alone would miss it.
    EXPECT_FALSE(fs::exists(root / "evil.tz8s"));
    ASSERT_FALSE(reports.failures.empty());
    // The run itself returns the general failure, while the observer is told that the format is
    // wrong.
    EXPECT_EQ(reports.failures[0].code, kFormat);
}

// A kill can come at any step: the destination carries the sign from before the first file until
// every file arrived. A run that ends without copying leaves the destination as it was, an
// earlier run's sign included.
using WhatACrashLeaves = EditorProjectFileTest;

// The alias gives this test a suite name of its own with the same fixture. SetUpTestSuite runs
// again for it, which does no harm, as an existing link stays and binding can be repeated.
TEST_F(WhatACrashLeaves, AnExtractionKilledAtAnyStepLeavesItsDestinationMarkedIncomplete)
{
    writeScene("S1.tz8s", "Intro");
    writeScene("S2.tz8s", "Outro");
    writeProject("Show.tz8f", { { "Scene:A", "S1.tz8s" }, { "Scene:B", "S2.tz8s" } });
    const fs::path sign = root / "destination" / "EXTRACTION INCOMPLETE.txt";
    std::vector<bool> marked;
    // Looking for the sign at each progress call stands in for a kill at that moment: a process
    // ended there would leave the destination as it is seen here.
    reports.onProgress = [&] { marked.push_back(fs::exists(sign)); };
    ASSERT_EQ(extract("Show.tz8f"), 0);
    EXPECT_EQ(marked, std::vector<bool>(3, true)) << "two files and the end of the staging";
    EXPECT_FALSE(fs::exists(sign));

    // Set before the start, so the run is aborted before it copies anything. Like the missing
    // project after it, it must not leave a sign.
    std::atomic<uint8_t> abortFlag { 1 };
    EXPECT_EQ(extract("Show.tz8f", &abortFlag), 0);
    EXPECT_EQ(extract("Missing.tz8f"), kUnreadable);
    EXPECT_FALSE(fs::exists(sign));
    // Stands for the sign of an earlier run that did not finish. A run that fails before its copy
    // must neither remove nor rewrite it, because the destination is still incomplete.
    writeFile(sign, "earlier");
    EXPECT_EQ(extract("Missing.tz8f"), kUnreadable);
    EXPECT_EQ(readFile(sign), "earlier");
}

} // namespace
