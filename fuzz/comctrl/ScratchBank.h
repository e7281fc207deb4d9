#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The bank folder checks of the file-transfer and directory-sync fuzz targets.
namespace ComctrlFuzz {

// The entries of a folder without "." and "..".
std::vector<std::string> folderEntries(const std::string& folder);
// A file of size bytes of one pattern, replacing what is there.
void writeFile(const std::string& path, size_t size);

} // namespace ComctrlFuzz
