#pragma once

#include "FileCache/fcache_FileAccessor.h"

#include <cstdint>
#include <string>

namespace FILECACHE {

// One entry of a directory: a file or a sub-directory, located by the directory
// that holds it and its name (which may hold "/" for a deeper path).
class VDirTreeItem {
public:
    enum Kind : int32_t { kNone = 0, kFile = 1, kDirectory = 2 };

    VDirTreeItem();
    virtual ~VDirTreeItem();
    VDirTreeItem(const VDirTreeItem&) = delete;
    VDirTreeItem& operator=(const VDirTreeItem&) = delete;

    // Stores the three and creates what is missing: an empty file, or the
    // directory with its parents. A kind above 2, a null or invalid name give kind 0.
    virtual int32_t setup(const char* directory, int32_t kind, const char* name);
    // The same for an entry just found in its directory: it is there, so nothing is created.
    int32_t setupFound(const char* directory, int32_t kind, const char* name);
    // File operations answer 0x80000000 for other kinds than file.
    virtual int32_t open(int32_t mode);
    virtual int32_t close();
    virtual int32_t read(void* buffer, uint32_t count, uint32_t* bytesRead);
    virtual int32_t write(const void* data, uint32_t count, uint32_t* bytesWritten);
    virtual int32_t seek(int32_t origin, int32_t offset);
    // The position, or 0x80000000 (negative) for a non-file.
    virtual int64_t tell();
    virtual int32_t remove(bool recursive);
    // Moves the entry to directory/newName, replacing an existing one.
    virtual int32_t rename(const char* newName);
    virtual int32_t copyTo(const char* name);
    virtual int32_t setAttributes(bool readOnly, bool hidden, bool attribute40);
    // The watch reported the entry modified.
    virtual int32_t onModified();

    // directory/name, or the name alone; a leading "./" of the name is dropped.
    std::string fullPath() const;
    // Files: after the last "." when it is not the first character.
    std::string extension() const;
    // Files: before that ".", or the whole name; empty for directories.
    std::string baseName() const;
    bool isHidden() const;
    uint32_t fileSize() const;
    bool isOpen() const { return m_accessor.isOpen(); }

    const std::string& directory() const { return m_directory; }
    int32_t kind() const { return m_kind; }
    const std::string& name() const { return m_name; }

private:
    bool isFile() const { return m_kind == kFile; }
    // Stores the three; false (kind 0) for a kind above 2, a null or invalid name.
    bool assign(const char* directory, int32_t kind, const char* name);
    std::string::size_type extensionDot() const;

    std::string m_directory;
    int32_t m_kind = kNone;
    std::string m_name;
    FileAccessor m_accessor;
};

} // namespace FILECACHE
