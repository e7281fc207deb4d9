#pragma once

#include <cstdint>
#include <vector>

namespace ModelFramework {

class IUserLevelFilter;

// Installs the process-wide user-level filter (null removes it); not owned. Start-up installs
// it before any GUI model core exists.
void setUserLevelFilter(IUserLevelFilter* filter);
IUserLevelFilter* getUserLevelFilter();

// The permission test behind IModelData::isWritable, for an address in the model-core layout
// {depth, D node ids, D element indexes}. True without a root name, and while no filter is
// installed (logged once: such writes pass unchecked).
bool checkUserLevelForModelData(const char* rootName, const std::vector<uint32_t>& address, uint32_t origin);

// Posts the warning "WMID_PERMISSION_DENIED" through the installed reporter, else directly;
// answers the warning's result.
int32_t reportPermissionDenied();

// The product's reporter of refused writes (null restores the direct warning). The console
// library installs its own at start-up; the model framework cannot link to it.
using PermissionDeniedReporter = int32_t (*)();
void setPermissionDeniedReporter(PermissionDeniedReporter reporter);

} // namespace ModelFramework
