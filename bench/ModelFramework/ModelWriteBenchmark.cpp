// The GUI's road of one write: Private_ModelData -> ModelCore -> facade -> field (model lock,
// one other subscriber), beside the same write made on the facade directly; a fader move end to
// end (write, drain, one observer call); and the drain of the GUI's change list (processChanges)
// after 1 to 100,000 writes to distinct elements, beside its floor: finding the same number of
// set bits in a plain bit vector.
#include <benchmark/benchmark.h>

#include "ModelFramework/IModelData.h"
#include "ModelFramework/IModelDataObserver.h"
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
#include <vector>

namespace {

constexpr uint32_t kGuiKey = 0x80000000u;
constexpr uint32_t kOtherKey = 0x10001;
constexpr uint32_t kChannels = 50000;
constexpr uint32_t kLevelId = 0;
constexpr uint32_t kGainId = 1;

// "Bench": Ch[50000] { Level uint8, Gain int16 }: 100,000 elements to change.
constexpr const char* kDefinition = "<function name=\"Bench\" collections=\"2\" parameters=\"2\" stringsize=\"16\">"
                                    "<collections><collection name=\"Ch\" arraysize=\"50000\">"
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

class CountingObserver : public ModelFramework::IModelDataObserver {
public:
    void onModelDataChanged(ModelFramework::IModelData*, int32_t) override { ++calls; }
    uint64_t calls = 0;
};

// A fader move as the GUI makes it: the write through the bound model data, the drain of the
// GUI's change list, and the one observer call it brings.
void faderMoveEndToEnd(benchmark::State& state)
{
    GuiModel model;
    ModelFramework::IModelData* gain = nullptr;
    model.core().getModelDataByPath(&gain, "Ch:5/Gain:0", 11);
    gain->hold();
    CountingObserver observer;
    gain->addObserver(&observer);
    uint32_t turn = 0;
    for (auto _ : state) {
        gain->setValue(kValues[turn++ & 1], 1);
        model.core().processChanges();
    }
    if (observer.calls != static_cast<uint64_t>(state.iterations()))
        state.SkipWithError("the observer was not called once per move");
    gain->removeObserver(&observer);
    gain->unhold();
    gain->release();
}
BENCHMARK(faderMoveEndToEnd);

const KVariant kSmallValues[] = { KVariant(int32_t { 1 }), KVariant(int32_t { 2 }) };

// Write i goes to Ch[i % 50000].Gain for the first 50,000, then to the Levels.
void drainAfterWrites(benchmark::State& state)
{
    GuiModel model;
    const uint32_t writes = static_cast<uint32_t>(state.range(0));
    uint32_t turn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (uint32_t write = 0; write < writes; ++write) {
            const uint32_t ids[] = { 0, write < kChannels ? kGainId : kLevelId };
            const uint32_t indexes[] = { write % kChannels, 0 };
            if (model.facade().setValue(kSmallValues[turn & 1], "Bench", ids, indexes, 2, 1, 1, 0, 0, nullptr) < 0) {
                state.SkipWithError("a write failed");
                return;
            }
        }
        ++turn;
        state.ResumeTiming();
        benchmark::DoNotOptimize(model.core().processChanges());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * writes);
}
BENCHMARK(drainAfterWrites)->Arg(1)->Arg(100)->Arg(10000)->Arg(100000);

// The floor of the drain: the same number of set bits, spread over a plain bit vector of the
// model's slot count, found and cleared word by word.
void drainFloorPlainBitVector(benchmark::State& state)
{
    const uint32_t bits = static_cast<uint32_t>(state.range(0));
    std::vector<uint64_t> words((2 * kChannels + 1 + 63) / 64);
    for (auto _ : state) {
        state.PauseTiming();
        for (uint32_t bit = 0; bit < bits; ++bit) {
            const uint32_t slot = 1 + (bit < kChannels ? 2 * bit : 2 * (bit - kChannels) + 1);
            words[slot / 64] |= uint64_t { 1 } << (slot % 64);
        }
        state.ResumeTiming();
        uint64_t found = 0;
        for (std::size_t word = 0; word < words.size(); ++word) {
            while (words[word] != 0) {
                found += word * 64 + static_cast<uint64_t>(__builtin_ctzll(words[word]));
                words[word] &= words[word] - 1;
            }
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * bits);
}
BENCHMARK(drainFloorPlainBitVector)->Arg(1)->Arg(100)->Arg(10000)->Arg(100000);

} // namespace
