#pragma once

#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace FW {

struct InotifyEvent {
    int watchDescriptor; // -1 with IN_Q_OVERFLOW: changes were lost
    uint32_t mask;
    std::string name;
};

// What one watcher has been sent by the process's instance and not yet taken. Its fields belong
// to SharedInotify, which guards them.
struct InotifyInbox {
    std::multiset<int> watchDescriptors;
    std::vector<InotifyEvent> waiting;
};

// The process's one inotify instance, shared by every watcher of every thread: the system grants
// a user few instances (128 by default) but many watches. Whoever reads it files each change with
// the inboxes watching that folder; a watcher hands on only its own, on its own thread.
class SharedInotify {
public:
    static SharedInotify& instance();

    void attach(InotifyInbox& inbox);
    // Also drops the inbox's watches.
    void detach(InotifyInbox& inbox);
    // The watch descriptor, or -1 when the instance or the watch cannot be made (errno says why).
    int addWatch(InotifyInbox& inbox, const std::string& directory, uint32_t mask);
    // Changes of that folder not taken yet are dropped with it.
    void removeWatch(InotifyInbox& inbox, int watchDescriptor);
    // Reads what the instance holds without blocking and hands over the inbox's changes; false
    // (errno says why) when the read failed.
    bool take(InotifyInbox& inbox, std::vector<InotifyEvent>& events);
    // Polls readable while changes may wait in the instance; -1 when there is no instance or
    // when the inbox already holds changes (then only a take tells).
    int changeDescriptor(const InotifyInbox& inbox) const;

private:
    SharedInotify() = default;
    bool readAll();
    void file(const InotifyEvent& event);
    void unwatch(InotifyInbox& inbox, int watchDescriptor);

    mutable std::mutex m_mutex;
    int m_descriptor = -1;
    std::set<InotifyInbox*> m_inboxes;
};

} // namespace FW
