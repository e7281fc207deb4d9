/*
 * Holds one process-wide factory pointer, written and read atomically, so that installing a
 * factory and building a link control may happen on different threads.
 */
#include "MMSFunc/config/mmsf_StereoLinkControl.h"

#include <atomic>

namespace MMSFUNC {

namespace {

    std::atomic<StereoLinkControlFactory> g_factory { nullptr };

} // namespace

void setStereoLinkControlFactory(StereoLinkControlFactory factory)
{
    g_factory.store(factory);
}

std::unique_ptr<IStereoLinkControl> makeStereoLinkControl(FieldCollection& collection)
{
    // Loaded once, so that the null test and the call use the same pointer even if it is replaced
    // in between.
    const StereoLinkControlFactory factory = g_factory.load();
    return factory != nullptr ? factory(collection) : nullptr;
}

} // namespace MMSFUNC
