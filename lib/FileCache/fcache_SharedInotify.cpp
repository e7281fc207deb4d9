/*
 * Drains one inotify descriptor and sorts its events into the inboxes of the watchers. Any thread
 * in addWatch(), removeWatch() or take() reads for everybody: readAll() splits the bytes into
 * events, file() picks the inboxes watching that descriptor and deliver() queues them until the
 * owner calls take(). m_mutex guards the descriptor, the set and the inboxes' fields, and the
 * private functions expect it to be held. Only the address of an inbox is kept, so it must be
 * attached before it can receive and detached before it is destroyed.
 */
#include "FileCache/fcache_SharedInotify.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace FW {

namespace {

    constexpr size_t kBufferSize = 32768;
    // As many as the system queues for one instance by default: a watcher whose owner stops
    // asking keeps no more, it re-reads its folder instead.
    constexpr size_t kMaxWaiting = 16384;

    bool isOverflow(const InotifyEvent& event) { return (event.mask & IN_Q_OVERFLOW) != 0; }

    void deliver(InotifyInbox& inbox, const InotifyEvent& event)
    {
        if (inbox.waiting.size() == 1 && isOverflow(inbox.waiting.front()))
            return; // everything is read again anyway
        // An overflow replaces all that waits, so its marker always stands alone in the queue; the
        // test above relies on that.
        if (inbox.waiting.size() >= kMaxWaiting || isOverflow(event)) {
            inbox.waiting.clear();
            inbox.waiting.push_back({ -1, IN_Q_OVERFLOW, std::string() });
            return;
        }
        inbox.waiting.push_back(event);
    }

} // namespace

SharedInotify& SharedInotify::instance()
{
    // Never destroyed: watchers of static objects may outlive any other static.
    static SharedInotify* const shared = new SharedInotify();
    return *shared;
}

void SharedInotify::attach(InotifyInbox& inbox)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_inboxes.insert(&inbox);
}

void SharedInotify::detach(InotifyInbox& inbox)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Each unwatch() takes out one entry, so the first one is looked up anew every time.
    while (!inbox.watchDescriptors.empty())
        unwatch(inbox, *inbox.watchDescriptors.begin());
    m_inboxes.erase(&inbox);
}

int SharedInotify::addWatch(InotifyInbox& inbox, const std::string& directory, uint32_t mask)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Made with the first watch; after a failure the next call tries again.
    if (m_descriptor < 0)
        m_descriptor = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_descriptor < 0)
        return -1;
    // What happened before this watch began goes to the inboxes that watched then.
    readAll();
    // For a folder already watched the system returns the same descriptor, and unless IN_MASK_ADD
    // is given the new mask replaces the old one for all its watchers.
    const int watchDescriptor = inotify_add_watch(m_descriptor, directory.c_str(), mask);
    // A multiset: watching one folder twice counts twice and takes two removals.
    if (watchDescriptor >= 0)
        inbox.watchDescriptors.insert(watchDescriptor);
    return watchDescriptor;
}

void SharedInotify::removeWatch(InotifyInbox& inbox, int watchDescriptor)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // unwatch() erases through an iterator and needs the descriptor to be there.
    if (inbox.watchDescriptors.count(watchDescriptor) == 0)
        return;
    // Files what is still in the instance first, so unwatch() can drop this inbox's share and
    // others keep theirs.
    readAll();
    unwatch(inbox, watchDescriptor);
}

bool SharedInotify::take(InotifyInbox& inbox, std::vector<InotifyEvent>& events)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const bool read = readAll();
    // Kept for the caller, since freeing the old events may change errno.
    const int error = errno;
    // What the caller's vector held before is swapped into the inbox and dropped. Events read
    // before a failure are handed over all the same.
    events.swap(inbox.waiting);
    inbox.waiting.clear();
    errno = error;
    return read;
}

int SharedInotify::changeDescriptor(const InotifyInbox& inbox) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Another thread may have read this inbox's events already; the descriptor would then not poll
    // readable for them.
    return inbox.waiting.empty() ? m_descriptor : -1;
}

bool SharedInotify::readAll()
{
    if (m_descriptor < 0)
        return true;
    // Aligned because events are read in place through a cast pointer.
    alignas(inotify_event) char buffer[kBufferSize];
    for (;;) {
        const ssize_t got = ::read(m_descriptor, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK;
        if (got == 0)
            return true;
        for (ssize_t offset = 0; offset + static_cast<ssize_t>(sizeof(inotify_event)) <= got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            file({ event->wd, event->mask, event->len > 0 ? std::string(event->name) : std::string() });
            // len counts the name with its padding: a 16-byte header with len 16 moves on by 32.
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

void SharedInotify::file(const InotifyEvent& event)
{
    for (InotifyInbox* inbox : m_inboxes) {
        // An overflow names no folder, so it concerns every inbox that watches anything.
        const bool watching = isOverflow(event) ? !inbox->watchDescriptors.empty()
                                                : inbox->watchDescriptors.count(event.watchDescriptor) != 0;
        if (watching)
            deliver(*inbox, event);
    }
}

void SharedInotify::unwatch(InotifyInbox& inbox, int watchDescriptor)
{
    // Erasing by iterator removes one entry; erasing by value would remove all equal ones.
    inbox.watchDescriptors.erase(inbox.watchDescriptors.find(watchDescriptor));
    if (inbox.watchDescriptors.count(watchDescriptor) == 0) {
        // With the last watch of the folder its waiting events go; an overflow marker has
        // descriptor -1 and stays.
        auto& waiting = inbox.waiting;
        waiting.erase(std::remove_if(waiting.begin(), waiting.end(),
                          [&](const InotifyEvent& event) { return event.watchDescriptor == watchDescriptor; }),
            waiting.end());
    }
    // The system gives one descriptor per folder: it stays while any inbox still watches it.
    for (const InotifyInbox* each : m_inboxes) {
        if (each->watchDescriptors.count(watchDescriptor) != 0)
            return;
    }
    inotify_rm_watch(m_descriptor, watchDescriptor);
}

} // namespace FW
