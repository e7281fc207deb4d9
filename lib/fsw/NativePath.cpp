/*
 * Validates a path before copying it, so only well-formed UTF-8 gets a buffer.
 */
#include "fsw/NativePath.h"

#include <cstring>
#include <new>

#include "fsw/StrictUtf8.h"
#include "fsw/fsw_api.h"

namespace FSW {

NativePath::NativePath(const char* utf8Path)
    : m_result(FSW_E_BAD_ARGUMENT)
{
    if (utf8Path == nullptr)
        return;
    if (!StrictUtf8::countCharacters(utf8Path, &m_characters)) {
        m_result = FSW_E_INVALID_NAME;
        return;
    }
    m_length = std::strlen(utf8Path);
    m_path.reset(new (std::nothrow) char[m_length + 1]);
    if (!m_path) {
        m_result = FSW_E_OUT_OF_MEMORY;
        return;
    }
    // Running to m_length inclusive copies the terminator. Comparing single bytes is enough, as
    // all bytes of a multi-byte character are 0x80 or above.
    for (size_t i = 0; i <= m_length; ++i)
        m_path[i] = utf8Path[i] == '\\' ? '/' : utf8Path[i];
    m_result = FSW_OK;
}

} // namespace FSW
