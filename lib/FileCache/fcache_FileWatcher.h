#pragma once

#include "FileCache/fcache_FileWatchListener.h"

#include <memory>
#include <string>

namespace FW {

class FileWatcherImpl;

// Watches directories for changes, collected when the owner calls update().
class FileWatcher {
public:
    FileWatcher();
    ~FileWatcher();
    FileWatcher(const FileWatcher&) = delete;
    FileWatcher& operator=(const FileWatcher&) = delete;

    // Throws FileNotFoundException when the directory cannot be watched.
    WatchID addWatch(const std::string& directory, FileWatchListener* listener);
    void removeWatch(WatchID watchId);
    void update();
    // Polls readable while changes may wait for update(); -1 when there is none or when changes
    // already wait.
    int changeDescriptor() const;

private:
    std::unique_ptr<FileWatcherImpl> m_impl;
};

} // namespace FW
