#include "ZephraMMS/ZephraLinkRights.h"

#include "ModelFramework/UserLevelCheck.h"

#include <atomic>

namespace ZEPHRA {

namespace {

    IZephraLinkRights& grantAll()
    {
        static IZephraLinkRights rights;
        return rights;
    }

    std::atomic<IZephraLinkRights*> g_rights { nullptr };

} // namespace

bool IZephraLinkRights::isPermitted(int32_t)
{
    return true;
}

bool IZephraLinkRights::isChPermitted(const ZephraChInfo&, int32_t)
{
    return true;
}

int32_t IZephraLinkRights::notifyPermissionDenied()
{
    return ModelFramework::reportPermissionDenied();
}

void setLinkRights(IZephraLinkRights* rights)
{
    g_rights.store(rights);
}

IZephraLinkRights& linkRights()
{
    IZephraLinkRights* rights = g_rights.load();
    return rights != nullptr ? *rights : grantAll();
}

} // namespace ZEPHRA
