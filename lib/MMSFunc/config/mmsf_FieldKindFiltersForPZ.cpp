/*
 * Spreads whole-set operations over an array of filters and routes single-address marks to the
 * filter whose array index is the field kind. The whole-set calls go on after a failure, so the
 * remaining filters are still brought to the requested state, and they report failure if one of
 * them failed.
 */
#include "MMSFunc/config/mmsf_FieldKindFiltersForPZ.h"

#include "MMSFunc/mmsf_Result.h"

namespace MMSFUNC {

int32_t FieldKindFiltersForPZ::initialize(const FieldCollection* collection, bool selectAll)
{
    int32_t result = kResultOk;
    for (int32_t kind = 0; kind < kCount; ++kind) {
        // The kind is also the collection row, so filter 2 is sized from row 2.
        if (m_filters[kind].initialize(collection, kind, selectAll) < 0)
            result = kResultFailed;
    }
    return result;
}

int32_t FieldKindFiltersForPZ::selectAll()
{
    int32_t result = kResultOk;
    for (AbstractFilter& filter : m_filters) {
        if (filter.selectAll() < 0)
            result = kResultFailed;
    }
    return result;
}

int32_t FieldKindFiltersForPZ::clearAll()
{
    int32_t result = kResultOk;
    for (AbstractFilter& filter : m_filters) {
        if (filter.clearAll() < 0)
            result = kResultFailed;
    }
    return result;
}

AbstractFilter* FieldKindFiltersForPZ::at(int32_t fieldKind)
{
    return fieldKind >= 0 && fieldKind < kCount ? &m_filters[fieldKind] : nullptr;
}

const AbstractFilter* FieldKindFiltersForPZ::at(int32_t fieldKind) const
{
    return fieldKind >= 0 && fieldKind < kCount ? &m_filters[fieldKind] : nullptr;
}

int32_t FieldKindFiltersForPZ::select(int32_t fieldKind, const MMSAddress& address)
{
    AbstractFilter* filter = at(fieldKind);
    // A kind such as 7 gets null from at() and ends as kResultFailed with no filter changed.
    return filter ? filter->select(address) : kResultFailed;
}

int32_t FieldKindFiltersForPZ::deselect(int32_t fieldKind, const MMSAddress& address)
{
    AbstractFilter* filter = at(fieldKind);
    return filter ? filter->deselect(address) : kResultFailed;
}

} // namespace MMSFUNC
