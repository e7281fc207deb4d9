#pragma once

#include <cstdint>
#include <string>

struct FswDirListing;

namespace FILECACHE {

// The names of one directory, in the order the file system gives them, "." and
// ".." included. Closed by close() or the destructor.
class DirectoryListing {
public:
    enum class Step { Name, End, SizeError, ReadError };

    DirectoryListing() = default;
    ~DirectoryListing();
    DirectoryListing(const DirectoryListing&) = delete;
    DirectoryListing& operator=(const DirectoryListing&) = delete;

    // 0 or the file layer's code.
    int32_t open(const char* path);
    // Whether the name next() gives next is a directory (a link followed): 0 or the file
    // layer's code (also at the end).
    int32_t nextIsDirectory(bool& directory) const;
    // The next name, the end, or why it could not be taken.
    Step next(std::string& name);
    // 0 or the file layer's code.
    int32_t close();

private:
    FswDirListing* m_listing = nullptr;
};

} // namespace FILECACHE
