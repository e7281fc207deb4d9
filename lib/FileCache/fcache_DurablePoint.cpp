/*
 * Collects paths without duplicates and syncs the file systems behind them, told apart by device
 * number. The list is emptied only after full success, so a failed commit() can be repeated with
 * the same paths.
 */
#include "FileCache/fcache_DurablePoint.h"

#include "fsw/fsw_api.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

namespace FILECACHE {

void DurablePoint::add(const std::string& path)
{
    if (std::find(m_paths.begin(), m_paths.end(), path) == m_paths.end())
        m_paths.push_back(path);
}

int32_t DurablePoint::commit()
{
    std::vector<dev_t> synced;
    for (const std::string& path : m_paths) {
        struct stat status { };
        if (::stat(path.c_str(), &status) != 0) {
            if (errno == ENOENT)
                continue;
            return fsw_errorFromSystem(errno);
        }
        // Three existing paths on two devices cost two syncs.
        if (std::find(synced.begin(), synced.end(), status.st_dev) != synced.end())
            continue;
        const int32_t result = fsw_syncFileSystem(path.c_str());
        if (result != FSW_OK)
            return result;
        synced.push_back(status.st_dev);
    }
    m_paths.clear();
    return FSW_OK;
}

} // namespace FILECACHE
