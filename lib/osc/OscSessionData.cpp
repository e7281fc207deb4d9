#include "osc/OscSessionData.h"

#include "klib/HeapBlock.h"
#include "klib/HeapTable.h"
#include "osc/OscResult.h"

#include <algorithm>

namespace KOSC {

OscSessionData::OscSessionData(uint32_t capacity) : m_capacity(capacity)
{
    m_head.next = &m_end;
    m_pEntries = KLIB::allocateArray<OscMeterSubscription>(KLIB::kProcessHeapId, kEntryTag, capacity);
    m_pNodes = KLIB::allocateArray<Node>(KLIB::kProcessHeapId, kNodeTag, capacity);
    if (m_pEntries == nullptr || m_pNodes == nullptr) {
        // Without both arrays no meter can be subscribed.
        KLIB::releaseArray(m_pNodes);
        KLIB::releaseArray(m_pEntries);
        m_pNodes = nullptr;
        m_pEntries = nullptr;
    }
}

OscSessionData::~OscSessionData()
{
    KLIB::releaseArray(m_pNodes);
    KLIB::releaseArray(m_pEntries);
}

int32_t OscSessionData::setValueType(int32_t valueType)
{
    if (valueType != 0 && valueType != 1)
        return kOscBadArgument;
    m_valueType = valueType;
    return kOscOk;
}

int32_t OscSessionData::setResolution(uint32_t steps)
{
    if (steps < kMinimumResolution)
        return kOscBadArgument;
    m_resolution = steps;
    return kOscOk;
}

int32_t OscSessionData::setKeepAliveInterval(uint32_t milliseconds)
{
    m_keepAliveInterval = std::clamp(milliseconds, kMinimumKeepAlive, kMaximumKeepAlive);
    return kOscOk;
}

int32_t OscSessionData::setKeepAliveParam(uint16_t value)
{
    m_keepAliveParam = value;
    return kOscOk;
}

int32_t OscSessionData::startKeepAlive()
{
    if (m_keepAliveInterval == 0)
        m_keepAliveInterval = kMinimumKeepAlive;
    m_keepAliveEnabled = 1;
    static_cast<void>(m_keepAliveTimer.start(m_keepAliveInterval));  // a member record is never busy
    return kOscOk;
}

OscSessionData::Node* OscSessionData::findNode(uint32_t meterId) const
{
    for (Node* node = m_head.next; node != &m_end; node = node->next) {
        if (node->subscription->meterId == meterId)
            return node;
    }
    return nullptr;
}

OscSessionData::Node* OscSessionData::previousOf(const Node* node)
{
    Node* previous = &m_head;
    while (previous->next != node)
        previous = previous->next;
    return previous;
}

int32_t OscSessionData::addMeter(uint32_t meterId, uint32_t interval)
{
    if (meterId >= m_capacity)
        return kOscUnknownAddress;
    if (Node* node = findNode(meterId)) {
        OscMeterSubscription& subscription = *node->subscription;
        subscription.interval = interval;
        subscription.lifeTimer.start(kMeterLifeTime);
        if (!subscription.sendTimer.isActive())
            subscription.sendTimer.start(interval);
        return kOscOk;
    }
    for (uint32_t i = 0; m_pNodes != nullptr && i < m_capacity; ++i) {
        Node& node = m_pNodes[i];
        if (node.subscription != nullptr)
            continue;
        OscMeterSubscription& subscription = m_pEntries[i];
        subscription.meterId = meterId;
        subscription.interval = interval;
        subscription.lifeTimer.start(kMeterLifeTime);
        subscription.sendTimer.start(interval);
        previousOf(&m_end)->next = &node;
        node.subscription = &subscription;
        node.next = &m_end;
        return kOscOk;
    }
    return kOscOk;  // a full table drops the meter
}

int32_t OscSessionData::removeMeter(uint32_t meterId)
{
    if (meterId >= m_capacity)
        return kOscUnknownAddress;
    Node* node = findNode(meterId);
    if (node == nullptr)
        return kOscOk;
    OscMeterSubscription& subscription = *node->subscription;
    subscription.meterId = 0xFFFFFFFF;
    subscription.interval = 0;
    subscription.sendTimer.clear();
    subscription.lifeTimer.clear();
    previousOf(node)->next = node->next;
    node->subscription = nullptr;
    node->next = nullptr;
    return kOscOk;
}

uint32_t OscSessionData::subscriptionCount() const
{
    uint32_t count = 0;
    for (const Node* node = m_head.next; node != &m_end; node = node->next)
        ++count;
    return count;
}

const OscMeterSubscription* OscSessionData::subscriptionAt(uint32_t position) const
{
    for (const Node* node = m_head.next; node != &m_end; node = node->next) {
        if (position-- == 0)
            return node->subscription;
    }
    return nullptr;
}

int32_t OscSessionData::tableIndexOf(uint32_t meterId) const
{
    const Node* node = findNode(meterId);
    return node != nullptr ? static_cast<int32_t>(node - m_pNodes) : -1;
}

} // namespace KOSC
