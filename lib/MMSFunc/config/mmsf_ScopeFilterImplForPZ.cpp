/*
 * Keeps one set of filters and one active flag for the scope filters derived from it. setUp sizes
 * the set and has to succeed before the filters are used. setSelected then decides the active
 * flag, which isSelected checks before it looks at a filter, and clear resets both.
 */
#include "MMSFunc/config/mmsf_ScopeFilterImplForPZ.h"

#include "MMSFunc/mmsf_Result.h"
#include "klib/Report.h"

namespace MMSFUNC {

int32_t ScopeFilterImplForPZ::setUp(FieldCollection* collection, bool selectAll)
{
    if (m_filters.initialize(collection, selectAll) < 0)
        return kResultFailed;
    m_collection = collection;
    m_initialized = true;
    return kResultOk;
}

int32_t ScopeFilterImplForPZ::apply(int32_t fieldKind)
{
    return kResultOk;
}

int32_t ScopeFilterImplForPZ::setSelected(int32_t fieldKind, const uint8_t* data, uint32_t size)
{
    const AbstractFilter& target = filter(fieldKind);
    // A size travels as a pointer-sized flag: the check only asks that both were given.
    const int32_t result = target.checkArguments(data, size != 0 ? &size : nullptr);
    // Arguments that fail the check also switch off a selection that was active before.
    m_active = result < 0 ? 0 : 1;
    return result < 0 ? kResultFailed : kResultOk;
}

bool ScopeFilterImplForPZ::isActive() const
{
    return m_active != 0;
}

bool ScopeFilterImplForPZ::isSelected(int32_t fieldKind) const
{
    return isActive() && appliedFilter(fieldKind).isAnySelected();
}

const AbstractFilter& ScopeFilterImplForPZ::filter(int32_t fieldKind) const
{
    const AbstractFilter* kindFilter = m_filters.at(fieldKind);
    if (kindFilter)
        return *kindFilter;
    K_DBGBRK();
    // The function returns a reference and so cannot answer with nothing: an unknown kind is
    // reported and gets the mixing filter.
    return *m_filters.at(kFieldKindMixing);
}

const AbstractFilter& ScopeFilterImplForPZ::appliedFilter(int32_t fieldKind) const
{
    return filter(fieldKind);
}

int32_t ScopeFilterImplForPZ::clear()
{
    m_filters.clearAll();
    m_active = 0;
    return kResultOk;
}

} // namespace MMSFUNC
