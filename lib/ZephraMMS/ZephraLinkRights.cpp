/*
 * Answers the link control's questions about user rights by forwarding them to the user-level
 * facade, unless setLinkRights() has put another object in its place.
 */
#include "ZephraMMS/ZephraLinkRights.h"

#include "ZephraCoreServices/ZephraUserLevelFacade.h"

#include <atomic>

namespace ZEPHRA {

namespace {

    IZephraLinkRights& facadeRights()
    {
        static IZephraLinkRights rights;
        return rights;
    }

    // Null selects the default object, so linkRights() can be asked before anything is installed;
    // whoever installs an object must keep it alive while it is set.
    std::atomic<IZephraLinkRights*> g_rights { nullptr };

} // namespace

bool IZephraLinkRights::isPermitted(int32_t right)
{
    return ZephraUserLevelFacade().isPermitted(right);
}

bool IZephraLinkRights::isChPermitted(const ZephraChInfo& channel, int32_t rightClass)
{
    return ZephraUserLevelFacade().isChPermitted(channel, rightClass);
}

int32_t IZephraLinkRights::notifyPermissionDenied()
{
    return ZephraUserLevelFacade().notifyPermissionDenied();
}

void setLinkRights(IZephraLinkRights* rights)
{
    g_rights.store(rights);
}

IZephraLinkRights& linkRights()
{
    IZephraLinkRights* rights = g_rights.load();
    return rights != nullptr ? *rights : facadeRights();
}

} // namespace ZEPHRA
