/*
 * Answers value, limit and permission questions about a storage address by passing them to
 * whichever provider is installed, with a plain fallback when there is none. The default-value
 * lookup is the one piece of state held here, and it is atomic because addresses are used from any
 * thread.
 */
#include "MMSFunc/config/mmsf_ConsoleModelAccess.h"

#include "MMSFunc/mmsf_IUserLevelFilter.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "MMSFunc/mmsf_ProductBindings.h"
#include "ModelFramework/UserLevelCheck.h"
#include "klib/KVariant.h"
#include "wmsg/ShowWarning.h"

#include <atomic>

namespace MMSFUNC {

namespace {

    std::atomic<DefaultValueLookup> g_defaultLookup { nullptr };

} // namespace

int32_t mmsAddressAccess(int32_t accessKind, KVariant& value, const MMSAddress& address, uint8_t* changed,
    uint8_t option, uint32_t subscriber)
{
    // The lookup needs a resolved address; one without field or depth goes on to the field access
    // below.
    if (accessKind == MMSAddress::kAccessDefault && address.field() != nullptr && address.depth() != 0) {
        // Loaded once into a local, so that a concurrent setDefaultValueLookup(nullptr) can't come
        // between the test and the call.
        const DefaultValueLookup lookup = g_defaultLookup.load();
        if (lookup != nullptr)
            return lookup(value, address);
    }
    return accessAddressOnField(accessKind, value, address, changed, option, subscriber);
}

bool userLevelAllowsChange(const MMSAddress& address, uint32_t origin)
{
    // The user-level service installs its filter in the model framework, where the GUI's model
    // data asks it too: one filter answers every write.
    ModelFramework::IUserLevelFilter* filter = ModelFramework::getUserLevelFilter();
    if (filter == nullptr)
        return true;
    if (auto* storageFilter = dynamic_cast<IUserLevelFilter*>(filter))
        return storageFilter->isChangeAllowed(address, origin);
    return filter->isPathChangeAllowed(
        address.rootName(), address.idArray(), address.indexArray(), address.depth(), origin);
}

int32_t reportPermissionDenied()
{
    return showWarning("WMID_PERMISSION_DENIED");
}

void setDefaultValueLookup(DefaultValueLookup lookup)
{
    g_defaultLookup.store(lookup);
}

} // namespace MMSFUNC
