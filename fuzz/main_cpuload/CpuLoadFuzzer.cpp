// The first line of the processor-load file is outside input: whatever it holds, a sample
// answers no load or a load of 0 to 100, before and after a well-formed line.
#include "ZephraGUI/Main/util_CpuLoadSampler.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(int32_t load)
{
    if (load < ZEPHRA::CpuLoadSampler::kNoLoad || load > 100)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray line(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const QByteArray baseline("cpu  1000 20 300 5000 40 0 0 0 0 0");
    ZEPHRA::CpuLoadSampler sampler(QStringLiteral("/nonexistent"));
    check(sampler.takeLine(baseline));
    check(sampler.takeLine(line));
    check(sampler.takeLine(line));
    check(sampler.takeLine(baseline));
    return 0;
}
