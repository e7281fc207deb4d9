#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "mms/RootParts.h"
#include "mms/WakeupList.h"

class KVariant;
class KVariantArray;

namespace MMS {

class IChannelLinker;
class ILinkPlugin;
class ISetChecker;
class ISetOrderListener;
struct ParameterInfo;
struct RootInfo;

// One tree of collections and parameters with everything beside it: node arena, string pool,
// definition block, data image, status bytes, plug-in table, subscriptions, set-order notifier
// and channel linker. States: 1 Defining, 2 Prepared, 3 Running (0: construction failed; the
// owner deletes it). The root has no lock: every call arrives under its field's lock.
//
// Addresses: ids and indexes one per level (at most 5), depth the number of levels. The ByPath
// forms resolve the path text first ("/" + root collection name may lead it); where they take
// indexes, fewer indexes than the resolved depth answer 0x80000006.
class Root {
public:
    // From a definition: an empty tree (root collection `name`, array size 1) in an arena for the
    // announced node counts (none: nodes in heap blocks of their own) and a string pool of
    // stringSize bytes. Ends Defining.
    Root(int32_t* result, SharedMemWrapper* structureMemory, SharedMemWrapper* valueMemory,
        SharedMemWrapper* subscriptionMemory, const char* name, uint32_t collectionCount, uint32_t parameterCount,
        uint32_t stringSize);
    // From a root information record: copies of its structure, zeroed values. Ends Prepared.
    Root(int32_t* result, SharedMemWrapper* structureMemory, SharedMemWrapper* valueMemory,
        SharedMemWrapper* subscriptionMemory, const RootInfo& info);
    // Over existing memory, shared as the sharing flags (RootParts::kShare...) say; with
    // ownsNodeLists the node lists' tables are this root's to free. Ends Prepared.
    Root(int32_t* result, SharedMemWrapper* structureMemory, SharedMemWrapper* valueMemory,
        SharedMemWrapper* subscriptionMemory, const RootInfo& info, uint8_t sharingFlags, bool ownsNodeLists);
    virtual ~Root();
    Root(const Root&) = delete;
    Root& operator=(const Root&) = delete;

    // Roots live in the global heap under the model's tag "MMS Wrap"; null when it has no room.
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* block) noexcept;

    // State and layout.
    virtual int32_t getRootState(uint8_t* state);
    // Defining: lays out, then Prepared; Prepared: 0. A mode other than 0 writes the defaults.
    virtual int32_t prepare(uint8_t mode);
    // Defining or Prepared: Running; Running: 0x8000.
    virtual int32_t activate(uint8_t mode);
    // Running: takes the listener; a null or second one answers 2.
    virtual int32_t setOrderNotify(ISetOrderListener* listener);
    virtual int32_t setImageRootName(const char* text);
    virtual int32_t getImageRootName(char* name);
    virtual int32_t setImageVersion(const char* text);
    virtual int32_t getImageVersion(char* version);

    // Subscriptions.
    virtual int32_t subscribe(uint32_t ignoreMask, uint32_t key, uint32_t mapCount);
    virtual int32_t unsubscribe(uint32_t key);
    virtual int32_t advanceChangeWriteMap(uint32_t key);
    virtual int32_t advanceChangeReadMap(uint32_t key);
    virtual int32_t markAllChanged(uint32_t key);
    virtual int32_t clearAllChanged(uint32_t key);
    virtual int32_t getWakeupList(WakeupList* list);
    virtual int32_t getImportSummary(uint8_t* summary, uint32_t key);

    // Definition (Defining).
    virtual int32_t addCollection(
        uint32_t* newId, const uint32_t* parentIds, uint32_t depth, const char* name, uint32_t arraySize);
    virtual int32_t addCollectionByPath(
        uint32_t* newId, const char* parentPath, uint32_t pathLength, const char* name, uint32_t arraySize);
    virtual int32_t addParameter(uint32_t* newId, const uint32_t* parentIds, uint32_t depth, const char* name,
        uint32_t arraySize, uint32_t type, const KVariant* minimum, const KVariant* maximum,
        const KVariant* defaultValue, const KVariant* step, const KVariant* nominal, const char* unit,
        uint32_t unitSize, int32_t scaling, int32_t kind);
    virtual int32_t addParameterByPath(uint32_t* newId, const char* parentPath, uint32_t pathLength, const char* name,
        uint32_t arraySize, uint32_t type, const KVariant* minimum, const KVariant* maximum,
        const KVariant* defaultValue, const KVariant* step, const KVariant* nominal, const char* unit,
        uint32_t unitSize, int32_t scaling, int32_t kind);
    // Always refused: 0x8000000A while Defining with a tree, else 0x80000004.
    virtual int32_t reservedDefinition1(uint32_t word1, uint32_t word2);
    virtual int32_t reservedDefinition2(uint32_t word1, uint32_t word2);
    virtual int32_t reservedDefinition3(uint32_t word1, uint32_t word2);
    virtual int32_t reservedDefinition4(uint32_t word1, uint32_t word2);

    // Root information.
    virtual int32_t getRootInfo(RootInfo* info);
    virtual int32_t applyRootInfo(const RootInfo* info, uint32_t flags);
    virtual int32_t getNodeImageInfo(RootInfo* info, const uint32_t* ids, const uint32_t* indexes, uint32_t depth);
    virtual int32_t getNodeImageInfoByPath(
        RootInfo* info, const char* path, uint32_t pathLength, const uint32_t* indexes, uint32_t indexCount);
    // Builds the structure from a record, as construction from a record does.
    virtual int32_t loadStructure(const RootInfo* info);
    // Makes the root over the record's memory, as construction over existing memory does.
    virtual int32_t attachImage(const RootInfo* info, uint8_t sharingFlags);

    virtual int32_t setChannelLinker(IChannelLinker* linker);

    // Addresses, numbers and path texts.
    virtual int32_t resolvePath(
        uint32_t* ids, uint32_t* depth, uint32_t capacity, const char* path, uint32_t pathLength);
    virtual int32_t getPathText(
        char* buffer, uint32_t bufferSize, const uint32_t* ids, uint32_t depth, uint8_t withRootName);
    virtual int32_t getNodeNumber(uint32_t* number, const uint32_t* ids, uint32_t depth);
    virtual int32_t idsFromNodeNumber(uint32_t* ids, uint32_t* depth, uint32_t capacity, uint32_t number);
    virtual int32_t addressFromElementNumber(
        uint32_t* ids, uint32_t* indexes, uint32_t* depth, uint32_t capacity, uint32_t number);
    virtual int32_t pathFromElementNumber(char* buffer, uint32_t bufferSize, uint32_t* indexes, uint32_t* depth,
        uint32_t capacity, uint32_t number, uint8_t withRootName);
    virtual int32_t getNodeCounts(uint32_t* collections, uint32_t* parameters);
    virtual int32_t getMaxDepth(uint32_t* depth);
    virtual int32_t getDefinitionId(char* id);
    virtual int32_t getElementCount(uint32_t* count);
    virtual int32_t getPathTextSize(uint32_t* size, uint8_t withRootName);
    virtual int32_t getPathTextLength(uint32_t* length, const uint32_t* ids, uint32_t depth, uint8_t withRootName);

    // Images. extra: a word handed through with the merge, not read by the import.
    virtual int32_t mergeRootImage(const uint8_t* image, uint32_t length, const uint8_t* selection,
        uint32_t selectionLength, const uint32_t* ids, const uint32_t* indexes, uint32_t depth, uint8_t mergeMode,
        uint8_t notifyOrigin, uint8_t flags, uint32_t originKey, uint32_t extra, uint32_t changeKinds);
    virtual int32_t mergeRootImageByPath(const uint8_t* image, uint32_t length, const uint8_t* selection,
        uint32_t selectionLength, const char* path, uint32_t pathLength, const uint32_t* indexes, uint32_t indexCount,
        uint8_t mergeMode, uint8_t notifyOrigin, uint8_t flags, uint32_t originKey, uint32_t extra,
        uint32_t changeKinds);
    virtual int32_t mergeRootImageInPlace(uint8_t* image, uint32_t length, const uint8_t* selection,
        uint32_t selectionLength, const uint32_t* ids, const uint32_t* indexes, uint32_t depth, uint8_t mergeMode,
        uint8_t notifyOrigin, uint8_t flags, uint32_t originKey, uint32_t extra, uint32_t changeKinds);
    virtual int32_t mergeRootImageInPlaceByPath(uint8_t* image, uint32_t length, const uint8_t* selection,
        uint32_t selectionLength, const char* path, uint32_t pathLength, const uint32_t* indexes, uint32_t indexCount,
        uint8_t mergeMode, uint8_t notifyOrigin, uint8_t flags, uint32_t originKey, uint32_t extra,
        uint32_t changeKinds);
    // 88 + record subtree + value bytes of one element (or all).
    virtual int32_t getNodeImageSize(uint32_t* size, const uint32_t* ids, uint32_t depth, uint8_t allElements);
    virtual int32_t getNodeImageSizeByPath(uint32_t* size, const char* path, uint32_t pathLength, uint8_t allElements);
    // byteOrder: 0 host, 1 little, 2 big. clearChanges / clearImports clear the key's bits of
    // what is written. size = 88 + records + values.
    virtual int32_t writeNodeImage(uint8_t* buffer, uint32_t* size, uint8_t* statusOut, uint32_t bufferSize,
        const uint32_t* ids, const uint32_t* indexes, uint32_t depth, uint8_t allElements, uint8_t clearChanges,
        uint8_t clearImports, uint8_t byteOrder, uint32_t key);
    virtual int32_t writeNodeImageByPath(uint8_t* buffer, uint32_t* size, uint8_t* statusOut, uint32_t bufferSize,
        const char* path, uint32_t pathLength, const uint32_t* indexes, uint32_t indexCount, uint8_t allElements,
        uint8_t clearChanges, uint8_t clearImports, uint8_t byteOrder, uint32_t key);

    // Values.
    virtual int32_t setValue(const KVariant& value, const uint32_t* ids, const uint32_t* indexes, uint32_t depth,
        uint8_t writerTag, uint8_t notifyOrigin, uint8_t rangeMode, uint8_t flags, uint32_t originKey,
        ISetChecker* writeFilter, uint32_t changeKinds);
    virtual int32_t setValueByPath(const KVariant& value, const char* path, uint32_t pathLength,
        const uint32_t* indexes, uint32_t indexCount, uint8_t writerTag, uint8_t notifyOrigin, uint8_t rangeMode,
        uint8_t flags, uint32_t originKey, ISetChecker* writeFilter, uint32_t changeKinds);
    // The element count (the product of the ranges) is checked in 64 bits against the root's
    // element count before anything is allocated (0x80000002).
    virtual int32_t setValues(const KVariantArray& values, const uint32_t* ids, const uint32_t* firstIndexes,
        const uint32_t* lastIndexes, uint32_t depth, uint8_t writerTag, uint8_t fillFromFirst, uint8_t notifyOrigin,
        uint8_t rangeMode, uint8_t flags, uint32_t originKey, ISetChecker* writeFilter, uint8_t noLinkGroup,
        uint32_t changeKinds);
    virtual int32_t setValuesByPath(const KVariantArray& values, const char* path, uint32_t pathLength,
        const uint32_t* firstIndexes, const uint32_t* lastIndexes, uint32_t indexCount, uint8_t writerTag,
        uint8_t fillFromFirst, uint8_t notifyOrigin, uint8_t rangeMode, uint8_t flags, uint32_t originKey,
        ISetChecker* writeFilter, uint8_t noLinkGroup, uint32_t changeKinds);
    virtual int32_t setValuesOneByOne(const KVariantArray& values, const uint32_t* ids, const uint32_t* firstIndexes,
        const uint32_t* lastIndexes, uint32_t depth, uint8_t writerTag, uint8_t fillFromFirst, uint8_t notifyOrigin,
        uint8_t rangeMode, uint8_t flags, uint32_t originKey, ISetChecker* writeFilter, uint32_t changeKinds);
    virtual int32_t resetToDefaults(uint8_t writerTag, uint8_t notifyOrigin, uint32_t originKey);
    virtual int32_t checkValue(const KVariant& value, const uint32_t* ids, uint32_t depth, uint8_t rangeMode);
    virtual int32_t checkValueByPath(const KVariant& value, const char* path, uint32_t pathLength, uint8_t rangeMode);
    virtual int32_t getValue(KVariant* value, uint8_t* statusOut, const uint32_t* ids, const uint32_t* indexes,
        uint32_t depth, uint8_t clearChange, uint32_t key);
    virtual int32_t getValueByPath(KVariant* value, uint8_t* statusOut, const char* path, uint32_t pathLength,
        const uint32_t* indexes, uint32_t indexCount, uint8_t clearChange, uint32_t key);
    // skipped (optional) receives the number of requested elements beyond an array's end.
    virtual int32_t getValues(KVariantArray* values, uint8_t* statusOut, const uint32_t* ids,
        const uint32_t* firstIndexes, const uint32_t* lastIndexes, uint32_t depth, uint8_t clearChange, uint32_t key,
        uint64_t* skipped);
    virtual int32_t getValuesByPath(KVariantArray* values, uint8_t* statusOut, const char* path, uint32_t pathLength,
        const uint32_t* firstIndexes, const uint32_t* lastIndexes, uint32_t indexCount, uint8_t clearChange,
        uint32_t key, uint64_t* skipped);

    // Change and import flags.
    virtual int32_t isChanged(uint8_t* changed, const uint32_t* ids, const uint32_t* indexes, uint32_t depth,
        uint8_t clearChange, uint32_t key);
    virtual int32_t isChangedByPath(uint8_t* changed, const char* path, uint32_t pathLength, const uint32_t* indexes,
        uint32_t indexCount, uint8_t clearChange, uint32_t key);
    virtual int32_t isImportFlagged(uint8_t* flagged, const uint32_t* ids, const uint32_t* indexes, uint32_t depth,
        uint8_t clearChange, uint32_t key);
    virtual int32_t isImportFlaggedByPath(uint8_t* flagged, const char* path, uint32_t pathLength,
        const uint32_t* indexes, uint32_t indexCount, uint8_t clearChange, uint32_t key);
    // No hit: 0x80000007.
    virtual int32_t nextChange(uint32_t* ids, uint32_t* indexes, uint32_t* depth, uint32_t capacity,
        const uint32_t* startIds, const uint32_t* startIndexes, uint32_t startDepth, uint8_t clearChange, uint32_t key);
    virtual int32_t nextChangePath(char* buffer, uint32_t bufferSize, uint32_t* indexes, uint32_t* depth,
        uint32_t capacity, const char* startPath, uint32_t startPathLength, const uint32_t* startIndexes,
        uint32_t startIndexCount, uint8_t clearChange, uint32_t key, uint8_t withRootName);
    virtual int32_t nextChangedElement(uint32_t* indexes, uint32_t* depth, uint32_t capacity, const uint32_t* ids,
        const uint32_t* startIndexes, uint32_t addressDepth, uint8_t clearChange, uint32_t key);
    virtual int32_t nextChangedElementByPath(uint32_t* indexes, uint32_t* depth, uint32_t capacity, const char* path,
        uint32_t pathLength, const uint32_t* startIndexes, uint32_t indexCount, uint8_t clearChange, uint32_t key);
    virtual int32_t nextImportChange(uint32_t* ids, uint32_t* indexes, uint32_t* depth, uint32_t capacity,
        const uint32_t* startIds, const uint32_t* startIndexes, uint32_t startDepth, uint8_t clearChange, uint32_t key);
    virtual int32_t nextImportChangePath(char* buffer, uint32_t bufferSize, uint32_t* indexes, uint32_t* depth,
        uint32_t capacity, const char* startPath, uint32_t startPathLength, const uint32_t* startIndexes,
        uint32_t startIndexCount, uint8_t clearChange, uint32_t key, uint8_t withRootName);

    // Link plug-ins (Prepared; getPlugin also Running).
    virtual int32_t registerPlugin(ILinkPlugin* plugin, const uint32_t* ids, uint32_t depth);
    virtual int32_t registerPluginByPath(ILinkPlugin* plugin, const char* path, uint32_t pathLength);
    virtual int32_t unregisterPlugin(const uint32_t* ids, uint32_t depth);
    virtual int32_t unregisterPluginByPath(const char* path, uint32_t pathLength);
    virtual int32_t getPlugin(ILinkPlugin** plugin, const uint32_t* ids, uint32_t depth);
    virtual int32_t getPluginByPath(ILinkPlugin** plugin, const char* path, uint32_t pathLength);
    // Any state: releases every slot holding the plug-in.
    int32_t withdrawPlugin(ILinkPlugin* plugin);

    // Node and attribute queries.
    virtual int32_t getChildCount(uint32_t* count, const uint32_t* ids, uint32_t depth);
    virtual int32_t getChildCountByPath(uint32_t* count, const char* path, uint32_t pathLength);
    virtual int32_t getName(char* name, const uint32_t* ids, uint32_t depth);
    virtual int32_t getChildName(char* name, const uint32_t* ids, uint32_t depth, uint32_t childId);
    virtual int32_t getChildNameByPath(char* name, const char* path, uint32_t pathLength, uint32_t childId);
    virtual int32_t getArraySize(uint32_t* size, const uint32_t* ids, uint32_t depth);
    virtual int32_t getArraySizeByPath(uint32_t* size, const char* path, uint32_t pathLength);
    virtual int32_t isParameter(uint8_t* parameter, const uint32_t* ids, uint32_t depth);
    virtual int32_t isParameterByPath(uint8_t* parameter, const char* path, uint32_t pathLength);
    virtual int32_t getElementNumberStride(uint32_t* stride, const uint32_t* ids, uint32_t depth);
    virtual int32_t getElementNumberStrideByPath(uint32_t* stride, const char* path, uint32_t pathLength);
    virtual int32_t getChangeBitStride(uint32_t* stride, const uint32_t* ids, uint32_t depth);
    virtual int32_t getChangeBitStrideByPath(uint32_t* stride, const char* path, uint32_t pathLength);
    virtual int32_t getElementSize(uint32_t* size, const uint32_t* ids, uint32_t depth);
    virtual int32_t getElementSizeByPath(uint32_t* size, const char* path, uint32_t pathLength);
    virtual int32_t getParameterInfo(ParameterInfo* info, const uint32_t* ids, uint32_t depth);
    virtual int32_t getParameterInfoByPath(ParameterInfo* info, const char* path, uint32_t pathLength);
    virtual int32_t getType(uint32_t* type, const uint32_t* ids, uint32_t depth);
    virtual int32_t getTypeByPath(uint32_t* type, const char* path, uint32_t pathLength);
    virtual int32_t getMinimum(KVariant* value, const uint32_t* ids, uint32_t depth);
    virtual int32_t getMinimumByPath(KVariant* value, const char* path, uint32_t pathLength);
    virtual int32_t getMaximum(KVariant* value, const uint32_t* ids, uint32_t depth);
    virtual int32_t getMaximumByPath(KVariant* value, const char* path, uint32_t pathLength);
    virtual int32_t getElementDefault(KVariant* value, const uint32_t* ids, const uint32_t* indexes, uint32_t depth);
    // Fewer indexes than the resolved depth: 0x80000002.
    virtual int32_t getElementDefaultByPath(
        KVariant* value, const char* path, uint32_t pathLength, const uint32_t* indexes, uint32_t indexCount);
    virtual int32_t getStep(KVariant* value, const uint32_t* ids, uint32_t depth);
    virtual int32_t getStepByPath(KVariant* value, const char* path, uint32_t pathLength);
    virtual int32_t getNominal(KVariant* value, const uint32_t* ids, uint32_t depth);
    virtual int32_t getNominalByPath(KVariant* value, const char* path, uint32_t pathLength);
    virtual int32_t getUnitLength(uint32_t* length, const uint32_t* ids, uint32_t depth);
    virtual int32_t getUnitLengthByPath(uint32_t* length, const char* path, uint32_t pathLength);
    virtual int32_t getUnit(char* unit, const uint32_t* ids, uint32_t depth);
    virtual int32_t getUnitByPath(char* unit, const char* path, uint32_t pathLength);
    virtual int32_t getScaling(int32_t* scaling, const uint32_t* ids, uint32_t depth);
    virtual int32_t getScalingByPath(int32_t* scaling, const char* path, uint32_t pathLength);
    virtual int32_t getKind(int32_t* kind, const uint32_t* ids, uint32_t depth);
    virtual int32_t getKindByPath(int32_t* kind, const char* path, uint32_t pathLength);

    // The ownership flags (RootParts::kForeign... and kNodesInArena).
    uint8_t getOwnership() const { return m_parts.ownership; }

private:
    template <typename Operation> int32_t withPath(const char* path, uint32_t pathLength, Operation operation);
    template <typename Operation>
    int32_t withPathAndIndexes(
        const char* path, uint32_t pathLength, uint32_t indexCount, int32_t tooFew, Operation operation);
    template <typename Query> int32_t query(const uint32_t* ids, uint32_t depth, Query query);

    int32_t refusedDefinition() const;
    int32_t releasePlugin(uint32_t slot);

    RootParts m_parts;
};

} // namespace MMS
