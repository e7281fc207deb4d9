#pragma once

#include <cstdint>

namespace MMS {

class CollectionNode;
struct NodeAddress;

// Path texts of a root: "/" + root name + "/" + names, or names relative to the root
// collection. Runs of "/" count as one separator; element indexes never appear in them.
class TreePath
{
public:
    // Text (up to its NUL or length) to node ids, at most capacity of them. With a leading "/"
    // the first segment must equal the root collection's name exactly. 0x80000006 for a name
    // that names nothing or text behind a parameter, 0x80000002 when the ids do not fit.
    static int32_t resolve(const CollectionNode& root, const char* text, uint32_t length, uint32_t* ids,
                           uint32_t capacity, uint32_t* depth);
    // Text relative to a collection, without root part.
    static int32_t resolveRelative(const CollectionNode& collection, const char* text, uint32_t length, uint32_t* ids,
                                   uint32_t capacity, uint32_t* depth);
    // The names of an address into a zero-filled buffer, "/" + root name first on request.
    // 0x80000002 when the text and its NUL do not fit.
    static int32_t text(const CollectionNode& root, const NodeAddress& address, bool withRootName, char* buffer,
                        uint32_t size);
    // Characters text would write, without the NUL.
    static int32_t textLength(const CollectionNode& root, const NodeAddress& address, bool withRootName,
                              uint32_t* length);

private:
    static int32_t walkNames(const CollectionNode& root, const NodeAddress& address, bool withRootName, char* buffer,
                             uint32_t size, uint32_t* length);
};

} // namespace MMS
