/*
 * Walks a folder one name at a time, holding the current name in the record before the caller asks
 * for it. Opening makes "." current without reading an entry; the size and kind calls look at the
 * current name, and fsw_readDir copies it and moves on, first to ".." and then through the
 * system's entries. An empty current name means the end. The caller owns the record and its stream
 * until fsw_closeDir.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <new>

#include "fsw/DirectoryListing.h"
#include "fsw/NativePath.h"
#include "fsw/PosixEntry.h"
#include "fsw/fsw_api.h"

namespace {

constexpr uint32_t kListingMarker = 0x4653574Cu; // "FSWL"

// The system lists "." and ".." anywhere or not at all; callers expect them
// first, so the listing gives them itself and skips the system's.
enum class Phase { Dot, DotDot, Entries };

} // namespace

struct FswDirListing {
    uint32_t marker;
    DIR* search;
    // Tells what current holds now, not what comes next: Dot means that "." is the current name.
    Phase phase;
    char current[NAME_MAX + 1]; // empty once the listing is exhausted
    unsigned char currentType; // its kind as the listing names it (DT_UNKNOWN when it does not)
};

namespace {

bool isListing(const FswDirListing* listing)
{
    return listing != nullptr && listing->marker == kListingMarker;
}

bool isDotEntry(const char* name)
{
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

// The copy includes the terminator. current has room for NAME_MAX bytes and that terminator, so a
// longer name must not be passed.
void setCurrent(FswDirListing* listing, const char* name, unsigned char type)
{
    const size_t length = std::strlen(name);
    std::memcpy(listing->current, name, length + 1);
    listing->currentType = type;
}

// Replaces the current name with the next one. Leaving "." needs no system call; after that
// readdir is called until it gives a name other than the two dot entries.
int32_t advance(FswDirListing* listing)
{
    if (listing->phase == Phase::Dot) {
        listing->phase = Phase::DotDot;
        setCurrent(listing, "..", DT_DIR);
        return FSW_OK;
    }
    listing->phase = Phase::Entries;
    for (;;) {
        // readdir returns null both at the end and on failure, and only errno tells them apart, so
        // it is cleared before each call. At a normal end it is still 0, which stands for FSW_OK.
        errno = 0;
        const struct dirent* entry = ::readdir(listing->search);
        if (entry == nullptr) {
            // Exhausted on failure too, so that a caller's loop ends.
            const int32_t result = FSW::lastSystemError();
            listing->current[0] = '\0';
            return result;
        }
        if (!isDotEntry(entry->d_name)) {
            setCurrent(listing, entry->d_name, entry->d_type);
            return FSW_OK;
        }
    }
}

DIR* openSearch(const char* nativePath, bool followLinks)
{
    if (followLinks)
        return ::opendir(nativePath);
    // With O_NOFOLLOW the open fails when the last part of the path is a link, so a caller that
    // must stay inside a tree is not led out of it.
    const int fd = ::open(nativePath, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    DIR* search = ::fdopendir(fd);
    if (search == nullptr) {
        // close may overwrite errno, from which openListing takes its result. When fdopendir
        // succeeds, the stream owns the descriptor and closedir closes it.
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    return search;
}

} // namespace

namespace FSW {

int32_t openListing(FswDirListing** listing, const char* nativePath, bool followLinks)
{
    *listing = nullptr;
    auto* record = new (std::nothrow) FswDirListing {};
    if (record == nullptr)
        return FSW_E_OUT_OF_MEMORY;
    record->search = openSearch(nativePath, followLinks);
    if (record->search == nullptr) {
        // Taken before the delete, which might change errno.
        const int32_t result = lastSystemError();
        delete record;
        return result;
    }
    // Set only once the folder is open; isListing accepts the record from here on.
    record->marker = kListingMarker;
    record->phase = Phase::Dot;
    setCurrent(record, ".", DT_DIR);
    *listing = record;
    return FSW_OK;
}

} // namespace FSW

int32_t fsw_openDir(FswDirListing** listing, const char* path)
{
    if (listing == nullptr)
        return FSW_E_BAD_ARGUMENT;
    *listing = nullptr;
    if (path == nullptr)
        return FSW_E_BAD_ARGUMENT;
    FSW::NativePath nativePath(path);
    if (!nativePath.isValid())
        return nativePath.result();
    // Links are followed here, so a link to a folder lists that folder.
    return FSW::openListing(listing, nativePath.get(), true);
}

int32_t fsw_getDirEntrySize(FswDirListing* listing, uint32_t* size)
{
    if (!isListing(listing))
        return FSW_E_INVALID_HANDLE;
    if (size == nullptr)
        return FSW_E_BAD_ARGUMENT;
    // The end is an answer of its own, so a loop can ask for the size, provide a buffer and read
    // until this code appears.
    if (listing->current[0] == '\0')
        return FSW_E_NOT_FOUND;
    *size = static_cast<uint32_t>(std::strlen(listing->current) + 1);
    return FSW_OK;
}

int32_t fsw_readDir(FswDirListing* listing, char* buffer, int32_t bufferSize)
{
    // The stream is null when an earlier fsw_closeDir failed; such a record can only be closed
    // again.
    if (!isListing(listing) || listing->search == nullptr)
        return FSW_E_INVALID_HANDLE;
    if (buffer == nullptr || bufferSize <= 0)
        return FSW_E_BAD_ARGUMENT;
    if (listing->current[0] == '\0')
        return FSW_E_NOT_FOUND;
    const size_t size = std::strlen(listing->current) + 1;
    // The size counts the terminator: "notes" needs 6 bytes, and with a buffer of 5 the caller
    // gets the empty text while the listing still moves on.
    if (size <= static_cast<size_t>(bufferSize))
        std::memcpy(buffer, listing->current, size);
    else
        buffer[0] = '\0'; // a name that does not fit is skipped
    // For a name that fits, this byte is its own terminator or lies after it, so nothing is cut.
    buffer[bufferSize - 1] = '\0';
    // The result is that of the move, not of the copy: a read error is reported together with the
    // name copied before it. After the last name this gives FSW_OK, and the next call gives
    // FSW_E_NOT_FOUND.
    return advance(listing);
}

int32_t fsw_isDirEntryDirectory(FswDirListing* listing, uint8_t* isDirectory)
{
    if (!isListing(listing) || listing->search == nullptr)
        return FSW_E_INVALID_HANDLE;
    if (isDirectory == nullptr)
        return FSW_E_BAD_ARGUMENT;
    if (listing->current[0] == '\0')
        return FSW_E_NOT_FOUND;
    // Most file systems name the kind in the listing; a link or an unnamed kind is looked at.
    if (listing->currentType == DT_DIR || listing->currentType == DT_REG) {
        *isDirectory = listing->currentType == DT_DIR ? 1 : 0;
        return FSW_OK;
    }
    struct stat status { };
    // The name is resolved against the open folder, so no path has to be built. The flag 0 follows
    // links: a link to a folder counts as a folder, and one that leads nowhere gives an error.
    if (::fstatat(::dirfd(listing->search), listing->current, &status, 0) != 0)
        return FSW::lastSystemError();
    *isDirectory = S_ISDIR(status.st_mode) ? 1 : 0;
    return FSW_OK;
}

int32_t fsw_closeDir(FswDirListing* listing)
{
    if (!isListing(listing))
        return FSW_E_INVALID_HANDLE;
    if (listing->search != nullptr) {
        const int closed = ::closedir(listing->search);
        // closedir releases the stream even when it fails; a second
        // fsw_closeDir then frees the record.
        listing->search = nullptr;
        if (closed != 0)
            return FSW::lastSystemError();
    }
    // Once FSW_OK is returned the record is freed, and the caller must not use the pointer again.
    listing->marker = 0;
    delete listing;
    return FSW_OK;
}
