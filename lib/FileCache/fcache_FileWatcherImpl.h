#pragma once

#include "FileCache/fcache_FileWatchListener.h"

#include <cstdint>
#include <string>

namespace FW {

struct WatchRecord;

// The platform's directory watch, polled by its owner without a thread.
class FileWatcherImpl {
public:
    virtual ~FileWatcherImpl() = default;
    // Throws FileNotFoundException when the directory cannot be watched.
    virtual WatchID addWatch(const std::string& directory, FileWatchListener* listener) = 0;
    virtual void removeWatch(WatchID watchId) = 0;
    virtual void removeWatch(const std::string& directory) = 0;
    // Hands every change collected since the last call to the listeners; never blocks.
    virtual void update() = 0;
    // A descriptor that polls readable while changes may wait for update(); -1 when there is
    // none or when changes already wait.
    virtual int changeDescriptor() const = 0;
    virtual void handleAction(WatchRecord* record, const std::string& fileName, uint32_t systemAction) = 0;
};

} // namespace FW
