/*
 * Asks the product's filter whether a value may be changed, creating that filter once in
 * initialize. While there is none the two questions are answered with true, but refresh reports
 * kResultFailed.
 */
#include "MMSFunc/mmsf_UserLevelFilter.h"

#include "MMSFunc/mmsf_Result.h"
#include "MMSFunc/mmsf_IUserLevelFilterImpl.h"
#include "MMSFunc/mmsf_ImplementationCreator_p.h"
#include "MMSFunc/mmsf_ProductBindings.h"

namespace MMSFUNC {

UserLevelFilter::UserLevelFilter() = default;

// The unique_ptr deletes the implementation here, where its type is complete; the header only
// declares it.
UserLevelFilter::~UserLevelFilter() = default;

int32_t UserLevelFilter::initialize(FieldCollection* collection)
{
    // An existing implementation is kept and the repeated call fails.
    if (m_impl)
        return kResultFailed;
    m_impl = createImplementation(
        productBindings().createUserLevelFilterImpl, "lib/MMSFunc/mmsf_UserLevelFilter", __LINE__);
    if (!m_impl)
        return kResultFailed;
    return m_impl->initialize(collection);
}

int32_t UserLevelFilter::refresh()
{
    return m_impl ? m_impl->refresh() : kResultFailed;
}

// Without an implementation the product defines no restrictions: every change is allowed.
bool UserLevelFilter::isPathChangeAllowed(
    const char* rootName, const uint32_t* ids, const uint32_t* indexes, uint32_t depth, uint32_t origin)
{
    return m_impl ? m_impl->isPathChangeAllowed(rootName, ids, indexes, depth, origin) : true;
}

bool UserLevelFilter::isChangeAllowed(const MMSAddress& address, uint32_t origin)
{
    return m_impl ? m_impl->isChangeAllowed(address, origin) : true;
}

} // namespace MMSFUNC
