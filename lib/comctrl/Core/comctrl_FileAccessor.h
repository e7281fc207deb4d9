/*
 * Declares the file interface that the transfer code works against and its implementation over the
 * file-system layer. Callers choose the slot number themselves: open fills the slot, read, write,
 * seek and tell work on it, and close frees it for the next file. Calls that take only paths also
 * need a valid slot number but do not touch its file. FileAccessor answers with a failure until
 * initialize has succeeded.
 */
#pragma once

#include "fsw/fsw_api.h"

#include <cstdint>
#include <vector>

namespace ComControl {

// A small handle-based file interface confined to one root folder; every path is relative to it.
class IFileAccessor {
public:
    // Fails when the slot already holds a file; close it first.
    virtual int32_t open(uint32_t handle, const char* relativePath, uint32_t flags) = 0;
    virtual int32_t close(uint32_t handle) = 0;
    // 1 when open, 0 when not, negative for a bad handle.
    virtual int32_t isOpen(uint32_t handle) = 0;
    // 1 when the end of the file was reached, else 0.
    virtual int32_t read(uint32_t handle, void* buffer, uint32_t* count, uint32_t size) = 0;
    // Compare written with size: success alone does not say that all bytes went out.
    virtual int32_t write(uint32_t handle, const void* data, uint32_t size, uint32_t* written) = 0;
    virtual int32_t seek(uint32_t handle, int32_t offset, int32_t origin) = 0;
    virtual int32_t tell(uint32_t handle, uint32_t* position) = 0;
    virtual int32_t getFileSize(uint32_t handle, const char* relativePath, uint32_t* size) = 0;
    virtual int32_t deleteFile(uint32_t handle, const char* relativePath) = 0;
    virtual int32_t copyFile(uint32_t handle, const char* from, const char* to) = 0;
    virtual int32_t rename(uint32_t handle, const char* from, const char* to) = 0;
    // isDirectory becomes 1 or 0 and is left alone on failure.
    virtual int32_t getAttributes(uint32_t handle, const char* relativePath, uint32_t* isDirectory) = 0;
    virtual int32_t makePath(uint32_t handle, const char* relativePath) = 0;
    virtual ~IFileAccessor() = default;
};

// The accessor result of a file-system layer result.
int32_t fswResult(int32_t layerResult);

// The file-system layer's files under one root: a fixed table of handle slots and one path buffer
// that holds exactly the root between operations.
class FileAccessor : public IFileAccessor {
public:
    FileAccessor() = default;
    ~FileAccessor() override;
    // A copy would hold the same layer handles, and its destructor would close them a second time.
    FileAccessor(const FileAccessor&) = delete;
    FileAccessor& operator=(const FileAccessor&) = delete;

    // capacity counts root, separator, relative path and terminator together, so it limits the
    // length of every full path.
    int32_t initialize(uint32_t handleCount, const char* rootPath, uint32_t capacity, char separator = '/');

    int32_t open(uint32_t handle, const char* relativePath, uint32_t flags) override;
    int32_t close(uint32_t handle) override;
    int32_t isOpen(uint32_t handle) override;
    int32_t read(uint32_t handle, void* buffer, uint32_t* count, uint32_t size) override;
    int32_t write(uint32_t handle, const void* data, uint32_t size, uint32_t* written) override;
    int32_t seek(uint32_t handle, int32_t offset, int32_t origin) override;
    int32_t tell(uint32_t handle, uint32_t* position) override;
    int32_t getFileSize(uint32_t handle, const char* relativePath, uint32_t* size) override;
    int32_t deleteFile(uint32_t handle, const char* relativePath) override;
    int32_t copyFile(uint32_t handle, const char* from, const char* to) override;
    int32_t rename(uint32_t handle, const char* from, const char* to) override;
    int32_t getAttributes(uint32_t handle, const char* relativePath, uint32_t* isDirectory) override;
    int32_t makePath(uint32_t handle, const char* relativePath) override;

private:
    // A full path built in a buffer of the accessor's capacity.
    class PathBuilder {
    public:
        void reset(const char* root, uint32_t capacity, char separator);
        bool holdsRoot() const;
        // On refusal the buffer still holds just the root.
        int32_t build(const char* relativePath);
        void restore();
        const char* text() const { return m_buffer.data(); }

    private:
        std::vector<char> m_buffer;
        // Also the place of the separator or the terminator, by which holdsRoot tells the two
        // states apart.
        uint32_t m_rootLength = 0;
        char m_separator = '/';
    };

    // Must pass before m_handles or m_writable is indexed.
    int32_t checkCommon(uint32_t handle, bool needsOpen) const;
    int32_t checkPathOperation(uint32_t handle, const char* relativePath) const;
    template <typename Operation>
    int32_t onPath(uint32_t handle, const char* relativePath, Operation operation);
    template <typename Operation>
    int32_t onTwoPaths(uint32_t handle, const char* from, const char* to, Operation operation);

    bool m_initialized = false;
    PathBuilder m_path;
    // An invalid layer handle marks a free slot.
    std::vector<FswFile> m_handles;
    // Kept per slot from the open flags; close reads it to decide on the flush.
    std::vector<bool> m_writable;
};

} // namespace ComControl
