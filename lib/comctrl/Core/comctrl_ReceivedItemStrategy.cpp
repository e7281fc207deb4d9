/*
 * Remembers which files were already received, in two ways. The list strategy keeps plain names,
 * so a name once added stays received. The map strategy also records the file's last write time
 * when it is added and reads it again on each query, so a file rewritten since then counts as new.
 */
#include "comctrl/Core/comctrl_ReceivedItemStrategy.h"

#include "FileCache/fcache_FileAccessor.h"
#include "FileCache/fcache_FileTimeStamp.h"
#include "comctrl/Core/comctrl_Result.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace ComControl {

namespace {

// Tuples compare from the year down to the second, so a later field matters only when all earlier
// ones are equal.
auto ordered(const ReceivedMapStrategy::Stamp& stamp)
{
    return std::make_tuple(stamp.year, stamp.month, stamp.day, stamp.hour, stamp.minute, stamp.second);
}

// A default stamp stands for a write time that could not be read, as currentStamp returns it.
bool isDefault(const ReceivedMapStrategy::Stamp& stamp)
{
    return ordered(stamp) == ordered(ReceivedMapStrategy::Stamp {});
}

} // namespace

int32_t ReceivedListStrategy::addItem(const char* fileName)
{
    if (fileName == nullptr)
        return kResultBadArgument;
    if (containsItem(fileName))
        return kAlreadyPresent;
    m_names.emplace_back(fileName);
    return kResultOk;
}

bool ReceivedListStrategy::containsItem(const char* fileName)
{
    return fileName != nullptr && std::find(m_names.begin(), m_names.end(), fileName) != m_names.end();
}

ReceivedMapStrategy::ReceivedMapStrategy(std::string directoryPath)
    : m_directoryPath(std::move(directoryPath))
{
}

ReceivedMapStrategy::Stamp ReceivedMapStrategy::currentStamp(const std::string& fileName) const
{
    FILECACHE::FileTimeStamp time;
    const std::string path = m_directoryPath + "/" + fileName;
    Stamp stamp;
    if (FILECACHE::FileAccessor::getFileTime(path.c_str(), FILECACHE::FileAccessor::kLastWriteTime, &time, false) < 0)
        return stamp;
    stamp.year = time.year;
    stamp.month = time.month;
    stamp.day = time.day;
    stamp.hour = time.hour;
    stamp.minute = time.minute;
    stamp.second = time.second;
    return stamp;
}

int32_t ReceivedMapStrategy::addItem(const char* fileName)
{
    if (fileName == nullptr)
        return kResultBadArgument;
    m_stamps[fileName] = currentStamp(fileName);
    return kResultOk;
}

// Recorded at 10:00:00 and now 10:00:05 means not received, and the entry is erased, so the answer
// stays false until addItem is called again. If the time cannot be read now, the file counts as
// received only if it could not be read at addItem either.
bool ReceivedMapStrategy::containsItem(const char* fileName)
{
    if (fileName == nullptr)
        return false;
    const auto entry = m_stamps.find(fileName);
    if (entry == m_stamps.end())
        return false;
    const Stamp current = currentStamp(entry->first);
    const bool received
        = isDefault(current) ? isDefault(entry->second) : ordered(current) <= ordered(entry->second);
    if (!received)
        m_stamps.erase(entry);
    return received;
}

} // namespace ComControl
