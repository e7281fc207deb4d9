/*
 * Sizes the base selector to kItemCount, and registers the meta-type once through a function-local
 * static.
 */
#include "MMSFunc/config/mmsf_LoadItemSelectorForPZ.h"

namespace MMSFUNC {

LoadItemSelectorForPZ::LoadItemSelectorForPZ()
    : LoadItemSelector(kItemCount)
{
}

int LoadItemSelectorForPZ::registerMetaType()
{
    static const int id = qRegisterMetaType<LoadItemSelectorForPZ>(kMetaTypeName);
    return id;
}

} // namespace MMSFUNC
