/*
 * Answers questions about entries from their stat data and turns errno into the layer's codes.
 */
#include "fsw/PosixEntry.h"

#include <sys/stat.h>

#include <cerrno>

#include "fsw/fsw_api.h"

namespace FSW {

int32_t lastSystemError()
{
    // Call this straight after the failing call, as a later system call may replace errno.
    return fsw_errorFromSystem(errno);
}

bool isReadOnlyMode(mode_t mode)
{
    // One write bit for anyone is enough to make it writable: 0444 is read-only, 0464 is not.
    return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

int32_t entryKindOf(const char* nativePath, EntryKind* kind)
{
    struct stat status { };
    // On failure kind stays untouched, so callers must check the result first.
    if (::lstat(nativePath, &status) != 0)
        return lastSystemError();
    if (S_ISDIR(status.st_mode))
        *kind = EntryKind::Directory;
    else if (S_ISLNK(status.st_mode))
        *kind = EntryKind::SymbolicLink;
    else if (S_ISREG(status.st_mode))
        *kind = EntryKind::RegularFile;
    else
        *kind = EntryKind::Other;
    return FSW_OK;
}

int32_t refuseReadOnlyFile(const char* nativePath, bool followLinks)
{
    struct stat status { };
    const int found = followLinks ? ::stat(nativePath, &status) : ::lstat(nativePath, &status);
    if (found != 0)
        return FSW_OK; // nothing there to keep; the operation itself reports the path
    // Directories, pipes and devices pass whatever their mode; with followLinks false, so does a
    // link.
    if (S_ISREG(status.st_mode) && isReadOnlyMode(status.st_mode))
        return FSW_E_ACCESS_DENIED;
    return FSW_OK;
}

} // namespace FSW
