#pragma once

#include "FileCache/fcache_FileWatcherImpl.h"

#include <map>
#include <memory>
#include <string>

namespace FW {

// One non-blocking inotify descriptor for every watched directory (no
// subtrees); changes wait in the kernel's queue until update() drains it.
class FileWatcherInotify : public FileWatcherImpl {
public:
    FileWatcherInotify();
    ~FileWatcherInotify() override;
    FileWatcherInotify(const FileWatcherInotify&) = delete;
    FileWatcherInotify& operator=(const FileWatcherInotify&) = delete;

    WatchID addWatch(const std::string& directory, FileWatchListener* listener) override;
    void removeWatch(WatchID watchId) override;
    void removeWatch(const std::string& directory) override;
    void update() override;
    int changeDescriptor() const override { return m_descriptor; }
    // Maps inotify's event mask onto the actions; other events are dropped.
    void handleAction(WatchRecord* record, const std::string& fileName, uint32_t systemAction) override;

private:
    int m_descriptor = -1;
    WatchID m_lastId = 0;
    std::map<WatchID, std::unique_ptr<WatchRecord>> m_records;
};

} // namespace FW
