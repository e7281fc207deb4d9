// The cost of an address's default query once the initial-value tables stand behind it: for a
// parameter with a row (its provider runs) and one without (the index misses, the definition
// answers), against the floor, the definition's default read from the field directly.
#include <benchmark/benchmark.h>

#include "MMSFunc/config/mmsf_ConsoleModelAccess.h"
#include "MMSFunc/config/mmsf_ConsoleStorageBinding.h"
#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_FieldInfo.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "MMSFunc/mmsf_ProductBindings.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraCoreServices/ZephraInitialValues.h"
#include "devctrl/MMSBroker.h"
#include "devctrl/devctrl_MMSMutex.h"
#include "klib/KVariant.h"
#include "mms/Field.h"
#include "mms/MmsDefinitionReader.h"
#include "os/os.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

uint32_t sizeOf(const char* text)
{
    return static_cast<uint32_t>(std::strlen(text) + 1);
}

// The broker and all fields get this same lock. It is created on the first call and must outlive
// them, hence the static.
MMS::IMutex* modelLock()
{
    static DeviceControl::MMSMutex lock;
    return &lock;
}

// Every field of the table, registered with the broker as the console's start-up leaves them.
class ConsoleModel {
public:
    // The order is fixed: system layer, product information and mixer type, broker, then the
    // fields, which need an initialised broker to register with. The facades are opened only after
    // the last field is registered, and the storage is bound after that. Each condition stops at
    // its first failure, and any failure aborts.
    ConsoleModel()
    {
        if (osInitialize() != 0 || ZEPHRA::ZephraProductInfo::getInstance().initialize() != 0
            || ZEPHRA::ZephraProductInfo::getInstance().setMixerType(6) != 0
            || DeviceControl::MMSBroker::getInstance()->initialize(modelLock(), nullptr) != 0)
            std::abort();
        const MMSFUNC::FieldCollectionForPZ table;
        for (int32_t index = 0; index < MMSFUNC::FieldCollectionForPZ::kFieldCount; ++index) {
            const char* name = table.fieldInfo(index)->fieldName;
            auto field = std::make_unique<MMS::Field>(nullptr, modelLock());
            const std::string file = std::string("mms_") + name + ".xml";
            if (mmsBuildFieldFromXmlFile(field.get(), name, sizeOf(name), name, sizeOf(name), TZ8_DESCRIPTOR_DIR,
                    sizeOf(TZ8_DESCRIPTOR_DIR), file.c_str(), sizeOf(file.c_str()), kMmsDefinitionModeActivate)
                    != 0
                || DeviceControl::MMSBroker::getInstance()->registerField(
                       field.get(), name, DeviceControl::MMSBroker::kAccessReadWrite, 0)
                    != 0)
                std::abort();
            // The broker was given the raw pointer before this move. Moving the unique_ptr leaves
            // the Field where it is, so the registered pointer stays valid for as long as the
            // model lives.
            m_fields[index] = std::move(field);
        }
        if (MMSFUNC::openFacades() != 0)
            std::abort();
        MMSFUNC::bindConsoleStorage();
    }

private:
    std::unique_ptr<MMS::Field> m_fields[MMSFUNC::FieldCollectionForPZ::kFieldCount];
};

// Built on the first call and then shared by all three benchmarks. That happens while address() is
// evaluated, before the timed loop begins.
ConsoleModel& model()
{
    static ConsoleModel instance;
    return instance;
}

MMSFUNC::MMSAddress address(const char* path)
{
    // Called only for its effect: the fields and facades must be in place before an address is
    // made.
    model();
    MMSFUNC::FieldCollectionForPZ collection;
    MMSFUNC::MMSAddress result(&collection, MMSFUNC::FieldCollectionForPZ::kMixingRow, nullptr, path);
    // A depth of 0 is treated as a path that did not resolve. The first level is then set to index
    // 5, so the queries go to one particular channel.
    if (result.depth() == 0 || result.setIndex(0, 5) != 0)
        std::abort();
    return result;
}

// Sets the lookup anew for each run, so no benchmark inherits the one left by the benchmark before
// it and they can run in any order. It is set outside the loop and is not timed.
void queryDefaults(benchmark::State& state, const MMSFUNC::MMSAddress& target, MMSFUNC::DefaultValueLookup lookup)
{
    MMSFUNC::setDefaultValueLookup(lookup);
    KVariant value;
    for (auto _ : state) {
        if (target.getDefaultValue(value) != 0)
            std::abort();
        benchmark::DoNotOptimize(value);
    }
}

// Passes no lookup, so the definition answers directly.
void BM_DefinitionDefaultFloor(benchmark::State& state)
{
    queryDefaults(state, address("InputChannel/Fader/Level"), nullptr);
}

// The same address as the floor, so the difference between the two is the cost of a lookup that
// finds no row.
void BM_InitialValueWithoutRow(benchmark::State& state)
{
    queryDefaults(state, address("InputChannel/Fader/Level"), &ZEPHRA::ZephraInitialValues::getInitialValue);
}

// Uses another address, as this case needs a parameter that has a row. Its difference from the
// floor therefore also contains the difference between the two parameters.
void BM_InitialValueWithRow(benchmark::State& state)
{
    queryDefaults(state, address("InputChannel/Label/Name"), &ZEPHRA::ZephraInitialValues::getInitialValue);
}

} // namespace

BENCHMARK(BM_DefinitionDefaultFloor);
BENCHMARK(BM_InitialValueWithoutRow);
BENCHMARK(BM_InitialValueWithRow);
