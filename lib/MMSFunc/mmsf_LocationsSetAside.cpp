#include "MMSFunc/mmsf_LocationsSetAside.h"

#include "FileCache/fcache_BackgroundRemoval.h"
#include "FileCache/fcache_DurablePoint.h"
#include "FileCache/fcache_FileAccessor.h"
#include "MMSFunc/mmsf_Result.h"
#include "klib/Report.h"

#include <filesystem>

#define SETASIDE_REPORT(...) reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__, __VA_ARGS__)

namespace MMSFUNC {

namespace {

    namespace fs = std::filesystem;
    using FILECACHE::FileAccessor;

    constexpr const char* kKeptSuffix = ".aside.kept";
    constexpr const char* kMarkerSuffix = ".aside.loading";
    constexpr const char* kInitialisationMarkerSuffix = ".aside.initialising";
    constexpr const char* kSynchronisationMarkerSuffix = ".aside.synchronising";
    constexpr LocationsSetAside::Operation kOperations[]
        = { LocationsSetAside::kLoad, LocationsSetAside::kInitialisation, LocationsSetAside::kSynchronisation };

    const char* markerSuffixOf(LocationsSetAside::Operation operation)
    {
        switch (operation) {
        case LocationsSetAside::kInitialisation:
            return kInitialisationMarkerSuffix;
        case LocationsSetAside::kSynchronisation:
            return kSynchronisationMarkerSuffix;
        default:
            return kMarkerSuffix;
        }
    }
    constexpr const char* kDiscardedSuffix = ".aside.discarded";

    bool exists(const std::string& path)
    {
        std::error_code error;
        return fs::exists(fs::symlink_status(path, error));
    }

    bool isDirectory(const std::string& path)
    {
        std::error_code error;
        return fs::is_directory(fs::symlink_status(path, error));
    }

    // The folder a location names: the target of a link (a dangling one too), else itself.
    // Moving the link instead would leave the files behind it and put a plain folder in its place.
    std::string folderBehind(const std::string& location)
    {
        fs::path path = fs::path(location).lexically_normal();
        if (!path.has_filename())
            path = path.parent_path();
        std::error_code error;
        if (fs::is_symlink(fs::symlink_status(path, error))) {
            const fs::path target = fs::read_symlink(path, error);
            if (!error)
                path = (target.is_absolute() ? target : path.parent_path() / target).lexically_normal();
        }
        return path.string();
    }

    // A hidden name beside the folder: ".<name><suffix>".
    std::string siblingOf(const std::string& folder, const char* suffix)
    {
        const fs::path path(folder);
        return (path.parent_path() / ("." + path.filename().string() + suffix)).string();
    }

    // Moves path to a discarded name of location's, so that its own name is free at once, for
    // removal in the background; removed here when it cannot be moved. True when gone.
    bool dropFolder(const std::string& path, const std::string& location)
    {
        if (FILECACHE::BackgroundRemoval::instance().moveAndRemoveLater(path, siblingOf(location, kDiscardedSuffix))
            || FileAccessor::remove(path.c_str(), true) >= 0)
            return true;
        SETASIDE_REPORT("[E] ProjectFile::readProject - cannot remove [%s]!\n", path.c_str());
        return false;
    }

    // Durable before any folder moves: a kept folder found without its marker is dropped.
    int32_t createMarker(const std::string& marker)
    {
        const std::string parent = fs::path(marker).parent_path().string();
        FileAccessor file;
        if ((!parent.empty() && FileAccessor::makeDirectory(parent.c_str()) < 0)
            || file.open(marker.c_str(), FileAccessor::kCreateOrTruncate) < 0 || file.close() < 0
            || FileAccessor::flushFolder(parent.empty() ? "." : parent.c_str()) < 0)
            return kResultFailed;
        return kResultOk;
    }

    // A marker guards the kept folders until they are back: their moves are durable before it
    // goes, else it stays for the next start.
    bool putBackDurably(const std::vector<std::string>& back)
    {
        FILECACHE::DurablePoint durable;
        for (const std::string& folder : back)
            durable.add(fs::path(folder).parent_path().string());
        if (durable.commit() >= 0)
            return true;
        SETASIDE_REPORT("[W] ProjectFile::readProject - the folders put back could not be synced.\n");
        return false;
    }

} // namespace

LocationsSetAside::LocationsSetAside(Operation operation)
    : m_operation(operation)
{
}

LocationsSetAside::~LocationsSetAside()
{
    if (m_open)
        restore();
}

uint32_t LocationsSetAside::recover(const ProjectLocations& locations)
{
    std::vector<Folder> folders;
    std::vector<std::string> markers;
    uint32_t operations = 0;
    for (const auto& location : locations) {
        const std::string folder = folderBehind(location.second);
        folders.push_back(Folder { folder, siblingOf(folder, kKeptSuffix) });
        for (Operation operation : kOperations) {
            if (exists(siblingOf(folder, markerSuffixOf(operation)))) {
                markers.push_back(siblingOf(folder, markerSuffixOf(operation)));
                operations |= operation;
            }
        }
    }
    const bool interrupted = !markers.empty();
    std::vector<std::string> back;
    bool allBack = true;
    for (const Folder& folder : folders) {
        if (isDirectory(folder.kept)) {
            if (interrupted) {
                if (putBack(folder))
                    back.push_back(folder.location);
                else
                    allBack = false;
            } else
                dropFolder(folder.kept, folder.location);
        }
        // Old sets a process that ended first left for removal.
        FILECACHE::BackgroundRemoval::instance().removeLeftOver(siblingOf(folder.location, kDiscardedSuffix));
    }
    // Kept while anything could not go back: the next load tries again.
    if (allBack && putBackDurably(back))
        for (const std::string& marker : markers)
            FileAccessor::remove(marker.c_str(), false);
    return back.empty() ? 0 : operations;
}

int32_t LocationsSetAside::setAside(const ProjectLocations& locations)
{
    m_open = true;
    for (const auto& location : locations) {
        const std::string folder = folderBehind(location.second);
        if (exists(folder) && !isDirectory(folder)) {
            // Nothing to keep.
            m_folders.push_back(Folder { folder, std::string() });
            continue;
        }
        const Folder kept { folder, siblingOf(folder, kKeptSuffix) };
        // Left by a load whose folders could not all go back: it may hold the only copy.
        const bool taken = exists(kept.kept);
        if (!taken && m_marker.empty()) {
            m_marker = siblingOf(folder, markerSuffixOf(m_operation));
            if (createMarker(m_marker) < 0) {
                SETASIDE_REPORT("[E] ProjectFile::readProject - cannot create [%s]!\n", m_marker.c_str());
                // Nothing moved: a marker that is not durable guards nothing.
                FileAccessor::remove(m_marker.c_str(), false);
                m_marker.clear();
                restore();
                return kResultFailed;
            }
        }
        std::error_code error;
        const fs::perms permissions = fs::status(folder, error).permissions();
        const bool present = !error;
        if (taken
            || (present ? FileAccessor::moveFile(folder.c_str(), kept.kept.c_str())
                        : FileAccessor::makeDirectory(kept.kept.c_str()))
                < 0) {
            SETASIDE_REPORT("[E] ProjectFile::readProject - cannot set [%s] aside!\n", folder.c_str());
            restore();
            return kResultFailed;
        }
        m_folders.push_back(kept);
        if (present) {
            if (FileAccessor::makeDirectory(folder.c_str()) < 0) {
                restore();
                return kResultFailed;
            }
            fs::permissions(folder, permissions, error);
        }
    }
    return kResultOk;
}

bool LocationsSetAside::putBack(const Folder& folder)
{
    if (exists(folder.location) && !dropFolder(folder.location, folder.location))
        return false;
    if (FileAccessor::moveFile(folder.kept.c_str(), folder.location.c_str()) < 0) {
        SETASIDE_REPORT("[E] ProjectFile::readProject - cannot put [%s] back, it stays in [%s]!\n",
            folder.location.c_str(), folder.kept.c_str());
        return false;
    }
    return true;
}

void LocationsSetAside::restore()
{
    // Back first when discard() took it away: until everything is back, a crash must still
    // find the kept folders the ones to keep.
    if (!m_marker.empty() && !exists(m_marker))
        createMarker(m_marker);
    std::vector<std::string> back;
    bool allBack = true;
    for (const Folder& folder : m_folders) {
        if (folder.kept.empty())
            continue;
        if (putBack(folder))
            back.push_back(folder.location);
        else
            allBack = false;
    }
    if (allBack && !m_marker.empty() && putBackDurably(back))
        FileAccessor::remove(m_marker.c_str(), false);
    m_folders.clear();
    m_marker.clear();
    m_open = false;
}

int32_t LocationsSetAside::discard()
{
    if (!m_marker.empty()) {
        // From the marker's removal on, a crash keeps the new files: it must be on the disk
        // before the load says it succeeded.
        const std::string folder = fs::path(m_marker).parent_path().string();
        if (FileAccessor::remove(m_marker.c_str(), false) < 0 || FileAccessor::flushFolder(folder.c_str()) < 0)
            return kResultFailed;
    }
    for (const Folder& folder : m_folders) {
        if (!folder.kept.empty())
            dropFolder(folder.kept, folder.location);
    }
    m_folders.clear();
    m_marker.clear();
    m_open = false;
    return kResultOk;
}

} // namespace MMSFUNC
