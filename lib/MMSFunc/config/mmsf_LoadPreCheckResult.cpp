/*
 * Hands the estimate of a refused load to the installed notifier, or writes it to the log when
 * there is none.
 */
#include "MMSFunc/config/mmsf_LoadPreCheckResult.h"

#include "klib/Report.h"

#include <atomic>

namespace MMSFUNC {

namespace {

    std::atomic<LoadPreCheckNotifier> g_notifier { nullptr };

} // namespace

int LoadPreCheckResult::registerMetaType()
{
    static const int id = qRegisterMetaType<LoadPreCheckResult>(kMetaTypeName);
    return id;
}

void setLoadPreCheckNotifier(LoadPreCheckNotifier notifier)
{
    g_notifier.store(notifier);
}

void notifyLoadPreCheck(const LoadPreCheckResult& estimate)
{
    // Loaded once into a local, so that the null test and the call use the same pointer even when
    // setLoadPreCheckNotifier runs in between.
    const LoadPreCheckNotifier notifier = g_notifier.load();
    if (notifier != nullptr) {
        notifier(estimate);
        return;
    }
    reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__,
        "[W] notifyLoadPreCheck - The load would exceed the libraries (A: %u, B: %u items); nobody shows it\n",
        estimate.libraryA, estimate.libraryB);
}

} // namespace MMSFUNC
