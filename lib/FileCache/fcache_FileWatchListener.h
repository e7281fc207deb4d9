#pragma once

#include <cstdint>
#include <string>

namespace FW {

using WatchID = uint32_t;

// Actions reported for a watched directory.
enum Action : int32_t {
    kActionAdd = 1,
    kActionDelete = 2,
    kActionModified = 4,
    kActionUnspecific = 8 // re-read the whole directory
};

class FileWatchListener {
public:
    virtual ~FileWatchListener() = default;
    virtual void handleFileAction(
        WatchID watchId, const std::string& directory, const std::string& fileName, int32_t action)
        = 0;
};

} // namespace FW
