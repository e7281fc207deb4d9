#pragma once

#include <cstdint>

namespace MMSFUNC {

class IFileList;
class ILibraryList;
class ISceneList;
class ListItemHandle;

// Told of every change of a scene, library or file list. Actions: 0 an item changed, 1 a recall
// (for a file list: a load) begins, 2 it ended, 3 a store (a save) begins, 4 it ended, 5 an item
// was added, removed or replaced, 6 the folder changed otherwise. The handle is empty when the
// item is not (or no longer) in the list. Operations an observer does not need answer 0.
class ILibraryListObserver {
public:
    virtual int32_t onSceneListChanged(ISceneList* list, const ListItemHandle& handle, int32_t action, int32_t arg);
    virtual int32_t onLibraryListChanged(ILibraryList* list, const ListItemHandle& handle, int32_t action, int32_t arg);
    virtual int32_t onFileListChanged(IFileList* list, const ListItemHandle& handle, int32_t action, int32_t arg);
    virtual ~ILibraryListObserver() = default;
};

// A list's own report of an action on the item of that file name (null: none).
class ILibraryActionObserver {
public:
    virtual ~ILibraryActionObserver() = default;
    virtual int32_t onAction(const char* fileName, int32_t action, int32_t arg) = 0;
};

// List actions.
constexpr int32_t kListActionChanged = 0;
constexpr int32_t kListActionRecallBegins = 1;
constexpr int32_t kListActionRecallEnded = 2;
constexpr int32_t kListActionStoreBegins = 3;
constexpr int32_t kListActionStoreEnded = 4;
constexpr int32_t kListActionItemsChanged = 5;
constexpr int32_t kListActionFolderChanged = 6;

} // namespace MMSFUNC
