/*
 * Serves files of the file-system layer through numbered slots, with paths taken relative to one
 * root. initialize must succeed before anything else works. Calls on an open file reach its slot
 * through checkCommon; calls on a path go through onPath or onTwoPaths, which put the relative
 * path behind the root in m_path, run the layer's function on the full text and cut the buffer
 * back. Layer results pass through fswResult, so callers see one set of codes: negative for
 * failure, 0 or 1 for success.
 */
#include "comctrl/Core/comctrl_FileAccessor.h"

#include "FileCache/fcache_PathText.h"
#include "comctrl/Core/comctrl_Result.h"

#include <cstring>
#include <new>
#include <string>

namespace ComControl {

namespace {

// Also the answer to a second initialize.
constexpr int32_t kAccessNotInitialized = static_cast<int32_t>(0x80000003u);
constexpr int32_t kAccessState = static_cast<int32_t>(0x80000004u);
// Stands for every refusal of PathBuilder::build, a path that leaves the root included.
constexpr int32_t kAccessPathTooLong = static_cast<int32_t>(0x80000007u);
constexpr int32_t kAccessNoMemory = static_cast<int32_t>(0x8000000Du);
// The bits of the caller's flags that reach the layer: 0x211 arrives there as 0x11.
constexpr uint32_t kLayerFlagMask = 0x73;

} // namespace

int32_t fswResult(int32_t layerResult)
{
    // Low bits of 1 survive as 1, which read passes on as the end of the file; other successes
    // become 0.
    if (layerResult >= 0)
        return lowBits(layerResult) == 1 ? 1 : 0;
    // The codes chosen here feed mapFileError in the transferer: layer code 6 becomes 0x80000004
    // here and 0x80002001 there.
    switch (lowBits(layerResult)) {
    case 1: return static_cast<int32_t>(0x80000005u);
    case 2: return static_cast<int32_t>(0x80000006u);
    case 3:
    case 4: return static_cast<int32_t>(0x80000008u);
    case 5: return static_cast<int32_t>(0x80000009u);
    case 6:
    case 19: return static_cast<int32_t>(0x80000004u);
    case 16: return static_cast<int32_t>(0x80000007u);
    case 17: return static_cast<int32_t>(0x8000000Au);
    case 18: return static_cast<int32_t>(0x8000000Bu);
    case 20: return static_cast<int32_t>(0x8000000Cu);
    case 0x1001: return static_cast<int32_t>(0x8000000Du);
    case 0xF000: return static_cast<int32_t>(0x80000002u);
    default: return kResultFailed;
    }
}

void FileAccessor::PathBuilder::reset(const char* root, uint32_t capacity, char separator)
{
    // The zero fill also terminates the root, which is copied without its terminator.
    m_buffer.assign(capacity, '\0');
    m_rootLength = static_cast<uint32_t>(std::strlen(root));
    std::memcpy(m_buffer.data(), root, m_rootLength);
    m_separator = separator;
}

bool FileAccessor::PathBuilder::holdsRoot() const
{
    // During an operation the separator stands at this place, so a terminator here means that no
    // path is in use. A buffer that was never reset is empty and gives false.
    return !m_buffer.empty() && m_buffer[m_rootLength] == '\0';
}

// A path that leaves the root or does not fit is refused whole: a cut path would name another file.
int32_t FileAccessor::PathBuilder::build(const char* relativePath)
{
    if (!FILECACHE::isContainedRelativePath(relativePath))
        return kAccessPathTooLong;
    size_t length = std::strlen(relativePath);
    // Separator and terminator take the two bytes: capacity 16 and root "data" leave 10 for the
    // path. initialize keeps the root short enough that this cannot wrap.
    size_t room = m_buffer.size() - m_rootLength - 2;
    if (length > room)
        return kAccessPathTooLong;
    m_buffer[m_rootLength] = m_separator;
    std::memcpy(&m_buffer[m_rootLength + 1], relativePath, length);
    m_buffer[m_rootLength + 1 + length] = '\0';
    return kResultOk;
}

void FileAccessor::PathBuilder::restore()
{
    m_buffer[m_rootLength] = '\0';
}

FileAccessor::~FileAccessor()
{
    // Slots still open are closed without the flush that close gives a written file, and the
    // results go nowhere.
    for (FswFile& file : m_handles) {
        if (file.handle != FSW_INVALID_HANDLE)
            fsw_close(&file);
    }
}

int32_t FileAccessor::initialize(uint32_t handleCount, const char* rootPath, uint32_t capacity, char separator)
{
    if (m_initialized)
        return kAccessNotInitialized;
    // Testing the capacity first keeps capacity - 2 from wrapping. The root must leave room for
    // the separator, the terminator and at least one character.
    if (rootPath == nullptr || capacity < 2 || std::strlen(rootPath) >= capacity - 2)
        return kResultRange;
    try {
        m_path.reset(rootPath, capacity, separator);
        m_handles.assign(handleCount, FswFile{FSW_INVALID_HANDLE});
        m_writable.assign(handleCount, false);
    } catch (const std::bad_alloc&) {
        return kAccessNoMemory;
    }
    // Set last, so that a failed allocation leaves the object refusing work and initialize can be
    // called again.
    m_initialized = true;
    return kResultOk;
}

int32_t FileAccessor::checkCommon(uint32_t handle, bool needsOpen) const
{
    // Before initialization the table is empty and every handle would be out of range, so that
    // case is left to the next test. Past both, the handle is a valid index.
    if (handle >= m_handles.size() && m_initialized)
        return kResultRange;
    if (!m_initialized)
        return kAccessNotInitialized;
    if (needsOpen && m_handles[handle].handle == FSW_INVALID_HANDLE)
        return kAccessState;
    return kResultOk;
}

int32_t FileAccessor::checkPathOperation(uint32_t handle, const char* relativePath) const
{
    if (relativePath == nullptr)
        return kResultRange;
    // The slot need not be open: a path operation uses the handle only for the range check.
    int32_t result = checkCommon(handle, false);
    if (result != kResultOk)
        return result;
    return m_path.holdsRoot() ? kResultOk : kAccessState;
}

template <typename Operation>
int32_t FileAccessor::onPath(uint32_t handle, const char* relativePath, Operation operation)
{
    int32_t result = checkPathOperation(handle, relativePath);
    if (result != kResultOk)
        return result;
    // text() points into the shared m_path and is good only until restore, which runs after a
    // refused build too.
    result = m_path.build(relativePath);
    if (result == kResultOk)
        result = fswResult(operation(m_path.text()));
    m_path.restore();
    return result;
}

template <typename Operation>
int32_t FileAccessor::onTwoPaths(uint32_t handle, const char* from, const char* to, Operation operation)
{
    if (to == nullptr)
        return kResultRange;
    int32_t result = checkPathOperation(handle, from);
    if (result != kResultOk)
        return result;
    // The second path needs a buffer of its own, and copying the builder brings root and separator
    // along. The target goes first, so a refused one leaves m_path untouched; the copy dies here
    // and needs no restore.
    PathBuilder target = m_path;
    result = target.build(to);
    if (result == kResultOk)
        result = m_path.build(from);
    if (result == kResultOk)
        result = fswResult(operation(m_path.text(), target.text()));
    m_path.restore();
    return result;
}

int32_t FileAccessor::open(uint32_t handle, const char* relativePath, uint32_t flags)
{
    if (relativePath == nullptr)
        return kResultRange;
    int32_t result = checkCommon(handle, false);
    if (result != kResultOk)
        return result;
    if (m_handles[handle].handle != FSW_INVALID_HANDLE)
        return kAccessState;
    // The layer fills a local file, so a failed open leaves the slot free.
    FswFile file{FSW_INVALID_HANDLE};
    result = onPath(handle, relativePath, [&](const char* path) { return fsw_open(&file, path, flags & kLayerFlagMask); });
    if (result >= 0) {
        m_handles[handle] = file;
        m_writable[handle] = (flags & FSW_OPEN_WRITE) != 0;
    }
    return result;
}

int32_t FileAccessor::close(uint32_t handle)
{
    int32_t result = checkCommon(handle, true);
    if (result != kResultOk)
        return result;
    // A file written for a peer is made durable on its own, as it always was.
    const int32_t flushed = m_writable[handle] ? fsw_flush(&m_handles[handle]) : FSW_OK;
    const int32_t closed = fsw_close(&m_handles[handle]);
    // The file is closed even after a failed flush, and the flush's error is then the one
    // reported.
    result = fswResult(flushed != FSW_OK ? flushed : closed);
    if (result >= 0)
        m_handles[handle].handle = FSW_INVALID_HANDLE;
    return result;
}

int32_t FileAccessor::isOpen(uint32_t handle)
{
    int32_t result = checkCommon(handle, false);
    if (result != kResultOk)
        return result;
    // Errors are negative, so callers compare with 1 rather than test for nonzero.
    return m_handles[handle].handle != FSW_INVALID_HANDLE ? 1 : 0;
}

int32_t FileAccessor::read(uint32_t handle, void* buffer, uint32_t* count, uint32_t size)
{
    if (buffer == nullptr || count == nullptr || size == 0)
        return kResultRange;
    int32_t result = checkCommon(handle, true);
    if (result != kResultOk)
        return result;
    return fswResult(fsw_read(buffer, count, size, &m_handles[handle]));
}

int32_t FileAccessor::write(uint32_t handle, const void* data, uint32_t size, uint32_t* written)
{
    if (data == nullptr || written == nullptr || size == 0)
        return kResultRange;
    int32_t result = checkCommon(handle, true);
    if (result != kResultOk)
        return result;
    return fswResult(fsw_write(data, written, size, &m_handles[handle]));
}

int32_t FileAccessor::seek(uint32_t handle, int32_t offset, int32_t origin)
{
    if (origin < FSW_SEEK_BEGIN || origin > FSW_SEEK_END)
        return kResultRange;
    int32_t result = checkCommon(handle, true);
    if (result != kResultOk)
        return result;
    return fswResult(fsw_seek(offset, origin, &m_handles[handle]));
}

int32_t FileAccessor::tell(uint32_t handle, uint32_t* position)
{
    if (position == nullptr)
        return kResultRange;
    int32_t result = checkCommon(handle, true);
    if (result != kResultOk)
        return result;
    return fswResult(fsw_tell(position, &m_handles[handle]));
}

int32_t FileAccessor::getFileSize(uint32_t handle, const char* relativePath, uint32_t* size)
{
    if (size == nullptr)
        return kResultRange;
    return onPath(handle, relativePath, [&](const char* path) { return fsw_getFileSize(size, path); });
}

int32_t FileAccessor::deleteFile(uint32_t handle, const char* relativePath)
{
    return onPath(handle, relativePath, [](const char* path) { return fsw_deleteFile(path); });
}

int32_t FileAccessor::makePath(uint32_t handle, const char* relativePath)
{
    return onPath(handle, relativePath, [](const char* path) { return fsw_makePath(path); });
}

int32_t FileAccessor::copyFile(uint32_t handle, const char* from, const char* to)
{
    return onTwoPaths(handle, from, to, [](const char* source, const char* target) { return fsw_copyFile(source, target); });
}

int32_t FileAccessor::rename(uint32_t handle, const char* from, const char* to)
{
    return onTwoPaths(handle, from, to, [](const char* source, const char* target) { return fsw_rename(source, target); });
}

int32_t FileAccessor::getAttributes(uint32_t handle, const char* relativePath, uint32_t* isDirectory)
{
    if (isDirectory == nullptr)
        return kResultRange;
    uint32_t attributes = 0;
    int32_t result = onPath(handle, relativePath, [&](const char* path) { return fsw_getAttributes(&attributes, path); });
    if (result >= 0)
        *isDirectory = (attributes & FSW_ATTR_DIRECTORY) != 0 ? 1 : 0;
    return result;
}

} // namespace ComControl
