/*
 * Keeps the process's current table of function pointers and supplies the defaults for it.
 * setProductBindings completes a copy of the caller's table, stores it for good and publishes its
 * address through one atomic pointer; productBindings loads that pointer without a lock.
 * accessAddressOnField is the default route from an address to its field, chosen by access kind.
 */
#include "MMSFunc/mmsf_ProductBindings.h"
#include "MMSFunc/mmsf_Result.h"

#include "MMSFunc/mmsf_MMSAddress.h"
#include "ModelFramework/UserLevelCheck.h"
#include "klib/KVariant.h"
#include "mms/IField.h"
#include "os/os.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace MMSFUNC {

namespace {

    bool allowEveryChange(const MMSAddress&, uint32_t)
    {
        return true;
    }

    int32_t postPermissionDenied()
    {
        return ModelFramework::reportPermissionDenied();
    }

    template <typename Binding> void takeDefault(Binding& binding, Binding fallback)
    {
        // Both arguments must have the same function pointer type, and a binding the caller has
        // set is left alone.
        if (binding == nullptr)
            binding = fallback;
    }

    int32_t doNothing()
    {
        return kResultOk;
    }

    std::atomic<const ProductBindings*>& installedBindings()
    {
        // Local statics, made on the first call with the defaults before the pointer to them, so
        // productBindings has a valid table even if nothing was ever installed.
        static const ProductBindings defaults = defaultProductBindings();
        static std::atomic<const ProductBindings*> bindings { &defaults };
        return bindings;
    }

} // namespace

ProductBindings defaultProductBindings()
{
    ProductBindings bindings;
    bindings.mmsAddressAccess = &accessAddressOnField;
    bindings.currentTaskId = &currentTaskId;
    bindings.userLevelAllowsChange = &allowEveryChange;
    bindings.reportPermissionDenied = &postPermissionDenied;
    bindings.registerProjectLocations = &doNothing;
    bindings.selectedItemLoaderInstance = &doNothing;
    bindings.requestFlushStorage = &doNothing;
    return bindings;
}

void setProductBindings(const ProductBindings& bindings)
{
    const ProductBindings defaults = defaultProductBindings();
    ProductBindings completed = bindings;
    // These three share one signature, so one loop over member pointers can serve them; the four
    // below differ in type and need a call each. The creators are not touched and stay null if the
    // caller left them so.
    for (auto binding : { &ProductBindings::registerProjectLocations, &ProductBindings::selectedItemLoaderInstance,
             &ProductBindings::requestFlushStorage })
        takeDefault(completed.*binding, defaults.*binding);
    takeDefault(completed.mmsAddressAccess, defaults.mmsAddressAccess);
    takeDefault(completed.currentTaskId, defaults.currentTaskId);
    takeDefault(completed.userLevelAllowsChange, defaults.userLevelAllowsChange);
    takeDefault(completed.reportPermissionDenied, defaults.reportPermissionDenied);
    // Readers may still hold an earlier set, so every set is kept; they are installed at start-up
    // (and by tests), never per call.
    static std::mutex lock;
    // Growth of the vector moves the owning pointers and not the tables, so references handed out
    // earlier remain valid.
    static std::vector<std::unique_ptr<const ProductBindings>> installed;
    std::lock_guard<std::mutex> hold(lock);
    installed.push_back(std::make_unique<const ProductBindings>(completed));
    // The release store pairs with the acquire load in productBindings: a reader that sees the new
    // pointer also sees the finished table. With several installs, the last one counts.
    installedBindings().store(installed.back().get(), std::memory_order_release);
}

uint32_t currentTaskId()
{
    uint16_t id = 0;
    // The 16-bit id is widened, and a failed query gives 0.
    return osGetTaskId(&id) == OS_OK ? id : 0;
}

const ProductBindings& productBindings()
{
    return *installedBindings().load(std::memory_order_acquire);
}

int32_t accessAddressOnField(int32_t accessKind, KVariant& value, const MMSAddress& address, uint8_t* changed,
    uint8_t option, uint32_t subscriber)
{
    MMS::IField* field = address.field();
    // Leaves before the value is touched, so an address without a field keeps the caller's output.
    if (field == nullptr)
        return kResultFailed;
    const char* root = address.rootName();
    const uint32_t* ids = address.idArray();
    const uint32_t depth = address.depth();
    int32_t result = kResultFailed;
    switch (accessKind) {
    case MMSAddress::kAccessValue:
        result = field->getValue(&value, changed, root, ids, address.indexArray(), depth, option, subscriber);
        break;
    case MMSAddress::kAccessDefault:
        // Only the default read stops at depth 0, and it clears the output first; the other kinds
        // pass that depth on to the field.
        if (depth == 0) {
            value.clear();
            return kResultFailed;
        }
        result = field->getDefault(&value, root, ids, depth);
        break;
    case MMSAddress::kAccessMinimum:
        // No indexes are passed for default, minimum and maximum, so the answer cannot differ
        // between elements of an array; only the value read depends on them.
        result = field->getMinimum(&value, root, ids, depth);
        break;
    case MMSAddress::kAccessMaximum:
        result = field->getMaximum(&value, root, ids, depth);
        break;
    default:
        return kResultFailed;
    }
    // Positive field results become 0, so callers see either 0 or kResultFailed.
    return result < 0 ? kResultFailed : 0;
}

} // namespace MMSFUNC
