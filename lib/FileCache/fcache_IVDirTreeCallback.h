#pragma once

#include <cstdint>

namespace FILECACHE {

// Told of changes of a watched virtual directory. Events: 1 entry added,
// 2 removed, 3 modified (or added when it was not listed), 4 current directory
// changed and re-listed (name null), 5 re-listed after an unspecific change
// (name empty), 0 any other watch action.
class IVDirTreeCallback {
public:
    enum Event : int32_t { kOther = 0, kAdded = 1, kRemoved = 2, kModified = 3, kDirectoryChanged = 4, kRelisted = 5 };

    virtual void onDirTreeChanged(int32_t event, const char* name) = 0;
    virtual ~IVDirTreeCallback() = default;
};

} // namespace FILECACHE
