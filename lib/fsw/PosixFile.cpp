/*
 * Opens files under the layer's rules and moves whole blocks through descriptors. Opening first
 * tries to create exclusively, and only an entry that exists already goes through the read-only
 * and directory checks. The transfer loops carry on after partial transfers and report the bytes
 * moved even when they fail.
 */
#include "fsw/PosixFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "fsw/FileDescriptor.h"
#include "fsw/PosixEntry.h"
#include "fsw/fsw_api.h"

namespace FSW {

int32_t openFile(const char* nativePath, int flags, FileDescriptor* fd)
{
    // Most files opened to be created are new: a file this open makes is a regular file with
    // nothing to keep, so it needs neither check below.
    if ((flags & O_CREAT) != 0) {
        fd->reset(::open(nativePath, flags | O_EXCL | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666));
        if (fd->isOpen())
            return FSW_OK;
        // A caller's own O_EXCL makes an existing entry a final failure; otherwise only EEXIST
        // leads on to the ordinary open. A symbolic link also gives EEXIST here, and the second
        // open follows it.
        if ((flags & O_EXCL) != 0 || errno != EEXIST)
            return lastSystemError();
    }
    // O_TRUNC counts even with O_RDONLY, because it can empty the file.
    const bool changesContent = (flags & O_ACCMODE) != O_RDONLY || (flags & O_TRUNC) != 0;
    if (changesContent) {
        const int32_t kept = refuseReadOnlyFile(nativePath, true);
        if (kept != FSW_OK)
            return kept;
    }
    // O_CREAT is still in flags, so a file deleted since the first try is created after all.
    fd->reset(::open(nativePath, flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666));
    if (!fd->isOpen())
        return lastSystemError();
    struct stat status { };
    if (::fstat(fd->get(), &status) != 0) {
        // Read before reset, whose close may change errno.
        const int32_t result = lastSystemError();
        fd->reset(-1);
        return result;
    }
    // open accepts a directory for reading, so only the descriptor's own status reveals it.
    if (S_ISDIR(status.st_mode)) {
        fd->reset(-1);
        return FSW_E_ACCESS_DENIED;
    }
    return FSW_OK;
}

int32_t readFully(int fd, void* buffer, uint32_t count, uint32_t* done)
{
    auto* bytes = static_cast<unsigned char*>(buffer);
    uint32_t total = 0;
    int32_t result = FSW_OK;
    while (total < count) {
        const ssize_t got = ::read(fd, bytes + total, count - total);
        if (got < 0) {
            // A signal came before any byte was moved; the same request is repeated.
            if (errno == EINTR)
                continue;
            result = lastSystemError();
            break;
        }
        // The end of the file is no error: the result stays FSW_OK and done below count tells the
        // caller.
        if (got == 0)
            break;
        total += static_cast<uint32_t>(got);
    }
    *done = total;
    return result;
}

int32_t writeFully(int fd, const void* buffer, uint32_t count, uint32_t* done)
{
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    uint32_t total = 0;
    int32_t result = FSW_OK;
    while (total < count) {
        const ssize_t put = ::write(fd, bytes + total, count - total);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            result = lastSystemError();
            break;
        }
        // Without this a write that makes no progress would repeat forever.
        if (put == 0) {
            result = FSW_E_UNEXPECTED;
            break;
        }
        total += static_cast<uint32_t>(put);
    }
    *done = total;
    return result;
}

} // namespace FSW
