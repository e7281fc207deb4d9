#pragma once

#include "MMSFunc/mmsf_IUserLevelFilterImpl.h"
#include "MMSFunc/mmsf_MMSAddress.h"

#include <map>
#include <string>
#include <vector>

namespace MMSFUNC {

struct ProductBindings;
// The console's answer to "may the current user change this parameter?": per root name a list
// of restricted address prefixes of the current user, rebuilt by refresh from the user's rights.
// This console's mixer types set up no right addresses, so the lists stay empty and every
// change is allowed; the check still runs on every guarded write.
//
// Until initialize succeeds every change is allowed: a filter that refused everything would
// also refuse the write that repairs a damaged "DataFormat".
//
// No lock: used through ExclusiveUserLevelFilter.
class UserLevelFilterImplForPZ : public IUserLevelFilterImpl {
public:
    // An address prefix: node ids and indexes of its levels (index -1 covers every element).
    struct Restriction {
        uint32_t ids[MMSAddress::kMaxDepth] = {};
        int32_t indexes[MMSAddress::kMaxDepth] = {};
        uint32_t depth = 0;
    };

    UserLevelFilterImplForPZ();
    ~UserLevelFilterImplForPZ() override;

    // Needs "UserAccount/DataFormat" of the Security field to read "TZ8"; 0x80000000 otherwise
    // (the collection is dropped and a later call may try again).
    int32_t initialize(FieldCollection* collection) override;
    // 0x80000000 before initialize and for a current user index of 2 or more (the lists stay).
    int32_t refresh() override;
    bool isPathChangeAllowed(const char* rootName, const uint32_t* ids, const uint32_t* indexes, uint32_t depth,
        uint32_t origin) override;
    bool isChangeAllowed(const MMSAddress& address, uint32_t origin) override;

    // Adds a restriction to a root's list until the next refresh (no right of this console
    // makes one; tests use it to see refusals travel). 0x80000000 for a missing root name or a
    // depth outside 1..5.
    int32_t addRestriction(const char* rootName, const Restriction& restriction);

private:
    static bool covers(const Restriction& restriction, const uint32_t* ids, const uint32_t* indexes, uint32_t depth);

    FieldCollection* m_collection = nullptr;
    std::map<std::string, std::vector<Restriction>> m_restrictions;
    MMSAddress m_currentUser;
};

// Puts the creator of the console's UserLevelFilterImplForPZ into the bindings.
void bindUserLevelFilterImplementation(ProductBindings& bindings);

} // namespace MMSFUNC
