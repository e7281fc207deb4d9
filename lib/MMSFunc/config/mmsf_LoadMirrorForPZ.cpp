/*
 * Maps a folder to a mirror path below the temporary folder, and makes or removes that mirror on
 * disk. mirrorOf only computes the path; make, remove, removeLater and removeLeftover refuse one
 * that is not strictly below the temporary folder or that passes a link, before they change
 * anything. prepare chains the steps for an empty mirror: old discarded copies, then the mirror
 * itself, then new folders. The only state is the two folder texts set at construction.
 */
#include "MMSFunc/config/mmsf_LoadMirrorForPZ.h"

#include "FileCache/fcache_BackgroundRemoval.h"
#include "MMSFunc/mmsf_Result.h"

#include <QStandardPaths>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <utility>

namespace MMSFUNC {

namespace {

    namespace fs = std::filesystem;

    bool startsWithDriveLetter(const std::string& path)
    {
        // The cast matters because isalpha is undefined for negative char values, which bytes of
        // non-ASCII names can be.
        return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
    }

    std::string withSlashes(std::string path)
    {
        std::replace(path.begin(), path.end(), '\\', '/');
        return path;
    }

    std::string withoutTrailingSlash(std::string path)
    {
        // Stops at one character so that the root "/" survives. isStrictlyBelow expects the
        // separator right after the folder text, so a slash left at its end would make it refuse
        // ordinary paths.
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        return path;
    }

} // namespace

// The hidden names a mirror waits for its removal under: directly in the temporary folder, so
// that the folders it lies in are empty at once and go with it.
std::string LoadMirrorForPZ::discardedPrefixOf(const std::string& mirror) const
{
    // For a mirror <temp>/a/b the prefix is <temp>/.b.discarded; only the last name is used.
    return m_temporaryFolder + "/." + fs::path(mirror).filename().string() + ".discarded";
}

// The folders made for a mirror mirror its whole path: once empty, each goes, up to the
// temporary folder itself. One that still holds something (another mirror) stays.
void LoadMirrorForPZ::removeEmptyParents(const std::string& mirror) const
{
    std::error_code error;
    for (fs::path folder = fs::path(mirror).parent_path(); isStrictlyBelow(folder.string());
         folder = folder.parent_path()) {
        // Removing a folder that still has entries fails, and that ends the climb. The loop
        // condition fails at the temporary folder, so that one is kept.
        if (!fs::remove(folder, error))
            return;
    }
}

// A link on the way down would lead a removal out of the temporary folder.
bool LoadMirrorForPZ::passesLink(const std::string& path) const
{
    std::error_code error;
    fs::path walked = m_temporaryFolder;
    // The path must start with the temporary folder, or substr cuts at the wrong place or throws.
    // relative_path drops the leading slash, which would otherwise reset walked to the root.
    for (const fs::path& part : fs::path(path.substr(m_temporaryFolder.size())).relative_path()) {
        // Tested before the next part is added, so for <temp>/a/b the links looked for are <temp>
        // and <temp>/a. The last part is not tested here: remove_all deletes a link itself and
        // does not follow it.
        if (fs::is_symlink(walked, error))
            return true;
        walked /= part;
    }
    return false;
}

LoadMirrorForPZ::LoadMirrorForPZ(std::string temporaryFolder, std::string genericDataLocation)
    : m_temporaryFolder(withoutTrailingSlash(std::move(temporaryFolder)))
    , m_genericDataLocation(std::move(genericDataLocation))
{
}

std::string LoadMirrorForPZ::defaultGenericDataLocation()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString();
}

std::string LoadMirrorForPZ::defaultTemporaryFolder()
{
    return defaultGenericDataLocation() + "/Temp";
}

std::string LoadMirrorForPZ::mirrorOf(const std::string& folder) const
{
    std::string relative = folder;
    // With a base of C:/Data, C:\Data\Proj\One becomes Proj/One and so <temp>/Proj/One. A drive
    // path outside the base keeps its letter, as in <temp>/D:/Other.
    if (startsWithDriveLetter(folder)) {
        relative = withSlashes(folder);
        const std::string base = withSlashes(m_genericDataLocation);
        // An empty base is ruled out first, because rfind would find it at the very end and cut
        // the whole path away.
        const size_t at = base.empty() ? std::string::npos : relative.rfind(base);
        if (at != std::string::npos)
            relative = relative.substr(at + base.size());
        if (!relative.empty() && relative.front() == '/')
            relative.erase(0, 1);
    }
    if (!relative.empty() && relative.front() == '/')
        return m_temporaryFolder + relative;
    return m_temporaryFolder + "/" + relative;
}

bool LoadMirrorForPZ::isStrictlyBelow(const std::string& path) const
{
    // The character after the prefix must be a slash, or a neighbour such as <temp>2/a would pass
    // as lying inside <temp>.
    if (m_temporaryFolder.empty() || path.size() <= m_temporaryFolder.size() + 1
        || path.compare(0, m_temporaryFolder.size(), m_temporaryFolder) != 0
        || path[m_temporaryFolder.size()] != '/')
        return false;
    // A path can begin with the right text and still climb out through "..", so one such part
    // refuses it.
    for (const fs::path& part : fs::path(path.substr(m_temporaryFolder.size())))
        if (part == "..")
            return false;
    return fs::path(path).lexically_normal() != fs::path(m_temporaryFolder).lexically_normal();
}

int32_t LoadMirrorForPZ::prepare(const std::string& mirror) const
{
    // Checked here as well, because removeLeftDiscarded tests only for links and relies on the
    // path being below the temporary folder.
    if (!isStrictlyBelow(mirror))
        return kResultBadArgument;
    removeLeftDiscarded(mirror);
    const int32_t removed = remove(mirror);
    // make runs only after a complete removal, so a mirror that could not be emptied is not handed
    // out as a new one.
    return removed != 0 ? removed : make(mirror);
}

int32_t LoadMirrorForPZ::make(const std::string& mirror) const
{
    if (!isStrictlyBelow(mirror) || passesLink(mirror))
        return kResultBadArgument;
    std::error_code error;
    // A failure here needs no check of its own: the first folder below then cannot be made either,
    // and the loop returns kResultNoAccess.
    fs::create_directories(m_temporaryFolder, error);
    // Each folder made below the temporary folder is the owner's alone.
    fs::path made = m_temporaryFolder;
    for (const fs::path& part : fs::path(mirror.substr(m_temporaryFolder.size())).relative_path()) {
        made /= part;
        // True only for a folder made just now, so folders that were there already keep their
        // permissions.
        if (fs::create_directory(made, error))
            fs::permissions(made, fs::perms::owner_all, fs::perm_options::replace, error);
        // The outcome is judged by what is on disk, as create_directory also answers false for an
        // existing folder. is_directory follows links, hence the separate link test.
        if (!fs::is_directory(made, error) || fs::is_symlink(made, error))
            return kResultNoAccess;
    }
    return 0;
}

int32_t LoadMirrorForPZ::remove(const std::string& mirror) const
{
    if (!isStrictlyBelow(mirror) || passesLink(mirror))
        return kResultBadArgument;
    std::error_code error;
    fs::remove_all(mirror, error);
    // symlink_status does not follow links, so even a link to nothing counts as still there. A
    // mirror that never existed passes as removed.
    if (fs::exists(fs::symlink_status(mirror, error)))
        return kResultNoAccess;
    removeEmptyParents(mirror);
    return 0;
}

int32_t LoadMirrorForPZ::removeLater(const std::string& mirror) const
{
    if (!isStrictlyBelow(mirror) || passesLink(mirror))
        return kResultBadArgument;
    std::error_code error;
    // Once the mirror is moved aside, or if there was none, its parents can go at once while the
    // slow deletion runs in the background.
    if (!fs::exists(fs::symlink_status(mirror, error))
        || FILECACHE::BackgroundRemoval::instance().moveAndRemoveLater(mirror, discardedPrefixOf(mirror))) {
        removeEmptyParents(mirror);
        return 0;
    }
    // When the move fails, the mirror is deleted on the spot, and the caller waits for it.
    return remove(mirror);
}

int32_t LoadMirrorForPZ::removeLeftover(const std::string& mirror) const
{
    if (!isStrictlyBelow(mirror) || passesLink(mirror))
        return kResultBadArgument;
    removeLeftDiscarded(mirror);
    return remove(mirror);
}

void LoadMirrorForPZ::removeLeftDiscarded(const std::string& mirror) const
{
    if (passesLink(mirror))
        return;
    FILECACHE::BackgroundRemoval& removals = FILECACHE::BackgroundRemoval::instance();
    removals.removeLeftOver(discardedPrefixOf(mirror));
    // Where an earlier version of the editor left them: beside the mirror.
    const fs::path path(mirror);
    removals.removeLeftOver((path.parent_path() / ("." + path.filename().string() + ".discarded")).string());
}

} // namespace MMSFUNC
