/*
 * Joins two names into one owned path.
 */
#include "fsw/JoinedPath.h"

#include <cstring>
#include <new>

#include "klib/Format.h"

namespace FSW {

JoinedPath::JoinedPath(const char* folder, const char* name)
{
    // The ones count the slash and the terminator: "a" and "bc" need 5 bytes.
    const size_t size = std::strlen(folder) + 1 + std::strlen(name) + 1;
    m_path.reset(new (std::nothrow) char[size]);
    if (m_path && formatText(m_path.get(), static_cast<uint32_t>(size), nullptr, "%s/%s", folder, name) != 0)
        m_path.reset();
}

} // namespace FSW
