#pragma once

#include "MMSFunc/mmsf_ListItemHandle.h"

#include <cstdint>
#include <string>

class KVariant;

namespace FILECACHE {
struct FileTimeStamp;
}

namespace MMSFUNC {

// One bank of library presets. Handles name an item by position and file name. Operations that
// need the list ready answer 0x80000001 while isReady is false.
class ILibraryList {
public:
    virtual ~ILibraryList() = default;

    // A new preset of the channel; with a valid replace handle that preset gives way to it.
    virtual int32_t store(ListItemHandle* handle, const ListItemHandle* replace, const char* channelType,
        int32_t channelIndex, const char* title, const char* comment, const char* category, const char* ownerName,
        uint32_t writeArg, int32_t notifyArg)
        = 0;
    virtual int32_t recall(const ListItemHandle& handle, const char* channelType, int32_t channelIndex,
        const char* module, uint32_t origin)
        = 0;
    virtual int32_t updateRecallFilter() = 0;
    virtual int32_t openItem(const ListItemHandle& handle) = 0;
    virtual int32_t closeItem(const ListItemHandle& handle) = 0;
    virtual int32_t setInfo(const ListItemHandle& handle, const char* path, const int32_t* indexes, uint32_t depth,
        const KVariant& value, uint32_t writeArg)
        = 0;
    virtual int32_t setInfoText(const ListItemHandle& handle, const char* path, const int32_t* indexes, uint32_t depth,
        const char* text, uint32_t writeArg)
        = 0;
    virtual int32_t copyItemFrom(
        ILibraryList* source, const ListItemHandle& sourceHandle, ListItemHandle* handle, bool move)
        = 0;
    virtual int32_t removeItem(const ListItemHandle& handle) = 0;
    virtual std::string getFileName(const ListItemHandle& handle) = 0;
    virtual int32_t getTimeStamp(const ListItemHandle& handle, FILECACHE::FileTimeStamp& stamp, bool local) = 0;
    virtual int32_t getInfo(const ListItemHandle& handle, const char* path, const int32_t* indexes, uint32_t depth,
        KVariant& value, uint32_t subscriber)
        = 0;
    virtual bool isModified(const ListItemHandle& handle, int32_t reserved, bool clear) = 0;
    virtual bool isItemInitialized(const ListItemHandle& handle) = 0;
    virtual std::string getFolder() = 0;
    virtual ListItemHandle getHandle(int32_t position) = 0;
    // Positions, empty ones included.
    virtual uint32_t getSlotCount() = 0;
    // Occupied positions.
    virtual uint32_t getItemCount() = 0;
    virtual ListItemHandle getLastHandle() = 0;
    virtual int32_t reload() = 0;
    virtual int32_t checkModification() = 0;
    virtual int32_t startWatching() = 0;
    virtual int32_t stopWatching() = 0;
    virtual int32_t clear() = 0;
    virtual bool isReady() = 0;
};

} // namespace MMSFUNC
