#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace FSW {

// A UTF-8 path checked strictly and put into the form the system calls take:
// '\\' separates folders as '/' does. result() tells whether it can be used.
class NativePath {
public:
    explicit NativePath(const char* utf8Path);

    // FSW_OK, FSW_E_BAD_ARGUMENT (null), FSW_E_INVALID_NAME or FSW_E_OUT_OF_MEMORY.
    int32_t result() const { return m_result; }
    bool isValid() const { return m_result == 0; }
    const char* get() const { return m_path.get(); }
    // Writable so that a walk can cut the path at a separator for a moment.
    char* data() { return m_path.get(); }
    size_t length() const { return m_length; }
    size_t characterCount() const { return m_characters; }

private:
    std::unique_ptr<char[]> m_path;
    size_t m_length = 0;
    size_t m_characters = 0;
    int32_t m_result;
};

} // namespace FSW
