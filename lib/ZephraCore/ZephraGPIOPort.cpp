/*
 * Holds one port's value in memory and tells registered observers when it changes while the port
 * is enabled.
 */
#include "ZephraCore/ZephraGPIOPort.h"

#include "ZephraCore/IGPIOPortObserver.h"

#include <algorithm>

namespace ZEPHRA {

ZephraGPIOPort::ZephraGPIOPort(int32_t id, uint8_t enabled, uint8_t value)
    : m_Id(id)
    , m_Enabled(enabled)
    , m_Value(value)
{
}

int32_t ZephraGPIOPort::getValue(uint8_t* value)
{
    if (value)
        *value = m_Value;
    return 0;
}

int32_t ZephraGPIOPort::setValue(uint8_t value)
{
    // Writing the current value again notifies nobody.
    if (value == m_Value)
        return 0;
    // Stored before the callbacks, so an observer that reads the port sees the new value. A
    // disabled port stores it silently, and enabling it later does not announce it.
    m_Value = value;
    if (m_Enabled) {
        for (IGPIOPortObserver* observer : m_Observers)
            observer->onGPIOValueChanged(m_Id, value);
    }
    return 0;
}

int32_t ZephraGPIOPort::isEnabled(uint8_t* enabled)
{
    if (enabled)
        *enabled = m_Enabled;
    return 0;
}

int32_t ZephraGPIOPort::setEnabled(uint8_t enabled)
{
    m_Enabled = enabled;
    return 0;
}

void ZephraGPIOPort::addObserver(IGPIOPortObserver* observer)
{
    // Observers are not owned, and one added twice is called twice.
    if (observer)
        m_Observers.push_back(observer);
}

void ZephraGPIOPort::removeObserver(IGPIOPortObserver* observer)
{
    // Removes every entry of the observer, including duplicates.
    m_Observers.erase(std::remove(m_Observers.begin(), m_Observers.end(), observer), m_Observers.end());
}

} // namespace ZEPHRA
