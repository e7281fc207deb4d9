/*
 * Keeps the settings and meter subscriptions of one client and owns the decoder for its line
 * format. The range-checked setters test their argument before storing it, so a refused value
 * leaves the old one in force. Meter calls test the id against the pool's capacity, then search
 * the records by id; because addMeter renews a record it finds, a meter never holds two.
 */
#include "scp/ScpSessionData.h"

#include "klib/HeapBlock.h"
#include "klib/HeapTable.h"
#include "scp/ScpDecoderJSON.h"
#include "scp/ScpDecoderRAW.h"
#include "scp/ScpResult.h"

namespace SCP {

ScpSessionData::ScpSessionData(uint32_t capacity) : m_meters(capacity, kRecordTag, kNodeTag)
{
    // setFormat keeps a format already in force, so the recorded one gets its decoder here.
    m_pDecoder = KLIB::newObject<ScpDecoderRAW>(KLIB::kProcessHeapId, kDecoderTag);
}

ScpSessionData::~ScpSessionData()
{
    releaseDecoder();
}

void ScpSessionData::releaseDecoder()
{
    KLIB::deleteObject(m_pDecoder);
    // setFormat can return without building a successor, and the destructor releases again, so no
    // stale pointer may stay here.
    m_pDecoder = nullptr;
}

int32_t ScpSessionData::setFormat(int32_t format)
{
    if (format == m_format)
        return kScpOk;
    // Pointers taken from decoder() earlier end here; a repeated format has returned above and
    // keeps them valid.
    releaseDecoder();
    m_format = format;
    // Without the process heap the format still changes and the result is kScpOk, so callers must
    // test decoder() for null.
    if (KLIB::heapManagerById(KLIB::kProcessHeapId) == nullptr)
        return kScpOk;
    if (format == kFormatRaw)
        m_pDecoder = KLIB::newObject<ScpDecoderRAW>(KLIB::kProcessHeapId, kDecoderTag);
    else
        m_pDecoder = KLIB::newObject<ScpDecoderJSON>(KLIB::kProcessHeapId, kDecoderTag);
    return kScpOk;
}

int32_t ScpSessionData::setEncoding(int32_t encoding)
{
    if (encoding != 0 && encoding != 1)
        return kScpBadArgument;
    m_encoding = encoding;
    return kScpOk;
}

int32_t ScpSessionData::setValueType(int32_t valueType)
{
    if (valueType != 0 && valueType != 1)
        return kScpBadArgument;
    m_valueType = valueType;
    return kScpOk;
}

int32_t ScpSessionData::setResolution(uint32_t steps)
{
    if (steps < kMinimumResolution)
        return kScpBadArgument;
    m_resolution = steps;
    return kScpOk;
}

int32_t ScpSessionData::setTimeout(uint32_t milliseconds)
{
    if (milliseconds < kMinimumTimeout)
        return kScpBadArgument;
    m_timeout = milliseconds;
    static_cast<void>(m_keepAlive.start(milliseconds));  // nothing to report: only a busy record is refused
    return kScpOk;
}

ScpMeterSubscription* ScpSessionData::findSubscription(int32_t meterId) const
{
    return m_meters.findIf([meterId](const ScpMeterSubscription& record) { return record.meterId == meterId; });
}

int32_t ScpSessionData::addMeter(int32_t meterId, uint32_t interval)
{
    // The id is compared as unsigned: -1 becomes 4294967295 and fails for every capacity, so the
    // mark of a free record cannot be subscribed.
    if (!knowsMeter(meterId))
        return kScpNoSuchItem;
    if (ScpMeterSubscription* record = findSubscription(meterId)) {
        record->interval = interval;
        record->lifeTimer.start(kMeterLifeTime);
        // A restart here would push the due moment back on each renewal: an interval of 1000 ms
        // renewed every 500 ms would never elapse.
        if (!record->intervalTimer.isRunning())
            record->intervalTimer.start(interval);
        return kScpOk;
    }
    ScpMeterSubscription* record = m_meters.append();
    if (record == nullptr)
        return kScpOk;  // a full pool, or none, ignores the meter
    record->meterId = meterId;
    record->interval = interval;
    record->lifeTimer.start(kMeterLifeTime);
    record->intervalTimer.start(interval);
    return kScpOk;
}

int32_t ScpSessionData::removeMeter(int32_t meterId)
{
    if (!knowsMeter(meterId))
        return kScpNoSuchItem;
    ScpMeterSubscription* record = findSubscription(meterId);
    if (record == nullptr)
        return kScpOk;
    record->meterId = -1;
    record->interval = 0;
    record->intervalTimer.clear();
    record->lifeTimer.clear();
    m_meters.remove(record);
    return kScpOk;
}

uint32_t ScpSessionData::subscriptionCount() const
{
    return m_meters.count();
}

const ScpMeterSubscription* ScpSessionData::subscriptionAt(uint32_t position) const
{
    return m_meters.at(position);
}

const ScpMeterSubscription* ScpSessionData::findMeter(int32_t meterId) const
{
    return findSubscription(meterId);
}

} // namespace SCP
