#pragma once

#include <cstdint>
#include <memory>

namespace FSW {

// A new file beside a target, which replaces the target only when complete:
// a failed copy leaves the previous target as it was. Removed unless moved.
class TemporarySibling {
public:
    explicit TemporarySibling(const char* nativeTarget);
    ~TemporarySibling();
    TemporarySibling(const TemporarySibling&) = delete;
    TemporarySibling& operator=(const TemporarySibling&) = delete;

    // FSW_OK once the file exists, else why it could not be made.
    int32_t result() const { return m_result; }
    int descriptor() const { return m_fd; }
    // Flushes and closes the file and renames it onto the target.
    int32_t replaceTarget();

private:
    const char* m_target;
    std::unique_ptr<char[]> m_path;
    int m_fd = -1;
    bool m_exists = false; // on the disk under the temporary name
    int32_t m_result;
};

} // namespace FSW
