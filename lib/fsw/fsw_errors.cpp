/*
 * Maps errno values onto the layer's result codes in one switch, grouping those that call for the
 * same answer; a value not listed becomes FSW_E_UNEXPECTED.
 */
#include <cerrno>

#include "fsw/fsw_api.h"

// The one place where system errors become the layer's codes.
int32_t fsw_errorFromSystem(int systemError)
{
    switch (systemError) {
    case 0:
        return FSW_OK;
    case ENOENT:
    // A part of the path that should be a folder is something else, so the name looked for cannot
    // exist below it.
    case ENOTDIR:
    case ENXIO:
    case ENODEV:
        return FSW_E_NOT_FOUND;
    case EEXIST:
        return FSW_E_ALREADY_EXISTS;
    case EBADF:
        return FSW_E_INVALID_HANDLE;
    case EILSEQ:
    // Too many links were met while resolving the path, or an open with O_NOFOLLOW ended on a
    // link.
    case ELOOP:
        return FSW_E_INVALID_NAME;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: // a directory opened or deleted as a file
        return FSW_E_ACCESS_DENIED;
    case EBUSY:
    case ETXTBSY:
    // Like the others in this group, a condition that may pass, unlike a refusal for lack of
    // permission.
    case EAGAIN:
    case EDEADLK:
        return FSW_E_BUSY;
    case ENAMETOOLONG:
        return FSW_E_NAME_TOO_LONG;
    case EMFILE:
    case ENFILE:
        return FSW_E_TOO_MANY_OPEN_FILES;
    case EFBIG:
    case EOVERFLOW:
        return FSW_E_TOO_LARGE;
    case ENOSPC:
    case EDQUOT:
        return FSW_E_DISK_FULL;
    case EFAULT:
        return FSW_E_MEMORY_DAMAGED;
    case ENOMEM:
        return FSW_E_OUT_OF_MEMORY;
    case EINVAL:
        return FSW_E_BAD_ARGUMENT;
    default:
        return FSW_E_UNEXPECTED;
    }
}
