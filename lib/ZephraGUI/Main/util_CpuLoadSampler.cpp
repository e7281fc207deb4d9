#include "ZephraGUI/Main/util_CpuLoadSampler.h"

#include <QFile>
#include <QList>

#include <algorithm>
#include <limits>

namespace ZEPHRA {

namespace {
    // The counters are fields 2 to 6: after the line's name, the double blank leaves an empty one.
    constexpr int kFirstCounter = 2;
    constexpr int kCounterCount = 5;
    // Idle is the counter of field 5.
    constexpr size_t kIdle = 3;
    // No longer than a counter line needs.
    constexpr qint64 kMaxLineLength = 4096;

    bool parseCounters(const QByteArray& line, std::vector<uint64_t>& counters)
    {
        const QList<QByteArray> fields = line.split(' ');
        const int last = std::min(static_cast<int>(fields.size()), kFirstCounter + kCounterCount);
        for (int i = kFirstCounter; i < last; ++i) {
            const QByteArray& field = fields[i];
            // Digits only: no sign, no blank, no base prefix.
            if (field.isEmpty()
                || !std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; }))
                return false;
            bool ok = false;
            const qulonglong value = field.toULongLong(&ok, 10);
            if (!ok)
                return false;
            counters.push_back(static_cast<uint64_t>(value));
        }
        return counters.size() > kIdle;
    }
} // namespace

CpuLoadSampler::CpuLoadSampler(const QString& path)
    : m_path(path)
{
}

int32_t CpuLoadSampler::sample()
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return kNoLoad;
    QByteArray line = file.readLine(kMaxLineLength);
    if (line.endsWith('\n'))
        line.chop(1);
    return takeLine(line);
}

int32_t CpuLoadSampler::takeLine(const QByteArray& line)
{
    std::vector<uint64_t> counters;
    if (!parseCounters(line, counters))
        return kNoLoad;
    if (counters == m_previous)
        return kNoLoad;
    const std::vector<uint64_t> previous = m_previous;
    m_previous = counters;
    const size_t shared = std::min(previous.size(), counters.size());
    if (shared <= kIdle)
        return kNoLoad;
    uint64_t total = 0;
    for (size_t i = 0; i < shared; ++i) {
        if (counters[i] < previous[i])
            return kNoLoad;
        const uint64_t delta = counters[i] - previous[i];
        if (delta > std::numeric_limits<uint64_t>::max() - total)
            return kNoLoad;
        total += delta;
    }
    if (total == 0)
        return kNoLoad;
    const uint64_t idle = counters[kIdle] - previous[kIdle];
    // idle <= total, so the load stays within 0..100.
    return static_cast<int32_t>(100.0 - static_cast<double>(idle) * 100.0 / static_cast<double>(total));
}

} // namespace ZEPHRA
