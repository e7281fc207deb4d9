// Loads untrusted bytes as a project with item choice: the first byte is the overrides flag, the
// next 11 the selector bytes, the rest the project file. The pre-check and the load run over a
// scratch data root and temporary folder on running fields of the shipped definitions, with
// stand-in scene and preset items. Nothing outside the data root may change, no mirror may stay,
// and a failed load must leave the banks as they were.
#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/config/mmsf_LoadItemSelectorForPZ.h"
#include "MMSFunc/config/mmsf_SelectedItemLoaderForPZ.h"
#include "MMSFunc/mmsf_FieldInfo.h"
#include "support/ListStandIns.h"
#include "support/ScratchFolder.h"

#include "FileCache/fcache_BackgroundRemoval.h"
#include "FileCache/fcache_FileAccessor.h"
#include "FileCache/fcache_MBDF.h"
#include "FileCache/fcache_MBDFTopBlock.h"
#include "FileCache/fcache_MBDFFileBlock.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "mms/Field.h"
#include "os/os.h"

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int32_t kTZ8 = 6;
constexpr size_t kHeader = 12;
const char* const kVictimContent = "victim\n";

void check(bool condition)
{
    if (!condition)
        std::abort();
}

const char* const kFolders[] = { "Current", "CurrentList", "SceneA", "SceneB", "LibA", "LibB", "Dante" };

// Every file below a folder with its content.
std::map<std::string, std::string> contentsBelow(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (!entry.is_directory())
            files[entry.path().string()] = entry.is_symlink() ? "<link>" : ListTest::readFile(entry.path().string());
    return files;
}

struct World {
    std::string root = FuzzSupport::scratchFolder("mmsfunc-selectedloader-fuzz");
    std::string data = root + "/data";
    std::string temporary = root + "/Temp";
    ListTest::ShippedRowFields* fields = nullptr;

    World()
    {
        check(chdir(root.c_str()) == 0);
        check(osInitialize() == OS_OK);
        check(ZEPHRA::ZephraProductInfo::getInstance().initialize() == 0);
        check(ZEPHRA::ZephraProductInfo::getInstance().setMixerType(kTZ8) == 0);
        check(ListTest::writeFile(root + "/victim", kVictimContent));
        fs::create_directories(data);
        check(ListTest::writeFile(data + "/victim", kVictimContent));
        static ListTest::ScopedListBindings bindings;
        static ListTest::ShippedRowFields rows(TZ8_DESCRIPTOR_DIR, { 0, 1, 2, 3, 5, 10, 11, 12, 13, 15 });
        check(rows.isBuilt());
        fields = &rows;
        FILECACHE::registerFileBlockFactory();
    }

    // The banks every input starts from: a preset in each library bank, a scene in bank A.
    void resetBanks() const
    {
        for (const char* folder : kFolders) {
            FuzzSupport::removeTree(data + "/" + folder);
            fs::create_directories(data + "/" + folder);
        }
        check(ListTest::writeFile(data + "/LibA/c1.tz8p", "preset\nCH\nconsole\n"));
        check(ListTest::writeFile(data + "/LibB/c2.tz8p", "preset\nMX\nconsole\nprotected\n"));
        check(ListTest::writeFile(data + "/SceneA/S0.tz8s", "scene\nconsole\n\n0\n"));
    }

    MMSFUNC::ProjectLocations locations() const
    {
        return { { "Current", data + "/Current" }, { "SceneList", data + "/CurrentList" },
            { "Scene:A", data + "/SceneA" }, { "Scene:B", data + "/SceneB" }, { "Library:A", data + "/LibA" },
            { "Library:B", data + "/LibB" }, { "Library:DNT", data + "/Dante" } };
    }

    void checkOutsideUntouched() const
    {
        check(ListTest::readFile(root + "/victim") == kVictimContent);
        check(ListTest::readFile(data + "/victim") == kVictimContent);
        for (const auto& entry : fs::directory_iterator(root)) {
            const std::string name = entry.path().filename().string();
            check(name == "victim" || name == "data" || name == "Temp" || name == "Project.tz8f");
        }
        for (const auto& entry : fs::recursive_directory_iterator(temporary))
            check(entry.is_directory() && !entry.is_symlink());
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static World world;
    if (size < kHeader)
        return 0;
    world.resetBanks();
    const std::string projectPath = world.root + "/Project.tz8f";
    check(ListTest::writeFile(
        projectPath, std::string(reinterpret_cast<const char*>(data) + kHeader, size - kHeader)));
    FILECACHE::MBDF project;
    FILECACHE::FileAccessor file;
    if (project.load(projectPath.c_str(), false, nullptr, nullptr) < 0 || !project.isValid()
        || file.open(projectPath.c_str(), FILECACHE::FileAccessor::kReadOnly) != 0)
        return 0;
    MMSFUNC::LoadItemSelectorForPZ selector;
    selector.setOverrides(data[0] & 1);
    for (uint32_t position = 0; position < MMSFUNC::LoadItemSelectorForPZ::kItemCount; ++position)
        selector.setSelected(position, data[1 + position] & 1);

    MMSFUNC::SelectedItemLoaderForPZ loader(world.fields);
    loader.setTemporaryFolder(world.temporary, "");
    loader.setLocationSnapshot(world.locations());
    std::atomic<uint8_t> abortFlag { 0 };
    const auto banksBefore = contentsBelow(world.data);
    if (loader.preCheck(project, nullptr, &selector, &abortFlag)) {
        const int32_t result = loader.load(projectPath.c_str(), file, project, &abortFlag, nullptr, &selector, 0);
        // The load's work folders go after it, on their own thread.
        FILECACHE::BackgroundRemoval::instance().waitUntilIdle();
        if (result != 0)
            check(contentsBelow(world.data) == banksBefore);
    } else {
        check(contentsBelow(world.data) == banksBefore);
    }
    world.checkOutsideUntouched();
    return 0;
}
