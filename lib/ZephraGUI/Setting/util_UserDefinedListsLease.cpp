#include "ZephraGUI/Setting/util_UserDefinedListsLease.h"

#include "ZephraGUI/Common/util_userDefinedLists.h"
#include "klib/Report.h"

namespace ZEPHRA {

namespace {
    int s_holders = 0;
}

UserDefinedListsLease::UserDefinedListsLease()
{
    if (s_holders++ != 0)
        return;
    // A list that could not be built stays empty; the others are still usable.
    if (buildLists() != 0)
        K_DBGBRK();
    if (buildKnobLists() != 0)
        K_DBGBRK();
}

UserDefinedListsLease::~UserDefinedListsLease()
{
    if (--s_holders == 0)
        freeItemLists();
}

int UserDefinedListsLease::holders()
{
    return s_holders;
}

} // namespace ZEPHRA
