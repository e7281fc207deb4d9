/*
 * Turns inotify events into listener calls for watched directories. Each watcher owns an inbox
 * attached to the shared inotify instance, and a map from its own ids to watch records. addWatch()
 * fills the map, and update() takes the waiting events, matches them to records by descriptor and
 * reports them. Listeners run inside update(), on the caller's thread, and may change the map
 * meanwhile.
 */
#include "FileCache/fcache_FileWatcherInotify.h"

#include "FileCache/fcache_FileAccessor.h"
#include "FileCache/fcache_FileWatchException.h"

#include <sys/inotify.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace FW {

struct WatchRecord {
    WatchID id = 0;
    int watchDescriptor = -1;
    std::string directory;
    FileWatchListener* listener = nullptr;
};

namespace {

    // IN_ONLYDIR is a condition, not an event: the kernel refuses the watch if the path is no
    // directory by then, even though the attributes were checked before.
    constexpr uint32_t kWatchedEvents
        = IN_CREATE | IN_DELETE | IN_MODIFY | IN_ATTRIB | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR;

} // namespace

FileWatcherInotify::FileWatcherInotify()
{
    SharedInotify::instance().attach(m_inbox);
}

FileWatcherInotify::~FileWatcherInotify()
{
    // Runs before the members are destroyed, so the inbox still exists while it is detached.
    SharedInotify::instance().detach(m_inbox);
}

WatchID FileWatcherInotify::addWatch(const std::string& directory, FileWatchListener* listener)
{
    // The number is used up even if the watch fails. The first id is 1, so 0 can stand for no
    // watch.
    const WatchID id = ++m_lastId;
    bool isDirectory = false;
    // The file layer checks the path (strict UTF-8) before the system sees it.
    if (FILECACHE::FileAccessor::getAttributes(directory.c_str(), nullptr, nullptr, nullptr, &isDirectory) < 0
        || !isDirectory)
        throw FileNotFoundException(directory);
    const int watchDescriptor = SharedInotify::instance().addWatch(m_inbox, directory, kWatchedEvents);
    if (watchDescriptor < 0)
        throw FileNotFoundException(directory);
    std::unique_ptr<WatchRecord> record(new WatchRecord());
    record->id = id;
    record->watchDescriptor = watchDescriptor;
    record->directory = directory;
    record->listener = listener;
    m_records[id] = std::move(record);
    return id;
}

void FileWatcherInotify::removeWatch(WatchID watchId)
{
    const auto found = m_records.find(watchId);
    if (found == m_records.end())
        return;
    // Copied out first, because erasing the entry destroys the record that holds it.
    const int watchDescriptor = found->second->watchDescriptor;
    m_records.erase(found);
    SharedInotify::instance().removeWatch(m_inbox, watchDescriptor);
}

void FileWatcherInotify::removeWatch(const std::string& directory)
{
    for (const auto& entry : m_records) {
        if (entry.second->directory == directory) {
            // The id is passed by value and the loop is left at once, since the removal
            // invalidates the iterator behind it. Only the first match, the one with the lowest
            // id, is removed.
            removeWatch(entry.first);
            return;
        }
    }
}

int FileWatcherInotify::changeDescriptor() const
{
    return SharedInotify::instance().changeDescriptor(m_inbox);
}

void FileWatcherInotify::update()
{
    if (m_records.empty())
        return;
    std::vector<InotifyEvent> events;
    if (!SharedInotify::instance().take(m_inbox, events))
        throw Exception(std::string("inotify read failed: ") + std::strerror(errno));
    // Listeners may add or remove watches while they are told: look each record up anew.
    std::vector<WatchID> ids;
    // A watch added by a listener during this update is not in the list, so it gets none of the
    // events already taken.
    for (const auto& entry : m_records)
        ids.push_back(entry.first);
    for (const InotifyEvent& event : events) {
        for (const WatchID id : ids) {
            const auto found = m_records.find(id);
            if (found == m_records.end())
                continue;
            WatchRecord* record = found->second.get();
            // An overflow belongs to no single directory, so every record still present is told,
            // with an empty file name.
            if ((event.mask & IN_Q_OVERFLOW) != 0) {
                // Changes were lost: the whole directory must be read again.
                record->listener->handleFileAction(record->id, record->directory, std::string(), kActionUnspecific);
            } else if (event.watchDescriptor == record->watchDescriptor) {
                // The scan goes on after a match, so records that share a descriptor are each
                // told.
                handleAction(record, event.name, event.mask);
            }
        }
    }
}

void FileWatcherInotify::handleAction(WatchRecord* record, const std::string& fileName, uint32_t systemAction)
{
    int32_t action = 0;
    // The first matching group wins, giving one action per event. Renaming a to b inside the
    // directory arrives as two events: IN_MOVED_FROM reports a as deleted, then IN_MOVED_TO
    // reports b as added.
    if ((systemAction & (IN_CREATE | IN_MOVED_TO)) != 0)
        action = kActionAdd;
    else if ((systemAction & (IN_DELETE | IN_MOVED_FROM)) != 0)
        action = kActionDelete;
    else if ((systemAction & (IN_MODIFY | IN_ATTRIB)) != 0)
        action = kActionModified;
    else
        return;
    record->listener->handleFileAction(record->id, record->directory, fileName, action);
}

} // namespace FW
