/*
 * Gives the project tests one process-wide environment and the file helpers they share. A static
 * initialiser registers the environment, whose SetUp brings up the operating-system layer and
 * product settings, links the definitions and puts a location-registering hook into the product
 * bindings. The hook and the helpers read the same folder table, which hangs off a single
 * temporary root, so tests and product look at the same directories. The root is created on first
 * use and deleted in TearDown.
 */
#include "ProjectTestSupport.h"

#include "FileCache/fcache_BackgroundRemoval.h"
#include "FileCache/fcache_MBDF.h"
#include "FileCache/fcache_MBDFFileBlock.h"
#include "MMSFunc/mmsf_ProductBindings.h"
#include "MMSFunc/mmsf_ProjectFile.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "os/os.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace ProjectTest {

namespace {

    constexpr int32_t kTZ8 = 6;

    // mkdtemp overwrites the trailing XXXXXX in place, so the pattern is copied into a writable
    // string first. An empty result means that no folder was made.
    std::string makeTemporaryFolder(const char* pattern)
    {
        std::string text = (fs::temp_directory_path() / pattern).string();
        return ::mkdtemp(text.data()) ? text : std::string();
    }

    int32_t registerTestLocations()
    {
        for (const auto& location : locationFolders())
            MMSFUNC::ProjectFile::registerLocation(location.first.c_str(), location.second.c_str());
        return 0;
    }

    class ProjectEnvironment : public ::testing::Environment {
    public:
        void SetUp() override
        {
            ASSERT_EQ(osInitialize(), OS_OK);
            ASSERT_EQ(ZEPHRA::ZephraProductInfo::getInstance().initialize(), 0);
            ASSERT_EQ(ZEPHRA::ZephraProductInfo::getInstance().setMixerType(kTZ8), 0);
            // The product looks for its definitions in ./Descriptor.
            std::error_code ignored;
            // An existing Descriptor entry is kept. The link is relative, so it lands in the
            // working directory of the test process.
            if (!fs::exists("Descriptor"))
                fs::create_directory_symlink(TZ8_DESCRIPTOR_DIR, "Descriptor", ignored);
            // This call creates the root. With an empty root the locations would become paths such
            // as "/Current", so SetUp must return here before clearLocations deletes anything.
            ASSERT_FALSE(dataRoot().empty());
            // Starts from a copy of the current bindings, so only the location hook changes.
            MMSFUNC::ProductBindings bindings = MMSFUNC::productBindings();
            bindings.registerProjectLocations = &registerTestLocations;
            MMSFUNC::setProductBindings(bindings);
            clearLocations();
        }
        void TearDown() override
        {
            std::error_code ignored;
            fs::remove_all(dataRoot(), ignored);
        }
    };

    // Initialised at namespace scope so that registration happens before the tests run; GoogleTest
    // takes ownership of the environment.
    const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new ProjectEnvironment);

} // namespace

const std::string& dataRoot()
{
    static const std::string root = makeTemporaryFolder("tz8-projects-XXXXXX");
    return root;
}

const std::map<std::string, std::string>& locationFolders()
{
    // Location names and folders differ: "SceneList" lives in CurrentList, while the SceneList
    // folder holds the two scene banks. Emptying one therefore leaves the other alone.
    static const std::map<std::string, std::string> folders = {
        { "Current", dataRoot() + "/Current" },
        { "SceneList", dataRoot() + "/CurrentList" },
        { "Scene:A", dataRoot() + "/SceneList/BankA" },
        { "Scene:B", dataRoot() + "/SceneList/BankB" },
        { "Library:A", dataRoot() + "/Library/BankA" },
        { "Library:B", dataRoot() + "/Library/BankB" },
        { "Library:DNT", dataRoot() + "/Library/Dante" },
    };
    return folders;
}

std::string folderOf(const char* location)
{
    // An unknown location name throws std::out_of_range instead of adding an entry.
    return locationFolders().at(location);
}

void clearLocations()
{
    for (const auto& location : locationFolders()) {
        std::error_code ignored;
        fs::remove_all(location.second, ignored);
        fs::create_directories(location.second, ignored);
    }
    // Folders set aside by a load never stay behind once their removal is done.
    FILECACHE::BackgroundRemoval::instance().waitUntilIdle();
    // The walk starts at the root, so a leftover beside a location folder is found as well as one
    // inside it.
    for (const auto& entry : fs::recursive_directory_iterator(dataRoot()))
        EXPECT_EQ(entry.path().filename().string().find(".aside"), std::string::npos) << entry.path();
}

Contents locationContents()
{
    Contents contents;
    for (const auto& location : locationFolders()) {
        // Creates the entry before reading, so an empty or missing folder still appears with an
        // empty file map.
        auto& files = contents[location.first];
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(location.second, error))
            files[entry.path().filename().string()] = readFile(entry.path().string());
    }
    return contents;
}

bool writeFile(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    return static_cast<bool>(out);
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // A file that cannot be opened yields an empty string, just like an empty file.
    text << in.rdbuf();
    return text.str();
}

bool exists(const std::string& path)
{
    std::error_code ignored;
    return fs::exists(path, ignored);
}

void Reports::onMBDFProgressChanged(
    int32_t, uint32_t index, uint32_t count, const char* path, const char* text, bool finished)
{
    progress.push_back(Progress { index, count, path ? path : "", text ? text : "", finished });
    // The callback gets a reference into the vector, valid only until progress grows or is
    // cleared.
    if (onProgress)
        onProgress(progress.back());
}

void Reports::onMBDFFailed(int32_t direction, const char* path, int32_t code)
{
    failures.push_back(Failure { direction, path ? path : "", code });
}

std::vector<std::string> Reports::texts() const
{
    std::vector<std::string> all;
    for (const Progress& report : progress)
        all.push_back(report.text);
    return all;
}

bool renameStoredEntry(const std::string& projectPath, const std::string& from, const std::string& to)
{
    // The name is patched in place, so a different length would shift all the bytes behind it.
    if (from.size() != to.size())
        return false;
    FILECACHE::MBDF archive;
    if (archive.load(projectPath.c_str(), false, nullptr, nullptr) < 0)
        return false;
    for (auto position = archive.begin(); position != archive.end(); ++position) {
        const FILECACHE::MBDFFileBlock* block = archive.fileBlockAt(position);
        if (!block || block->path() != from)
            continue;
        std::string bytes = readFile(projectPath);
        std::string scrambledFrom = from;
        std::string scrambledTo = to;
        for (size_t index = 0; index < from.size(); ++index) {
            // XOR with the block's key gives the stored form of a name: with key 0x01, 'A' (0x41)
            // is stored as 0x40.
            scrambledFrom[index] = static_cast<char>(from[index] ^ block->key());
            scrambledTo[index] = static_cast<char>(to[index] ^ block->key());
        }
        // Searching from the block's own offset skips equal bytes in earlier blocks.
        const size_t offset = bytes.find(scrambledFrom, archive.blockOffset(position));
        if (offset == std::string::npos)
            return false;
        bytes.replace(offset, scrambledTo.size(), scrambledTo);
        return writeFile(projectPath, bytes);
    }
    return false;
}

} // namespace ProjectTest
