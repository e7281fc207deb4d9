/*
 * Holds one session's value settings, its keep-alive timer and its table of meter subscriptions.
 * Setters check or clamp before they store, so a refused value leaves the old one in place. Each
 * subscription carries a life timer and a send timer; adding a meter again renews the existing
 * entry, which keeps meter ids unique in the table.
 */
#include "osc/OscSessionData.h"

#include "osc/OscResult.h"

#include <algorithm>

namespace KOSC {

OscSessionData::OscSessionData(uint32_t capacity) : m_meters(capacity, kEntryTag, kNodeTag) {}

OscSessionData::~OscSessionData() = default;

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

// Clamps instead of refusing, so the result is success even for 0; a caller that must know about
// an adjustment compares with getKeepAliveInterval.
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
    // Covers a start with no interval stored yet; after setKeepAliveInterval the value is at least
    // the minimum.
    if (m_keepAliveInterval == 0)
        m_keepAliveInterval = kMinimumKeepAlive;
    m_keepAliveEnabled = 1;
    static_cast<void>(m_keepAliveTimer.start(m_keepAliveInterval));  // a member record is never busy
    return kOscOk;
}

OscMeterSubscription* OscSessionData::findMeter(uint32_t meterId) const
{
    return m_meters.findIf([meterId](const OscMeterSubscription& entry) { return entry.meterId == meterId; });
}

// Ids run from 0 to capacity - 1, so with a capacity of 100, id 100 is refused as an unknown
// address.
int32_t OscSessionData::addMeter(uint32_t meterId, uint32_t interval)
{
    if (meterId >= getCapacity())
        return kOscUnknownAddress;
    if (OscMeterSubscription* subscription = findMeter(meterId)) {
        subscription->interval = interval;
        subscription->lifeTimer.start(kMeterLifeTime);
        // A send timer that is already running is left alone, so frequent renewals extend the life
        // of the entry without postponing its next send.
        if (!subscription->sendTimer.isActive())
            subscription->sendTimer.start(interval);
        return kOscOk;
    }
    OscMeterSubscription* subscription = m_meters.append();
    if (subscription == nullptr)
        return kOscOk;  // a full table drops the meter
    subscription->meterId = meterId;
    subscription->interval = interval;
    subscription->lifeTimer.start(kMeterLifeTime);
    subscription->sendTimer.start(interval);
    return kOscOk;
}

// Removing a meter that is not subscribed counts as success, so a repeated removal does no harm.
int32_t OscSessionData::removeMeter(uint32_t meterId)
{
    if (meterId >= getCapacity())
        return kOscUnknownAddress;
    OscMeterSubscription* subscription = findMeter(meterId);
    if (subscription == nullptr)
        return kOscOk;
    // This id can never pass the capacity check above, so the emptied entry matches no valid
    // meter. The fields are reset before the entry is given back, while the pointer still belongs
    // to the table.
    subscription->meterId = 0xFFFFFFFF;
    subscription->interval = 0;
    subscription->sendTimer.clear();
    subscription->lifeTimer.clear();
    m_meters.remove(subscription);
    return kOscOk;
}

uint32_t OscSessionData::subscriptionCount() const
{
    return m_meters.count();
}

const OscMeterSubscription* OscSessionData::subscriptionAt(uint32_t position) const
{
    return m_meters.at(position);
}

// Gives the entry's index in the table, or -1 when the meter has no subscription.
int32_t OscSessionData::tableIndexOf(uint32_t meterId) const
{
    const OscMeterSubscription* subscription = findMeter(meterId);
    return subscription != nullptr ? m_meters.indexOf(subscription) : -1;
}

} // namespace KOSC
