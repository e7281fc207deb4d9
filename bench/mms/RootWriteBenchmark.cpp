// The cost of one setValue on a running root (two subscriptions, one link plug-in on the path)
// against the physical floor: storing the same bytes into the data image under the same lock.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <new>

#include "klib/KVariant.h"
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
    std::recursive_mutex m_mutex;
};

class QuietPlugin : public MMS::BasedPlugin {
public:
    int32_t onChanged(const KVariant&, const KVariant*, uint32_t, const uint32_t*, const uint32_t*, uint32_t,
        MMS::ILinkReason*, MMS::MMS_PLUGIN_STRUCT*) override
    {
        return 0;
    }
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
        const uint32_t channel[] = { 0 };
        m_root->addCollection(&id, nullptr, 0, "Ch", 32);
        m_root->addParameter(&id, channel, 1, "Level", 1, MMS::kTypeUInt8, nullptr, nullptr, nullptr, nullptr, nullptr,
            nullptr, 0, 0, 0);
        m_root->addParameter(
            &id, channel, 1, "Gain", 1, MMS::kTypeInt16, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0);
        m_root->prepare(0);
        m_root->registerPlugin(&m_plugin, channel, 1);
        m_root->activate(0);
        m_root->subscribe(0, 0x10001, 1);
        m_root->subscribe(0, 0x80000000u, 1);
        MMS::RootInfo info;
        m_root->getRootInfo(&info);
        m_data = info.dataImage;
    }

    MMS::Root& root() { return *m_root; }
    // Ch[5].Gain: element size 3 (Level, Gain), Gain at byte 1 of the element.
    uint8_t* gainBytes() { return m_data + 5 * 3 + 1; }

private:
    MMS::SharedMemWrapper m_memory;
    QuietPlugin m_plugin;
    std::unique_ptr<MMS::Root> m_root;
    uint8_t* m_data = nullptr;
};

void setValueOnRunningRoot(benchmark::State& state)
{
    BenchRoot bench;
    WriterMutex mutex;
    const uint32_t ids[] = { 0, 1 };
    const uint32_t indexes[] = { 5, 0 };
    const KVariant values[] = { KVariant(int32_t { 100 }), KVariant(int32_t { -100 }) };
    uint32_t turn = 0;
    for (auto _ : state) {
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
        std::memcpy(target, &values[turn++ & 1], sizeof(int16_t));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(plainStoreUnderTheLock);

} // namespace
