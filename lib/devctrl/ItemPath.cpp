/*
 * Cuts the first component off a slash-separated path and compares it with a fixed-size stored
 * name. Test hasRest before splitting the rest again, because a length of 0 means the whole text.
 */
#include "devctrl/ItemPath.h"

#include <cstring>

namespace DeviceControl {

ItemPath ItemPath::split(const char* path, uint32_t length)
{
    ItemPath result;
    if (path == nullptr)
        return result;
    const uint32_t size
        = length == 0 ? static_cast<uint32_t>(std::strlen(path)) : static_cast<uint32_t>(strnlen(path, length));
    uint32_t position = 0;
    while (position < size && path[position] != '/')
        ++position;
    result.component = path;
    result.componentLength = position;
    // "Console//Mixing" gives a component of length 7, a rest that starts at offset 9 and a rest
    // length of 6.
    while (position < size && path[position] == '/')
        ++position;
    result.rest = path + position;
    result.restLength = size - position;
    return result;
}

bool ItemPath::names(const char* storedName) const
{
    if (componentLength == 0 || componentLength >= kNameSize)
        return false;
    return strnlen(storedName, kNameSize) == componentLength
        && std::memcmp(storedName, component, componentLength) == 0;
}

} // namespace DeviceControl
