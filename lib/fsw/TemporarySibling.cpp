/*
 * Creates a uniquely named file in the target's own folder and later renames it onto the target,
 * so the target's name leads to either the old content or the complete new one. The constructor
 * leaves its outcome in m_result, the caller writes through the descriptor, and replaceTarget ends
 * the sequence. What has not been renamed by then is closed and unlinked by the destructor.
 */
#include "fsw/TemporarySibling.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "fsw/PosixEntry.h"
#include "fsw/SyncGate.h"
#include "fsw/fsw_api.h"

namespace FSW {

namespace {

    // Short, so that a target name near the length limit still gets a sibling.
    constexpr char kPattern[] = ".fsw-XXXXXX";

} // namespace

// The target's text is kept as a pointer, so it must outlive this object.
TemporarySibling::TemporarySibling(const char* nativeTarget)
    : m_target(nativeTarget)
    , m_result(FSW_E_OUT_OF_MEMORY)
{
    const char* slash = std::strrchr(nativeTarget, '/');
    // The slash is included: "/a/b.txt" gives 3, so the sibling's path starts with "/a/". Sharing
    // the folder keeps the later rename within one file system.
    const size_t folderLength = slash == nullptr ? 0 : static_cast<size_t>(slash - nativeTarget) + 1;
    m_path.reset(new (std::nothrow) char[folderLength + sizeof(kPattern)]);
    if (!m_path)
        return;
    std::memcpy(m_path.get(), nativeTarget, folderLength);
    std::memcpy(m_path.get() + folderLength, kPattern, sizeof(kPattern));
    m_fd = ::mkostemp(m_path.get(), O_CLOEXEC);
    m_exists = m_fd >= 0;
    m_result = m_exists ? FSW_OK : lastSystemError();
}

TemporarySibling::~TemporarySibling()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_exists)
        ::unlink(m_path.get());
}

int32_t TemporarySibling::replaceTarget()
{
    if (m_result != FSW_OK)
        return m_result;
    const int32_t allowed = passSyncGate();
    if (allowed != FSW_OK)
        return allowed;
    if (::fsync(m_fd) != 0)
        return lastSystemError();
    const int closed = ::close(m_fd);
    // Given up even when close fails, so that the destructor does not close the same number again.
    m_fd = -1;
    if (closed != 0)
        return lastSystemError();
    const int32_t renaming = passRenameGate();
    if (renaming != FSW_OK)
        return renaming;
    if (::rename(m_path.get(), m_target) != 0)
        return lastSystemError();
    m_exists = false;
    return FSW_OK;
}

} // namespace FSW
