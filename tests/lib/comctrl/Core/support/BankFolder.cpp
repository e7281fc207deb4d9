/*
 * Gives the tests throwaway folders on disk and the means to fill, read back and list them. A
 * folder lives as long as its ScratchFolder object. File errors raise no report: an unreadable
 * file or folder gives an empty result.
 */
#include "BankFolder.h"

#include "fsw/fsw_api.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace ComctrlTest {

ScratchFolder::ScratchFolder(const char* prefix)
{
    // mkdtemp fills in the six X in place, so it needs a writable string; on failure m_path stays
    // empty and the destructor removes nothing.
    std::string pattern = std::string("/tmp/") + prefix + "_XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr)
        m_path = pattern;
}

ScratchFolder::~ScratchFolder()
{
    if (!m_path.empty())
        fsw_removeDir(m_path.c_str(), 1);
}

std::vector<uint8_t> patternBytes(size_t size)
{
    std::vector<uint8_t> bytes(size);
    // Index 36 gives 255 and index 37 gives 262, stored as 6.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    return bytes;
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), {} };
}

std::vector<std::string> entryNames(const std::string& folder)
{
    std::vector<std::string> found;
    FswDirListing* listing = nullptr;
    if (fsw_openDir(&listing, folder.c_str()) != 0)
        return found;
    char buffer[512];
    while (fsw_readDir(listing, buffer, sizeof buffer) == 0) {
        if (std::strcmp(buffer, ".") != 0 && std::strcmp(buffer, "..") != 0)
            found.push_back(buffer);
    }
    fsw_closeDir(listing);
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace ComctrlTest
