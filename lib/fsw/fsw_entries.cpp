/*
 * Copies, moves and deletes single entries. The calls that may overwrite or delete a file ask
 * refuseReadOnlyFile first, because on POSIX the folder's permissions, not the file's, decide
 * whether a name can be replaced or removed. A copy is built in a TemporarySibling and takes the
 * target's name only once content and metadata are in place; the moves pass the rename gate and
 * then go straight to the system.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>

#include "fsw/FileDescriptor.h"
#include "fsw/NativePath.h"
#include "fsw/PosixEntry.h"
#include "fsw/PosixFile.h"
#include "fsw/SyncGate.h"
#include "fsw/TemporarySibling.h"
#include "fsw/fsw_api.h"

namespace {

constexpr uint32_t kCopyChunk = 64 * 1024;

// The source and the target of a copy or move in the form the system calls take.
struct NativePathPair {
    // Both paths are converted before either is judged, so result() has to be FSW_OK before from
    // or to is used.
    NativePathPair(const char* source, const char* target)
        : from(source)
        , to(target)
    {
    }
    // The source's fault first.
    int32_t result() const { return from.isValid() ? to.result() : from.result(); }

    FSW::NativePath from;
    FSW::NativePath to;
};

// Copies from the current position of one descriptor to the other until a read returns nothing.
// With full reads, 150000 bytes take two chunks of 65536, one of 18928 and an empty read that ends
// the loop.
int32_t copyContent(int from, int to)
{
    std::unique_ptr<unsigned char[]> chunk(new (std::nothrow) unsigned char[kCopyChunk]);
    if (!chunk)
        return FSW_E_OUT_OF_MEMORY;
    for (;;) {
        uint32_t got = 0;
        const int32_t readResult = FSW::readFully(from, chunk.get(), kCopyChunk, &got);
        if (readResult != FSW_OK)
            return readResult;
        if (got == 0)
            return FSW_OK;
        uint32_t put = 0;
        const int32_t writeResult = FSW::writeFully(to, chunk.get(), got, &put);
        if (writeResult != FSW_OK)
            return writeResult;
    }
}

// The copy keeps the source's permission bits (so its read-only state) and
// its last write time, as a file copy does on Windows.
int32_t copyMetadata(const struct stat& source, int to)
{
    // mkostemp makes the sibling accessible to its owner alone, so the permissions must be set
    // explicitly. The mask 07777 leaves out the file type bits of st_mode.
    if (::fchmod(to, source.st_mode & 07777) != 0)
        return FSW::lastSystemError();
    // The first entry is the access time, set to now; the second is the write time, taken from the
    // source.
    const struct timespec times[2] = { { 0, UTIME_NOW }, source.st_mtim };
    if (::futimens(to, times) != 0)
        return FSW::lastSystemError();
    return FSW_OK;
}

} // namespace

int32_t fsw_copyFile(const char* source, const char* target)
{
    if (source == nullptr || target == nullptr)
        return FSW_E_BAD_ARGUMENT;
    const NativePathPair paths(source, target);
    if (paths.result() != FSW_OK)
        return paths.result();

    FSW::FileDescriptor input;
    int32_t result = FSW::openFile(paths.from.get(), O_RDONLY, &input);
    if (result != FSW_OK)
        return result;
    struct stat status { };
    // Looks at the open file rather than at the path again, so the type, permissions and time
    // belong to the same file whose content is read.
    if (::fstat(input.get(), &status) != 0)
        return FSW::lastSystemError();
    if (!S_ISREG(status.st_mode))
        return FSW_E_ACCESS_DENIED;
    // Has to come before the replacement, since rename would replace a read-only target without
    // objecting.
    result = FSW::refuseReadOnlyFile(paths.to.get(), true);
    if (result != FSW_OK)
        return result;

    // From here on an early return lets the destructor remove the temporary file. The object
    // points into paths, which is declared earlier and therefore destroyed later.
    FSW::TemporarySibling copy(paths.to.get());
    if (copy.result() != FSW_OK)
        return copy.result();
    result = copyContent(input.get(), copy.descriptor());
    // Follows the content because each write would move the modification time again. A read-only
    // mode does no harm here, as the descriptor is already open for writing.
    if (result == FSW_OK)
        result = copyMetadata(status, copy.descriptor());
    if (result == FSW_OK)
        result = copy.replaceTarget();
    return result;
}

int32_t fsw_rename(const char* source, const char* target)
{
    if (source == nullptr || target == nullptr)
        return FSW_E_BAD_ARGUMENT;
    const NativePathPair paths(source, target);
    if (paths.result() != FSW_OK)
        return paths.result();
    const int32_t kept = FSW::refuseReadOnlyFile(paths.to.get(), false);
    if (kept != FSW_OK)
        return kept;
    const int32_t allowed = FSW::passRenameGate();
    if (allowed != FSW_OK)
        return allowed;
    return ::rename(paths.from.get(), paths.to.get()) == 0 ? FSW_OK : FSW::lastSystemError();
}

int32_t fsw_renameToNewName(const char* source, const char* target)
{
    if (source == nullptr || target == nullptr)
        return FSW_E_BAD_ARGUMENT;
    const NativePathPair paths(source, target);
    if (paths.result() != FSW_OK)
        return paths.result();
    const int32_t allowed = FSW::passRenameGate();
    if (allowed != FSW_OK)
        return allowed;
    // One call that checks and moves: no look at the target before, no window in which another
    // entry of that name could be replaced.
    if (::renameat2(AT_FDCWD, paths.from.get(), AT_FDCWD, paths.to.get(), RENAME_NOREPLACE) == 0)
        return FSW_OK;
    // These two errors say that the flag or the call is not supported. Others, such as EEXIST for
    // a name already taken, are final answers.
    if (errno != EINVAL && errno != ENOSYS)
        return FSW::lastSystemError();
    // A file system that cannot refuse the replacement itself.
    struct stat status { };
    // lstat does not follow links, so a link that leads nowhere also counts as a name in use.
    if (::lstat(paths.to.get(), &status) == 0)
        return FSW_E_ALREADY_EXISTS;
    return ::rename(paths.from.get(), paths.to.get()) == 0 ? FSW_OK : FSW::lastSystemError();
}

int32_t fsw_deleteFile(const char* path)
{
    if (path == nullptr)
        return FSW_E_BAD_ARGUMENT;
    FSW::NativePath nativePath(path);
    if (!nativePath.isValid())
        return nativePath.result();
    // unlink asks only for permission on the folder, so a read-only file has to be refused here.
    const int32_t kept = FSW::refuseReadOnlyFile(nativePath.get(), false);
    if (kept != FSW_OK)
        return kept;
    return ::unlink(nativePath.get()) == 0 ? FSW_OK : FSW::lastSystemError();
}
