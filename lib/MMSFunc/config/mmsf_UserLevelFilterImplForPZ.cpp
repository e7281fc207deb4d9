/*
 * Decides whether a parameter change is allowed by matching its address against restricted
 * prefixes kept per root name. initialize checks the account data format and binds the
 * current-user address, and refresh empties the lists once it has read a valid user. Both change
 * checks end in isPathChangeAllowed, which refuses at the first prefix that covers the address. A
 * missing collection, root name or address array means that the change is allowed.
 */
#include "MMSFunc/config/mmsf_UserLevelFilterImplForPZ.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_ProductBindings.h"
#include "MMSFunc/mmsf_Result.h"

#include "klib/KVariant.h"
#include "klib/Report.h"
#include "mms/IField.h"

#include <cstring>
#include <new>

namespace MMSFUNC {

namespace {

    constexpr const char* kDataFormatPath = "UserAccount/DataFormat";
    constexpr const char* kDataFormat = "TZ8";
    constexpr const char* kCurrentUserPath = "UserAccount/CurrentUserIndex";
    // Only users 0 and 1 have rights on this console.
    constexpr int32_t kHandledUsers = 2;
    constexpr uint32_t kIndexAny = 0xFFFFFFFFu;
    constexpr size_t kRootNameCapacity = 25;

} // namespace

UserLevelFilterImplForPZ::UserLevelFilterImplForPZ() = default;

UserLevelFilterImplForPZ::~UserLevelFilterImplForPZ() = default;

int32_t UserLevelFilterImplForPZ::initialize(FieldCollection* collection)
{
    // m_collection doubles as the initialized flag: it is set only after the format test passed,
    // and from then on a further call is refused.
    if (m_collection != nullptr)
        return kResultFailed;
    const MMSAddress format(collection, FieldCollectionForPZ::kSecurityRow, nullptr, kDataFormatPath);
    KVariant text;
    const char* formatText = nullptr;
    // The tests depend on their order: the value is read only from an address that resolved, and
    // the text is compared only once it is known to be non-null.
    if (collection == nullptr || format.depth() == 0 || format.getValue(text) < 0
        || (formatText = text.getString()) == nullptr || std::strcmp(formatText, kDataFormat) != 0) {
        reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__,
            "[W] UserLevelFilterImplForPZ::initialize - The user accounts are not of this console: every change "
            "is allowed\n");
        return kResultFailed;
    }
    m_collection = collection;
    m_currentUser.setPathInCollection(collection, FieldCollectionForPZ::kStaticSetupRow, nullptr, kCurrentUserPath);
    // The result is dropped on purpose of the flow: an unreadable current user index does not fail
    // initialize, it only leaves the lists as they are.
    refresh();
    return 0;
}

int32_t UserLevelFilterImplForPZ::refresh()
{
    if (m_collection == nullptr)
        return kResultFailed;
    KVariant index;
    bool isInteger = false;
    if (m_currentUser.getValue(index) < 0)
        return kResultFailed;
    const int32_t user = index.getInteger(&isInteger);
    // Indexes 0 and 1 pass; -1, 2 or a value that is no integer returns before the clearing below,
    // so the previous user's lists survive.
    if (!isInteger || user < 0 || user >= kHandledUsers)
        return kResultFailed;
    // Only the vectors are emptied. The root names stay as keys, and a lookup that finds an empty
    // list allows the change just like a missing key.
    for (auto& entry : m_restrictions)
        entry.second.clear();
    // The rights would add their restrictions here; this console's mixer types set up none.
    return 0;
}

bool UserLevelFilterImplForPZ::isPathChangeAllowed(
    const char* rootName, const uint32_t* ids, const uint32_t* indexes, uint32_t depth, uint32_t)
{
    if (m_collection == nullptr || rootName == nullptr || ids == nullptr || indexes == nullptr || depth == 0)
        return true;
    const auto list = m_restrictions.find(rootName);
    if (list == m_restrictions.end())
        return true;
    for (const Restriction& restriction : list->second)
        if (covers(restriction, ids, indexes, depth))
            return false;
    return true;
}

bool UserLevelFilterImplForPZ::isChangeAllowed(const MMSAddress& address, uint32_t origin)
{
    const char* rootName = address.rootName();
    char firstRoot[kRootNameCapacity] = {};
    // An address without a root name of its own takes the one its field reports; if there is no
    // field or no name, nothing can be matched and the change is allowed.
    if (rootName == nullptr) {
        MMS::IField* field = address.field();
        if (field == nullptr || field->getRootName(firstRoot, 0) < 0)
            return true;
        // Ends the name inside the buffer even if it was filled completely, leaving at most 24
        // characters for the lookup.
        firstRoot[kRootNameCapacity - 1] = '\0';
        rootName = firstRoot;
    }
    return isPathChangeAllowed(rootName, address.idArray(), address.indexArray(), address.depth(), origin);
}

int32_t UserLevelFilterImplForPZ::addRestriction(const char* rootName, const Restriction& restriction)
{
    // The upper depth limit keeps the level loop in covers inside the restriction's fixed arrays;
    // depth 0 would compare nothing and so cover every address of the root.
    if (rootName == nullptr || rootName[0] == '\0' || restriction.depth == 0
        || restriction.depth > MMSAddress::kMaxDepth)
        return kResultFailed;
    m_restrictions[rootName].push_back(restriction);
    return 0;
}

// A query shallower than the restriction names a node above it and is not covered: the
// query's arrays hold only its own levels.
bool UserLevelFilterImplForPZ::covers(
    const Restriction& restriction, const uint32_t* ids, const uint32_t* indexes, uint32_t depth)
{
    if (depth < restriction.depth)
        return false;
    // Only the restriction's own levels are compared, so a restriction of depth 2 also covers a
    // query of depth 4 below that node.
    for (uint32_t level = 0; level < restriction.depth; ++level) {
        // The cast turns the stored -1 into 0xFFFFFFFF, the value of kIndexAny.
        const uint32_t restricted = static_cast<uint32_t>(restriction.indexes[level]);
        if (restriction.ids[level] != ids[level])
            return false;
        // A wildcard on either side matches: restricted index 3 covers query index 3 and a
        // wildcard query, which would touch element 3 too, but not query index 4.
        if (restricted != indexes[level] && restricted != kIndexAny && indexes[level] != kIndexAny)
            return false;
    }
    return true;
}

namespace {

    // A failed allocation gives null, which the front end reports as a missing implementation.
    std::unique_ptr<IUserLevelFilterImpl> createUserLevelFilterImplForPZ()
    {
        return std::unique_ptr<IUserLevelFilterImpl>(new (std::nothrow) UserLevelFilterImplForPZ());
    }

} // namespace

void bindUserLevelFilterImplementation(ProductBindings& bindings)
{
    bindings.createUserLevelFilterImpl = &createUserLevelFilterImplForPZ;
}

} // namespace MMSFUNC
