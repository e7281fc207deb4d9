/*
 * Ties a descriptor's lifetime to a scope, with -1 standing for none.
 */
#pragma once

#include <unistd.h>

namespace FSW {

// Owns one open file descriptor and closes it unless released.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd)
        : m_fd(fd)
    {
    }
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }
    void reset(int fd)
    {
        // The old descriptor is closed before the new one is taken; reset(-1) just closes.
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    int release()
    {
        // With -1 left behind the destructor closes nothing, so the caller must close the result.
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd = -1;
};

} // namespace FSW
