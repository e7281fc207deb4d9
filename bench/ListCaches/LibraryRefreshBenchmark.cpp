/*
 * Times a refresh of a library list cache over a bank of 1000 presets, and beside it the bare info
 * and time-stamp reads on the same bank. Both benchmarks reach the bank through one shared
 * fixture, built on first use and before the timed loop, so filling it is not measured. The
 * fixture lives until main releases it after the last run.
 */
#include "FileCache/fcache_FileTimeStamp.h"
#include "MMSFunc/mmsf_ILibraryList.h"
#include "ZephraCoreServices/ZephraLibraryList.h"
#include "ZephraCoreServices/ZephraLibraryListFacade.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraGUI/Service/LibraryItemCacheList.h"
#include "devctrl/MMSBroker.h"
#include "lib/MMSFunc/config/ConsoleTestSupport.h"
#include "os/os.h"
#include "lib/ZephraGUI/Service/ScratchBanks.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

constexpr int32_t kPresetCount = 1000;
constexpr const char* kInfoPaths[] = { "Info/ChType", "Info/Ch", "Info/Title", "Info/Comment", "Info/Category",
    "Info/Icon", "Info/Color", "Info/Rating", "Info/Protect" };

// Library bank A filled with 1000 presets of the first input channel, once per run.
class FullBank : public ListCachesTest::ScratchBanksTest {
public:
    // No test runner drives the fixture here, so its set-up is called by hand, the suite's part
    // before SetUp. A failed step only prints to stderr and the run goes on.
    static FullBank& instance()
    {
        if (s_bank == nullptr) {
            // What the tests' global environment sets up: the model broker on the product's
            // defaults.
            if (osInitialize() != OS_OK || ZEPHRA::ZephraProductInfo::getInstance().initialize() != 0
                || DeviceControl::MMSBroker::getInstance()->initialize(ConsoleTest::modelLock(), nullptr) != 0)
                std::fprintf(stderr, "no model broker\n");
            s_bank = new FullBank();
            ScratchBanksTest::SetUpTestSuite();
            s_bank->SetUp();
            for (int32_t i = 0; i < kPresetCount; ++i) {
                const std::string title = "Preset " + std::to_string(i);
                if (ZEPHRA::createLibraryItem(0, ZEPHRA::LibraryItemCache::kChTypeCh, 0, title.c_str(), "Comment",
                        "Vocal")
                    != 0)
                    std::fprintf(stderr, "preset %d not stored\n", i);
            }
        }
        return *s_bank;
    }
    // The banks and the threads stop before the process ends.
    static void release()
    {
        // Still null when no benchmark that ran asked for the bank, for example under a name
        // filter that matches none.
        if (s_bank == nullptr)
            return;
        // Undoes instance() backwards: the fixture first, the suite's shared state last.
        s_bank->TearDown();
        delete s_bank;
        s_bank = nullptr;
        ScratchBanksTest::TearDownTestSuite();
    }
    void TestBody() override {}

private:
    static FullBank* s_bank;
};

FullBank* FullBank::s_bank = nullptr;

MMSFUNC::ILibraryList& bankA()
{
    // Called for its side effect: the bank is filled before its list is looked up.
    FullBank::instance();
    return *ZEPHRA::ZephraLibraryListFacade().getLibraryList(0);
}

// The floor: the reads a refresh makes of every preset, and nothing else.
void BM_LibraryInfoReads(benchmark::State& state)
{
    MMSFUNC::ILibraryList& list = bankA();
    for (auto _ : state) {
        const uint32_t slotCount = list.getSlotCount();
        for (uint32_t slot = 0; slot < slotCount; ++slot) {
            const MMSFUNC::ListItemHandle handle = list.getHandle(static_cast<int32_t>(slot));
            if (!handle.isValid())
                continue;
            // One value is reused for all nine paths, so a pass over 1000 presets makes 9000
            // getInfo calls and 1000 time-stamp reads.
            KVariant value;
            for (const char* path : kInfoPaths)
                list.getInfo(handle, path, nullptr, 0, value, 0);
            FILECACHE::FileTimeStamp stamp;
            list.getTimeStamp(handle, stamp, true);
            benchmark::DoNotOptimize(value);
        }
    }
    state.SetItemsProcessed(state.iterations() * kPresetCount);
}
BENCHMARK(BM_LibraryInfoReads)->Unit(benchmark::kMillisecond);

void BM_LibraryRefresh(benchmark::State& state)
{
    bankA();
    ZEPHRA::LibraryItemCacheList cache(0, 0, 0);
    cache.setCategoryFilter(ZEPHRA::LibraryItemCache::kCategoryInputAll);
    uint8_t all[ZEPHRA::LibraryItemCache::kChTypeCount];
    std::fill(std::begin(all), std::end(all), uint8_t(1));
    MMSFUNC::ListItemHandle newItem;
    for (auto _ : state) {
        cache.refresh(newItem, all, false);
        benchmark::DoNotOptimize(cache.rowCount());
    }
    // Catches a bank that was filled only in part: if one preset was not stored, 999 rows remain
    // and the result is reported as an error instead of a time for too few items.
    if (cache.rowCount() != kPresetCount)
        state.SkipWithError("the bank does not hold every preset");
    state.SetItemsProcessed(state.iterations() * kPresetCount);
}
BENCHMARK(BM_LibraryRefresh)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // The reason main is written out: s_bank is a plain pointer, so nothing would destroy the
    // fixture at exit.
    FullBank::release();
    benchmark::Shutdown();
    return 0;
}
