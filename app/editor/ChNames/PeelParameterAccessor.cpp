/*
 * Reads and writes one label parameter through its own copy of a model address. initialize() has
 * to succeed before the accessor refers to anything; setIndex() then picks the channel, and the
 * value calls go straight to the address. The expression and the attribute cache are borrowed
 * pointers that serve here for comparison alone.
 */
#include "editor/ChNames/PeelParameterAccessor.h"

namespace PEEL {

// The casts keep the variants at the same 32-bit integer type as the member initializers.
void AttributeCache::reset()
{
    minimum = static_cast<int32_t>(0);
    maximum = static_cast<int32_t>(0);
    nominal = static_cast<int32_t>(0);
    defaultValue = static_cast<int32_t>(0);
    step = static_cast<int32_t>(0);
    scaling = 0;
}

ParameterAccessor::ParameterAccessor() = default;

ParameterAccessor::~ParameterAccessor() = default;

int32_t ParameterAccessor::initialize(const MMSFUNC::MMSAddress* address, Expression::IExpression* expression,
    AttributeCache* cache, int32_t group, int32_t item, int32_t firstLevel, int32_t secondLevel)
{
    // Tested before the first assignment, so a refused call leaves an earlier setup intact.
    if (address == nullptr || expression == nullptr || cache == nullptr)
        return kFailed;
    m_address = *address;
    m_expression = expression;
    m_cache = cache;
    m_group = group;
    m_item = item;
    m_firstLevel = firstLevel;
    m_secondLevel = secondLevel;
    // Levels 0 and -1 give a count of 1.
    m_indexLevelCount = (firstLevel >= 0 ? 1 : 0) + (secondLevel >= 0 ? 1 : 0);
    return 0;
}

// Compares where two accessors point, not the values found there. Expression and cache are
// compared by pointer. The depths must match first, since the loop below walks both addresses up
// to one depth.
bool ParameterAccessor::equals(const ParameterAccessor& other) const
{
    if (m_group != other.m_group || m_item != other.m_item || m_address.depth() != other.m_address.depth()
        || m_indexLevelCount != other.m_indexLevelCount || m_firstLevel != other.m_firstLevel
        || m_secondLevel != other.m_secondLevel || m_expression != other.m_expression || m_cache != other.m_cache)
        return false;
    for (uint32_t level = 0; level < m_address.depth(); ++level) {
        if (m_address.idArray()[level] != other.m_address.idArray()[level]
            || m_address.indexArray()[level] != other.m_address.indexArray()[level])
            return false;
    }
    return true;
}

int32_t ParameterAccessor::setIndex(int32_t value, int32_t which)
{
    // Any selector other than 0 or 1 ends up as level -1, just like a level field that was never
    // set.
    const int32_t level = which == 0 ? m_firstLevel : which == 1 ? m_secondLevel : -1;
    // A negative level is out of the address's range and refused there.
    return m_address.setIndex(static_cast<uint32_t>(level), value);
}

KVariant ParameterAccessor::getValue() const
{
    return m_address.value();
}

QString ParameterAccessor::getText() const
{
    const KVariant value = getValue();
    // Checked first because a parameter may hold something other than text; callers cannot tell
    // that case from an empty string.
    if (value.getType() != KVariant::TypeString)
        return QString();
    return QString::fromUtf8(value.getString());
}

int32_t ParameterAccessor::setValue(const KVariant& value)
{
    return m_address.setValue(value, 0);
}

int32_t ParameterAccessor::setDefault()
{
    // Takes the default from the address itself, not from the attribute cache.
    return setValue(m_address.defaultValue());
}

} // namespace PEEL
