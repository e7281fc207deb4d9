#include "MMSFunc/mmsf_ProductBindings.h"
#include "MMSFunc/mmsf_Result.h"

#include "MMSFunc/mmsf_MMSAddress.h"
#include "ModelFramework/UserLevelCheck.h"
#include "klib/KVariant.h"
#include "mms/IField.h"
#include "os/os.h"

#include <mutex>

namespace MMSFUNC {

namespace {

    uint32_t taskIdOfCaller()
    {
        uint16_t id = 0;
        return osGetTaskId(&id) == 0 ? id : 0;
    }

    bool allowEveryChange(const MMSAddress&, uint32_t)
    {
        return true;
    }

    int32_t postPermissionDenied()
    {
        return ModelFramework::reportPermissionDenied();
    }

    std::mutex& bindingsLock()
    {
        static std::mutex lock;
        return lock;
    }

    ProductBindings& installedBindings()
    {
        static ProductBindings bindings = defaultProductBindings();
        return bindings;
    }

} // namespace

ProductBindings defaultProductBindings()
{
    ProductBindings bindings;
    bindings.mmsAddressAccess = &accessAddressOnField;
    bindings.currentTaskId = &taskIdOfCaller;
    bindings.userLevelAllowsChange = &allowEveryChange;
    bindings.reportPermissionDenied = &postPermissionDenied;
    return bindings;
}

void setProductBindings(const ProductBindings& bindings)
{
    const ProductBindings defaults = defaultProductBindings();
    ProductBindings completed = bindings;
    if (completed.mmsAddressAccess == nullptr)
        completed.mmsAddressAccess = defaults.mmsAddressAccess;
    if (completed.currentTaskId == nullptr)
        completed.currentTaskId = defaults.currentTaskId;
    if (completed.userLevelAllowsChange == nullptr)
        completed.userLevelAllowsChange = defaults.userLevelAllowsChange;
    if (completed.reportPermissionDenied == nullptr)
        completed.reportPermissionDenied = defaults.reportPermissionDenied;
    std::lock_guard<std::mutex> hold(bindingsLock());
    installedBindings() = completed;
}

ProductBindings productBindings()
{
    std::lock_guard<std::mutex> hold(bindingsLock());
    return installedBindings();
}

int32_t accessAddressOnField(int32_t accessKind, KVariant& value, const MMSAddress& address, uint8_t* changed,
    uint8_t option, uint32_t subscriber)
{
    MMS::IField* field = address.field();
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
        if (depth == 0) {
            value.clear();
            return kResultFailed;
        }
        result = field->getDefault(&value, root, ids, depth);
        break;
    case MMSAddress::kAccessMinimum:
        result = field->getMinimum(&value, root, ids, depth);
        break;
    case MMSAddress::kAccessMaximum:
        result = field->getMaximum(&value, root, ids, depth);
        break;
    default:
        return kResultFailed;
    }
    return result < 0 ? kResultFailed : 0;
}

} // namespace MMSFUNC
