// The cost of one setValue on a running root (two subscriptions, one link plug-in on the path)
// against the physical floor: storing the same bytes into the data image under the same lock;
// and a scene recall's worth of writes (every parameter of the shipped "Mixing" field, each
// over all its elements through setValues) against a memcpy of the root's data size.
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "klib/KVariant.h"
#include "klib/KVariantArray.h"
#include "mms/Field.h"
#include "mms/MmsDefinitionReader.h"
#include "mms/ParameterInfo.h"
#include "mms/BasedPlugin.h"
#include "mms/IMutex.h"
#include "mms/MutexLock.h"
#include "mms/ParameterType.h"
#include "mms/Root.h"
#include "mms/RootInfo.h"
#include "mms/SharedMemWrapper.h"

namespace {

// The writer side of the model lock as the fields take it for a write.
class WriterMutex : public MMS::IMutex {
public:
    // Only the exclusive pair below really locks. The shared and parameter pairs report success
    // without taking anything, so this class gives no protection to readers.
    int32_t lockShared() override { return 0; }
    int32_t unlockShared() override { return 0; }
    int32_t lockExclusive() override
    {
        m_mutex.lock();
        return 0;
    }
    int32_t unlockExclusive() override
    {
        m_mutex.unlock();
        return 0;
    }
    int32_t lockParameter() override { return 0; }
    int32_t unlockParameter() override { return 0; }

private:
    // Recursive, so a thread that already holds the lock for a write can take it again further
    // down without blocking itself.
    std::recursive_mutex m_mutex;
};

// A link plug-in that accepts every change and does nothing, so a benchmark pays for the call to
// it and not for any work inside.
class QuietPlugin : public MMS::BasedPlugin {
public:
    int32_t onChanged(const KVariant&, const KVariant*, uint32_t, const uint32_t*, const uint32_t*, uint32_t,
        MMS::ILinkReason*, MMS::MMS_PLUGIN_STRUCT*) override
    {
        return 0;
    }
    // The table handed out is the member itself, one entry long, so the plug-in has to outlive
    // whoever keeps the pointer.
    int32_t getAddressTable(MMS::LinkAddressEntry** table, uint32_t* count) override
    {
        *table = &m_entry;
        *count = 1;
        return 0;
    }

private:
    MMS::LinkAddressEntry m_entry { "Gain", {}, 0, 0 };
};

// "Bench": Ch[32] { Level uint8, Gain int16 }; Ch is id 0, Gain id 1.
class BenchRoot {
public:
    BenchRoot()
    {
        int32_t result = -1;
        m_root.reset(new (std::nothrow) MMS::Root(&result, &m_memory, &m_memory, &m_memory, "Bench", 2, 2, 0));
        uint32_t id = 0;
        // The id path of the parent collection. Ch is added first and has id 0, and both
        // parameters and the plug-in are then attached under that path.
        const uint32_t channel[] = { 0 };
        m_root->addCollection(&id, nullptr, 0, "Ch", 32);
        m_root->addParameter(&id, channel, 1, "Level", 1, MMS::kTypeUInt8, nullptr, nullptr, nullptr, nullptr, nullptr,
            nullptr, 0, 0, 0);
        m_root->addParameter(
            &id, channel, 1, "Gain", 1, MMS::kTypeInt16, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0);
        m_root->prepare(0);
        m_root->registerPlugin(&m_plugin, channel, 1);
        m_root->activate(0);
        // This subscriber has the same number, 0x10001, that setValueOnRunningRoot() passes with
        // its writes; the second one has a different number.
        m_root->subscribe(0, 0x10001, 1);
        m_root->subscribe(0, 0x80000000u, 1);
        MMS::RootInfo info;
        m_root->getRootInfo(&info);
        // Fetched once, after activation, and kept for gainBytes(). The pointer belongs to the
        // root's image and is valid only as long as this object.
        m_data = info.dataImage;
    }

    MMS::Root& root() { return *m_root; }
    // Ch[5].Gain: element size 3 (Level, Gain), Gain at byte 1 of the element.
    uint8_t* gainBytes() { return m_data + 5 * 3 + 1; }

private:
    // Members are destroyed in reverse order, so the root goes first, while the memory wrapper and
    // the plug-in it was given pointers to still exist. Keep both declared above m_root.
    MMS::SharedMemWrapper m_memory;
    QuietPlugin m_plugin;
    std::unique_ptr<MMS::Root> m_root;
    uint8_t* m_data = nullptr;
};

void setValueOnRunningRoot(benchmark::State& state)
{
    BenchRoot bench;
    WriterMutex mutex;
    // Ids and indexes pair up level by level: id 0 with index 5 is Ch[5], and id 1 with index 0 is
    // the single Gain inside it, the same element that gainBytes() addresses.
    const uint32_t ids[] = { 0, 1 };
    const uint32_t indexes[] = { 5, 0 };
    const KVariant values[] = { KVariant(int32_t { 100 }), KVariant(int32_t { -100 }) };
    uint32_t turn = 0;
    for (auto _ : state) {
        // Constructed inside the loop, so locking and unlocking are part of each measured pass,
        // here and in the plain store below.
        MMS::MutexLock lock(&mutex, MMS::MutexLock::kExclusive);
        const int32_t result
            = bench.root().setValue(values[turn++ & 1], ids, indexes, 2, 1, 0, 0, 0, 0x10001, nullptr, 0);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(setValueOnRunningRoot);

void plainStoreUnderTheLock(benchmark::State& state)
{
    BenchRoot bench;
    WriterMutex mutex;
    const int16_t values[] = { 100, -100 };
    uint32_t turn = 0;
    uint8_t* target = bench.gainBytes();
    for (auto _ : state) {
        MMS::MutexLock lock(&mutex, MMS::MutexLock::kExclusive);
        // Copying bytes makes no demand on the target's alignment, which the packed 3-byte element
        // does not promise for an int16_t.
        std::memcpy(target, &values[turn++ & 1], sizeof(int16_t));
        // Makes the compiler treat the stored bytes as read, so it cannot drop or merge the stores
        // of successive passes.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(plainStoreUnderTheLock);

// One parameter of the recall: its ids, the last index of every level, and two values to flip
// between (its minimum and maximum, or two short texts).
struct RecallTarget {
    std::vector<uint32_t> ids;
    std::vector<uint32_t> lastIndexes;
    std::unique_ptr<KVariantArray> values[2];
};

// Builds an array of the value's own type with that value at position 0. recall() hands this one
// array to setValues() for a parameter's whole index range.
std::unique_ptr<KVariantArray> fillArray(const KVariant& value)
{
    const bool text = value.getType() == KVariant::TypeString;
    auto array = std::make_unique<KVariantArray>(value.getType(), text ? 8u : 4u, 1u);
    array->setAt(0, value);
    return array;
}

// Walks the field depth first and adds one target per parameter. ids and lastIndexes act as a
// shared stack for the current path: each child pushes one entry on both and pops it afterwards,
// so they return to the caller unchanged. Start with both empty to cover the whole field.
void collectParameters(MMS::IField& field, std::vector<uint32_t>& ids, std::vector<uint32_t>& lastIndexes,
    std::vector<RecallTarget>& targets)
{
    // Taken before any push, so it is the parent's depth for the child count, and depth + 1 is the
    // length of the path that includes the child.
    const auto depth = static_cast<uint32_t>(ids.size());
    uint32_t count = 0;
    field.getChildCount(&count, "Mixing", ids.data(), depth);
    for (uint32_t child = 0; child < count; ++child) {
        ids.push_back(child);
        uint8_t parameter = 0;
        uint32_t size = 1;
        field.isParameter(&parameter, "Mixing", ids.data(), depth + 1);
        field.getArraySize(&size, "Mixing", ids.data(), depth + 1);
        // An inclusive last index: an array of 32 gives 31, a single element gives 0.
        lastIndexes.push_back(size - 1);
        if (parameter == 0) {
            collectParameters(field, ids, lastIndexes, targets);
        } else {
            MMS::ParameterInfo info;
            field.getParameterInfo(&info, "Mixing", ids.data(), depth + 1);
            // Copies the path, because the walk goes on changing both vectors after this target is
            // stored.
            RecallTarget target { ids, lastIndexes, {} };
            if (info.type == MMS::kTypeString) {
                target.values[0] = fillArray(KVariant("a", 1));
                target.values[1] = fillArray(KVariant("b", 1));
            } else {
                // A parameter without a stated minimum or maximum falls back to 0 or 1, so both
                // turns have a value to write.
                target.values[0] = fillArray(info.minimum.isValid() ? info.minimum : KVariant(int32_t { 0 }));
                target.values[1] = fillArray(info.maximum.isValid() ? info.maximum : KVariant(int32_t { 1 }));
            }
            // Moved, since the unique_ptr members make a target impossible to copy.
            targets.push_back(std::move(target));
        }
        ids.pop_back();
        lastIndexes.pop_back();
    }
}

// The shipped "Mixing" field, running, with one subscriber, and the list of its parameters.
class MixingField {
public:
    // Loads the whole definition into memory, builds and activates the field from it, then lists
    // its parameters and asks for its data size. Failures do not throw; callers learn of them
    // through ready().
    MixingField()
    {
        std::ifstream file(TZ8_MIXING_DEFINITION, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        m_ready = mmsBuildFieldFromXmlText(&m_field, "Mixing", 6, "Mixing", 6, text.data(),
                      static_cast<uint32_t>(text.size()), kMmsDefinitionModeActivate)
            >= 0;
        m_field.subscribe(0, 0x10001, 1, 0);
        std::vector<uint32_t> ids;
        std::vector<uint32_t> lastIndexes;
        collectParameters(m_field, ids, lastIndexes, m_targets);
        MMS::RootInfo info;
        if (m_field.getNodeImageInfo(&info, "Mixing", nullptr, nullptr, 0) >= 0)
            m_dataSize = info.dataSize;
    }

    // All three are needed: a field that was built, at least one parameter to write and a known
    // data size. m_dataSize stays 0 when the image query fails.
    bool ready() const { return m_ready && !m_targets.empty() && m_dataSize > 0; }
    uint32_t dataSize() const { return m_dataSize; }

    // Every parameter over all its elements, to value `turn`; false on a failed write.
    bool recall(uint32_t turn)
    {
        // The first index at each level. It has room for five levels, so the paths collected must
        // not be deeper than that.
        const uint32_t zero[5] = {};
        // Each write spans index 0 up to the last index at each level. The first failing write
        // ends the recall, leaving later parameters at their former values. `turn` indexes a pair,
        // so it must be 0 or 1.
        for (const RecallTarget& target : m_targets) {
            if (m_field.setValues(*target.values[turn], "Mixing", target.ids.data(), zero, target.lastIndexes.data(),
                    static_cast<uint32_t>(target.ids.size()), 1, 1, 1, 1, 0, 0, nullptr, 0)
                < 0)
                return false;
        }
        return true;
    }

private:
    MMS::Field m_field { nullptr, nullptr };
    std::vector<RecallTarget> m_targets;
    uint32_t m_dataSize = 0;
    bool m_ready = false;
};

void sceneRecallThroughSetValues(benchmark::State& state)
{
    MixingField field;
    if (!field.ready()) {
        state.SkipWithError("the Mixing field was not built");
        return;
    }
    uint32_t turn = 0;
    for (auto _ : state) {
        if (!field.recall(turn++ & 1)) {
            state.SkipWithError("a write failed");
            return;
        }
    }
    // Both recall benchmarks count the root's data size once per pass, so their byte rates can be
    // compared directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * field.dataSize());
}
BENCHMARK(sceneRecallThroughSetValues);

void sceneRecallFloorMemcpy(benchmark::State& state)
{
    MixingField field;
    // The field is built only to learn its size. The two scenes are filled with 1 and 2, so every
    // copy changes every byte.
    std::vector<uint8_t> scenes[2] = { std::vector<uint8_t>(field.dataSize(), 1), std::vector<uint8_t>(field.dataSize(), 2) };
    std::vector<uint8_t> data(field.dataSize());
    uint32_t turn = 0;
    for (auto _ : state) {
        std::memcpy(data.data(), scenes[turn++ & 1].data(), data.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * field.dataSize());
}
BENCHMARK(sceneRecallFloorMemcpy);

} // namespace
