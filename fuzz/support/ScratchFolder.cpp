/*
 * Makes a per-process temporary folder and offers small file helpers beside it. One static string
 * holds its path: scratchFolder fills it on the first call and registers an exit handler that
 * passes it to removeTree, so later calls ignore their prefix. The other helpers keep no state.
 */
#include "support/ScratchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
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
    // Rights are added before the iterator steps on, because the step is what opens a subfolder.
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
        // mkdtemp puts the final name into pattern itself, in place of the six X characters.
        if (error || ::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        folder = pattern;
        // The string was constructed before this registration, so it outlives the handler at exit.
        std::atexit([] { removeTree(folderName()); });
    }
    return folder;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const uint8_t* data, size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out)
        std::abort();
}

std::set<std::string> entries(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

} // namespace FuzzSupport
