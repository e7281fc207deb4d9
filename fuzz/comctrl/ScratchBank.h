#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The bank folder checks of the file-transfer and directory-sync fuzz targets.
namespace ComctrlFuzz {

// The entries of a folder without "." and "..".
std::vector<std::string> folderEntries(const std::string& folder);
// A file of size bytes of one pattern, replacing what is there.
void writeFile(const std::string& path, size_t size);
// Aborts the run when root holds anything but bank or a file in bank is above the transfer cap;
// answers how many items bank holds, partial files not counted.
uint32_t checkedItemCount(const std::string& root, const std::string& bank);

} // namespace ComctrlFuzz
