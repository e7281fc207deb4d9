/*
 * Supplies the storage side of the product bindings: bindStorageFunctions stores three function
 * pointers, to be called later through the bindings. Project locations are built by joining a
 * product data folder with a fixed suffix. A flush request becomes a named user message to the
 * DeviceControl thread, sent in one of two ways depending on the calling thread.
 */
#include "MMSFunc/config/mmsf_StorageBindingsForPZ.h"

#include "MMSFunc/config/mmsf_SelectedItemLoaderForPZ.h"
#include "MMSFunc/mmsf_ProductBindings.h"
#include "MMSFunc/mmsf_ProjectFile.h"

#include "TMS/AbstractMessage.h"
#include "TMS/AbstractThread.h"
#include "TMS/ThreadRepository.h"
#include "ZephraCore/ZephraProductInfo.h"

#include <cstring>
#include <string>

namespace MMSFUNC {

namespace {

    constexpr const char* kDeviceControl = "DeviceControl";
    constexpr int32_t kUserDataVariant = 0;

    struct Location {
        const char* name;
        int32_t group;
        const char* below;
    };
    // Rows of one group share a data folder and differ in the suffix: Scene:A and Scene:B both
    // start from the folder of group 4 and end in /BankA and /BankB.
    constexpr Location kLocations[] = {
        { "Current", 1, "" },
        { "SceneList", 2, "" },
        { "Scene:A", 4, "/BankA" },
        { "Scene:B", 4, "/BankB" },
        { "Library:A", 5, "/BankA" },
        { "Library:B", 5, "/BankB" },
        { "Library:DNT", 5, "/Dante" },
    };

    bool runsOnDeviceControl()
    {
        const TMS::AbstractThread* thread = TMS::getCurrentThread();
        // A thread without a TMS object or without a name counts as a foreign one, so its request
        // takes the waiting send.
        const char* name = thread ? thread->getName() : nullptr;
        return name != nullptr && std::strcmp(name, kDeviceControl) == 0;
    }

} // namespace

int32_t registerProjectLocations()
{
    const ZEPHRA::ZephraProductInfo& settings = ZEPHRA::ZephraProductInfo::getInstance();
    for (const Location& location : kLocations) {
        const std::string folder = settings.getDataFolder(location.group, kUserDataVariant) + location.below;
        ProjectFile::registerLocation(location.name, folder.c_str());
    }
    return 0;
}

int32_t requestFlushStorage()
{
    TMS::AbstractMessage message;
    int32_t result = message.prepare(TMS::AbstractMessage::KIND_USER, 0);
    if (result >= 0)
        result = message.setStringParameter("CommandName", "FlushStorage");
    if (result < 0)
        return result;
    return runsOnDeviceControl() ? message.sendTo(kDeviceControl) : message.sendWithWaitingTo(kDeviceControl);
}

void bindStorageFunctions(ProductBindings& bindings)
{
    bindings.registerProjectLocations = &registerProjectLocations;
    bindings.selectedItemLoaderInstance = &selectedItemLoaderInstance;
    bindings.requestFlushStorage = &requestFlushStorage;
}

} // namespace MMSFUNC
