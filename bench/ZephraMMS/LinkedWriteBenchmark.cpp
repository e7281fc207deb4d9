// The cost the parameter links add to a "Mixing" fader write: on an unpaired channel (no node
// acts) and on a stereo-paired one (mirrored on the partner), with the console's full node table,
// against the floor, the same write on a field without a plug-in. The same for a "Volatile" cue
// switch toggled under the cue stack.
#include <benchmark/benchmark.h>

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_FieldInfo.h"
#include "ZephraMMS/ZephraMMSLinkPluginManager.h"
#include "devctrl/devctrl_MMSMutex.h"
#include "klib/KVariant.h"
#include "mms/Field.h"
#include "mms/MmsDefinitionReader.h"
#include "os/os.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace {

uint32_t sizeOf(const char* text)
{
    return static_cast<uint32_t>(std::strlen(text) + 1);
}

MMS::IMutex* modelLock()
{
    static DeviceControl::MMSMutex lock;
    return &lock;
}

// The fields the links need, built from the shipped definitions; the hook runs while each field
// configures.
class Fields : public MMSFUNC::FieldCollection {
public:
    using Hook = std::function<void(MMS::IField*, int32_t)>;

    explicit Fields(const Hook& hook)
    {
        for (int32_t index : { 0, 1, 3, 5, 6, 9, 12 }) {
            const char* name = m_table.fieldInfo(index)->fieldName;
            auto field = std::make_unique<MMS::Field>(nullptr, modelLock());
            const std::string file = std::string("mms_") + name + ".xml";
            if (mmsBuildFieldFromXmlFile(field.get(), name, sizeOf(name), name, sizeOf(name), TZ8_DESCRIPTOR_DIR,
                    sizeOf(TZ8_DESCRIPTOR_DIR), file.c_str(), sizeOf(file.c_str()), kMmsDefinitionModePrepare)
                != 0)
                std::abort();
            if (hook)
                hook(field.get(), index);
            if (field->endConfigure(1) != 0)
                std::abort();
            m_fields[index] = std::move(field);
        }
    }

    MMS::IField* facade(int32_t index) const override
    {
        return index >= 0 && index < kCount ? m_fields[index].get() : nullptr;
    }
    const MMSFUNC::FieldInfo* fieldInfo(int32_t index) const override { return m_table.fieldInfo(index); }
    int32_t fieldCount() const override { return kCount; }
    int32_t reserved4() const override { return 0; }

private:
    static constexpr int32_t kCount = MMSFUNC::FieldCollectionForPZ::kFieldCount;
    MMSFUNC::FieldCollectionForPZ m_table;
    std::unique_ptr<MMS::Field> m_fields[kCount];
};

// One parameter written back and forth between two values; each write must answer expected.
struct Toggle {
    const char* root;
    const char* path;
    uint32_t indexes[5];
    KVariant first;
    KVariant second;
};

void writeToggled(benchmark::State& state, MMS::IField& field, const Toggle& toggle, int32_t expected)
{
    const uint32_t pathSize = sizeOf(toggle.path);
    bool first = true;
    for (auto _ : state) {
        const int32_t result = field.setValueByPath(first ? toggle.first : toggle.second, toggle.root, toggle.path,
            pathSize, toggle.indexes, 5, 0, 0, 0, 0, 0, nullptr);
        first = !first;
        if ((result & ~0x400) != expected)
            state.SkipWithError("the write did not change the value as expected");
        benchmark::DoNotOptimize(result);
    }
}

void writeFaders(benchmark::State& state, MMS::IField& mixing, int32_t expected = 0x100)
{
    const Toggle faders { "Mixing", "InputChannel/Fader/Level", { 3, 0, 0, 0, 0 }, KVariant(int32_t(-1000)),
        KVariant(int32_t(0)) };
    writeToggled(state, mixing, faders, expected);
}

const Toggle kInputCue { "Volatile", "Cue/InputChannel/On", { 0, 3, 0, 0, 0 }, KVariant(uint32_t(1)),
    KVariant(uint32_t(0)) };

void BM_MixingWriteWithoutPlugin(benchmark::State& state)
{
    osInitialize();
    Fields fields(nullptr);
    writeFaders(state, *fields.facade(0));
}
BENCHMARK(BM_MixingWriteWithoutPlugin);

void BM_MixingWriteWithLinkNodes(benchmark::State& state)
{
    osInitialize();
    ZEPHRA::ZephraMMSLinkPluginManager manager;
    {
        Fields fields([&manager](MMS::IField* field, int32_t index) { manager.registerPlugin(field, index); });
        if (manager.buildNodes(&fields) != 0)
            state.SkipWithError("the link nodes were not built");
        writeFaders(state, *fields.facade(0));
    } // the fields go before the manager
}
BENCHMARK(BM_MixingWriteWithLinkNodes);

void BM_MixingWriteMirroredOnPair(benchmark::State& state)
{
    osInitialize();
    ZEPHRA::ZephraMMSLinkPluginManager manager;
    {
        Fields fields([&manager](MMS::IField* field, int32_t index) { manager.registerPlugin(field, index); });
        static const char kRelation[] = "InputChannel/Signal/Relation";
        uint32_t input3[5] = { 3, 0, 0, 0, 0 };
        if (manager.buildNodes(&fields) != 0
            || fields.facade(0)->setValueByPath(KVariant(static_cast<uint32_t>(128)), "Mixing", kRelation,
                   sizeof(kRelation), input3, 5, 0, 0, 0, 0, 0, nullptr)
                < 0)
            state.SkipWithError("inputs 3 and 4 were not paired");
        writeFaders(state, *fields.facade(0), 0x900);
    }
}
BENCHMARK(BM_MixingWriteMirroredOnPair);

void BM_CueSwitchWithoutPlugin(benchmark::State& state)
{
    osInitialize();
    Fields fields(nullptr);
    writeToggled(state, *fields.facade(6), kInputCue, 0x100);
}
BENCHMARK(BM_CueSwitchWithoutPlugin);

// Mix cue: switching on forms a group and writes "Cue/ActiveCategory", switching off drops it.
void BM_CueSwitchWithCueStack(benchmark::State& state)
{
    osInitialize();
    ZEPHRA::ZephraMMSLinkPluginManager manager;
    {
        Fields fields([&manager](MMS::IField* field, int32_t index) { manager.registerPlugin(field, index); });
        if (manager.buildNodes(&fields) != 0)
            state.SkipWithError("the link nodes were not built");
        writeToggled(state, *fields.facade(6), kInputCue, 0x900);
    }
}
BENCHMARK(BM_CueSwitchWithCueStack);

} // namespace
