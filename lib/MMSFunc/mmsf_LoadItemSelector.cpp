/*
 * Holds a flag and a byte array whose length is fixed once it is above zero: allocating, assigning
 * and reading a message can set a length only while there are no bytes, and later sources must
 * match it. Writing and reading use the same two parameters, so a written selector can be taken by
 * one that is empty or equally long. Reading checks both parameters before it stores either.
 */
#include "MMSFunc/mmsf_LoadItemSelector.h"

#include "MMSFunc/mmsf_Result.h"
#include "TMS/AbstractMessage.h"
#include "klib/KVariant.h"

#include <algorithm>

namespace MMSFUNC {

LoadItemSelector::LoadItemSelector(uint32_t count)
    : m_selectors(count, 0)
{
}

LoadItemSelector::LoadItemSelector(const TMS::AbstractMessage& message)
{
    // The result is dropped here, so hasSelectors() is how a caller learns whether the message was
    // usable.
    readFromMessage(message);
}

LoadItemSelector& LoadItemSelector::operator=(const LoadItemSelector& other)
{
    if (this == &other)
        return *this;
    // A selector without bytes takes the other's length, so it takes everything.
    if (m_selectors.empty() || m_selectors.size() == other.m_selectors.size()) {
        m_selectors = other.m_selectors;
        m_overrides = other.m_overrides;
    }
    // Differing lengths are no error: assigning 4 bytes to a selector of 6 leaves its 6 bytes and
    // its flag as they were.
    return *this;
}

int32_t LoadItemSelector::allocate(uint32_t count)
{
    if (!m_selectors.empty() || count == 0)
        return kResultFailed;
    m_selectors.assign(count, 0);
    return kResultOk;
}

int32_t LoadItemSelector::setOverrides(bool overrides)
{
    m_overrides = overrides;
    return kResultOk;
}

bool LoadItemSelector::overrides() const
{
    return m_overrides;
}

int32_t LoadItemSelector::setSelected(uint32_t position, uint8_t value)
{
    // Without bytes any position is accepted and the value is dropped, so isSelected() still
    // answers false afterwards.
    if (m_selectors.empty())
        return kResultOk;
    if (position >= m_selectors.size())
        return kResultFailed;
    m_selectors[position] = value;
    return kResultOk;
}

bool LoadItemSelector::isSelected(uint32_t position) const
{
    return position < m_selectors.size() && m_selectors[position] != 0;
}

int32_t LoadItemSelector::writeToMessage(TMS::AbstractMessage& message) const
{
    if (m_selectors.empty())
        return kResultFailed;
    // The message already carries the flag if the bytes then fail, so a caller must check the
    // result before using the message.
    const int32_t result = message.setIntParameter(kOverridesParameter, m_overrides ? 1 : 0);
    if (result < 0)
        return result;
    // A message with the flag but without the bytes would load the whole project.
    const int32_t selectorsResult = message.setBinaryParameter(
        kSelectorsParameter, m_selectors.data(), static_cast<uint32_t>(m_selectors.size()));
    return selectorsResult < 0 ? selectorsResult : result;
}

int32_t LoadItemSelector::readFromMessage(const TMS::AbstractMessage& message)
{
    const KVariant& overridesValue = message.getParameter(kOverridesParameter);
    const KVariant& selectorsValue = message.getParameter(kSelectorsParameter);
    if (overridesValue.getType() != KVariant::TypeInt32 && overridesValue.getType() != KVariant::TypeUInt32)
        return kResultFailed;
    bool readable = false;
    const uint8_t* bytes = selectorsValue.getBinary(&readable);
    const uint32_t count = selectorsValue.getBinarySize();
    if (!readable || bytes == nullptr || count == 0)
        return kResultFailed;
    if (!m_selectors.empty() && m_selectors.size() != count)
        return kResultFailed;
    m_selectors.assign(bytes, bytes + count);
    m_overrides = overridesValue.getInteger() != 0;
    return kResultOk;
}

int32_t LoadItemSelector::fillSelectors(uint8_t value)
{
    std::fill(m_selectors.begin(), m_selectors.end(), value);
    return kResultOk;
}

int LoadItemSelector::registerMetaType()
{
    static const int id = qRegisterMetaType<LoadItemSelector>(kMetaTypeName);
    return id;
}

} // namespace MMSFUNC
