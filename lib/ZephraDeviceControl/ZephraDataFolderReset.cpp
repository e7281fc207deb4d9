/*
 * Empties a user-data folder and fills it again from its factory copy, once the folder has passed
 * the checks that guard the deletion. Both paths are made absolute with their links resolved, then
 * held against the root, the home folder and each other. All entry names are gathered and the
 * listing closed before the first removal, so nothing is deleted under an open listing. A failing
 * step does not stop the reset; its code is ORed into the result.
 */
#include "ZephraDeviceControl/ZephraDataFolderReset.h"

#include "fsw/fsw_api.h"
#include "klib/Report.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace ZEPHRA {

namespace {

    // Only the sign bit is set, so the value stays negative when ORed with other results.
    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);

    // Links resolved as far as the path exists; empty when it cannot be resolved.
    std::filesystem::path resolved(const std::string& text)
    {
        if (text.empty())
            return {};
        std::error_code error;
        std::filesystem::path path = std::filesystem::weakly_canonical(std::filesystem::absolute(text, error), error);
        return error ? std::filesystem::path() : path;
    }

    bool isForbiddenRoot(const std::filesystem::path& path)
    {
        // A path that could not be resolved arrives here empty and is refused like the root.
        if (path.empty() || path == path.root_path())
            return true;
        const char* home = std::getenv("HOME");
        return home != nullptr && *home != '\0' && path == resolved(home);
    }

    // Compares whole path parts, not characters: "/data/user2" is not inside "/data/user", while
    // "/data/user/a" is, because the part "a" is left over. Equal paths leave nothing over and
    // give false.
    bool isStrictlyInside(const std::filesystem::path& inner, const std::filesystem::path& outer)
    {
        auto innerPart = inner.begin();
        for (auto outerPart = outer.begin(); outerPart != outer.end(); ++outerPart, ++innerPart) {
            if (outerPart->empty())
                continue; // a trailing separator
            if (innerPart == inner.end() || *innerPart != *outerPart)
                return false;
        }
        while (innerPart != inner.end() && innerPart->empty())
            ++innerPart;
        return innerPart != inner.end();
    }

    std::vector<std::string> entryNames(const std::string& folder, int32_t* result)
    {
        std::vector<std::string> names;
        FswDirListing* listing = nullptr;
        if (fsw_openDir(&listing, folder.c_str()) != FSW_OK)
            return names; // nothing there yet
        int32_t next = FSW_OK;
        for (;;) {
            uint32_t size = 0;
            next = fsw_getDirEntrySize(listing, &size);
            if (next != FSW_OK)
                break;
            std::string name(size, '\0');
            next = fsw_readDir(listing, name.data(), static_cast<int32_t>(size));
            if (next != FSW_OK)
                break;
            name.resize(name.find('\0') == std::string::npos ? name.size() : name.find('\0'));
            // Joined to the folder's path, these two would lead the removal to the folder itself
            // and to the one above it.
            if (name != "." && name != "..")
                names.push_back(name);
        }
        // Not-found is the normal end of the listing. Any other code is kept as a failure, yet the
        // names read so far are still returned and removed.
        if (next != FSW_E_NOT_FOUND)
            *result |= next;
        *result |= fsw_closeDir(listing);
        return names;
    }

} // namespace

const char* refuseFolderReset(const std::string& userDataBase, const std::string& userFolder)
{
    const std::filesystem::path base = resolved(userDataBase);
    const std::filesystem::path folder = resolved(userFolder);
    if (isForbiddenRoot(base))
        return "the user-data folder is empty, the root or the home folder";
    if (isForbiddenRoot(folder))
        return "the folder is empty, the root or the home folder";
    if (!isStrictlyInside(folder, base))
        return "the folder is not inside the user-data folder";
    return nullptr;
}

int32_t resetUserDataFolder(const std::string& userDataBase, const std::string& userFolder,
    const std::string& factoryFolder)
{
    if (const char* reason = refuseFolderReset(userDataBase, userFolder)) {
        reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__,
            "[E] ZephraDeviceControlThread::resetDataFolder - %s, nothing deleted! [%s]\n", reason,
            userFolder.c_str());
        return kFailed;
    }
    int32_t result = 0;
    for (const std::string& name : entryNames(userFolder, &result)) {
        const std::string path = userFolder + "/" + name;
        uint32_t attributes = 0;
        // A link to a folder reads as a folder; the recursive removal unlinks it.
        if (fsw_getAttributes(&attributes, path.c_str()) == FSW_OK && (attributes & FSW_ATTR_DIRECTORY) != 0)
            result |= fsw_removeDir(path.c_str(), 1);
        else
            result |= fsw_deleteFile(path.c_str());
    }
    // Runs even when a removal failed; the earlier failure stays in the result.
    result |= fsw_copyDir(factoryFolder.c_str(), userFolder.c_str());
    return result;
}

} // namespace ZEPHRA
