/*
 * Forwards the watcher's calls to an inotify implementation made in the constructor. The
 * destructor is defined here because unique_ptr needs the complete implementation type to delete
 * it.
 */
#include "FileCache/fcache_FileWatcher.h"

#include "FileCache/fcache_FileWatcherInotify.h"

namespace FW {

FileWatcher::FileWatcher()
    : m_impl(new FileWatcherInotify())
{
}

FileWatcher::~FileWatcher() = default;

WatchID FileWatcher::addWatch(const std::string& directory, FileWatchListener* listener)
{
    return m_impl->addWatch(directory, listener);
}

void FileWatcher::removeWatch(WatchID watchId)
{
    m_impl->removeWatch(watchId);
}

void FileWatcher::update()
{
    m_impl->update();
}

int FileWatcher::changeDescriptor() const
{
    return m_impl->changeDescriptor();
}

} // namespace FW
