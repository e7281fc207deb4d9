#pragma once

#include <cstdint>

class KVariant;

namespace MMS {

struct NodeAddress;
struct RootInfo;
struct RootParts;

// Builds a root's pieces: from a definition (nodes added one by one, then the layout), as a
// copy of another root's structure, or over another root's memory; and gives them back.
class RootBuilder {
public:
    // A parameter as the definition gives it.
    struct ParameterRequest {
        const char* name;
        uint32_t arraySize;
        uint32_t type;
        const KVariant* minimum;
        const KVariant* maximum;
        const KVariant* defaultValue;
        const KVariant* step;
        const KVariant* nominal;
        const char* unit;
        uint32_t unitSize;
        int32_t scaling;
        int32_t kind;
    };

    explicit RootBuilder(RootParts& parts)
        : m_parts(parts)
    {
    }

    // Subscription list, node arena (for the announced counts), string pool and root collection.
    int32_t fromDefinition(const char* name, uint32_t collectionCount, uint32_t parameterCount, uint32_t stringSize);
    // Copies of the record's arena (its node lists rebuilt in this root's memory), definition
    // block and string pool; zeroed values and status bytes; an empty plug-in table.
    int32_t copyStructure(const RootInfo& info);
    // The record's arena, definition block and string pool used in place; values, subscriptions
    // and status bytes shared or made as the sharing flags say. On a failure everything taken is
    // given back and the foreign-ownership flags are cleared.
    int32_t attach(const RootInfo& info, uint8_t sharingFlags);
    // Layout, images, definition block, numbering and plug-in table; a mode other than 0 writes
    // the defaults (a failure there answers 0x80000005, the layout still stands).
    int32_t layOut(uint8_t mode);

    int32_t addCollection(uint32_t* newId, const NodeAddress& parent, const char* name, uint32_t arraySize);
    int32_t addParameter(uint32_t* newId, const NodeAddress& parent, const ParameterRequest& request);

    // Gives back what the root owns, in the order of destruction.
    void release();

private:
    int32_t makePluginTable(uint32_t collections);
    int32_t adoptPluginTable(const RootInfo& info, uint32_t collections);
    int32_t shareValues(const RootInfo& info, uint8_t sharingFlags);
    int32_t storeText(const KVariant* text, uint32_t maximum, KVariant* offset, const KVariant** kept);
    void takeBack(void* node);
    void releasePlugins();

    RootParts& m_parts;
};

} // namespace MMS
