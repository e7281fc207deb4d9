/*
 * Keeps one process-wide reader function in an atomic and calls it afresh on every query, so the
 * type is not cached here.
 */
#include "ossupport/ApplicationType.h"

#include <atomic>

namespace OSSUPPORT {
namespace {

    std::atomic<ApplicationTypeProvider> installedProvider { nullptr };

} // namespace

ApplicationTypeProvider setApplicationTypeProvider(ApplicationTypeProvider provider)
{
    return installedProvider.exchange(provider);
}

int32_t applicationType()
{
    const ApplicationTypeProvider provider = installedProvider.load();
    return provider != nullptr ? provider() : 0;
}

} // namespace OSSUPPORT
