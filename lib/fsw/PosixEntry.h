#pragma once

#include <sys/types.h>

#include <cstdint>

namespace FSW {

// New directories; the umask narrows it.
constexpr mode_t kNewDirectoryMode = 0777;

enum class EntryKind { Directory, SymbolicLink, RegularFile, Other };

// The layer's code for the current errno.
int32_t lastSystemError();

// No write permission bit at all: the layer's read-only attribute.
bool isReadOnlyMode(mode_t mode);

// The kind of the entry itself; a symbolic link is not followed.
int32_t entryKindOf(const char* nativePath, EntryKind* kind);

// FSW_E_ACCESS_DENIED when the path is an existing read-only regular file,
// else FSW_OK. Root (and, for deletion, any user) may change such a file
// anyway; callers mark files read-only to keep them, so the layer refuses.
int32_t refuseReadOnlyFile(const char* nativePath, bool followLinks);

} // namespace FSW
