#include "scp/ScpSessionData.h"

#include "klib/HeapBlock.h"
#include "klib/HeapTable.h"
#include "scp/ScpDecoderJSON.h"
#include "scp/ScpDecoderRAW.h"
#include "scp/ScpResult.h"

namespace SCP {

ScpSessionData::ScpSessionData(uint32_t capacity) : m_capacity(capacity)
{
    m_head.next = &m_end;
    m_pRecords = KLIB::allocateArray<ScpMeterSubscription>(KLIB::kProcessHeapId, kRecordTag, capacity);
    m_pNodes = KLIB::allocateArray<Node>(KLIB::kProcessHeapId, kNodeTag, capacity);
    if (m_pRecords == nullptr || m_pNodes == nullptr) {
        // Without both pools no meter can be subscribed.
        KLIB::releaseArray(m_pNodes);
        KLIB::releaseArray(m_pRecords);
        m_pNodes = nullptr;
        m_pRecords = nullptr;
    }
    // setFormat keeps a format already in force, so the recorded one gets its decoder here.
    m_pDecoder = KLIB::newObject<ScpDecoderRAW>(KLIB::kProcessHeapId, kDecoderTag);
}

ScpSessionData::~ScpSessionData()
{
    releaseDecoder();
    KLIB::releaseArray(m_pNodes);
    KLIB::releaseArray(m_pRecords);
}

void ScpSessionData::releaseDecoder()
{
    KLIB::deleteObject(m_pDecoder);
    m_pDecoder = nullptr;
}

int32_t ScpSessionData::setFormat(int32_t format)
{
    if (format == m_format)
        return kScpOk;
    releaseDecoder();
    m_format = format;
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

ScpSessionData::Node* ScpSessionData::findNode(int32_t meterId) const
{
    for (Node* node = m_head.next; node != &m_end; node = node->next) {
        if (node->record->meterId == meterId)
            return node;
    }
    return nullptr;
}

ScpSessionData::Node* ScpSessionData::previousOf(const Node* node)
{
    Node* previous = &m_head;
    while (previous->next != node)
        previous = previous->next;
    return previous;
}

int32_t ScpSessionData::addMeter(int32_t meterId, uint32_t interval)
{
    if (!knowsMeter(meterId))
        return kScpNoSuchItem;
    if (Node* node = findNode(meterId)) {
        ScpMeterSubscription& record = *node->record;
        record.interval = interval;
        record.lifeTimer.start(kMeterLifeTime);
        if (!record.intervalTimer.isRunning())
            record.intervalTimer.start(interval);
        return kScpOk;
    }
    for (uint32_t k = 0; m_pNodes != nullptr && k < m_capacity; ++k) {
        Node& node = m_pNodes[k];
        if (node.record != nullptr)
            continue;
        ScpMeterSubscription& record = m_pRecords[k];
        record.meterId = meterId;
        record.interval = interval;
        record.lifeTimer.start(kMeterLifeTime);
        record.intervalTimer.start(interval);
        node.record = &record;
        node.next = &m_end;
        previousOf(&m_end)->next = &node;
        return kScpOk;
    }
    return kScpOk;  // a full pool, or none, ignores the meter
}

int32_t ScpSessionData::removeMeter(int32_t meterId)
{
    if (!knowsMeter(meterId))
        return kScpNoSuchItem;
    Node* node = findNode(meterId);
    if (node == nullptr)
        return kScpOk;
    ScpMeterSubscription& record = *node->record;
    record.meterId = -1;
    record.interval = 0;
    record.intervalTimer.clear();
    record.lifeTimer.clear();
    previousOf(node)->next = node->next;
    node->record = nullptr;
    node->next = nullptr;
    return kScpOk;
}

uint32_t ScpSessionData::subscriptionCount() const
{
    uint32_t count = 0;
    for (const Node* node = m_head.next; node != &m_end; node = node->next)
        ++count;
    return count;
}

const ScpMeterSubscription* ScpSessionData::subscriptionAt(uint32_t position) const
{
    for (const Node* node = m_head.next; node != &m_end; node = node->next) {
        if (position-- == 0)
            return node->record;
    }
    return nullptr;
}

const ScpMeterSubscription* ScpSessionData::findMeter(int32_t meterId) const
{
    const Node* node = findNode(meterId);
    return node != nullptr ? node->record : nullptr;
}

} // namespace SCP
