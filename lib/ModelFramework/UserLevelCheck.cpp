/*
 * Decides whether a write to a model address may go ahead by handing the split address to one
 * process-wide filter, and reports refused writes. The filter, the reporter and the once-only flag
 * are separate atomics; a call works on the pointer it loaded, so a replaced filter must outlive
 * calls still using it.
 */
#include "ModelFramework/UserLevelCheck.h"

#include "ModelFramework/IUserLevelFilter.h"
#include "klib/Report.h"
#include "wmsg/ShowWarning.h"

#include <algorithm>
#include <atomic>

namespace ModelFramework {

namespace {

std::atomic<IUserLevelFilter*> g_filter { nullptr };
std::atomic<bool> g_uncheckedReported { false };
std::atomic<PermissionDeniedReporter> g_deniedReporter { nullptr };

void reportUncheckedOnce()
{
    // exchange returns the old flag, so of several threads arriving together just one sees false
    // and logs.
    if (!g_uncheckedReported.exchange(true)) {
        reportErrorAt("UserLevelCheck.cpp", __LINE__,
            "[W] ModelFramework::checkUserLevelForModelData - No user-level filter installed: writes pass "
            "unchecked!\n");
    }
}

} // namespace

void setUserLevelFilter(IUserLevelFilter* filter)
{
    g_filter.store(filter);
}

IUserLevelFilter* getUserLevelFilter()
{
    return g_filter.load();
}

bool checkUserLevelForModelData(const char* rootName, const std::vector<uint32_t>& address, uint32_t origin)
{
    if (rootName == nullptr || rootName[0] == '\0' || address.empty())
        return true;
    IUserLevelFilter* filter = g_filter.load();
    if (filter == nullptr) {
        reportUncheckedOnce();
        return true;
    }
    // Five words {2, a, b, i, j} give (5 - 1) / 2 = 2 levels: node ids start at word 1, element
    // indexes at word 3.
    const uint32_t levels = static_cast<uint32_t>((address.size() - 1) / 2);
    // The depth word is not trusted beyond the levels the address has room for.
    const uint32_t depth = std::min(address[0], levels);
    return filter->isPathChangeAllowed(rootName, address.data() + 1, address.data() + 1 + levels, depth, origin);
}

int32_t reportPermissionDenied()
{
    const PermissionDeniedReporter reporter = g_deniedReporter.load();
    if (reporter != nullptr)
        return reporter();
    return showWarning("WMID_PERMISSION_DENIED");
}

void setPermissionDeniedReporter(PermissionDeniedReporter reporter)
{
    g_deniedReporter.store(reporter);
}

} // namespace ModelFramework
