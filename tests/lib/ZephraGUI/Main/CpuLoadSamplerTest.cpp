/*
 * Checks that CPU load is worked out from the differences between successive counter lines in the
 * style of /proc/stat. One test hands literal lines to takeLine(), the other goes through sample()
 * and a scratch file rewritten between calls. A sampler remembers its last usable line, so results
 * depend on the order of calls, and the first usable line yields -1.
 */
#include "ZephraGUI/Main/util_CpuLoadSampler.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

using ZEPHRA::CpuLoadSampler;

namespace {

// Each row: the lines taken in order and the load after each.
struct SampleRow {
    const char* name;
    std::vector<const char*> lines;
    std::vector<int32_t> loads;
};

// The load is the non-idle share of the total delta, rounded down: in the first row 300 of 400
// gives 75, in the short-line row 40 of 60 gives 66. A line whose counter went back becomes the
// new base, while a garbled one leaves the earlier base in place.
const SampleRow kRows[] = {
    { "busy then idle", { "cpu  100 0 100 800 0 0 0", "cpu  250 0 250 900 0 0 0", "cpu  250 0 250 1000 0" },
        { -1, 75, 0 } },
    { "all busy", { "cpu  0 0 0 0 0", "cpu  10 10 10 0 10" }, { -1, 100 } },
    { "unchanged counters", { "cpu  1 2 3 4 5", "cpu  1 2 3 4 5" }, { -1, -1 } },
    { "a counter went back", { "cpu  10 0 10 80 0", "cpu  5 0 20 90 0", "cpu  15 0 20 100 0" }, { -1, -1, 50 } },
    { "short lines use what they have", { "cpu  10 0 10 80", "cpu  30 0 30 100" }, { -1, 66 } },
    { "no idle counter", { "cpu  10 0 10", "cpu  20 0 20" }, { -1, -1 } },
    { "garbled counters give no sample", { "cpu  10 0 10 80 0", "cpu  x 0 10 90 0", "cpu  20 0 20 90 0" },
        { -1, -1, 66 } },
    { "signs and blanks are no numbers", { "cpu  10 0 10 80 0", "cpu  +20 0 20 90 0", "cpu   20 0 20 90 0" },
        { -1, -1, -1 } },
    { "counters beyond 32 bits", { "cpu  4294967296 0 0 4294967296 0", "cpu  4294967396 0 0 4294967396 0" },
        { -1, 50 } },
    { "a sum past 64 bits", { "cpu  0 0 0 0 0", "cpu  18446744073709551615 18446744073709551615 0 1 0" }, { -1, -1 } },
    { "empty line", { "", "cpu  1 2 3 4 5" }, { -1, -1 } },
};

TEST(CpuLoadSamplerTest, LoadsFollowTheCounterDeltas)
{
    for (const SampleRow& row : kRows) {
        SCOPED_TRACE(row.name);
        CpuLoadSampler sampler(QStringLiteral("/nonexistent"));
        for (size_t i = 0; i < row.lines.size(); ++i)
            EXPECT_EQ(sampler.takeLine(QByteArray(row.lines[i])), row.loads[i]) << i;
    }
}

TEST(CpuLoadSamplerTest, TheFirstLineOfTheFileIsSampledAndAnAbsentFileGivesNothing)
{
    QTemporaryDir scratch;
    const QString path = scratch.filePath(QStringLiteral("stat"));
    CpuLoadSampler sampler(path);
    EXPECT_EQ(sampler.sample(), CpuLoadSampler::kNoLoad);
    // The cpu0 counters fall from 9 to 1, so mixing them in would spoil the 75.
    for (const auto& step : { std::make_pair("cpu  100 0 100 800 0 0 0\ncpu0 9 9 9 9 9\n", -1),
             std::make_pair("cpu  250 0 250 900 0 0 0\ncpu0 1 1 1 1 1\n", 75) }) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(step.first);
        file.close();
        EXPECT_EQ(sampler.sample(), step.second);
    }
    EXPECT_EQ(CpuLoadSampler().path(), QStringLiteral("/proc/stat"));
}

} // namespace
