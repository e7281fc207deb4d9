/*
 * Gathers the console's callbacks and implementation creators in one table and installs it for the
 * storage library, then registers the value types that Qt has to carry. The permission reporter
 * goes to two places, the storage bindings and the model framework, so refused writes from either
 * side end in the same warning.
 */
#include "MMSFunc/config/mmsf_ConsoleStorageBinding.h"

#include "MMSFunc/config/mmsf_ConsoleModelAccess.h"
#include "MMSFunc/config/mmsf_LibraryItemImplForPZ.h"
#include "MMSFunc/config/mmsf_LoadItemSelectorForPZ.h"
#include "MMSFunc/config/mmsf_LoadPreCheckResult.h"
#include "MMSFunc/config/mmsf_RecallCreatorsForPZ.h"
#include "MMSFunc/config/mmsf_SceneItemImplForPZ.h"
#include "MMSFunc/config/mmsf_SceneListImplForPZ.h"
#include "MMSFunc/config/mmsf_StorageBindingsForPZ.h"
#include "MMSFunc/config/mmsf_UserLevelFilterImplForPZ.h"
#include "MMSFunc/config/mmsf_UserLevelImplForPZ.h"
#include "MMSFunc/mmsf_ListItemHandle.h"
#include "MMSFunc/mmsf_LoadItemSelector.h"
#include "MMSFunc/mmsf_ProductBindings.h"
#include "ModelFramework/UserLevelCheck.h"

namespace MMSFUNC {

namespace {

void bindModelAccess(ProductBindings& bindings)
{
    bindings.mmsAddressAccess = &mmsAddressAccess;
    bindings.currentTaskId = &currentTaskId;
    bindings.userLevelAllowsChange = &userLevelAllowsChange;
    bindings.reportPermissionDenied = &reportPermissionDenied;
}

} // namespace

void bindConsoleStorage()
{
    // Starts from a copy of the present table, so entries that none of the bind functions touch
    // keep their values. The functions change only this local copy; nothing takes effect until
    // setProductBindings installs the finished table.
    ProductBindings bindings = productBindings();
    bindModelAccess(bindings);
    bindRecallImplementations(bindings);
    bindSceneListImplementation(bindings);
    bindSceneItemImplementation(bindings);
    bindUserLevelImplementation(bindings);
    bindUserLevelFilterImplementation(bindings);
    bindStorageFunctions(bindings);
    bindLibraryItemImplementation(bindings);
    setProductBindings(bindings);
    ModelFramework::setPermissionDeniedReporter(&reportPermissionDenied);
    // Views and messages carry list items and the load choice in their parameters.
    ListItemHandle::registerMetaType();
    LoadItemSelector::registerMetaType();
    LoadItemSelectorForPZ::registerMetaType();
    LoadPreCheckResult::registerMetaType();
}

} // namespace MMSFUNC
