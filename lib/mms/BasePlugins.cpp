// The link plug-ins of a field's roots: registering, releasing, looking up and withdrawing them.
#include "mms/Base.h"

#include "mms/Base_p.h"
#include "mms/MmsResult.h"
#include "mms/RootList.h"

namespace MMS {

// Changing the plug-ins is tied to kWhileConfiguring, not to kWhileRunning as reading and writing
// values is. Both forms of registering and releasing keep to this.
int32_t Base::registerPlugin(ILinkPlugin* plugin, const char* root, const uint32_t* ids, uint32_t depth)
{
    return forward(kWhileConfiguring, root, &Root::registerPlugin, plugin, ids, depth);
}

int32_t Base::registerPluginByPath(ILinkPlugin* plugin, const char* root, const char* path, uint32_t pathLength)
{
    return forward(kWhileConfiguring, root, &Root::registerPluginByPath, plugin, path, pathLength);
}

// Releases by address. To remove a plug-in known by its pointer from the roots, use
// withdrawPlugin.
int32_t Base::unregisterPlugin(const char* root, const uint32_t* ids, uint32_t depth)
{
    return forward(kWhileConfiguring, root, &Root::unregisterPlugin, ids, depth);
}

int32_t Base::unregisterPluginByPath(const char* root, const char* path, uint32_t pathLength)
{
    return forward(kWhileConfiguring, root, &Root::unregisterPluginByPath, path, pathLength);
}

int32_t Base::hasPlugin(uint8_t* present, const char* root, const uint32_t* ids, uint32_t depth)
{
    // Checked first because present is written below even when the lookup fails.
    if (present == nullptr)
        return kResultBadArgument;
    // Starts as null so that a lookup that fails without setting it is reported as 0.
    ILinkPlugin* plugin = nullptr;
    const int32_t result = Base::getPlugin(&plugin, root, ids, depth);
    *present = plugin != nullptr ? 1 : 0;
    // The code of the lookup is kept, so present 0 with a failure can be told from present 0 with
    // success.
    return result;
}

int32_t Base::hasPluginByPath(uint8_t* present, const char* root, const char* path, uint32_t pathLength)
{
    if (present == nullptr)
        return kResultBadArgument;
    ILinkPlugin* plugin = nullptr;
    const int32_t result = Base::getPluginByPath(&plugin, root, path, pathLength);
    *present = plugin != nullptr ? 1 : 0;
    return result;
}

// kWhileEither lets the lookup work in both states, and hasPlugin along with it.
int32_t Base::getPlugin(ILinkPlugin** plugin, const char* root, const uint32_t* ids, uint32_t depth)
{
    return forward(kWhileEither, root, &Root::getPlugin, plugin, ids, depth);
}

int32_t Base::getPluginByPath(ILinkPlugin** plugin, const char* root, const char* path, uint32_t pathLength)
{
    return forward(kWhileEither, root, &Root::getPluginByPath, plugin, path, pathLength);
}

int32_t Base::withdrawPlugin(ILinkPlugin* plugin)
{
    if (plugin == nullptr)
        return kResultBadArgument;
    int32_t result = kResultOk;
    // There is no state check here, so m_roots may still be null; that counts as no roots and
    // gives kResultOk.
    const uint32_t count = m_roots != nullptr ? m_roots->getRootCount() : 0;
    for (uint32_t i = 0; i < count; ++i) {
        Root* root = m_roots->getRoot(i);
        const int32_t withdrawn = root != nullptr ? root->withdrawPlugin(plugin) : kResultOk;
        // The loop goes on after a failure so that the remaining roots still let go of the
        // plug-in. If two roots fail, the code of the later one is returned.
        if (isFailure(withdrawn))
            result = withdrawn;
    }
    return result;
}

} // namespace MMS
