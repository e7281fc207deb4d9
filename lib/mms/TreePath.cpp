/*
 * Translates between path texts and node-id addresses by walking a collection tree level by level.
 * Reading a text, resolve checks and strips the root name, and resolveRelative turns each
 * remaining segment into an id and steps into that child. Writing one, text and textLength share
 * walkNames, which counts characters whether or not it stores them. Nothing is kept between calls:
 * the caller supplies the buffers. A parameter has no child collection, so no name can follow it.
 */
#include "mms/TreePath.h"

#include <cstring>

#include "mms/CollectionNode.h"
#include "mms/ImageLayout.h"
#include "mms/MmsResult.h"
#include "mms/MmsText.h"
#include "mms/NodeAddress.h"
#include "mms/ParameterNode.h"
#include "mms/TreeChild.h"

namespace MMS {

namespace {

uint32_t skipSeparators(const char* text, uint32_t position, uint32_t end)
{
    while (position < end && text[position] == '/')
        ++position;
    return position;
}

uint32_t segmentEnd(const char* text, uint32_t position, uint32_t end)
{
    while (position < end && text[position] != '/')
        ++position;
    return position;
}

// Appends "/" + name, or the bare name into an empty text; counts always, writes while it fits.
bool appendName(char* buffer, uint32_t size, uint32_t* length, const char* name, bool slash)
{
    const uint32_t nameLength = mmsTextLength(name, Image::kNameSize);
    const uint32_t added = nameLength + (slash ? 1 : 0);
    // The extra 1 keeps room for the NUL, and 64 bits keep the sum from wrapping. With 3
    // characters written, size 8 and "/Temp" to add, 3 + 5 + 1 = 9 does not fit.
    const uint64_t needed = uint64_t{*length} + added + 1;
    const bool fits = buffer == nullptr || needed <= size;
    if (buffer != nullptr && fits) {
        if (slash)
            buffer[*length] = '/';
        std::memcpy(buffer + *length + (slash ? 1 : 0), name, nameLength);
    }
    *length += added;
    return fits;
}

} // namespace

int32_t TreePath::resolve(const CollectionNode& root, const char* text, uint32_t length, uint32_t* ids,
                          uint32_t capacity, uint32_t* depth)
{
    if (depth == nullptr || (text == nullptr && length != 0))
        return kResultBadArgument;
    *depth = 0;
    const uint32_t end = mmsTextLength(text, length);
    if (end == 0 || text[0] != '/')
        return resolveRelative(root, text, end, ids, capacity, depth);
    const uint32_t nameStart = skipSeparators(text, 0, end);
    const uint32_t nameEnd = segmentEnd(text, nameStart, end);
    const uint32_t nameLength = nameEnd - nameStart;
    // Lengths are compared first, so memcmp stays inside both names and "/Roo" does not pass for
    // "Root".
    if (nameLength != mmsTextLength(root.name(), Image::kNameSize) ||
        std::memcmp(text + nameStart, root.name(), nameLength) != 0)
        return kResultNoPath;
    return resolveRelative(root, text + nameEnd, end - nameEnd, ids, capacity, depth);
}

int32_t TreePath::resolveRelative(const CollectionNode& collection, const char* text, uint32_t length, uint32_t* ids,
                                  uint32_t capacity, uint32_t* depth)
{
    if (depth == nullptr || (text == nullptr && length != 0))
        return kResultBadArgument;
    *depth = 0;
    const uint32_t end = mmsTextLength(text, length);
    const CollectionNode* current = &collection;
    uint32_t position = skipSeparators(text, 0, end);
    while (position < end) {
        // A further name finds no room before it is looked up.
        if (ids == nullptr || *depth >= capacity)
            return kResultBadArgument;
        if (current == nullptr)
            return kResultNoPath;  // text behind a parameter
        const uint32_t stop = segmentEnd(text, position, end);
        uint32_t id = 0;
        if (isFailure(current->findChild(text + position, stop - position, &id)))
            return kResultNoPath;
        // depth grows with each id stored, so after a later failure it tells how many leading
        // names were resolved.
        ids[(*depth)++] = id;
        TreeChild child;
        const int32_t result = current->childById(id, &child);
        if (isFailure(result))
            return result;
        // Null for a parameter. Trailing separators are skipped next, so "A/P/" still resolves to
        // parameter P, while "A/P/x" fails on the next round.
        current = child.collection;
        position = skipSeparators(text, stop, end);
    }
    return kResultOk;
}

int32_t TreePath::walkNames(const CollectionNode& root, const NodeAddress& address, bool withRootName, char* buffer,
                            uint32_t size, uint32_t* length)
{
    if (address.depth > kMaxAddressDepth)
        return kResultNoPath;
    if (address.depth > 0 && address.ids == nullptr)
        return kResultInternal;
    *length = 0;
    bool fits = true;
    if (withRootName)
        fits &= appendName(buffer, size, length, root.name(), true);
    const CollectionNode* current = &root;
    for (uint32_t level = 0; level < address.depth; ++level) {
        if (current == nullptr)
            return kResultNoPath;
        TreeChild child;
        const int32_t result = current->childById(address.ids[level], &child);
        if (isFailure(result))
            return result;
        const char* name = child.isParameter() ? child.parameter->name() : child.collection->name();
        // Without the root name the length is still 0 at the first name, which therefore gets no
        // separator. The walk goes on after a name that does not fit, so the length still covers
        // the whole text.
        fits &= appendName(buffer, size, length, name, *length != 0);
        current = child.collection;
    }
    return fits ? kResultOk : kResultBadArgument;
}

int32_t TreePath::text(const CollectionNode& root, const NodeAddress& address, bool withRootName, char* buffer,
                       uint32_t size)
{
    if (buffer == nullptr || size == 0)
        return kResultBadArgument;
    // appendName writes no NUL; this fill supplies it.
    std::memset(buffer, 0, size);
    uint32_t length = 0;
    const int32_t result = walkNames(root, address, withRootName, buffer, size, &length);
    // Names written before the failure are wiped, so the caller gets an empty text and not a
    // cut-off path.
    if (isFailure(result))
        std::memset(buffer, 0, size);
    return result;
}

int32_t TreePath::textLength(const CollectionNode& root, const NodeAddress& address, bool withRootName,
                             uint32_t* length)
{
    if (length == nullptr)
        return kResultBadArgument;
    return walkNames(root, address, withRootName, nullptr, 0, length);
}

} // namespace MMS
