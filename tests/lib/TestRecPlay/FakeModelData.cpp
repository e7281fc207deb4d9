/*
 * Keeps each write as an integer with its wall-clock time; writes() returns a copy, so callers can
 * read it without the lock.
 */
#include "FakeModelData.h"

#include <QDateTime>

namespace RecPlayTest {

int32_t FakeModelData::setValue(const KVariant& value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_writes.push_back({ value.toInt(), QDateTime::currentMSecsSinceEpoch() });
    return setValueResult.load();
}

std::vector<FakeModelData::Write> FakeModelData::writes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_writes;
}

} // namespace RecPlayTest
