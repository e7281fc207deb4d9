/*
 * Lists, fills and checks scratch folders through the fsw calls. checkedItemCount runs
 * folderEntries on root and then on bank, and aborts the process when a limit is broken.
 */
#include "ScratchBank.h"

#include "comctrl/Core/comctrl_FileTransferer.h"
#include "fsw/fsw_api.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace ComctrlFuzz {

std::vector<std::string> folderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    FswDirListing* listing = nullptr;
    // A folder that cannot be opened gives the same empty list as an empty one.
    if (fsw_openDir(&listing, folder.c_str()) != 0)
        return names;
    char buffer[512];
    while (fsw_readDir(listing, buffer, sizeof buffer) == 0) {
        if (std::strcmp(buffer, ".") != 0 && std::strcmp(buffer, "..") != 0)
            names.push_back(buffer);
    }
    fsw_closeDir(listing);
    return names;
}

void writeFile(const std::string& path, size_t size)
{
    FswFile file { FSW_INVALID_HANDLE };
    uint32_t written = 0;
    const std::vector<uint8_t> bytes(size, 0x5A);
    if (fsw_open(&file, path.c_str(), FSW_OPEN_WRITE | FSW_CREATE_ALWAYS) == 0) {
        fsw_write(bytes.data(), &written, static_cast<uint32_t>(size), &file);
        fsw_close(&file);
    }
}

uint32_t checkedItemCount(const std::string& root, const std::string& bank)
{
    // The list must equal exactly one entry, so a missing bank aborts just as an extra entry does.
    if (folderEntries(root) != std::vector<std::string> { "bank" })
        std::abort();
    uint32_t items = 0;
    for (const std::string& name : folderEntries(bank)) {
        uint32_t fileSize = 0;
        if (fsw_getFileSize(&fileSize, (bank + "/" + name).c_str()) == 0
            && fileSize > ComControl::FileTransferer::kMaxFileSize)
            std::abort();
        // Partial files add nothing to the count, yet the size cap above applies to them too.
        items += ComControl::isTemporaryTransferName(name.c_str()) ? 0 : 1;
    }
    return items;
}

} // namespace ComctrlFuzz
