#include "MMSFunc/mmsf_LocationsSetAside_p.h"

#include "FileCache/fcache_FileAccessor.h"
#include "FileCache/fcache_PathText.h"
#include "MMSFunc/mmsf_ProjectFile.h"
#include "MMSFunc/mmsf_Result.h"
#include "klib/Report.h"

#include <utility>

namespace MMSFUNC {

namespace {

    using FILECACHE::FileAccessor;

    bool isDirectory(const std::string& path)
    {
        bool directory = false;
        return FileAccessor::getAttributes(path.c_str(), nullptr, nullptr, nullptr, &directory) >= 0 && directory;
    }

} // namespace

LocationsSetAside::~LocationsSetAside()
{
    if (m_open)
        restore();
}

std::string LocationsSetAside::asideFolderFor(const std::string& location)
{
    const std::string::size_type slash = location.find_last_of('/');
    const std::string parent = slash == std::string::npos ? std::string() : location.substr(0, slash);
    const std::string base = slash == std::string::npos ? location : location.substr(slash + 1);
    // A folder left by an interrupted load may still hold the only copy: never reuse one.
    for (int attempt = 1;; ++attempt) {
        const std::string candidate = FILECACHE::joinPath(
            parent, "." + base + ".aside" + (attempt > 1 ? std::to_string(attempt) : std::string()));
        if (!FileAccessor::exists(candidate.c_str()))
            return candidate;
    }
}

int32_t LocationsSetAside::setAside(const ProjectLocations& locations)
{
    m_open = true;
    for (const auto& location : locations) {
        if (!isDirectory(location.second)) {
            // Nothing to keep; what the extraction puts there goes again on restore.
            m_folders.push_back(Folder { location.second, std::string(), {} });
            continue;
        }
        std::vector<std::pair<std::string, std::string>> entries;
        Folder folder { location.second, asideFolderFor(location.second), {} };
        if (addProjectItems(entries, location.second.c_str()) < 0
            || FileAccessor::makeDirectory(folder.aside.c_str()) < 0) {
            restore();
            return kResultFailed;
        }
        m_folders.push_back(folder);
        for (const auto& entry : entries) {
            const std::string from = FILECACHE::joinPath(entry.first, entry.second);
            const std::string to = FILECACHE::joinPath(folder.aside, entry.second);
            if (FileAccessor::moveFile(from.c_str(), to.c_str()) < 0) {
                reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__,
                    "[E] ProjectFile::readProject - cannot set [%s] aside!\n", from.c_str());
                restore();
                return kResultFailed;
            }
            m_folders.back().names.push_back(entry.second);
        }
    }
    return kResultOk;
}

void LocationsSetAside::restore()
{
    for (const Folder& folder : m_folders) {
        std::vector<std::pair<std::string, std::string>> extracted;
        addProjectItems(extracted, folder.location.c_str());
        for (const auto& entry : extracted)
            FileAccessor::remove(FILECACHE::joinPath(entry.first, entry.second).c_str(), true);
        for (const std::string& name : folder.names) {
            const std::string from = FILECACHE::joinPath(folder.aside, name);
            const std::string to = FILECACHE::joinPath(folder.location, name);
            if (FileAccessor::moveFile(from.c_str(), to.c_str()) < 0)
                reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__,
                    "[E] ProjectFile::readProject - cannot put [%s] back, it stays in [%s]!\n", to.c_str(),
                    folder.aside.c_str());
        }
        // Kept when something could not go back.
        if (!folder.aside.empty())
            FileAccessor::remove(folder.aside.c_str(), false);
    }
    m_folders.clear();
    m_open = false;
}

void LocationsSetAside::discard()
{
    for (const Folder& folder : m_folders) {
        if (!folder.aside.empty())
            FileAccessor::remove(folder.aside.c_str(), true);
    }
    m_folders.clear();
    m_open = false;
}

} // namespace MMSFUNC
