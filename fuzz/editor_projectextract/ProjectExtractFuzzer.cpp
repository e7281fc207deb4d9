// Untrusted bytes as a project file (".tz8f") extracted by the editor into a scratch destination:
// whatever the input, nothing outside the destination appears or changes, the temporary folder is
// empty again afterwards, every written name is a plain file name in one of the five bank folders,
// and a failed extraction leaves the destination empty.
#include "FileCache/fcache_FileAccessor.h"
#include "MMSFunc/config/mmsf_ConsoleStorageBinding.h"
#include "MMSFunc/mmsf_ItemFileName.h"
#include "MMSFunc/mmsf_ZephraEditorProjectFile.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "editor/LibSceneManager/ManagerExtractionHelpers.h"
#include "os/os.h"
#include "support/ListStandIns.h"
#include "support/ScratchFolder.h"

#include <QByteArray>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

using FuzzSupport::entries;
using FuzzSupport::readFile;
using FuzzSupport::writeFile;

constexpr int32_t kTZ8 = 6;
// The console field table's rows the item classes read: mixing to status, scene and preset info.
const std::vector<int32_t> kRows = { 0, 1, 2, 3, 6, 7, 12, 13 };
const char* const kVictimContent = "victim\n";

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// root/{Descriptor, victim, Projects, Out/{victim, Destination}, tmp}: the run's temporary folder
// is tmp, and a victim sits beside the project and the destination.
struct World {
    std::string root = FuzzSupport::scratchFolder("editor-projectextract");
    std::string projects = root + "/Projects";
    std::string out = root + "/Out";
    std::string destination = out + "/Destination";
    std::string temporary = root + "/tmp";
    std::unique_ptr<ListTest::ShippedRowFields> fields;
    ZEPHRA::ManagerExtractionHelpers helpers;

    World()
    {
        check(chdir(root.c_str()) == 0);
        fs::create_directory_symlink(TZ8_DESCRIPTOR_DIR, root + "/Descriptor");
        for (const std::string& folder : { projects, out, temporary })
            fs::create_directories(folder);
        for (const std::string& level : { root, out, projects })
            writeFile(level + "/victim", reinterpret_cast<const uint8_t*>(kVictimContent), 7);
        check(qputenv("TMPDIR", QByteArray(temporary.c_str())));
        check(osInitialize() == OS_OK);
        check(ZEPHRA::ZephraProductInfo::getInstance().initialize() == 0);
        check(ZEPHRA::ZephraProductInfo::getInstance().setMixerType(kTZ8) == 0);
        MMSFUNC::bindConsoleStorage();
        fields = std::make_unique<ListTest::ShippedRowFields>(TZ8_DESCRIPTOR_DIR, kRows);
        check(fields->isBuilt());
    }

    void checkUntouched() const
    {
        check(entries(root) == std::set<std::string>({ "Descriptor", "Out", "Projects", "tmp", "victim" }));
        check(entries(out) == std::set<std::string>({ "Destination", "victim" }));
        check(entries(projects) == std::set<std::string>({ "input.tz8f", "victim" }));
        for (const std::string& level : { root, out, projects })
            check(readFile(level + "/victim") == kVictimContent);
        check(fs::is_empty(temporary));
    }

    // Only the five bank folders, each holding plain files only.
    void checkDestination() const
    {
        const std::set<std::string> banks = { "Scene/BankA", "Scene/BankB", "Library/BankA", "Library/BankB",
            "Library/Dante" };
        for (const auto& entry : fs::recursive_directory_iterator(destination)) {
            check(!entry.is_symlink());
            const fs::path relative = fs::relative(entry.path(), destination);
            const std::string folder = relative.parent_path().string();
            if (entry.is_directory()) {
                check(relative.string() == "Scene" || relative.string() == "Library" || banks.count(relative.string()));
                continue;
            }
            check(entry.is_regular_file() && banks.count(folder) == 1);
            check(MMSFUNC::isPlainFileName(relative.filename().c_str()));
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
    FuzzSupport::removeTree(scratch.destination);
    fs::create_directories(scratch.destination);
    const std::string input = scratch.projects + "/input.tz8f";
    writeFile(input, data, size);

    MMSFUNC::ZephraEditorProjectFile project(scratch.helpers);
    check(project.initialize(scratch.fields.get(), scratch.projects.c_str()) == 0);
    const int32_t result = project.extractFiles("input.tz8f", scratch.destination.c_str(), nullptr, nullptr);
    if (result != 0)
        check(fs::is_empty(scratch.destination));
    check(readFile(input) == std::string(reinterpret_cast<const char*>(data), size));
    scratch.checkUntouched();
    scratch.checkDestination();
    return 0;
}
