/*
 * Offers open files through a handle that holds a POSIX descriptor, with 32-bit counts, sizes and
 * positions. fsw_open turns the layer's flags into open(2) flags and stores the descriptor in the
 * FswFile; reading, writing, seeking and flushing use it until fsw_close marks the handle invalid.
 * The calls that take only a path open a descriptor of their own for the length of the call.
 * Syncing passes the sync gate first, and a refusal there is returned without touching the disk.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fsw/FileDescriptor.h"
#include "fsw/NativePath.h"
#include "fsw/PosixEntry.h"
#include "fsw/PosixFile.h"
#include "fsw/SyncGate.h"
#include "fsw/fsw_api.h"

namespace {

// Sizes and positions leave through uint32_t: 4294967295 is the last that can be reported, and
// 4294967296 would be cut to 0.
constexpr uint64_t kLargest32BitValue = 0xFFFFFFFFu;

// Only the value FSW_INVALID_HANDLE counts as closed, so an FswFile must have been through
// fsw_open, or been set to that value, before another call sees it.
bool isOpen(const FswFile* file)
{
    return file != nullptr && file->handle != FSW_INVALID_HANDLE;
}

int descriptorOf(const FswFile* file)
{
    return static_cast<int>(file->handle);
}

// open(2) flags for the layer's flags, or FSW_E_BAD_ARGUMENT.
int32_t systemFlagsFor(uint32_t flags, int* systemFlags)
{
    const uint32_t access = flags & (FSW_OPEN_READ | FSW_OPEN_WRITE);
    int result = 0;
    if (access == (FSW_OPEN_READ | FSW_OPEN_WRITE))
        result = O_RDWR;
    else if (access == FSW_OPEN_WRITE)
        result = O_WRONLY;
    else
        result = O_RDONLY; // no access asked at all: the least there is
    // Plain read access skips the disposition flags altogether: FSW_OPEN_READ with
    // FSW_CREATE_ALWAYS opens an existing file and neither creates nor truncates it.
    if (access != FSW_OPEN_READ) {
        // The first match wins, and O_EXCL makes the open fail when the name exists.
        // FSW_OPEN_WRITE with FSW_CREATE_ALWAYS (0x42) gives O_WRONLY, O_CREAT and O_TRUNC;
        // FSW_OPEN_WRITE alone is a bad argument.
        if ((flags & FSW_CREATE_NEW) != 0)
            result |= O_CREAT | O_EXCL;
        else if ((flags & FSW_CREATE_ALWAYS) != 0)
            result |= O_CREAT | O_TRUNC;
        else if ((flags & FSW_OPEN_ALWAYS) != 0)
            result |= O_CREAT;
        else if ((flags & FSW_OPEN_EXISTING) == 0)
            return FSW_E_BAD_ARGUMENT;
    }
    *systemFlags = result;
    return FSW_OK;
}

// Opens the path read-only (with extraFlags), passes the sync gate and syncs it with sync.
int32_t syncOpened(const char* path, int extraFlags, int (*sync)(int))
{
    if (path == nullptr)
        return FSW_E_BAD_ARGUMENT;
    FSW::NativePath nativePath(path);
    if (!nativePath.isValid())
        return nativePath.result();
    FSW::FileDescriptor fd(::open(nativePath.get(), O_RDONLY | O_CLOEXEC | extraFlags));
    if (!fd.isOpen())
        return FSW::lastSystemError();
    // Asked only after the open, so a path that cannot be opened is reported with its own error.
    const int32_t allowed = FSW::passSyncGate();
    if (allowed != FSW_OK)
        return allowed;
    return sync(fd.get()) == 0 ? FSW_OK : FSW::lastSystemError();
}

} // namespace

int32_t fsw_open(FswFile* file, const char* path, uint32_t flags)
{
    if (file == nullptr)
        return FSW_E_BAD_ARGUMENT;
    // Invalid before anything else can fail, so after a failed open the later calls refuse the
    // file instead of using an old descriptor. A file that is still open must be closed before it
    // is passed here, or its descriptor is lost.
    file->handle = FSW_INVALID_HANDLE;
    if (path == nullptr || flags == 0)
        return FSW_E_BAD_ARGUMENT;
    int systemFlags = 0;
    const int32_t flagResult = systemFlagsFor(flags, &systemFlags);
    if (flagResult != FSW_OK)
        return flagResult;
    FSW::NativePath nativePath(path);
    if (!nativePath.isValid())
        return nativePath.result();
    FSW::FileDescriptor fd;
    const int32_t result = FSW::openFile(nativePath.get(), systemFlags, &fd);
    if (result != FSW_OK)
        return result;
    // The FswFile owns the descriptor from here on, and fsw_close has to be called to give it
    // back.
    file->handle = fd.release();
    return FSW_OK;
}

int32_t fsw_close(FswFile* file)
{
    if (!isOpen(file))
        return FSW_E_BAD_ARGUMENT;
    // Closing does not force the data to the disk: a caller that replaces
    // user data flushes first, one that writes many files syncs them together.
    const int closed = ::close(descriptorOf(file));
    // The descriptor is gone even when close reports an error.
    file->handle = FSW_INVALID_HANDLE;
    return closed == 0 ? FSW_OK : FSW::lastSystemError();
}

int32_t fsw_read(void* buffer, uint32_t* countRead, uint32_t countWanted, FswFile* file)
{
    if (buffer == nullptr || countRead == nullptr || !isOpen(file))
        return FSW_E_BAD_ARGUMENT;
    const int32_t result = FSW::readFully(descriptorOf(file), buffer, countWanted, countRead);
    if (result != FSW_OK)
        return result;
    // Only a count of 0 signals the end: a read that wanted 16 bytes and got the last 10 gives
    // FSW_OK, so the caller must look at the count.
    return *countRead == 0 ? FSW_END_OF_FILE : FSW_OK;
}

int32_t fsw_write(const void* buffer, uint32_t* countWritten, uint32_t count, FswFile* file)
{
    if (buffer == nullptr || countWritten == nullptr || !isOpen(file))
        return FSW_E_BAD_ARGUMENT;
    return FSW::writeFully(descriptorOf(file), buffer, count, countWritten);
}

int32_t fsw_seek(int32_t distance, int32_t origin, FswFile* file)
{
    if (!isOpen(file))
        return FSW_E_BAD_ARGUMENT;
    int whence = SEEK_SET;
    switch (origin) {
    case FSW_SEEK_BEGIN:
        whence = SEEK_SET;
        break;
    case FSW_SEEK_CURRENT:
        whence = SEEK_CUR;
        break;
    case FSW_SEEK_END:
        whence = SEEK_END;
        break;
    default:
        return FSW_E_BAD_ARGUMENT;
    }
    // The distance is a signed 32-bit value, so one call moves at most 2147483647 bytes forward;
    // FSW_SEEK_CURRENT can be repeated to go farther. A position before the start makes lseek fail
    // and leaves the old one in force.
    if (::lseek(descriptorOf(file), distance, whence) < 0)
        return FSW::lastSystemError();
    return FSW_OK;
}

int32_t fsw_tell(uint32_t* position, FswFile* file)
{
    if (position == nullptr || !isOpen(file))
        return FSW_E_BAD_ARGUMENT;
    // A move by 0 from the current position reports the offset without changing it.
    const off_t current = ::lseek(descriptorOf(file), 0, SEEK_CUR);
    if (current < 0)
        return FSW::lastSystemError();
    // *position is left untouched when the offset does not fit.
    if (static_cast<uint64_t>(current) > kLargest32BitValue)
        return FSW_E_TOO_LARGE;
    *position = static_cast<uint32_t>(current);
    return FSW_OK;
}

int32_t fsw_flush(FswFile* file)
{
    if (!isOpen(file))
        return FSW_E_BAD_ARGUMENT;
    const int32_t allowed = FSW::passSyncGate();
    if (allowed != FSW_OK)
        return allowed;
    return ::fsync(descriptorOf(file)) == 0 ? FSW_OK : FSW::lastSystemError();
}

int32_t fsw_syncFileSystem(const char* path)
{
    // Read-only opening serves folders too; syncfs needs no more.
    return syncOpened(path, 0, ::syncfs);
}

int32_t fsw_syncFolderEntries(const char* path)
{
    // O_DIRECTORY makes the open fail for anything but a folder, and fsync on a folder's
    // descriptor writes out its entries.
    return syncOpened(path, O_DIRECTORY, ::fsync);
}

int32_t fsw_getFileSize(uint32_t* size, const char* path)
{
    if (size == nullptr || path == nullptr)
        return FSW_E_BAD_ARGUMENT;
    FSW::NativePath nativePath(path);
    if (!nativePath.isValid())
        return nativePath.result();
    FSW::FileDescriptor fd;
    // The size comes from an open descriptor, so a file this process may not read gives an error
    // instead of a size.
    const int32_t result = FSW::openFile(nativePath.get(), O_RDONLY, &fd);
    if (result != FSW_OK)
        return result;
    struct stat status { };
    if (::fstat(fd.get(), &status) != 0)
        return FSW::lastSystemError();
    if (static_cast<uint64_t>(status.st_size) > kLargest32BitValue)
        return FSW_E_TOO_LARGE;
    *size = static_cast<uint32_t>(status.st_size);
    return FSW_OK;
}
