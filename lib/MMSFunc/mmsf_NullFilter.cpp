/*
 * Answers every change request with 0 and every query with nothing selected, so a caller can use a
 * filter reference without a special case. It holds no state, which lets all users share one
 * instance.
 */
#include "MMSFunc/mmsf_NullFilter.h"

namespace MMSFUNC {

NullFilter& NullFilter::instance()
{
    // The language guarantees a single construction even when several threads make the first call
    // together.
    static NullFilter filter;
    return filter;
}

int32_t NullFilter::initialize(const FieldCollection*, int32_t, bool)
{
    return 0;
}

int32_t NullFilter::selectAll()
{
    return 0;
}

int32_t NullFilter::clearAll()
{
    return 0;
}

int32_t NullFilter::select(const MMSAddress&)
{
    return 0;
}

int32_t NullFilter::deselect(const MMSAddress&)
{
    return 0;
}

int32_t NullFilter::merge(const AbstractFilter&)
{
    return 0;
}

int32_t NullFilter::assign(const AbstractFilter&)
{
    return 0;
}

int32_t NullFilter::checkArguments(const void*, const void*) const
{
    return 0;
}

const uint8_t* NullFilter::data() const
{
    // Null goes with the size of 0, so there is no byte to read behind it.
    return nullptr;
}

uint32_t NullFilter::size() const
{
    return 0;
}

int32_t NullFilter::reserved11() const
{
    return 0;
}

bool NullFilter::isAnySelected() const
{
    return false;
}

} // namespace MMSFUNC
