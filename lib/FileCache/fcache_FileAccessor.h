#pragma once

#include <cstdint>
#include <memory>

namespace FILECACHE {

struct FileTimeStamp;

// The storage code's handle on one open file, with static operations on whole
// files and directories. Paths are UTF-8 texts; results are the file layer's codes.
class FileAccessor {
public:
    enum OpenMode {
        kCreateOrTruncate = 0, // read-write; created or truncated
        kOpenOrCreate = 1, // read-write; opened or created
        kOpenExisting = 2, // read-write; must exist
        kReadOnly = 3 // read only; must exist
    };
    enum FileTime { kCreationTime = 0, kLastAccessTime = 1, kLastWriteTime = 2 };

    FileAccessor();
    virtual ~FileAccessor();
    FileAccessor(const FileAccessor&) = delete;
    FileAccessor& operator=(const FileAccessor&) = delete;

    // 0x80000003 when a file is already open, 0x8000F000 for a null path or another mode.
    // A file opened for writing cannot be opened for writing a second time.
    int32_t open(const char* path, int32_t mode);
    // Opens a file that is not there yet for reading and writing, as mode 0 does;
    // FSW_E_ALREADY_EXISTS, touching nothing, when the name is taken.
    int32_t createNew(const char* path);
    // A close failing as unexpected (0x8000FFFF) counts as closed. Closing does
    // not force the data to the disk: flush() first, or a DurablePoint.
    int32_t close();
    bool isOpen() const;
    // 0 after reading at least one byte, 1 at the end of the file.
    int32_t read(void* buffer, uint32_t count, uint32_t* bytesRead);
    int32_t write(const void* data, uint32_t count, uint32_t* bytesWritten);
    // origin 0 begin, 1 current, 2 end.
    int32_t seek(int32_t origin, int32_t offset);
    // The position; 0 when no file is open.
    uint32_t tell() const;
    // Flushes the file's data to the disk.
    int32_t flush();
    // Why the last write of this file to the disk failed (a write, flush or close; the file
    // layer's code, such as FSW_E_DISK_FULL), 0 when none has since it was opened.
    int32_t writeFailure() const { return m_writeFailure; }

    static int32_t copyFile(const char* source, const char* target);
    // 0x80000006 when the target exists and cannot be replaced.
    static int32_t moveFile(const char* source, const char* target);
    // Never replaces: FSW_E_ALREADY_EXISTS when the target exists.
    static int32_t moveToNewName(const char* source, const char* target);
    static int32_t remove(const char* path, bool recursive);
    static int32_t makeDirectory(const char* path);
    static int32_t flushFile(const char* path);
    // Makes the folder's entries durable (not what its files hold).
    static int32_t flushFolder(const char* path);
    // Out-flags may be null; they are cleared first.
    static int32_t getAttributes(const char* path, bool* readOnly, bool* hidden, bool* attribute40, bool* directory);
    static int32_t setAttributes(const char* path, bool readOnly, bool hidden, bool attribute40);
    static bool exists(const char* path);
    static bool isHidden(const char* path);
    // 0 when the file cannot be opened or is 4 GiB or larger.
    static uint32_t fileSize(const char* path);
    static int32_t getFileTime(const char* path, int32_t which, FileTimeStamp* stamp, bool localTime);
    static bool isValidFileName(const char* name);

private:
    // The open file's locking (writing) and state; closes it again on failure.
    int32_t startUsing(bool writable, bool truncate);

    int32_t noteWrite(int32_t result);

    struct Handle;
    std::unique_ptr<Handle> m_handle;
    int32_t m_writeFailure = 0;
};

} // namespace FILECACHE
