/*
 * Mirrors one parameter into another: initialize resolves both password paths in the collection,
 * and onChanged compares each reported address with the first path and writes the new value
 * through the second. A path that failed to resolve is cleared, and onChanged returns failure
 * while either path has depth 0.
 */
#include "ZephraMMS/ZephraUserAccountLink.h"

#include "ZephraMMS/ZephraMMSLinkResult.h"

namespace ZEPHRA {

namespace {
    constexpr int32_t kSecurityField = 5;
    constexpr int32_t kPropertyField = 9;
} // namespace

ZephraUserAccountLink::ZephraUserAccountLink(MMSFUNC::FieldCollection* collection)
    : m_collection(collection)
{
}

ZephraUserAccountLink::~ZephraUserAccountLink() = default;

int32_t ZephraUserAccountLink::initialize()
{
    if (m_collection == nullptr)
        return kLinkFailed;
    const int32_t account = m_accountPassword.setPathInCollection(
        m_collection, kSecurityField, "Security", "UserAccount/TZ8/Account/Password");
    const int32_t unit
        = m_unitPassword.setPathInCollection(m_collection, kPropertyField, "Property", "UserAccount/Unit/Password");
    if (account != 0)
        m_accountPassword.clear();
    if (unit != 0)
        m_unitPassword.clear();
    return account != 0 || unit != 0 ? kLinkFailed : kLinkOk;
}

int32_t ZephraUserAccountLink::onChanged(
    const KVariant& value, const KVariant*, uint32_t, const LinkAddress& address, MMS::MMS_PLUGIN_STRUCT* context)
{
    if (!address.isComplete() || context == nullptr || m_accountPassword.depth() == 0 || m_unitPassword.depth() == 0)
        return kLinkFailed;
    if (address.depth != m_accountPassword.depth())
        return 0;
    for (uint32_t level = 0; level < address.depth; ++level) {
        // Index 0 is required at every level, so the same ids with account index 1 return 0 and
        // leave the unit password as it was.
        if (address.ids[level] != m_accountPassword.id(level) || address.indexes[level] != 0)
            return 0;
    }
    return m_unitPassword.setValue(value, 0) == 0 ? 1 : kLinkFailed;
}

} // namespace ZEPHRA
