// Reads untrusted bytes as a scene or preset file of the console's folders (a console, a USB
// stick or a project brings them): the first byte picks the reader (scene load, load then
// reload, the one-field read of an unloaded item, the importing load with the other family's
// conversion; patch preset load and check; channel preset load, load then reload, import in
// place and import under a new name), the rest is the file. Nothing a reader accepts may change the live model
// before a recall, and no file outside the bank folder may appear, change or vanish.
#include "MMSFunc/config/mmsf_ChLibraryItemImplForPZ.h"
#include "MMSFunc/config/mmsf_DantePatchLibraryItemImpl.h"
#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/config/mmsf_RecallCreatorsForPZ.h"
#include "MMSFunc/config/mmsf_SceneItemImplForPZ.h"
#include "MMSFunc/mmsf_DataSnapshot.h"
#include "MMSFunc/mmsf_FieldInfo.h"
#include "MMSFunc/mmsf_ProductBindings.h"
#include "support/ListStandIns.h"
#include "support/ScratchFolder.h"

#include "ZephraCore/ZephraProductInfo.h"
#include "mms/Field.h"
#include "os/os.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int32_t kTZ8 = 6;
constexpr int32_t kRows[] = { 0, 1, 2, 3, 6, 7, 12, 13 };
const char* const kVictimContent = "victim\n";

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Running fields of the shipped definitions at the console's rows the readers use.
class ConsoleFields : public ListTest::ShippedRowFields {
public:
    ConsoleFields()
        : ShippedRowFields(TZ8_DESCRIPTOR_DIR, std::vector<int32_t>(std::begin(kRows), std::end(kRows)))
    {
        check(isBuilt());
    }
};

// The scratch root holds the definitions' link, a victim file and outer/Scene, the bank, with a
// victim beside it; the process works in the root, where the product looks for ./Descriptor.
struct World {
    std::string root = FuzzSupport::scratchFolder("mmsfunc-scenes-fuzz");
    std::string outer = root + "/outer";
    std::string bank = outer + "/Scene";

    World()
    {
        check(chdir(root.c_str()) == 0);
        fs::create_directory_symlink(TZ8_DESCRIPTOR_DIR, root + "/Descriptor");
        fs::create_directories(bank);
        for (const std::string& level : { root, outer })
            check(ListTest::writeFile(level + "/victim", kVictimContent));
        check(osInitialize() == OS_OK);
        check(ZEPHRA::ZephraProductInfo::getInstance().initialize() == 0);
        check(ZEPHRA::ZephraProductInfo::getInstance().setMixerType(kTZ8) == 0);
        MMSFUNC::ProductBindings bindings = MMSFUNC::productBindings();
        MMSFUNC::bindRecallImplementations(bindings);
        MMSFUNC::setProductBindings(bindings);
    }

    static std::set<std::string> entries(const std::string& folder)
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }

    void checkUntouched() const
    {
        check(entries(root) == std::set<std::string>({ "Descriptor", "outer", "victim" }));
        check(entries(outer) == std::set<std::string>({ "Scene", "victim" }));
        for (const std::string& level : { root, outer })
            check(ListTest::readFile(level + "/victim") == kVictimContent);
    }

    void emptyBank() const
    {
        FuzzSupport::removeTree(bank);
        fs::create_directories(bank);
    }
};

// The live images, to see that reading changed none of them.
std::string liveImages(const ConsoleFields& fields)
{
    std::string images;
    for (int32_t row : kRows) {
        MMSFUNC::DataSnapshot snapshot;
        check(snapshot.capture(fields.facade(row), nullptr) == 0);
        images.append(reinterpret_cast<const char*>(snapshot.data()), snapshot.size());
    }
    return images;
}

void readPatchPreset(ConsoleFields& fields, const World& world, uint8_t selector)
{
    MMSFUNC::DantePatchLibraryItemImpl item;
    check(item.initialize(&fields, world.bank.c_str()) == 0);
    uint8_t converted = 0;
    if (selector % 2 == 0)
        item.load("input.tz8s", true);
    else
        item.loadOrImport("input.tz8s", &converted, nullptr, true);
}

void readChannelPreset(ConsoleFields& fields, const World& world, uint8_t selector)
{
    MMSFUNC::ChLibraryItemImplForPZ item;
    check(item.initialize(&fields, world.bank.c_str()) == 0);
    uint8_t converted = 0;
    switch (selector % 4) {
    case 0:
        item.load("input.tz8s", true);
        break;
    case 1:
        if (item.load("input.tz8s", false) == 0)
            item.reload();
        break;
    case 2:
        item.loadOrImport("input.tz8s", &converted, nullptr, true);
        break;
    default:
        item.loadOrImport("input.tz8s", &converted, "converted.tz8p", true);
        break;
    }
}

void readScene(ConsoleFields& fields, const World& world, uint8_t selector)
{
    if (selector >= 0xC0) {
        readChannelPreset(fields, world, selector);
        return;
    }
    if (selector >= 0x80) {
        readPatchPreset(fields, world, selector);
        return;
    }
    MMSFUNC::SceneItemImplForPZ item;
    check(item.initialize(&fields, world.bank.c_str()) == 0);
    uint8_t converted = 0;
    switch (selector % 4) {
    case 0:
        item.load("A01", "input.tz8s", true);
        break;
    case 1:
        if (item.load("A01", "input.tz8s", false) == 0)
            item.reload();
        break;
    case 2: {
        MMSFUNC::DataSnapshot snapshot;
        if (item.loadOrImport("A01", "input.tz8s", &converted, nullptr, false) == 0)
            item.getSnapshot(selector / 4 % 4, snapshot);
        break;
    }
    default:
        item.loadOrImport("A01", "input.tz8s", &converted, "converted.tz8s", true);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static World world;
    static ConsoleFields fields;
    static const std::string before = liveImages(fields);
    if (size == 0)
        return 0;
    world.emptyBank();
    check(ListTest::writeFile(
        world.bank + "/input.tz8s", std::string(reinterpret_cast<const char*>(data) + 1, size - 1)));
    readScene(fields, world, data[0]);
    check(liveImages(fields) == before);
    world.checkUntouched();
    return 0;
}
