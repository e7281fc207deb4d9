/*
 * Builds one console model for the whole test program, with a broker facade and a model core for
 * each of three fields, and lets tests write and read parameters by path. The model is created at
 * first use and destroyed by a global test environment after the last test. Writes take effect for
 * observers once drain() has the cores process them. A reset zeroes a fixed set of parameters and
 * leaves the others alone. The application type is switched by loading the product info from a
 * temporary settings file.
 */
#include "SurfaceModel.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_FieldInfo.h"
#include "ModelFramework/IModelData.h"
#include "ModelFramework/ModelCore.h"
#include "ModelFramework/ModelCoreCollection.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "devctrl/IFacade.h"
#include "devctrl/MMSBroker.h"
#include "lib/MMSFunc/config/ConsoleTestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace SurfaceTest {

namespace {

    constexpr uint32_t kGuiKey = 0x80000000u;
    constexpr int32_t kTZ8 = 6;
    using Row = MMSFUNC::FieldCollectionForPZ::Row;
    // The order matters: the facades and cores are stored in this order, and the destructor uses
    // one index for all three.
    const Row kRows[] = { MMSFUNC::FieldCollectionForPZ::kMixingRow, MMSFUNC::FieldCollectionForPZ::kConsoleSetupRow,
        MMSFUNC::FieldCollectionForPZ::kConsoleStatusRow };

    uint32_t pathSize(const std::string& path)
    {
        // The size passed with a path includes the terminating null character.
        return static_cast<uint32_t>(path.size() + 1);
    }

} // namespace

// Members are destroyed in reverse order, so the fields outlast the collection and the cores built
// on them.
struct SurfaceModel::Parts {
    ConsoleTest::ShippedFields fields { kRows[0], kRows[1], kRows[2] };
    std::vector<DeviceControl::IFacade*> facades;
    std::vector<std::unique_ptr<ModelFramework::ModelCore>> cores;
    ModelFramework::ModelCoreCollection collection;
};

namespace {

    std::unique_ptr<SurfaceModel>& theModel()
    {
        static std::unique_ptr<SurfaceModel> model;
        return model;
    }

    // The model lives to the end of the program (the field table and the DCA lists point into it).
    class SurfaceEnvironment : public ::testing::Environment {
    public:
        // Runs after the last test and before static objects are destroyed, so the broker is still
        // there when the model closes its facades.
        void TearDown() override { theModel().reset(); }
    };

    // The variable exists so that the registration runs during static initialization, before the
    // tests start. The test framework takes ownership of the environment.
    const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new SurfaceEnvironment);

} // namespace

SurfaceModel& SurfaceModel::get()
{
    if (!theModel())
        theModel().reset(new SurfaceModel);
    return *theModel();
}

SurfaceModel::~SurfaceModel()
{
    DeviceControl::MMSBroker* broker = DeviceControl::MMSBroker::getInstance();
    // Each core leaves the collection first, is then destroyed, and only then is its facade
    // closed, because the core was built on that facade.
    for (size_t i = 0; i < m_parts->cores.size(); ++i) {
        EXPECT_EQ(m_parts->collection.removeModelCore(m_parts->cores[i].get()), 0);
        m_parts->cores[i].reset();
        const char* name = MMSFUNC::FieldCollectionForPZ().fieldInfo(kRows[i])->fieldName;
        EXPECT_EQ(broker->closeFacade(&m_parts->facades[i], name), 0) << name;
    }
    EXPECT_EQ(MMSFUNC::closeFacades(), 0);
    // ~ShippedFields gives the fields back to the broker.
}

SurfaceModel::SurfaceModel()
    : m_parts(std::make_unique<Parts>())
{
    // The fields must be known to the broker before facades can be opened on them by name.
    m_parts->fields.registerWithBroker();
    EXPECT_EQ(MMSFUNC::openFacades(), 0);
    DeviceControl::MMSBroker* broker = DeviceControl::MMSBroker::getInstance();
    for (Row row : kRows) {
        const char* name = MMSFUNC::FieldCollectionForPZ().fieldInfo(row)->fieldName;
        DeviceControl::IFacade* facade = nullptr;
        EXPECT_EQ(broker->openFacade(&facade, name, 1, 0, 1, kGuiKey), 0) << name;
        m_parts->facades.push_back(facade);
        m_parts->cores.push_back(std::make_unique<ModelFramework::ModelCore>(facade, 1, nullptr, kGuiKey));
        const std::string entry = std::string("/") + name;
        // The name is added first, since the core is then filed under that same entry.
        EXPECT_EQ(m_parts->collection.addName(entry.c_str()), 0);
        EXPECT_EQ(m_parts->collection.addModelCore(m_parts->cores.back().get(), entry.c_str()), 0);
    }
    loadApplicationType("EDITOR");
}

ModelFramework::IModelDataCollection& SurfaceModel::collection()
{
    return m_parts->collection;
}

void SurfaceModel::set(const std::string& path, const KVariant& value, uint32_t origin)
{
    ModelFramework::IModelData* modelData = nullptr;
    // A failed lookup leaves the function here, so the null pointer is not used below. Each
    // successful lookup is paired with a release().
    ASSERT_EQ(m_parts->collection.getModelDataByPath(&modelData, path.c_str(), pathSize(path)), 0) << path;
    EXPECT_EQ(modelData->setValue(value, origin), 0) << path;
    modelData->release();
}

void SurfaceModel::setText(const std::string& path, const char* text, uint32_t origin)
{
    set(path, KVariant(text, 0xFFFFFFFFu), origin);
}

KVariant SurfaceModel::value(const std::string& path, uint8_t* origin)
{
    ModelFramework::IModelData* modelData = nullptr;
    m_parts->collection.getModelDataByPath(&modelData, path.c_str(), pathSize(path));
    EXPECT_NE(modelData, nullptr) << path;
    // A fatal assertion cannot be used in a function that returns a value, so a missing parameter
    // is reported above and read as an empty variant.
    if (modelData == nullptr)
        return KVariant();
    const KVariant result = modelData->getValue(0, origin, nullptr);
    modelData->release();
    return result;
}

void SurfaceModel::drain()
{
    for (const auto& core : m_parts->cores)
        EXPECT_EQ(core->processChanges(), 0);
}

void SurfaceModel::reset()
{
    static const char* const kIntegers[] = { "/ConsoleSetup/FaderBank:0/SelectedBank:0",
        "/ConsoleSetup/Common:0/SelectedCH:0", "/ConsoleSetup/Common:0/SendsOnFader:0/TargetBus:0",
        "/ConsoleSetup/Preference:0/FaderBank:0/MemorizeSel:0", "/ConsoleSetup/DAWRemote:0/DAWRemoteKeys:0/Enable:0",
        "/ConsoleSetup/DAWRemote:0/DAWRemoteKeys:0/KeyMode1_2:0", "/ConsoleStatus/PanelLEDState:0/Shift:0" };
    for (const char* path : kIntegers)
        set(path, KVariant(static_cast<uint32_t>(0)));
    // Seven entries are enough for the banks, because bank 7 shares entry 0.
    for (int bank = 0; bank < 7; ++bank)
        set("/ConsoleSetup/FaderBank:0/Bank:" + std::to_string(bank) + "/SelectedCH:0", KVariant(0u));
    for (int key = 0; key < 6; ++key) {
        const std::string prefix = "/ConsoleSetup/UserDefinedKeys:0/Bank:0/Key:" + std::to_string(key) + "/";
        for (const char* leaf : { "Function:0", "Parameter1:0", "Parameter2:0" })
            setText(prefix + leaf, "");
        set("/ConsoleStatus/PanelLEDState:0/Bank:0/UserDefinedKey:" + std::to_string(key), KVariant(0));
    }
    // One drain at the end processes all these writes, so that the next test does not meet them as
    // fresh changes.
    drain();
}

void loadApplicationType(const char* applicationType)
{
    // The process id keeps test programs that run at the same time out of each other's folder.
    const std::filesystem::path folder
        = std::filesystem::temp_directory_path() / ("tz8-surface-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before load() reads it.
    std::ofstream(folder / "SystemSetting.ini") << "[ProductInfo]\nApplicationType = " << applicationType << "\n";
    const std::filesystem::path previous = std::filesystem::current_path();
    // load() takes no path, so the folder is made the working directory for the call. That setting
    // holds for the whole process and is put back before the folder is removed.
    std::filesystem::current_path(folder);
    EXPECT_EQ(ZEPHRA::ZephraProductInfo::getInstance().load(), 0);
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
    // The settings file names no mixer type, so it is set again after each load.
    EXPECT_EQ(ZEPHRA::ZephraProductInfo::getInstance().setMixerType(kTZ8), 0);
}

} // namespace SurfaceTest
