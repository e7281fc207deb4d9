#pragma once
// The file-system layer: files and directories over UTF-8 paths. Every
// function answers one of the layer's result codes (0 on success) and checks
// its pointers first (FSW_E_BAD_ARGUMENT); outputs go through pointers.
// A path that is not valid UTF-8 gives FSW_E_INVALID_NAME everywhere.
// Both '/' and '\\' separate folders.

#include <cstdint>

// ---- Result codes ---------------------------------------------------------

constexpr int32_t FSW_OK = 0;
constexpr int32_t FSW_END_OF_FILE = 1; // fsw_read read nothing
constexpr int32_t FSW_E_FAILED = static_cast<int32_t>(0x80000000u); // fsw_toLocalTime only
constexpr int32_t FSW_E_NOT_FOUND = static_cast<int32_t>(0x80000001u); // also the end of a listing
constexpr int32_t FSW_E_ALREADY_EXISTS = static_cast<int32_t>(0x80000002u);
constexpr int32_t FSW_E_INVALID_HANDLE = static_cast<int32_t>(0x80000003u); // or not a listing
constexpr int32_t FSW_E_INVALID_NAME = static_cast<int32_t>(0x80000004u); // or a tree operation failed
constexpr int32_t FSW_E_ACCESS_DENIED = static_cast<int32_t>(0x80000005u);
constexpr int32_t FSW_E_BUSY = static_cast<int32_t>(0x80000006u);
constexpr int32_t FSW_E_NAME_TOO_LONG = static_cast<int32_t>(0x80000010u);
constexpr int32_t FSW_E_TOO_MANY_OPEN_FILES = static_cast<int32_t>(0x80000011u);
constexpr int32_t FSW_E_TOO_LARGE = static_cast<int32_t>(0x80000012u); // size or position of 4 GiB or more
constexpr int32_t FSW_E_DISK_FULL = static_cast<int32_t>(0x80000014u);
constexpr int32_t FSW_E_MEMORY_DAMAGED = static_cast<int32_t>(0x80001000u);
constexpr int32_t FSW_E_OUT_OF_MEMORY = static_cast<int32_t>(0x80001001u);
constexpr int32_t FSW_E_BAD_ARGUMENT = static_cast<int32_t>(0x8000F000u); // null pointer, invalid handle, bad flag
constexpr int32_t FSW_E_UNEXPECTED = static_cast<int32_t>(0x8000FFFFu);

// ---- Attribute bits -------------------------------------------------------

constexpr uint32_t FSW_ATTR_NORMAL = 0x01; // alone, never combined
constexpr uint32_t FSW_ATTR_READONLY = 0x02;
constexpr uint32_t FSW_ATTR_SYSTEM = 0x04;
constexpr uint32_t FSW_ATTR_HIDDEN = 0x08;
constexpr uint32_t FSW_ATTR_ARCHIVE = 0x10;
constexpr uint32_t FSW_ATTR_TEMPORARY = 0x20;
constexpr uint32_t FSW_ATTR_DIRECTORY = 0x80;

// ---- fsw_open flags -------------------------------------------------------

constexpr uint32_t FSW_OPEN_READ = 0x01;
constexpr uint32_t FSW_OPEN_WRITE = 0x02;
constexpr uint32_t FSW_OPEN_EXISTING = 0x10;
constexpr uint32_t FSW_OPEN_ALWAYS = 0x20; // open, or create when missing
constexpr uint32_t FSW_CREATE_ALWAYS = 0x40; // create, or truncate when present
constexpr uint32_t FSW_CREATE_NEW = 0x80; // create; FSW_E_ALREADY_EXISTS when present

// ---- fsw_seek origins -----------------------------------------------------

constexpr int32_t FSW_SEEK_BEGIN = 0;
constexpr int32_t FSW_SEEK_CURRENT = 1;
constexpr int32_t FSW_SEEK_END = 2;

// ---- Types ----------------------------------------------------------------

constexpr intptr_t FSW_INVALID_HANDLE = -1;

// One open file; handle is FSW_INVALID_HANDLE when not open.
struct FswFile {
    intptr_t handle;
};

// A directory listing, made by fsw_openDir and freed by fsw_closeDir.
struct FswDirListing;

// A calendar date and time.
struct FswDateTime {
    uint16_t year;
    uint8_t month;
    uint8_t day;
    uint8_t hour;
    uint8_t minute;
    uint8_t second;
};

extern "C" {

// The layer's code for a system error number (errno); 0 stays 0.
int32_t fsw_errorFromSystem(int systemError);

// The wide-character form of a UTF-8 path, allocated by the layer (release it
// with fsw_free); *widePath is null on failure.
int32_t fsw_toWidePath(wchar_t** widePath, const char* path);
int32_t fsw_free(void* buffer);

// ---- Files ----------------------------------------------------------------

// Read access alone always opens an existing file; otherwise one of the
// disposition flags is needed (FSW_CREATE_NEW before FSW_CREATE_ALWAYS before
// FSW_OPEN_ALWAYS before FSW_OPEN_EXISTING). A directory is
// refused with FSW_E_ACCESS_DENIED, and so is write access to, or truncation
// of, a read-only file.
int32_t fsw_open(FswFile* file, const char* path, uint32_t flags);
// Closing does not force written data to the disk: fsw_flush does that for
// one file, fsw_syncFileSystem for everything an operation wrote.
int32_t fsw_close(FswFile* file);
// FSW_END_OF_FILE when nothing was read.
int32_t fsw_read(void* buffer, uint32_t* countRead, uint32_t countWanted, FswFile* file);
int32_t fsw_write(const void* buffer, uint32_t* countWritten, uint32_t count, FswFile* file);
int32_t fsw_seek(int32_t distance, int32_t origin, FswFile* file);
int32_t fsw_tell(uint32_t* position, FswFile* file);
int32_t fsw_flush(FswFile* file);
// Makes everything written on the file system that holds the path (a file or
// a folder) durable: one point for an operation that wrote many files.
int32_t fsw_syncFileSystem(const char* path);
// Makes a folder's entries durable (names made, removed or renamed in it), not
// what the files hold: cheaper than a file-system sync after one is made.
int32_t fsw_syncFolderEntries(const char* path);
int32_t fsw_getFileSize(uint32_t* size, const char* path);

// ---- Attributes and times -------------------------------------------------

// Directory, read-only (no write permission bit) and hidden (a name that
// begins with "."); FSW_ATTR_NORMAL when none applies.
int32_t fsw_getAttributes(uint32_t* attributes, const char* path);
// Sets or clears read-only. Hidden follows the name, so asking for the other
// state gives FSW_E_ACCESS_DENIED; system, archive and temporary have no
// meaning here and are ignored, as is the directory bit.
int32_t fsw_setAttributes(uint32_t attributes, const char* path);
// Whether the system lets this process make and replace files in the folder, as it would
// decide a write: FSW_OK, FSW_E_NOT_FOUND for a folder that is gone, FSW_E_ACCESS_DENIED for a
// read-only file system, a protected folder or no permission.
int32_t fsw_checkWritableFolder(const char* path);
// Universal times; null outputs are skipped (all three null: bad argument).
int32_t fsw_getFileTimes(FswDateTime* creation, FswDateTime* lastAccess, FswDateTime* lastWrite, const char* path);
// FSW_E_FAILED, with 2000-01-01 00:00:00 stored, for a date-time that does not exist.
int32_t fsw_toLocalTime(FswDateTime* local, const FswDateTime* universal);

// ---- Entries ----------------------------------------------------------------

// Replaces the target; the previous target survives any failure.
int32_t fsw_copyFile(const char* source, const char* target);
int32_t fsw_rename(const char* source, const char* target);
// Moves or renames to a name nothing uses: FSW_E_ALREADY_EXISTS when the target
// exists, which is never replaced.
int32_t fsw_renameToNewName(const char* source, const char* target);
int32_t fsw_deleteFile(const char* path);

// ---- Directories ------------------------------------------------------------

// A bare drive ("C:") counts as existing: 0 without touching the disk.
int32_t fsw_makeDir(const char* path);
int32_t fsw_deleteDir(const char* path);
// Creates every missing level of the path (at most 260 characters);
// FSW_E_INVALID_NAME for any failure.
int32_t fsw_makePath(const char* path);
// Symbolic links inside the trees are copied or removed as links, never
// followed. Both answer FSW_E_INVALID_NAME when any step failed.
int32_t fsw_copyDir(const char* source, const char* target);
int32_t fsw_removeDir(const char* path, uint8_t recursive);

// ---- Listings ---------------------------------------------------------------

// Every name of the directory, "." and ".." first; the first name is current.
int32_t fsw_openDir(FswDirListing** listing, const char* path);
// UTF-8 size of the current name with its terminator; FSW_E_NOT_FOUND at the end.
int32_t fsw_getDirEntrySize(FswDirListing* listing, uint32_t* size);
// Copies the current name (the empty text when it does not fit) and moves to
// the next; FSW_E_NOT_FOUND at the end.
int32_t fsw_readDir(FswDirListing* listing, char* buffer, int32_t bufferSize);
// Whether the current name is a directory (a link is followed, as fsw_getAttributes does):
// 1 or 0 in *isDirectory; FSW_E_NOT_FOUND at the end, the system's code for an entry that
// cannot be looked at.
int32_t fsw_isDirEntryDirectory(FswDirListing* listing, uint8_t* isDirectory);
int32_t fsw_closeDir(FswDirListing* listing);

// ---- UUID -------------------------------------------------------------------

// A new random (version 4) UUID in RFC 4122 byte order in the first 16 bytes
// of the buffer; bytes beyond the 16th are set to 0.
int32_t createUuidBytes(uint8_t* buffer, uint32_t length);

} // extern "C"
