#include "support/ScratchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace FuzzSupport {

namespace {

    namespace fs = std::filesystem;

    std::string& folderName()
    {
        static std::string name;
        return name;
    }

} // namespace

void removeTree(const std::string& path)
{
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(path, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
    fs::remove_all(path, error);
}

const std::string& scratchFolder(const char* prefix)
{
    std::string& folder = folderName();
    if (folder.empty()) {
        std::error_code error;
        std::string pattern = (fs::temp_directory_path(error) / (std::string(prefix) + "-XXXXXX")).string();
        if (error || ::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        folder = pattern;
        std::atexit([] { removeTree(folderName()); });
    }
    return folder;
}

} // namespace FuzzSupport
