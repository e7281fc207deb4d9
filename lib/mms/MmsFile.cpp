/*
 * Gives the model read access to files through a heap-allocated holder around the file-system
 * layer's own file object. Opening creates the holder, reading works through it, and closing frees
 * it. End of file comes back as success with a count of 0, so a reading loop has to end on the
 * count and not on the result.
 */
#include "mms/MmsFile.h"

#include "fsw/fsw_api.h"
#include "mms/MmsMemory.h"
#include "mms/MmsResult.h"

struct MmsFileHandle
{
    FswFile file;
};

int32_t mmsFileOpen(MmsFileHandle** handle, const char* path, uint32_t mode)
{
    if (handle == nullptr)
        return MMS::kResultFailed;
    *handle = nullptr;
    if (path == nullptr || (mode & (kMmsFileRead | kMmsFileExisting)) == 0)
        return MMS::kResultFailed;
    auto* holder = static_cast<MmsFileHandle*>(mmsAllocate(sizeof(MmsFileHandle), 0));
    if (holder == nullptr)
        return MMS::kResultFailed;
    holder->file.handle = FSW_INVALID_HANDLE;
    // The model only reads; both bits name an existing file opened for reading.
    uint32_t flags = FSW_OPEN_READ;
    if ((mode & kMmsFileExisting) != 0)
        flags |= FSW_OPEN_EXISTING;
    // A failed open gives the holder back at once; the caller's handle is still the null stored
    // above.
    if (fsw_open(&holder->file, path, flags) != FSW_OK) {
        mmsFree(holder);
        return MMS::kResultFailed;
    }
    *handle = holder;
    return MMS::kResultOk;
}

int32_t mmsFileRead(void* buffer, uint32_t* count, uint32_t size, MmsFileHandle* handle)
{
    if (count == nullptr)
        return MMS::kResultFailed;
    *count = 0;
    if (buffer == nullptr || handle == nullptr)
        return MMS::kResultFailed;
    if (size == 0)
        return MMS::kResultOk;
    const int32_t result = fsw_read(buffer, count, size, &handle->file);
    if (result == FSW_END_OF_FILE) {
        *count = 0;
        return MMS::kResultOk;
    }
    return result == FSW_OK ? MMS::kResultOk : MMS::kResultFailed;
}

int32_t mmsFileClose(MmsFileHandle* handle)
{
    if (handle == nullptr)
        return MMS::kResultFailed;
    const int32_t result = fsw_close(&handle->file);
    // Freed whatever the close returned, so the handle must not be used again even after a
    // failure.
    mmsFree(handle);
    return result == FSW_OK ? MMS::kResultOk : MMS::kResultFailed;
}
