// The GUI's road of one write: Private_ModelData -> ModelCore -> facade -> field (model lock,
// one other subscriber), beside the same write made on the facade directly; and the drain of the
// GUI's change list (processChanges) after 1, 100 and 10000 writes to distinct elements.
#include <benchmark/benchmark.h>

#include "ModelFramework/IModelData.h"
#include "ModelFramework/ModelCore.h"
#include "devctrl/ReadwriteFacade.h"
#include "devctrl/devctrl_MMSMutex.h"
#include "klib/KVariant.h"
#include "mms/Field.h"
#include "mms/IEventFlagTrigger.h"
#include "mms/MmsDefinitionReader.h"
#include "os/os.h"

#include <cstring>
#include <memory>

namespace {

constexpr uint32_t kGuiKey = 0x80000000u;
constexpr uint32_t kOtherKey = 0x10001;
constexpr uint32_t kChannels = 10000;

// "Bench": Ch[10000] { Level uint8, Gain int16 }.
constexpr const char* kDefinition = "<function name=\"Bench\" collections=\"2\" parameters=\"2\" stringsize=\"16\">"
                                    "<collections><collection name=\"Ch\" arraysize=\"10000\">"
                                    "<parameter name=\"Level\" type=\"uint8_t\"/>"
                                    "<parameter name=\"Gain\" type=\"int16_t\"/>"
                                    "</collection></collections></function>";

class QuietTrigger : public MMS::IEventFlagTrigger {
public:
    int32_t trigger(uint32_t, uint32_t, MMS::WakeupList) override { return 0; }
};

// The model lock, one field with the GUI's facade and core, and another subscriber.
class GuiModel {
public:
    GuiModel()
    {
        static const int32_t initialized = osInitialize();
        (void)initialized;
        m_field = std::make_unique<MMS::Field>(&m_trigger, &m_lock);
        mmsBuildFieldFromXmlText(m_field.get(), "Bench", 6, "Bench", 6, kDefinition,
            static_cast<uint32_t>(std::strlen(kDefinition)), kMmsDefinitionModeActivate);
        m_field->subscribe(0, kOtherKey, 1, 0);
        m_facade = std::make_unique<DeviceControl::ReadwriteFacade>(m_field.get(), kGuiKey, nullptr, nullptr, 0);
        m_facade->subscribe(0, 1, 0);
        m_core = std::make_unique<ModelFramework::ModelCore>(m_facade.get(), 1, nullptr, kGuiKey);
    }

    ~GuiModel()
    {
        m_core.reset();
        m_facade.reset();
    }

    ModelFramework::ModelCore& core() { return *m_core; }
    DeviceControl::ReadwriteFacade& facade() { return *m_facade; }

private:
    QuietTrigger m_trigger;
    DeviceControl::MMSMutex m_lock;
    std::unique_ptr<MMS::Field> m_field;
    std::unique_ptr<DeviceControl::ReadwriteFacade> m_facade;
    std::unique_ptr<ModelFramework::ModelCore> m_core;
};

const KVariant kValues[] = { KVariant(int32_t { 100 }), KVariant(int32_t { -100 }) };

void guiWriteThroughModelData(benchmark::State& state)
{
    GuiModel model;
    ModelFramework::IModelData* gain = nullptr;
    model.core().getModelDataByPath(&gain, "Ch:5/Gain:0", 11);
    gain->hold();
    uint32_t turn = 0;
    for (auto _ : state) {
        const int32_t result = gain->setValue(kValues[turn++ & 1], 1);
        benchmark::DoNotOptimize(result);
    }
    gain->unhold();
    gain->release();
}
BENCHMARK(guiWriteThroughModelData);

void sameWriteOnTheFacade(benchmark::State& state)
{
    GuiModel model;
    const uint32_t ids[] = { 0, 1 };
    const uint32_t indexes[] = { 5, 0 };
    uint32_t turn = 0;
    for (auto _ : state) {
        const int32_t result
            = model.facade().setValue(kValues[turn++ & 1], "Bench", ids, indexes, 2, 1, 1, 0, 0, nullptr);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(sameWriteOnTheFacade);

void drainAfterWrites(benchmark::State& state)
{
    GuiModel model;
    const uint32_t writes = static_cast<uint32_t>(state.range(0));
    const uint32_t ids[] = { 0, 1 };
    uint32_t turn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (uint32_t channel = 0; channel < writes; ++channel) {
            const uint32_t indexes[] = { channel % kChannels, 0 };
            model.facade().setValue(kValues[turn & 1], "Bench", ids, indexes, 2, 1, 1, 0, 0, nullptr);
        }
        ++turn;
        state.ResumeTiming();
        benchmark::DoNotOptimize(model.core().processChanges());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * writes);
}
BENCHMARK(drainAfterWrites)->Arg(1)->Arg(100)->Arg(10000);

} // namespace
