/*
 * Remembers failed reads by path, so that an unchanged file need not be read again. knownFailure()
 * is to be asked before a read and note() told the result after it; the file's stat data decide
 * whether a remembered failure still applies. A mutex guards the map, while the scope depth
 * belongs to each thread and needs no lock.
 */
#include "FileCache/fcache_UnreadableFiles.h"

#include <sys/stat.h>

namespace FILECACHE {

namespace {
    // A count and not a flag, so the end of an inner scope leaves the outer one in force.
    thread_local int t_scopeDepth = 0;

    int64_t nanoseconds(const timespec& time)
    {
        return static_cast<int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
    }
} // namespace

UnreadableFiles::Scope::Scope()
{
    ++t_scopeDepth;
}

UnreadableFiles::Scope::~Scope()
{
    --t_scopeDepth;
}

bool UnreadableFiles::isInScope()
{
    return t_scopeDepth > 0;
}

UnreadableFiles& UnreadableFiles::instance()
{
    static UnreadableFiles files;
    return files;
}

bool UnreadableFiles::identify(const std::string& path, Entry& entry)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return false;
    entry.node = static_cast<uint64_t>(status.st_ino);
    entry.size = static_cast<int64_t>(status.st_size);
    entry.modified = nanoseconds(status.st_mtim);
    entry.changed = nanoseconds(status.st_ctim);
    return true;
}

int32_t UnreadableFiles::knownFailure(const std::string& path)
{
    std::lock_guard<std::mutex> hold(m_mutex);
    const auto found = m_entries.find(path);
    if (found == m_entries.end())
        return 0;
    Entry now;
    if (!identify(path, now) || !now.isSameFile(found->second)) {
        // A changed or vanished file loses its entry, and the caller is told to read it.
        m_entries.erase(found);
        return 0;
    }
    return found->second.result;
}

void UnreadableFiles::note(const std::string& path, int32_t result)
{
    std::lock_guard<std::mutex> hold(m_mutex);
    if (result >= 0) {
        m_entries.erase(path);
        return;
    }
    Entry entry;
    // Without stat data a later change could not be noticed, so nothing is stored.
    if (!identify(path, entry))
        return;
    entry.result = result;
    // Bounded: past the cap the oldest knowledge goes; the worst is one more read of a file.
    if (m_entries.size() >= kCapacity && m_entries.count(path) == 0)
        m_entries.clear();
    // A path already known is replaced in place; only a new one can trigger the clearing at 4096
    // entries.
    m_entries[path] = entry;
}

void UnreadableFiles::clear()
{
    std::lock_guard<std::mutex> hold(m_mutex);
    m_entries.clear();
}

} // namespace FILECACHE
