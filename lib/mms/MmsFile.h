#pragma once

#include <cstdint>

// Files for the model (definition files), through the file-system layer. Every failure of
// that layer becomes 0x80000000.
struct MmsFileHandle;

constexpr uint32_t kMmsFileRead = 0x01;
constexpr uint32_t kMmsFileExisting = 0x02;

// Mode bit 0 reads, bit 1 opens an existing file only; a mode with neither is refused. The
// handle holder is tagged "MMS Wrap"; on failure the handle is null.
int32_t mmsFileOpen(MmsFileHandle** handle, const char* path, uint32_t mode);
// Up to size bytes; the end of the file reads 0 bytes with result 0.
int32_t mmsFileRead(void* buffer, uint32_t* count, uint32_t size, MmsFileHandle* handle);
// Closes the file and frees the holder.
int32_t mmsFileClose(MmsFileHandle* handle);
