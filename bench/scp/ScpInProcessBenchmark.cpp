// N = 1000 "set" and "get" command lines of an input fader through the SCP server in process
// (decoder, dispatcher, model service, adaptor, model, reply writer), beside their floor: the same
// N writes and reads made on the model's facade directly.
#include <benchmark/benchmark.h>

#include "ShippedModel.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "devctrl/IFacade.h"
#include "klib/HeapTable.h"
#include "klib/KVariant.h"
#include "scp/ScpOutputRing.h"
#include "scp/ScpServerContext.h"
#include "scp/ScpServerDispatcher.h"
#include "scp/adaptor/ScpModelParameterService.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kCalls = 1000;
constexpr int32_t kMixing = 0;
constexpr const char* kLevelPath = "InputChannel/Fader/Level";

// The model is built on the first call and kept until the process ends, so both benchmarks work on
// the same loaded model. The mixer type is set before the construction.
ComctrlTest::ShippedModel& shippedModel()
{
    static ComctrlTest::ShippedModel* model = [] {
        ZEPHRA::ZephraProductInfo::getInstance().setMixerType(6);
        return new ComctrlTest::ShippedModel("ScpBench/", 0x80, {kMixing});
    }();
    return *model;
}

// Alternating set and get lines over the 16 input channels, written once.
std::string commandLines()
{
    // Each pass writes a set and then a get of the same channel, so 500 passes give 1000 lines.
    // For i = 17 the channel is 1 and the value is -1017; the values run from -1000 down to -1499.
    std::string lines;
    for (int i = 0; i < kCalls / 2; ++i) {
        const std::string channel = std::to_string(i % 16);
        lines += "set MIXER:Current/InCh/Fader/Level " + channel + " 0 " + std::to_string(-1000 - i) + "\n";
        lines += "get MIXER:Current/InCh/Fader/Level " + channel + " 0\n";
    }
    return lines;
}

void scpSetGetInProcess(benchmark::State& state)
{
    if (!shippedModel().ready()) {
        state.SkipWithError("shipped model not loaded");
        return;
    }
    SCPMMS::ScpModelParameterService service("ScpBench/", 0x81);
    SCP::ScpOutputRing output;
    output.allocate(KLIB::kProcessHeapId, 256 * 1024);
    SCP::ScpServerContext context;
    context.m_pParameter = &service;
    SCP::ScpServerDispatcher dispatcher(0, context, output, 16);
    const std::string lines = commandLines();
    for (auto _ : state) {
        // The whole batch goes in as one block, so splitting it into lines is part of the measured
        // time.
        dispatcher.receive(reinterpret_cast<const uint8_t*>(lines.data()), static_cast<uint32_t>(lines.size()));
        benchmark::DoNotOptimize(output.count());
        // The replies are dropped after each iteration, otherwise they would pile up in the ring
        // from one batch to the next.
        output.makeEmpty();
    }
    // One line counts as one item, as one call does in facadeSetGet, so the two rates can be
    // compared directly.
    state.SetItemsProcessed(state.iterations() * kCalls);
}

void facadeSetGet(benchmark::State& state)
{
    if (!shippedModel().ready()) {
        state.SkipWithError("shipped model not loaded");
        return;
    }
    DeviceControl::IFacade* facade = shippedModel().facade(kMixing);
    uint32_t ids[5] = {};
    uint32_t depth = 0;
    // The path is resolved once, outside the timed loop, so the floor holds value access only. The
    // length passed includes the terminating 0.
    facade->resolvePath(ids, &depth, 5, nullptr, kLevelPath, static_cast<uint32_t>(std::strlen(kLevelPath) + 1));
    for (auto _ : state) {
        for (int i = 0; i < kCalls / 2; ++i) {
            // Channel and value follow the same formulas as in commandLines; a change there has to
            // be repeated here.
            const uint32_t indexes[5] = {static_cast<uint32_t>(i % 16), 0, 0, 0, 0};
            facade->setValue(KVariant(int32_t{-1000 - i}), nullptr, ids, indexes, depth, 0, 1, 0, 0, nullptr);
            KVariant value;
            uint8_t status = 0;
            facade->getValue(&value, &status, nullptr, ids, indexes, depth, 0);
            benchmark::DoNotOptimize(value.getInteger());
        }
    }
    state.SetItemsProcessed(state.iterations() * kCalls);
}

BENCHMARK(scpSetGetInProcess)->Unit(benchmark::kMicrosecond);
BENCHMARK(facadeSetGet)->Unit(benchmark::kMicrosecond);

} // namespace
