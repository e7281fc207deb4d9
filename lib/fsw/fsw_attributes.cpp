/*
 * Translates between the layer's attribute bits and what the system keeps: the type and permission
 * bits from stat, and a leading dot in the name. Reading combines both sources, while writing can
 * change only permission bits and so first requires that the requested hidden state already
 * matches the name.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "fsw/NativePath.h"
#include "fsw/PosixEntry.h"
#include "fsw/fsw_api.h"

namespace {

// Hidden is a name that begins with "." ("." and ".." themselves are not).
bool hasHiddenName(const char* nativePath)
{
    // Trailing slashes are dropped first, so "/a/.git//" is cut to "/a/.git" and the name examined
    // is ".git". For "/" alone the name has length 0, which counts as not hidden.
    size_t end = std::strlen(nativePath);
    while (end > 1 && nativePath[end - 1] == '/')
        --end;
    size_t begin = end;
    while (begin > 0 && nativePath[begin - 1] != '/')
        --begin;
    const size_t length = end - begin;
    const char* name = nativePath + begin;
    if (length == 0 || name[0] != '.')
        return false;
    const bool isDotEntry = length == 1 || (length == 2 && name[1] == '.');
    return !isDotEntry;
}

// A value of 0 asks for nothing, just as FSW_ATTR_NORMAL does, so passing either one clears
// read-only.
bool asksFor(uint32_t attributes, uint32_t bit)
{
    return attributes != FSW_ATTR_NORMAL && (attributes & bit) != 0;
}

} // namespace

int32_t fsw_getAttributes(uint32_t* attributes, const char* path)
{
    if (attributes == nullptr || path == nullptr)
        return FSW_E_BAD_ARGUMENT;
    FSW::NativePath nativePath(path);
    if (!nativePath.isValid())
        return nativePath.result();
    struct stat status { };
    // stat follows links, so type and permissions are those of the entry a link leads to, while
    // the hidden test below uses the name as given.
    if (::stat(nativePath.get(), &status) != 0)
        return FSW::lastSystemError();
    uint32_t bits = 0;
    if (S_ISDIR(status.st_mode))
        bits |= FSW_ATTR_DIRECTORY;
    if (FSW::isReadOnlyMode(status.st_mode))
        bits |= FSW_ATTR_READONLY;
    if (hasHiddenName(nativePath.get()))
        bits |= FSW_ATTR_HIDDEN;
    *attributes = bits != 0 ? bits : FSW_ATTR_NORMAL;
    return FSW_OK;
}

int32_t fsw_setAttributes(uint32_t attributes, const char* path)
{
    if (path == nullptr)
        return FSW_E_BAD_ARGUMENT;
    FSW::NativePath nativePath(path);
    if (!nativePath.isValid())
        return nativePath.result();
    struct stat status { };
    if (::stat(nativePath.get(), &status) != 0)
        return FSW::lastSystemError();
    // Hiding would mean renaming, which would move the entry away from its
    // caller; a request that the name cannot meet is refused, not ignored.
    if (asksFor(attributes, FSW_ATTR_HIDDEN) != hasHiddenName(nativePath.get()))
        return FSW_E_ACCESS_DENIED;
    // Read-only removes all three write bits, but clearing it gives back only the owner's: 0664
    // becomes 0444 and then 0644, not 0664 again.
    mode_t mode = status.st_mode & 07777;
    if (asksFor(attributes, FSW_ATTR_READONLY))
        mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    else if (FSW::isReadOnlyMode(mode))
        mode |= S_IWUSR;
    // With nothing to change chmod is not called, so a caller that does not own the entry still
    // succeeds.
    if (mode == (status.st_mode & 07777))
        return FSW_OK;
    return ::chmod(nativePath.get(), mode) == 0 ? FSW_OK : FSW::lastSystemError();
}

// Asks for write and search permission together, because adding or replacing a name in a folder
// needs both.
int32_t fsw_checkWritableFolder(const char* path)
{
    if (path == nullptr)
        return FSW_E_BAD_ARGUMENT;
    FSW::NativePath nativePath(path);
    if (!nativePath.isValid())
        return nativePath.result();
    // The kernel's own answer: read-only mounts and protected folders refuse even a superuser.
    if (::access(nativePath.get(), W_OK | X_OK) != 0)
        return FSW::lastSystemError();
    return FSW_OK;
}
