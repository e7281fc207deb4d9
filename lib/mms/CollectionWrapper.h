#pragma once

#include <cstdint>

#include "mms/NodeAddress.h"

class KVariant;
class KVariantArray;

namespace MMS {

class CollectionNode;
class ParameterNode;
class StringMemoryFactory;
struct MMS_PLUGIN_STRUCT;
struct NodeAddress;
template <typename T> class IAttributeGetter;

// A parameter below a wrapper's collection, found once by its node ids: a read through it enters
// each level's element without searching the level's children. It stands as long as the ids it
// was found by, and serves only the wrapper that prepared it.
struct PreparedParameter {
    uint32_t ids[kMaxAddressDepth] = {};
    const CollectionNode* levels[kMaxAddressDepth] = {}; // the collection of each level above it
    const ParameterNode* parameter = nullptr;
    uint32_t depth = 0; // 0 while not prepared
};

// The view of one collection that a link plug-in receives when it is attached. Addresses
// (ids, indexes, depth) are relative to that collection. Reads and writes of values work inside
// a running write, through the write context handed to the plug-in's onChanged.
class CollectionWrapper {
public:
    CollectionWrapper(CollectionNode* collection, const StringMemoryFactory* strings);
    virtual ~CollectionWrapper() = default;
    CollectionWrapper(const CollectionWrapper&) = delete;
    CollectionWrapper& operator=(const CollectionWrapper&) = delete;

    // Stores one parameter element below element `element` of the collection, with the
    // context's positions, writer tag, filter, recorder and notifier, range mode 0 and no
    // previous value; the result is also ORed into the context's result word.
    virtual int32_t setPrmValue(const KVariant* value, uint32_t element, const uint32_t* ids, const uint32_t* indexes,
        uint32_t depth, MMS_PLUGIN_STRUCT* context);
    // The same over index ranges; with fillFromFirst every element takes the array's first value.
    virtual int32_t setPrmValues(const KVariantArray* values, uint32_t element, const uint32_t* ids,
        const uint32_t* firstIndexes, const uint32_t* lastIndexes, uint32_t depth, bool fillFromFirst,
        MMS_PLUGIN_STRUCT* context);
    // Reads one element (no status byte, no change bit touched).
    virtual int32_t getPrmValue(KVariant* out, uint32_t element, const uint32_t* ids, const uint32_t* indexes,
        uint32_t depth, MMS_PLUGIN_STRUCT* context);
    // The parameter the ids lead to, for getPrmValue below; 0x80000006 when they end at a
    // collection (out is then not prepared).
    virtual int32_t prepareParameter(const uint32_t* ids, uint32_t depth, PreparedParameter* out);
    // getPrmValue of a parameter this wrapper prepared.
    int32_t getPrmValue(KVariant* out, uint32_t element, const PreparedParameter& parameter, const uint32_t* indexes,
        MMS_PLUGIN_STRUCT* context);
    // Reads the elements of the ranges in order; elements beyond an array's end are skipped.
    virtual int32_t getPrmValues(KVariantArray* out, uint32_t element, const uint32_t* ids,
        const uint32_t* firstIndexes, const uint32_t* lastIndexes, uint32_t depth, MMS_PLUGIN_STRUCT* context);
    // A path text relative to the collection to ids.
    virtual int32_t resolvePath(uint32_t* ids, uint32_t* depth, uint32_t capacity, const char* path, uint32_t length);
    // The relative path text of the address; depth 0: the collection's own name (none for the
    // root collection).
    virtual int32_t getPathText(
        char* buffer, uint32_t length, const uint32_t* ids, uint32_t depth, MMS_PLUGIN_STRUCT* context);
    // 24 bytes; depth 0: the collection's own name.
    virtual int32_t getName(char* name, const uint32_t* ids, uint32_t depth, MMS_PLUGIN_STRUCT* context);
    // Depth 0: the collection's own (1 for the root collection).
    virtual int32_t getArraySize(uint32_t* count, const uint32_t* ids, uint32_t depth, MMS_PLUGIN_STRUCT* context);
    virtual int32_t getPrmDefault(
        KVariant* out, const uint32_t* ids, const uint32_t* indexes, uint32_t depth, MMS_PLUGIN_STRUCT* context);
    virtual int32_t getPrmNominal(KVariant* out, const uint32_t* ids, uint32_t depth, MMS_PLUGIN_STRUCT* context);
    virtual int32_t getPrmMin(KVariant* out, const uint32_t* ids, uint32_t depth, MMS_PLUGIN_STRUCT* context);
    virtual int32_t getPrmMax(KVariant* out, const uint32_t* ids, uint32_t depth, MMS_PLUGIN_STRUCT* context);
    virtual int32_t getPrmStep(KVariant* out, const uint32_t* ids, uint32_t depth, MMS_PLUGIN_STRUCT* context);
    virtual int32_t getPrmScaling(int32_t* out, const uint32_t* ids, uint32_t depth, MMS_PLUGIN_STRUCT* context);
    virtual int32_t getPrmKind(int32_t* out, const uint32_t* ids, uint32_t depth, MMS_PLUGIN_STRUCT* context);

private:
    int32_t checkElement(uint32_t element, const MMS_PLUGIN_STRUCT* context) const;
    template <typename T>
    int32_t readAttribute(const IAttributeGetter<T>& getter, const uint32_t* ids, uint32_t depth, T* out) const;
    int32_t locate(const NodeAddress& address, bool* isParameter, const void** node) const;

    CollectionNode* m_collection;
    const StringMemoryFactory* m_strings;
};

} // namespace MMS
