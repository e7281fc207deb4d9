// One fader write repeated across a full link group (all 22 linkable channels: 16 input
// channels, 2 stereo inputs, 4 effect returns), relative (fader level) and absolute (fader on),
// beside its floor: the same 22 stores made as plain writes on fields without a linker.
#include <benchmark/benchmark.h>

#include "MMSFunc/ChannelLink/mmsf_ChannelLinkManager.h"
#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_FieldInfo.h"
#include "devctrl/devctrl_MMSMutex.h"
#include "klib/KVariant.h"
#include "mms/Field.h"
#include "mms/MmsDefinitionReader.h"
#include "os/os.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr int32_t kFieldCount = MMSFUNC::FieldCollectionForPZ::kFieldCount;
// Runs parallel to kChannels: the same index gives a kind's name and its number of channels, 16 +
// 2 + 4 = 22. The item counts below repeat that 22 as a literal.
constexpr const char* kKinds[] = { "InputChannel", "StInChannel", "FxRtnChannel" };
constexpr uint32_t kChannels[] = { 16, 2, 4 };

// Includes the terminating zero, so "InputChannel" gives 13.
uint32_t sizeOf(const char* text)
{
    return static_cast<uint32_t>(std::strlen(text) + 1);
}

// The fields the engine works on, built from the shipped definitions.
class BenchFields : public MMSFUNC::FieldCollection {
public:
    BenchFields()
    {
        // A function-local static, so the call runs once per process and before the first field is
        // built, however many collections are made.
        static const int32_t initialized = osInitialize();
        (void)initialized;
        // Only these five entries are built. The others stay null, and facade returns null for
        // them just as for an index out of range.
        for (int32_t index : { 0, 1, 3, 6, 7 }) {
            const char* name = m_table.fieldInfo(index)->fieldName;
            const std::string file = std::string("mms_") + name + ".xml";
            m_fields[index] = std::make_unique<MMS::Field>(nullptr, &m_lock);
            mmsBuildFieldFromXmlFile(m_fields[index].get(), name, sizeOf(name), name, sizeOf(name), TZ8_DESCRIPTOR_DIR,
                sizeOf(TZ8_DESCRIPTOR_DIR), file.c_str(), sizeOf(file.c_str()), kMmsDefinitionModeActivate);
        }
    }
    MMS::IField* facade(int32_t index) const override
    {
        return index >= 0 && index < kFieldCount ? m_fields[index].get() : nullptr;
    }
    const MMSFUNC::FieldInfo* fieldInfo(int32_t index) const override { return m_table.fieldInfo(index); }
    int32_t fieldCount() const override { return kFieldCount; }
    int32_t reserved4() const override { return 0; }

    // The node ids of a Mixing path (depth 3 for the fader parameters).
    void resolve(const std::string& path, uint32_t* ids)
    {
        uint32_t depth = 0;
        // The callers pass arrays of five ids, matching the limit given here. The depth found is
        // dropped, because write relies on a fixed depth of 3.
        m_fields[0]->resolvePath(ids, &depth, 5, nullptr, path.c_str(), sizeOf(path.c_str()));
    }

    // Takes ids resolved beforehand, so a timed loop spends nothing on parsing a path. The channel
    // goes into the first index.
    int32_t write(const uint32_t* ids, uint32_t channel, int32_t value)
    {
        const uint32_t indexes[5] = { channel, 0, 0, 0, 0 };
        return m_fields[0]->setValue(KVariant(value), nullptr, ids, indexes, 3, 0, 1, 0, 0, 0, nullptr);
    }

    // The slower form by path, used for the set-up in FullGroup.
    int32_t write(const std::string& path, uint32_t channel, int32_t value)
    {
        const uint32_t indexes[5] = { channel, 0, 0, 0, 0 };
        return m_fields[0]->setValueByPath(
            KVariant(value), nullptr, path.c_str(), sizeOf(path.c_str()), indexes, 5, 0, 1, 0, 0, 0, nullptr);
    }

private:
    // Declared before m_fields so that it is destroyed after the fields, which hold its address.
    DeviceControl::MMSMutex m_lock;
    MMSFUNC::FieldCollectionForPZ m_table;
    std::unique_ptr<MMS::Field> m_fields[kFieldCount];
};

// Every linkable channel in group 1 with the fader and channel-on switches on.
class FullGroup {
public:
    // Group ids and switches are written before the manager gets the fields, so these writes are
    // plain stores and are not repeated across the group.
    FullGroup()
    {
        for (int32_t kind = 0; kind < 3; ++kind) {
            for (uint32_t channel = 0; channel < kChannels[kind]; ++channel)
                fields.write(std::string(kKinds[kind]) + "/ChannelLink/GroupId", channel, 1);
        }
        for (const char* key : { "ChannelLink/Input/Fader", "ChannelLink/Input/ChannelOn" }) {
            // The 1 in the second place is the group id that every channel was given above.
            const uint32_t indexes[5] = { 0, 1, 0, 0, 0 };
            fields.facade(0)->setValueByPath(
                KVariant(int32_t { 1 }), nullptr, key, sizeOf(key), indexes, 5, 0, 1, 0, 0, 0, nullptr);
        }
        manager.initialize(&fields, 0x10021, 0x20021, 1, nullptr, 0);
    }

    // Declared before the manager, so the manager is destroyed first, while the fields it points
    // to still exist.
    BenchFields fields;
    MMSFUNC::ChannelLinkManager manager;
};

void BM_LinkedFaderLevelWrite(benchmark::State& state)
{
    FullGroup group;
    uint32_t ids[5] = {};
    group.fields.resolve("InputChannel/Fader/Level", ids);
    int32_t value = 0;
    for (auto _ : state) {
        // Alternates between -1000 and 0, so each write differs from the value stored before it.
        value = value == 0 ? -1000 : 0;
        benchmark::DoNotOptimize(group.fields.write(ids, 0, value));
    }
    // One write counts as 22 items, the written channel included, so the rate is per store like
    // that of the plain writes.
    state.SetItemsProcessed(state.iterations() * 22);
}
BENCHMARK(BM_LinkedFaderLevelWrite);

void BM_LinkedFaderOnWrite(benchmark::State& state)
{
    FullGroup group;
    uint32_t ids[5] = {};
    group.fields.resolve("InputChannel/Fader/On", ids);
    int32_t value = 0;
    for (auto _ : state) {
        // Switches between 1 and 0, so here too no write repeats the stored value.
        value = 1 - value;
        benchmark::DoNotOptimize(group.fields.write(ids, 0, value));
    }
    state.SetItemsProcessed(state.iterations() * 22);
}
BENCHMARK(BM_LinkedFaderOnWrite);

// The floor: the 22 stores as plain writes, no linker on the root.
void BM_PlainFaderLevelWrites(benchmark::State& state)
{
    BenchFields fields;
    // One row of ids per kind, since the same parameter lies under a different node for each; the
    // channel is chosen only by index.
    uint32_t ids[3][5] = {};
    for (int32_t kind = 0; kind < 3; ++kind)
        fields.resolve(std::string(kKinds[kind]) + "/Fader/Level", ids[kind]);
    int32_t value = 0;
    for (auto _ : state) {
        value = value == 0 ? -1000 : 0;
        // Makes the 22 stores one by one with a single value, the same result a linked write of
        // the fader level spreads from channel 0.
        for (int32_t kind = 0; kind < 3; ++kind) {
            for (uint32_t channel = 0; channel < kChannels[kind]; ++channel)
                benchmark::DoNotOptimize(fields.write(ids[kind], channel, value));
        }
    }
    state.SetItemsProcessed(state.iterations() * 22);
}
BENCHMARK(BM_PlainFaderLevelWrites);

} // namespace

BENCHMARK_MAIN();
