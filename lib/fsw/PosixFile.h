#pragma once

#include <cstdint>

namespace FSW {

class FileDescriptor;

// Opens the path with the given open(2) flags. Opening never waits (a pipe
// answers at once), a directory is refused as on Windows
// (FSW_E_ACCESS_DENIED), and so is writing to or truncating a
// read-only file.
int32_t openFile(const char* nativePath, int flags, FileDescriptor* fd);

// Reads up to count bytes, retrying short reads until the end of the file.
int32_t readFully(int fd, void* buffer, uint32_t count, uint32_t* done);
// Writes all count bytes unless the system fails.
int32_t writeFully(int fd, const void* buffer, uint32_t count, uint32_t* done);

} // namespace FSW
