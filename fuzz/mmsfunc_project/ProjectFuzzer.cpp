// Reads untrusted bytes as a project file: its headers and record, a whole extraction into
// scratch project locations, and a rewrite of what was accepted. Whatever the input, nothing
// outside the locations may appear, change or vanish; a failed extraction puts the locations'
// old files back; a rewritten project reads again.
#include "FileCache/fcache_BackgroundRemoval.h"
#include "FileCache/fcache_FileAccessor.h"
#include "MMSFunc/mmsf_ProjectFile.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "os/os.h"
#include "support/ScratchFolder.h"
#include "support/TestFieldCollection.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

using FuzzSupport::entries;
using FuzzSupport::readFile;
using FuzzSupport::writeFile;

constexpr int32_t kTZ8 = 6;
const char* const kVictimContent = "victim\n";
const char* const kKeptContent = "kept\n";

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// root/{Descriptor, victim, Projects, Data}; Data holds the seven locations (two levels deep
// for the banks) with a victim beside each level, so that an entry climbing out would show.
struct World {
    std::string root = FuzzSupport::scratchFolder("mmsfunc-project-fuzz");
    std::string projects = root + "/Projects";
    std::string data = root + "/Data";
    std::map<std::string, std::string> locations = {
        { "Current", data + "/Current" },
        { "SceneList", data + "/CurrentList" },
        { "Scene:A", data + "/SceneList/BankA" },
        { "Scene:B", data + "/SceneList/BankB" },
        { "Library:A", data + "/Library/BankA" },
        { "Library:B", data + "/Library/BankB" },
        { "Library:DNT", data + "/Library/Dante" },
    };
    MMSFuncTest::TestFieldCollection fields;

    World()
    {
        check(chdir(root.c_str()) == 0);
        fs::create_directory_symlink(TZ8_DESCRIPTOR_DIR, root + "/Descriptor");
        fs::create_directories(projects);
        check(osInitialize() == OS_OK);
        check(ZEPHRA::ZephraProductInfo::getInstance().initialize() == 0);
        check(ZEPHRA::ZephraProductInfo::getInstance().setMixerType(kTZ8) == 0);
        for (const auto& location : locations)
            check(MMSFUNC::ProjectFile::registerLocation(location.first.c_str(), location.second.c_str()) == 0);
        for (const std::string& level : { root, data, data + "/SceneList", data + "/Library" }) {
            fs::create_directories(level);
            writeFile(level + "/victim", reinterpret_cast<const uint8_t*>(kVictimContent), 7);
        }
        check(fields.isBuilt());
    }

    // Every location holds one file of its own.
    void resetLocations() const
    {
        for (const auto& location : locations) {
            FuzzSupport::removeTree(location.second);
            fs::create_directories(location.second);
            writeFile(location.second + "/kept.bin", reinterpret_cast<const uint8_t*>(kKeptContent), 5);
        }
    }

    bool locationsAsReset() const
    {
        for (const auto& location : locations) {
            if (entries(location.second) != std::set<std::string>({ "kept.bin" })
                || readFile(location.second + "/kept.bin") != kKeptContent)
                return false;
        }
        return true;
    }

    void checkUntouched() const
    {
        // The old files a load replaced go on a thread of their own, beside the locations.
        FILECACHE::BackgroundRemoval::instance().waitUntilIdle();
        check(entries(root) == std::set<std::string>({ "Data", "Descriptor", "Projects", "victim" }));
        check(entries(data) == std::set<std::string>({ "Current", "CurrentList", "Library", "SceneList", "victim" }));
        check(entries(data + "/SceneList") == std::set<std::string>({ "BankA", "BankB", "victim" }));
        check(entries(data + "/Library") == std::set<std::string>({ "BankA", "BankB", "Dante", "victim" }));
        for (const std::string& level : { root, data, data + "/SceneList", data + "/Library" })
            check(readFile(level + "/victim") == kVictimContent);
        // The locations stay flat.
        for (const auto& location : locations) {
            for (const auto& entry : fs::directory_iterator(location.second))
                check(entry.is_regular_file());
        }
    }
};

World& world()
{
    static World instance;
    return instance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    World& scratch = world();
    scratch.resetLocations();
    FuzzSupport::removeTree(scratch.projects);
    fs::create_directories(scratch.projects);
    writeFile(scratch.projects + "/input.tz8f", data, size);

    MMSFUNC::ProjectFile project;
    check(project.initialize(&scratch.fields, scratch.projects.c_str()) == 0);
    if (project.open("input.tz8f") != 0) {
        check(scratch.locationsAsReset());
        scratch.checkUntouched();
        return 0;
    }
    const int32_t extracted = project.readProject("input.tz8f", true, nullptr, nullptr, nullptr, 0);
    if (extracted < 0)
        check(scratch.locationsAsReset());
    scratch.checkUntouched();

    // What was accepted can be rewritten and read again.
    check(project.open("input.tz8f") == 0);
    if (project.flushToFile(nullptr) == 0) {
        MMSFUNC::ProjectFile reader;
        check(reader.initialize(&scratch.fields, scratch.projects.c_str()) == 0);
        check(reader.open("input.tz8f") == 0);
    }
    check(entries(scratch.projects) == std::set<std::string>({ "input.tz8f" }));
    scratch.checkUntouched();
    return 0;
}
