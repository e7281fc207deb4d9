#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace ZEPHRA {

// The processor load from the first line of a "/proc/stat" style file: "cpu", an empty field,
// then user, nice, system, idle and iowait counters. Each sample compares the counters with the
// previous sample's. GUI thread only.
class CpuLoadSampler {
public:
    static constexpr int32_t kNoLoad = -1;
    static constexpr const char* kDefaultPath = "/proc/stat";

    explicit CpuLoadSampler(const QString& path = QString::fromLatin1(kDefaultPath));

    // Reads the file's first line (an absent file gives no fields) and takes it.
    int32_t sample();
    // The load in percent (0 to 100) since the previous sample, or kNoLoad: without a previous
    // sample, for a line without the idle counter or with a counter that is not a number, when
    // no time passed or a counter went back.
    int32_t takeLine(const QByteArray& line);

    const QString& path() const { return m_path; }

private:
    QString m_path;
    // User, nice, system, idle and iowait, as far as the line has them.
    std::vector<uint64_t> m_previous;
};

} // namespace ZEPHRA
