#pragma once

#include "FileCache/fcache_FileWatcherImpl.h"
#include "FileCache/fcache_SharedInotify.h"

#include <map>
#include <memory>
#include <string>

namespace FW {

// Directories (no subtrees) watched through the process's one inotify instance; changes wait
// there, or in this watcher's inbox once another watcher read them, until update() hands them on.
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
    int changeDescriptor() const override;
    // Maps inotify's event mask onto the actions; other events are dropped.
    void handleAction(WatchRecord* record, const std::string& fileName, uint32_t systemAction) override;

private:
    InotifyInbox m_inbox;
    WatchID m_lastId = 0;
    std::map<WatchID, std::unique_ptr<WatchRecord>> m_records;
};

} // namespace FW
