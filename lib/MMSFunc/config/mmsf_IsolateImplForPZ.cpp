/*
 * Answers each scene filter call with a constant: changing calls report kResultOk without reading
 * their arguments, and no state is kept, so calls may come in any order, even before initialize.
 */
#include "MMSFunc/config/mmsf_IsolateImplForPZ.h"

#include "MMSFunc/mmsf_Result.h"
#include "MMSFunc/mmsf_NullFilter.h"

namespace MMSFUNC {

int32_t IsolateImplForPZ::initialize(FieldCollection* collection, int32_t reserved, MMS::IField* settingsField)
{
    return kResultOk;
}

int32_t IsolateImplForPZ::update(int32_t argument)
{
    return kResultOk;
}

int32_t IsolateImplForPZ::apply(int32_t fieldKind)
{
    return kResultOk;
}

int32_t IsolateImplForPZ::setSelected(int32_t fieldKind, const uint8_t* data, uint32_t size)
{
    return kResultOk;
}

bool IsolateImplForPZ::isActive() const
{
    return false;
}

bool IsolateImplForPZ::isSelected(int32_t fieldKind) const
{
    return false;
}

// Both filter getters hand out the same shared instance whatever fieldKind is, so no value is out
// of range here.
const AbstractFilter& IsolateImplForPZ::filter(int32_t fieldKind) const
{
    return NullFilter::instance();
}

const AbstractFilter& IsolateImplForPZ::appliedFilter(int32_t fieldKind) const
{
    return NullFilter::instance();
}

int32_t IsolateImplForPZ::clear()
{
    return kResultOk;
}

} // namespace MMSFUNC
