#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace FILECACHE {

// Removes folders with everything in them on a thread of its own, so that an operation that
// replaced many files does not wait while the replaced ones are deleted. The caller first moves
// a folder to a name only it uses, so that the old name is free at once and an owner can find
// a folder left over when the process ended before its removal, and hand it here again.
class BackgroundRemoval {
public:
    // The process-wide one: every folder is removed by one thread, one after the other.
    static BackgroundRemoval& instance();

    BackgroundRemoval() = default;
    // Finishes the folder under way; the queued ones stay on the disk.
    ~BackgroundRemoval();
    BackgroundRemoval(const BackgroundRemoval&) = delete;
    BackgroundRemoval& operator=(const BackgroundRemoval&) = delete;

    // Queues a folder (or file); one queued already is not queued twice.
    void removeLater(const std::string& path);
    // Moves path to the first of pathPrefix + "1", "2", ... that nothing uses and queues it
    // there, so that its own name is free at once. False when it cannot be moved.
    bool moveAndRemoveLater(const std::string& path, const std::string& pathPrefix);
    // Queues every entry beside pathPrefix whose name begins with its last part: what an owner
    // moved aside under such names for removal and a process that ended first left there.
    void removeLeftOver(const std::string& pathPrefix);
    // Returns once every queued folder has been removed (or has failed to go).
    void waitUntilIdle();

private:
    void run();

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<std::string> m_queue;
    std::string m_current;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace FILECACHE
