/*
 * Deletes queued paths one at a time on a worker thread that the first request starts. One mutex
 * guards the queue, the path under way and the stop flag; one condition variable wakes both the
 * worker and those waiting for it to become idle. The deletion itself runs unlocked, so callers
 * can queue more meanwhile.
 */
#include "FileCache/fcache_BackgroundRemoval.h"

#include "FileCache/fcache_FileAccessor.h"
#include "FileCache/fcache_Report_p.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace FILECACHE {

BackgroundRemoval& BackgroundRemoval::instance()
{
    static BackgroundRemoval removal;
    return removal;
}

BackgroundRemoval::~BackgroundRemoval()
{
    {
        // The lock must be free again before join, because the worker needs it to see the flag and
        // leave.
        std::lock_guard<std::mutex> hold(m_lock);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void BackgroundRemoval::removeLater(const std::string& path)
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // One under way may be a folder of that name gone just before this one came: queued again.
        if (std::find(m_queue.begin(), m_queue.end(), path) != m_queue.end())
            return;
        m_queue.push_back(path);
        if (!m_thread.joinable())
            m_thread = std::thread(&BackgroundRemoval::run, this);
    }
    m_changed.notify_all();
}

bool BackgroundRemoval::moveAndRemoveLater(const std::string& path, const std::string& pathPrefix)
{
    for (int attempt = 1;; ++attempt) {
        const std::string candidate = pathPrefix + std::to_string(attempt);
        std::error_code error;
        // Looks at the link itself, so a symbolic link with a missing target still counts as a
        // used name.
        if (std::filesystem::exists(std::filesystem::symlink_status(candidate, error)))
            continue;
        if (FileAccessor::moveFile(path.c_str(), candidate.c_str()) < 0)
            return false;
        removeLater(candidate);
        return true;
    }
}

void BackgroundRemoval::removeLeftOver(const std::string& pathPrefix)
{
    const std::filesystem::path prefix(pathPrefix);
    const std::string name = prefix.filename().string();
    std::error_code error;
    // With "work/old-" this searches "work" and queues "old-1" and "old-7". A folder that cannot
    // be opened ends the loop at once.
    for (std::filesystem::directory_iterator entry(prefix.parent_path(), error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->path().filename().string().compare(0, name.size(), name) == 0)
            removeLater(entry->path().string());
    }
}

void BackgroundRemoval::waitUntilIdle()
{
    std::unique_lock<std::mutex> hold(m_lock);
    // An empty queue is not enough: the last path has left it while its deletion still runs.
    m_changed.wait(hold, [this] { return m_queue.empty() && m_current.empty(); });
}

void BackgroundRemoval::run()
{
    std::unique_lock<std::mutex> hold(m_lock);
    for (;;) {
        m_changed.wait(hold, [this] { return m_stopping || !m_queue.empty(); });
        // Tested before the queue, so stopping leaves the queued paths untouched.
        if (m_stopping)
            return;
        m_current = m_queue.front();
        m_queue.pop_front();
        const std::string path = m_current;
        hold.unlock();
        // A path may be gone by its turn, which is no error. A failed removal is reported and not
        // tried again.
        if (FileAccessor::exists(path.c_str()) && FileAccessor::remove(path.c_str(), true) < 0)
            FCACHE_REPORT("[E] BackgroundRemoval - cannot remove [%s]!\n", path.c_str());
        hold.lock();
        m_current.clear();
        m_changed.notify_all();
    }
}

} // namespace FILECACHE
