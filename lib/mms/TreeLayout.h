#pragma once

#include <cstdint>

namespace MMS {

class CollectionNode;

// The passes that run once when a root is prepared: layout of the areas, the record tree and
// the collection numbers for the plug-in table.
class TreeLayout
{
public:
    // What the root collection's layout adds up to: the sizes of the root's images.
    struct Totals
    {
        uint32_t valueBytes;      // data image
        uint32_t slots;           // status bytes and change-map bits
        uint32_t importBits;
        uint32_t elementNumbers;  // parameter elements
        uint32_t recordBytes;     // definition block
        uint32_t nodes;
    };

    // Lays the tree out with the root collection's bases 0. A counter or stride that would pass
    // 32 bits leaves 0x80000002 for that area while the other areas are still stored.
    static int32_t layout(CollectionNode& root, Totals* totals);
    // Writes the "COL" and "PR" records, depth first, into the definition block.
    static int32_t writeRecords(const CollectionNode& root, uint8_t* block, uint32_t size);
    // Numbers the collections depth first: each collection's plug-in base relative to its
    // parent, so that the sum along a path is its place in pre-order (root 0).
    static int32_t number(CollectionNode& root, uint32_t* collections, uint32_t* parameters);
    // Collection levels: 1 + the deepest child's.
    static uint32_t depth(const CollectionNode& root);

private:
    static int32_t layoutCollection(CollectionNode& collection, Totals* totals);
    static int32_t writeCollection(const CollectionNode& collection, uint8_t* block, uint32_t size, uint32_t offset);
    static void numberCollection(CollectionNode& collection, uint32_t relative, uint32_t* collections,
                                 uint32_t* parameters);
};

} // namespace MMS
