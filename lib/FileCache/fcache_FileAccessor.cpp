/*
 * Serves one open file through two buffers: small writes are collected before they go to the file
 * layer, and read-only files are read through a read-ahead window. Reading, seeking and flushing
 * first write out what is pending, so that the file layer's position and content are up to date.
 * Results of writing pass through noteWrite(), which keeps the last failure for writeFailure().
 * The static functions work on paths; flushFile() alone opens an accessor of its own.
 */
#include "FileCache/fcache_FileAccessor.h"

#include "FileCache/fcache_FileTimeStamp.h"

#include "fsw/fsw_api.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace FILECACHE {

namespace {

    constexpr int32_t kWrongState = static_cast<int32_t>(0x80000003);
    constexpr int32_t kBusy = static_cast<int32_t>(0x80000006);
    // Writes are collected up to this size: the storage code writes in small
    // pieces, and every piece would be a system call.
    constexpr uint32_t kWriteBufferSize = 64 * 1024;
    // Read-only files are read ahead by this much, for the same reason: archive
    // headers are read a few bytes at a time, with seeks between them.
    constexpr uint32_t kReadAheadSize = 64 * 1024;

    bool isOpenFile(const FswFile& file)
    {
        return file.handle != FSW_INVALID_HANDLE;
    }

    // A second writer of a file is refused, as with read-only sharing. OFD locks
    // belong to the open file, so two accessors of one process exclude each other too.
    int32_t lockForWriting(int descriptor)
    {
        // The zeroed start and length cover the whole file, however far it grows. OFD locks also
        // require l_pid to be 0, which the braces see to.
        struct flock lock { };
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        if (::fcntl(descriptor, F_OFD_SETLK, &lock) == 0)
            return 0;
        // File systems without locks still serve the file.
        return errno == EAGAIN || errno == EACCES ? kBusy : 0;
    }

    // A file that is empty already (a new one) is left alone: a truncation makes the file
    // system start writing the file out at its close, a cost for every file an extraction makes.
    int32_t truncateToEmpty(int descriptor)
    {
        struct stat status { };
        if (::fstat(descriptor, &status) != 0)
            return fsw_errorFromSystem(errno);
        if (status.st_size > 0 && ::ftruncate(descriptor, 0) != 0)
            return fsw_errorFromSystem(errno);
        return 0;
    }

} // namespace

// State behind one accessor. While read-ahead bytes are left, the file layer stands at aheadEnd
// and the reader at aheadEnd - aheadLeft(): after 65536 bytes read from the start, of which 100
// are handed out, these are 65536 and 100.
struct FileAccessor::Handle {
    FswFile file { FSW_INVALID_HANDLE };
    bool writable = false;
    std::unique_ptr<uint8_t[]> pending;
    // Bytes at the front of pending that the file does not have yet; they belong at the file
    // layer's current position.
    uint32_t pendingCount = 0;
    // Read ahead (read-only files): aheadCount bytes ending at the file's own
    // position aheadEnd, of which aheadUsed are handed out.
    std::unique_ptr<uint8_t[]> ahead;
    uint32_t aheadCount = 0;
    uint32_t aheadUsed = 0;
    uint64_t aheadEnd = 0;

    uint32_t aheadLeft() const { return aheadCount - aheadUsed; }
    uint64_t aheadStart() const { return aheadEnd - aheadCount; }
    // Forgets the bytes but keeps the buffer. The file layer's position does not move, so with
    // bytes left the caller has to seek back, as seekAhead() does.
    void dropAhead() { aheadCount = aheadUsed = 0; }

    // Fills the read-ahead buffer from the file's position: 0, FSW_END_OF_FILE or the failure.
    int32_t readAhead()
    {
        // Dropped first, so that a failed read leaves an empty window and not stale bytes.
        dropAhead();
        if (!ahead) {
            ahead.reset(new (std::nothrow) uint8_t[kReadAheadSize]);
            if (!ahead)
                return FSW_E_OUT_OF_MEMORY;
        }
        uint32_t got = 0;
        const int32_t result = fsw_read(ahead.get(), &got, kReadAheadSize, &file);
        if (result != FSW_OK)
            return result;
        uint32_t position = 0;
        // The position after the read is the end of the window; aheadStart() derives the beginning
        // from it.
        const int32_t told = fsw_tell(&position, &file);
        if (told < 0)
            return told;
        aheadCount = got;
        aheadEnd = position;
        return 0;
    }

    // Reads through the read-ahead buffer; the answer of a plain read.
    int32_t readThroughAhead(uint8_t* buffer, uint32_t count, uint32_t* got)
    {
        *got = 0;
        while (*got < count) {
            if (aheadLeft() > 0) {
                const uint32_t piece = std::min(aheadLeft(), count - *got);
                std::memcpy(buffer + *got, ahead.get() + aheadUsed, piece);
                aheadUsed += piece;
                *got += piece;
                continue;
            }
            int32_t result = 0;
            if (count - *got >= kReadAheadSize) {
                uint32_t direct = 0;
                result = fsw_read(buffer + *got, &direct, count - *got, &file);
                *got += direct;
            } else {
                result = readAhead();
            }
            if (result == FSW_END_OF_FILE || (result == 0 && aheadLeft() == 0))
                break;
            if (result != FSW_OK)
                return result;
        }
        // The end is answered only when nothing was read: with 10 bytes left in the file, a read
        // of 16 gives 10 and FSW_OK, and the next one gives FSW_END_OF_FILE. A count of 0 gets
        // that answer too.
        return *got == 0 ? FSW_END_OF_FILE : FSW_OK;
    }

    // A seek that stays within the bytes read ahead moves in the buffer only; any
    // other leaves them, putting the file's position back where the reader is.
    int32_t seekAhead(int32_t origin, int32_t offset)
    {
        const uint64_t here = aheadEnd - aheadLeft();
        // The file's size is not known here, so a seek from the end gets -1, which lies outside
        // any window and leaves the move to the file layer.
        const int64_t target = origin == FSW_SEEK_BEGIN ? offset
            : origin == FSW_SEEK_CURRENT                ? static_cast<int64_t>(here) + offset
                                                        : -1;
        // For a window from 1000 to 66536 with 200 bytes used, a seek by -150 from the current
        // position goes from 1200 to 1050 and sets aheadUsed to 50.
        if (target >= static_cast<int64_t>(aheadStart()) && target <= static_cast<int64_t>(aheadEnd)) {
            aheadUsed = static_cast<uint32_t>(static_cast<uint64_t>(target) - aheadStart());
            return FSW_OK;
        }
        const uint32_t left = aheadLeft();
        dropAhead();
        // Bytes read but not handed out put the file layer ahead of the reader. With 300 left it
        // first goes back by 300, so that a seek from the current position counts from the
        // reader's place.
        if (left > 0) {
            const int32_t back = fsw_seek(-static_cast<int32_t>(left), FSW_SEEK_CURRENT, &file);
            if (back < 0)
                return back;
        }
        return fsw_seek(offset, origin, &file);
    }

    // Hands the collected bytes over in one write. After a partial write the rest moves to the
    // front, so that a later call goes on at the right byte: 1000 pending and 600 written leave
    // 400. A short write without an error code is answered as FSW_E_UNEXPECTED.
    int32_t writePending()
    {
        if (pendingCount == 0)
            return 0;
        uint32_t written = 0;
        const int32_t result = fsw_write(pending.get(), &written, pendingCount, &file);
        const uint32_t kept = written < pendingCount ? pendingCount - written : 0;
        if (kept > 0 && written > 0)
            std::memmove(pending.get(), pending.get() + written, kept);
        pendingCount = kept;
        if (result < 0)
            return result;
        return kept > 0 ? static_cast<int32_t>(FSW_E_UNEXPECTED) : 0;
    }
};

FileAccessor::FileAccessor()
    : m_handle(new Handle())
{
}

// Pending bytes are still written here, but a failure reaches nobody; a caller that needs the
// result calls close() first.
FileAccessor::~FileAccessor()
{
    if (isOpen())
        close();
}

bool FileAccessor::isOpen() const
{
    return isOpenFile(m_handle->file);
}

int32_t FileAccessor::open(const char* path, int32_t mode)
{
    if (isOpen())
        return kWrongState;
    // The range test relies on kCreateOrTruncate being the lowest mode and kReadOnly the highest.
    if (!path || mode < kCreateOrTruncate || mode > kReadOnly)
        return FSW_E_BAD_ARGUMENT;
    const bool writable = mode != kReadOnly;
    uint32_t flags = FSW_OPEN_READ;
    if (writable)
        flags |= FSW_OPEN_WRITE | (mode == kOpenExisting ? FSW_OPEN_EXISTING : FSW_OPEN_ALWAYS);
    // Mode 0 truncates only once the write lock is held, so a refused second
    // writer destroys nothing. Most files it opens are new ones, empty already.
    const bool created = mode == kCreateOrTruncate
        && fsw_open(&m_handle->file, path, FSW_OPEN_READ | FSW_OPEN_WRITE | FSW_CREATE_NEW) == FSW_OK;
    // Whatever made the creation fail, this open decides the result. A file it opens for mode 0 is
    // then truncated in startUsing().
    const int32_t result = created ? FSW_OK : fsw_open(&m_handle->file, path, flags);
    if (result < 0)
        return result;
    return startUsing(writable, mode == kCreateOrTruncate && !created);
}

int32_t FileAccessor::createNew(const char* path)
{
    if (isOpen())
        return kWrongState;
    if (!path)
        return FSW_E_BAD_ARGUMENT;
    const int32_t result = fsw_open(&m_handle->file, path, FSW_OPEN_READ | FSW_OPEN_WRITE | FSW_CREATE_NEW);
    if (result < 0)
        return result;
    return startUsing(true, false);
}

// Common last step of open() and createNew(). The failure record is cleared first, as it belongs
// to the file opened before.
int32_t FileAccessor::startUsing(bool writable, bool truncate)
{
    m_writeFailure = 0;
    if (writable) {
        const int descriptor = static_cast<int>(m_handle->file.handle);
        int32_t result = lockForWriting(descriptor);
        if (result == 0 && truncate)
            result = truncateToEmpty(descriptor);
        if (result < 0) {
            // An OFD lock goes with its open file, so closing gives up the lock as well when only
            // the truncation failed.
            fsw_close(&m_handle->file);
            return result;
        }
    }
    m_handle->writable = writable;
    m_handle->pendingCount = 0;
    m_handle->dropAhead();
    return 0;
}

// Passes the result through and remembers a failure. A later success does not clear it; only
// startUsing() does.
int32_t FileAccessor::noteWrite(int32_t result)
{
    if (result < 0)
        m_writeFailure = result;
    return result;
}

int32_t FileAccessor::close()
{
    if (!isOpen())
        return kWrongState;
    // Not forced to the disk here: see flush() and DurablePoint.
    int32_t result = noteWrite(m_handle->writePending());
    // Bytes that could not be written are given up: the file is closed regardless, and a second
    // close() would not try them again.
    m_handle->pendingCount = 0;
    const int32_t closed = fsw_close(&m_handle->file);
    // A failed write outranks the result of the close, and codes above 0 end as 0.
    if (result >= 0 && closed != FSW_E_UNEXPECTED)
        result = closed;
    return result < 0 ? result : 0;
}

int32_t FileAccessor::read(void* buffer, uint32_t count, uint32_t* bytesRead)
{
    if (bytesRead)
        *bytesRead = 0;
    if (!isOpen())
        return kWrongState;
    // The writes held back go first: their failure is a write's, a full disk among them.
    const int32_t flushed = noteWrite(m_handle->writePending());
    if (flushed < 0)
        return flushed;
    if (!buffer)
        return FSW_E_BAD_ARGUMENT;
    uint32_t got = 0;
    // A writable file is read without the window, which its own writes could make stale.
    const int32_t result = m_handle->writable ? fsw_read(buffer, &got, count, &m_handle->file)
                                              : m_handle->readThroughAhead(static_cast<uint8_t*>(buffer), count, &got);
    // The count is stored on failure too, since part of the data may have arrived.
    if (bytesRead)
        *bytesRead = got;
    return result;
}

// Small writes are copied and answered as written at once. If they fail on their way to the file,
// that shows in a later write, read, seek, flush or close.
int32_t FileAccessor::write(const void* data, uint32_t count, uint32_t* bytesWritten)
{
    if (bytesWritten)
        *bytesWritten = 0;
    if (!isOpen())
        return kWrongState;
    if (!data)
        return FSW_E_BAD_ARGUMENT;
    Handle& handle = *m_handle;
    // The sum is taken in 64 bits so that a large count cannot wrap. With 60000 bytes pending,
    // 6000 more would make 66000, above 65536, so the 60000 go out first and the 6000 are then
    // collected.
    if (handle.pendingCount + static_cast<uint64_t>(count) > kWriteBufferSize) {
        const int32_t flushed = noteWrite(handle.writePending());
        if (flushed < 0)
            return flushed;
    }
    // Nothing is pending at this point: any held bytes plus such a count exceed the limit and were
    // flushed above. The direct write therefore keeps the order of the data.
    if (count >= kWriteBufferSize) {
        uint32_t written = 0;
        const int32_t result = noteWrite(fsw_write(data, &written, count, &handle.file));
        if (bytesWritten)
            *bytesWritten = written;
        return result;
    }
    // The buffer is made at the first small write. Without memory for it the data goes out
    // directly, which keeps the order too, as nothing can be pending without a buffer.
    if (!handle.pending) {
        handle.pending.reset(new (std::nothrow) uint8_t[kWriteBufferSize]);
        if (!handle.pending) {
            uint32_t written = 0;
            const int32_t result = noteWrite(fsw_write(data, &written, count, &handle.file));
            if (bytesWritten)
                *bytesWritten = written;
            return result;
        }
    }
    // The bytes fit: either the sum was within the limit, or the flush emptied the buffer and
    // count is below its size.
    std::memcpy(handle.pending.get() + handle.pendingCount, data, count);
    handle.pendingCount += count;
    if (bytesWritten)
        *bytesWritten = count;
    return 0;
}

int32_t FileAccessor::seek(int32_t origin, int32_t offset)
{
    if (!isOpen())
        return kWrongState;
    if (origin < FSW_SEEK_BEGIN || origin > FSW_SEEK_END)
        return FSW_E_BAD_ARGUMENT;
    // The writes held back go first: their failure is a write's, a full disk among them.
    const int32_t flushed = noteWrite(m_handle->writePending());
    if (flushed < 0)
        return flushed;
    // The file layer may stand past the reader here, so a plain seek from the current position
    // could start at the wrong place.
    if (m_handle->aheadCount > 0)
        return m_handle->seekAhead(origin, offset);
    return fsw_seek(offset, origin, &m_handle->file);
}

uint32_t FileAccessor::tell() const
{
    if (!isOpen())
        return 0;
    if (m_handle->aheadCount > 0) {
        const uint64_t here = m_handle->aheadEnd - m_handle->aheadLeft();
        return here > UINT32_MAX ? 0 : static_cast<uint32_t>(here);
    }
    uint32_t position = 0;
    if (fsw_tell(&position, &m_handle->file) < 0)
        return 0;
    // Held bytes count as written: a file layer position of 1000 with 50 pending gives 1050. A
    // position beyond 32 bits is answered as 0, like a failure.
    const uint64_t current = static_cast<uint64_t>(position) + m_handle->pendingCount;
    return current > UINT32_MAX ? 0 : static_cast<uint32_t>(current);
}

int32_t FileAccessor::flush()
{
    if (!isOpen())
        return kWrongState;
    // The file layer knows nothing of the pending bytes, so they have to reach it before it can
    // flush them.
    const int32_t flushed = noteWrite(m_handle->writePending());
    if (flushed < 0)
        return flushed;
    return noteWrite(fsw_flush(&m_handle->file));
}

int32_t FileAccessor::copyFile(const char* source, const char* target)
{
    return fsw_copyFile(source, target);
}

int32_t FileAccessor::moveFile(const char* source, const char* target)
{
    return fsw_rename(source, target);
}

int32_t FileAccessor::moveToNewName(const char* source, const char* target)
{
    return fsw_renameToNewName(source, target);
}

int32_t FileAccessor::remove(const char* path, bool recursive)
{
    if (!path)
        return FSW_E_BAD_ARGUMENT;
    bool directory = false;
    // A path whose attributes cannot be read is treated as a file, and fsw_deleteFile() then gives
    // the result. For a file, recursive has no effect.
    if (getAttributes(path, nullptr, nullptr, nullptr, &directory) >= 0 && directory)
        return fsw_removeDir(path, recursive ? 1 : 0);
    return fsw_deleteFile(path);
}

int32_t FileAccessor::makeDirectory(const char* path)
{
    return fsw_makePath(path);
}

int32_t FileAccessor::flushFile(const char* path)
{
    if (!path)
        return FSW_E_BAD_ARGUMENT;
    bool directory = false;
    if (getAttributes(path, nullptr, nullptr, nullptr, &directory) >= 0 && directory)
        return FSW_E_BAD_ARGUMENT;
    FileAccessor accessor;
    // This opens for writing and so takes the write lock: while another accessor has the file open
    // for writing, the answer is 0x80000006 and nothing is flushed.
    int32_t result = accessor.open(path, kOpenExisting);
    if (result < 0)
        return result;
    result = accessor.flush();
    const int32_t closed = accessor.close();
    return result < 0 ? result : closed;
}

int32_t FileAccessor::flushFolder(const char* path)
{
    return fsw_syncFolderEntries(path);
}

int32_t FileAccessor::getAttributes(const char* path, bool* readOnly, bool* hidden, bool* attribute40, bool* directory)
{
    bool* const outputs[] = { readOnly, hidden, attribute40, directory };
    for (bool* output : outputs) {
        if (output)
            *output = false;
    }
    if (!path)
        return FSW_E_BAD_ARGUMENT;
    uint32_t bits = 0;
    const int32_t result = fsw_getAttributes(&bits, path);
    if (result < 0)
        return result;
    // Without attributes to report, the outputs cleared above are already right.
    if (bits == FSW_ATTR_NORMAL)
        return result;
    if (readOnly)
        *readOnly = (bits & FSW_ATTR_READONLY) != 0;
    if (hidden)
        *hidden = (bits & FSW_ATTR_HIDDEN) != 0;
    if (attribute40)
        *attribute40 = (bits & 0x40) != 0;
    if (directory)
        *directory = (bits & FSW_ATTR_DIRECTORY) != 0;
    return result;
}

int32_t FileAccessor::setAttributes(const char* path, bool readOnly, bool hidden, bool attribute40)
{
    if (!path)
        return FSW_E_BAD_ARGUMENT;
    const auto bitsFor = [readOnly, attribute40](bool withHidden) {
        const uint32_t bits
            = (readOnly ? FSW_ATTR_READONLY : 0) | (withHidden ? FSW_ATTR_HIDDEN : 0) | (attribute40 ? 0x40u : 0u);
        // An empty set of attributes is passed as FSW_ATTR_NORMAL, not as 0.
        return bits != 0 ? bits : FSW_ATTR_NORMAL;
    };
    const int32_t result = fsw_setAttributes(bitsFor(hidden), path);
    if (result != FSW_E_ACCESS_DENIED)
        return result;
    // The file layer ties hidden to the name: set what the name allows and
    // still answer that hidden could not be set.
    bool nameHidden = false;
    // Tried again only when the wish and the name disagree about hidden; otherwise the same bits
    // would be refused again. The second result is dropped so that the caller still learns of the
    // refusal.
    if (getAttributes(path, nullptr, &nameHidden, nullptr, nullptr) >= 0 && nameHidden != hidden)
        fsw_setAttributes(bitsFor(nameHidden), path);
    return result;
}

// A path whose attributes cannot be read counts as missing, whatever the cause.
bool FileAccessor::exists(const char* path)
{
    return path && getAttributes(path, nullptr, nullptr, nullptr, nullptr) >= 0;
}

// A null path counts as hidden, but a path that cannot be read does not.
bool FileAccessor::isHidden(const char* path)
{
    if (!path)
        return true;
    bool hidden = false;
    return getAttributes(path, nullptr, &hidden, nullptr, nullptr) >= 0 && hidden;
}

// An empty file gives 0 as well, so 0 alone does not tell a failure.
uint32_t FileAccessor::fileSize(const char* path)
{
    uint32_t size = 0;
    return path && fsw_getFileSize(&size, path) >= 0 ? size : 0;
}

int32_t FileAccessor::getFileTime(const char* path, int32_t which, FileTimeStamp* stamp, bool localTime)
{
    if (!path || !stamp || which < kCreationTime || which > kLastWriteTime)
        return FSW_E_BAD_ARGUMENT;
    FswDateTime time {};
    // One of the three points at time and the others are null; for kLastWriteTime it is the third.
    FswDateTime* const outputs[] = { which == kCreationTime ? &time : nullptr,
        which == kLastAccessTime ? &time : nullptr, which == kLastWriteTime ? &time : nullptr };
    const int32_t result = fsw_getFileTimes(outputs[0], outputs[1], outputs[2], path);
    if (result < 0)
        return result;
    if (localTime) {
        // A second variable keeps the source intact while it is converted.
        FswDateTime local {};
        fsw_toLocalTime(&local, &time);
        time = local;
    }
    stamp->store(time.year, time.month, time.day, time.hour, time.minute, time.second);
    return result;
}

// Refuses empty names, control characters and the listed signs. '/' is not among them, so a path
// with folders passes too.
bool FileAccessor::isValidFileName(const char* name)
{
    if (!name || name[0] == '\0')
        return false;
    for (const char* c = name; *c != '\0'; ++c) {
        // Unsigned, because bytes of UTF-8 sequences from 0x80 up would be negative in a signed
        // char and fail the test against 0x20.
        const unsigned char byte = static_cast<unsigned char>(*c);
        if (byte < 0x20 || std::strchr("\"*:<>?|", byte) != nullptr)
            return false;
    }
    return true;
}

} // namespace FILECACHE
