/*
 * Filters file names by extension, ignoring case; an empty extension lets every named file
 * through.
 */
#include "ZephraCoreServices/ZephraDirSyncStrategy.h"

#include <cstring>
#include <strings.h>

namespace ZEPHRA {

int32_t ZephraDirSyncStrategy::setExtension(const char* extension)
{
    m_Extension = extension != nullptr ? extension : "";
    return 0;
}

bool ZephraDirSyncStrategy::isExcluded(const char* fileName) const
{
    if (fileName == nullptr)
        return true;
    if (m_Extension.empty())
        return false;
    const char* dot = std::strrchr(fileName, '.');
    if (dot == nullptr)
        return true;
    // Only the text after the last dot counts, so m_Extension must be set without a dot.
    return strcasecmp(dot + 1, m_Extension.c_str()) != 0;
}

} // namespace ZEPHRA
