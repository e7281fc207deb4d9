#pragma once

#include "MMSFunc/mmsf_ListItemHandle.h"

#include <atomic>
#include <cstdint>
#include <string>

class KVariant;

namespace FILECACHE {
class IMBDFObserver;
struct FileTimeStamp;
}

namespace MMSFUNC {

class LoadItemSelector;

// The entries of one folder as numbered positions, with project files (".tz8f", ".pzf") kept
// open for their information. Item kinds: 0 another file, 1 a project, 2 a sub-folder. A handle
// is honoured while the item at its position still has its name; unknown handles give
// 0x80000000 or an empty result. Names given to the list stay inside its folder.
class IFileList {
public:
    enum ItemKind : int32_t { kOtherFile = 0, kProject = 1, kSubFolder = 2 };

    virtual ~IFileList() = default;
    virtual std::string getFolder() = 0;
    virtual int32_t changeDirectory(const char* path, bool force) = 0;
    // 0x80000001 when the list is full.
    virtual int32_t makeDirectory(const char* name) = 0;
    // Entries matching the pattern ("*", "?"); a non-zero option removes folders with contents.
    virtual int32_t removeEntry(const char* pattern, int32_t option) = 0;
    // A new project "name.tz8f" in another folder; the list does not change.
    virtual int32_t saveAs(const char* folder, const char* name, const char* comment, const char* ownerName,
        const std::atomic<uint8_t>* abortFlag, FILECACHE::IMBDFObserver* observer, uint32_t writeOrigin, int32_t option)
        = 0;
    // A new project "name.tz8f" (made unique) in the list's folder, replacing the replace item
    // once written. 0x80000001 when the list is full.
    virtual int32_t save(ListItemHandle* handle, const ListItemHandle* replace, const char* name, const char* comment,
        const char* ownerName, const std::atomic<uint8_t>* abortFlag, FILECACHE::IMBDFObserver* observer,
        uint32_t writeOrigin, int32_t option)
        = 0;
    virtual int32_t loadFrom(const char* folder, const char* fileName, const std::atomic<uint8_t>* abortFlag,
        LoadItemSelector* selector, FILECACHE::IMBDFObserver* observer, int32_t option)
        = 0;
    virtual int32_t load(const ListItemHandle& handle, const std::atomic<uint8_t>* abortFlag,
        LoadItemSelector* selector, FILECACHE::IMBDFObserver* observer, int32_t option)
        = 0;
    // A project only; closeItem rewrites it with its changed information (under newFileName
    // when given).
    virtual int32_t openItem(const ListItemHandle& handle) = 0;
    virtual int32_t closeItem(const ListItemHandle& handle, const char* newFileName) = 0;
    virtual int32_t setInfo(const ListItemHandle& handle, const char* path, const int32_t* indexes, uint32_t depth,
        const KVariant& value, uint32_t writeOrigin)
        = 0;
    virtual int32_t setInfoText(const ListItemHandle& handle, const char* path, const int32_t* indexes, uint32_t depth,
        const char* text, uint32_t writeOrigin)
        = 0;
    virtual int32_t setAttributes(const ListItemHandle& handle, bool readOnly, bool hidden) = 0;
    virtual int32_t getAttributes(const ListItemHandle& handle, bool* readOnly, bool* hidden) = 0;
    // Copies (or moves) sourceFolder/fileName into the list; a null folder is the list's own.
    virtual int32_t copyFrom(const char* sourceFolder, const char* fileName, ListItemHandle* handle, bool move) = 0;
    // Refused (0x80000000) when the new name is taken.
    virtual int32_t renameItem(const ListItemHandle& handle, const char* newName, ListItemHandle* newHandle) = 0;
    virtual int32_t removeItem(const ListItemHandle& handle) = 0;
    virtual int32_t getItemKind(const ListItemHandle& handle) = 0;
    virtual std::string getFileName(const ListItemHandle& handle) = 0;
    virtual int32_t getTimeStamp(const ListItemHandle& handle, FILECACHE::FileTimeStamp& stamp, bool toLocal) = 0;
    virtual int32_t getInfo(const ListItemHandle& handle, const char* path, const int32_t* indexes, uint32_t depth,
        KVariant& value, uint32_t origin)
        = 0;
    virtual bool isModified(const ListItemHandle& handle, int32_t reserved, bool clear) = 0;
    virtual bool isItemInitialized(const ListItemHandle& handle) = 0;
    virtual ListItemHandle findHandle(const char* name) = 0;
    virtual ListItemHandle getHandle(int32_t position) = 0;
    // Positions, empty ones included.
    virtual uint32_t getSlotCount() = 0;
    virtual ListItemHandle getLastHandle() = 0;
    virtual int32_t reload() = 0;
    // Polls the folder watch; changes come back as list actions.
    virtual int32_t checkModification() = 0;
};

} // namespace MMSFUNC
