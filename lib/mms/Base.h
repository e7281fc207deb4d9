/*
 * Keeps named roots of collections and parameters, lets callers define, read, write, copy and
 * merge them, and tells subscribers about changes. A call is checked against the field state, led
 * by root name to one Root and run there; writes and merges end in a concluding step that takes
 * the root's result together with the origin's key. Nodes are addressed either by a chain of ids
 * with a depth, or by a path text with its length. The key given to subscribe is the one later
 * change queries and unsubscribe refer to. State, root list and subscriber list are shared by the
 * calls without a lock here, so callers have to serialise them.
 */
#pragma once

#include <cstdint>

#include "mms/IField.h"
#include "mms/SubscriberList.h"

namespace MMS {

// Forward declarations are enough for these three because the class only holds or passes pointers
// to them. SubscriberList is a member by value and therefore needs its full header.
class IMemoryAllocator;
class Root;
class RootList;

// The unlocked work of a field: its state (configuring or running), its roots and its
// subscribers. It picks the root an operation names, forwards to it, and after every change
// hands the root's wake-up list to the event trigger. It also assembles and takes apart the
// field image of all roots.
class Base : public IField
{
public:
    // The state values double as bit positions in the kWhile masks below, so renumbering one moves
    // its bit. The masks are uint8_t, which leaves room for states 0 to 7; a state 8 would shift
    // its bit out and produce an empty mask.
    static constexpr uint8_t kConfiguring = 1;
    static constexpr uint8_t kRunning = 2;
    // Bit 3 (value 8) is in none of the kWhile masks, so an operation gated by one of them is
    // refused in this state.
    static constexpr uint8_t kUnusable = 3;

    // The trigger is not owned and may be null (nobody is woken); null allocators use the
    // global heap.
    Base(IEventFlagTrigger* trigger, IMemoryAllocator* structureAllocator, IMemoryAllocator* valueAllocator,
         IMemoryAllocator* subscriptionAllocator);
    // The body runs while every member is still alive; afterwards members go in reverse order of
    // declaration, m_subscribers first. RootList is only forward declared here, so code that
    // deletes one needs its full definition.
    ~Base() override;
    // A member-wise copy would leave two fields pointing at the same RootList, with changes and
    // destruction of one reaching into the other.
    Base(const Base&) = delete;
    Base& operator=(const Base&) = delete;

    // The result can be null, since the constructor accepts a field without a trigger; test it
    // before use.
    IEventFlagTrigger* getEventTrigger() override;
    // The class has no mutex member of its own. Locking belongs to a layer around it, and calling
    // the methods here directly gives no protection against concurrent use.
    IMutex* getMutex() override;
    int32_t getState(uint8_t* state) override;
    // Asks for the state of one root, which is separate from the field state in m_state that
    // getState is about.
    int32_t getRootState(const char* root, uint8_t* state) override;
    // Definition calls depend on the field state, so a configuration is a bracket: it is opened
    // here, roots and nodes are defined, and endConfigure closes it.
    int32_t beginConfigure() override;
    // Works on the roots as a group, hence no root name. It takes the same kind of mode argument
    // as endConfigure.
    int32_t prepareRoots(uint8_t mode) override;
    int32_t endConfigure(uint8_t mode) override;
    // The numbers of collections and parameters and the string space are stated up front, because
    // the later addCollection and addParameter calls have no argument for enlarging the root.
    // Count the nodes and their texts before creating it.
    int32_t createRoot(const char* root, const char* name, uint32_t collectionCount, uint32_t parameterCount,
                       uint32_t stringSize) override;
    int32_t addRootFromImage(const char* root, const RootInfo* info) override;
    // Differs from addRootFromImage by the sharing flags. When an image is shared rather than
    // copied, its memory has to outlive the root's use of it.
    int32_t attachRootImage(const char* root, const RootInfo* info, uint32_t sharingFlags) override;
    int32_t removeRoot(const char* root) override;
    // The key identifies the subscriber from here on: the same number goes into
    // advanceChangeWriteMap, advanceChangeReadMap, the change queries and unsubscribe. A
    // subscription covers the field, not one root, so no root name is given.
    int32_t subscribe(uint32_t ignoreMask, uint32_t key, uint32_t mapCount, uint8_t markAll) override;
    int32_t unsubscribe(uint32_t key) override;
    // The listener is passed as a plain pointer with no transfer of ownership expressed in the
    // signature, so its lifetime needs care for as long as the root may call it.
    int32_t setOrderNotify(const char* root, ISetOrderListener* notifier) override;
    int32_t setImageRootName(const char* root, const char* text) override;
    int32_t setImageVersion(const char* root, const char* text) override;
    // Parent and depth describe the existing node, while newId receives a single number. The new
    // node's own address is the parent chain plus that number: with parent ids {1, 4} and depth 2,
    // a newId of 7 gives {1, 4, 7} at depth 3.
    int32_t addCollection(uint32_t* newId, const char* root, const uint32_t* parentIds, uint32_t depth,
                          const char* name, uint32_t arraySize) override;
    int32_t addCollectionByPath(uint32_t* newId, const char* root, const char* parentPath, uint32_t pathLength,
                                const char* name, uint32_t arraySize) override;
    // Depth again counts the ids of the parent, not of the new parameter. Limits, default, step
    // and nominal value are separate variants that go with the type argument, so keep their order
    // in mind: minimum, maximum, default, step, nominal.
    int32_t addParameter(uint32_t* newId, const char* root, const uint32_t* parentIds, uint32_t depth,
                         const char* name, uint32_t arraySize, uint32_t type, const KVariant* minimum,
                         const KVariant* maximum, const KVariant* defaultValue, const KVariant* step,
                         const KVariant* nominal, const char* unit, uint32_t unitSize, int32_t scaling,
                         int32_t kind) override;
    int32_t addParameterByPath(uint32_t* newId, const char* root, const char* parentPath, uint32_t pathLength,
                               const char* name, uint32_t arraySize, uint32_t type, const KVariant* minimum,
                               const KVariant* maximum, const KVariant* defaultValue, const KVariant* step,
                               const KVariant* nominal, const char* unit, uint32_t unitSize, int32_t scaling,
                               int32_t kind) override;
    // The four reserved calls are overrides like the rest, so their signatures have to stay in
    // step with IField; a mismatch fails to compile.
    int32_t reservedDefinition1(const char* root, uint32_t word1, uint32_t word2) override;
    int32_t reservedDefinition2(const char* root, uint32_t word1, uint32_t word2) override;
    int32_t reservedDefinition3(const char* root, uint32_t word1, uint32_t word2) override;
    int32_t reservedDefinition4(const char* root, uint32_t word1, uint32_t word2) override;
    int32_t copyRoot(const char* sourceRoot, const char* targetRoot, uint32_t flags, uint32_t originKey) override;
    // The target is reached only through the IField interface, so it can be another implementation
    // with its own state and its own locking. Holding this field's lock says nothing about the
    // target's.
    int32_t copyRootToField(const char* sourceRoot, IField* targetField, const char* targetRoot, uint32_t flags,
                            uint32_t originKey) override;
    // maxDepth is the room in ids, and depth reports how many entries belong to the found node.
    // Pass that depth on with the ids, because the array itself carries no end mark.
    int32_t resolvePath(uint32_t* ids, uint32_t* depth, uint32_t maxDepth, const char* root, const char* path,
                        uint32_t pathLength) override;
    int32_t getPathText(char* buffer, uint32_t bufferSize, const char* root, const uint32_t* ids, uint32_t depth,
                        uint8_t withRootName) override;
    // Opposite direction of getNodeNumber: a single number within the root is turned back into a
    // chain of ids. Node numbers name a node without array indexes; addressFromElementNumber is
    // the variant that also yields indexes.
    int32_t idsFromNodeNumber(uint32_t* ids, uint32_t* depth, uint32_t maxDepth, const char* root,
                              uint32_t nodeNumber) override;
    int32_t getNodeNumber(uint32_t* nodeNumber, const char* root, const uint32_t* ids, uint32_t depth) override;
    int32_t addressFromElementNumber(uint32_t* ids, uint32_t* indexes, uint32_t* depth, uint32_t maxDepth,
                                     const char* root, uint32_t elementNumber) override;
    int32_t pathFromElementNumber(char* buffer, uint32_t bufferSize, uint32_t* indexes, uint32_t* depth,
                                  uint32_t maxDepth, const char* root, uint32_t elementNumber,
                                  uint8_t withRootName) override;
    // The write and read maps of a subscriber are advanced by separate calls, so the side that
    // records changes and the side that reads them can move on independently. Both act for one key
    // across the field.
    int32_t advanceChangeWriteMap(uint32_t key) override;
    int32_t advanceChangeReadMap(uint32_t key) override;
    // No length is passed for indexes, so depth bounds both ids and indexes and the two arrays
    // need that many entries. The ByPath form has its own indexCount because the depth is not
    // known until the path is resolved.
    int32_t mergeRootImage(const uint8_t* image, uint32_t imageSize, const uint8_t* filter, uint32_t filterSize,
                           const char* root, const uint32_t* ids, const uint32_t* indexes, uint32_t depth,
                           uint8_t mergeMode, uint8_t notifyOrigin, uint8_t flags, uint32_t originKey,
                           uint32_t extra) override;
    int32_t mergeRootImageByPath(const uint8_t* image, uint32_t imageSize, const uint8_t* filter, uint32_t filterSize,
                                 const char* root, const char* path, uint32_t pathLength, const uint32_t* indexes,
                                 uint32_t indexCount, uint8_t mergeMode, uint8_t notifyOrigin, uint8_t flags,
                                 uint32_t originKey, uint32_t extra) override;
    // The image pointer is not const, unlike in mergeRootImage: the merge may write into the
    // caller's buffer. Keep a copy if the original bytes are needed afterwards, and do not pass
    // read-only memory.
    int32_t mergeRootImageInPlace(uint8_t* image, uint32_t imageSize, const uint8_t* filter, uint32_t filterSize,
                                  const char* root, const uint32_t* ids, const uint32_t* indexes, uint32_t depth,
                                  uint8_t mergeMode, uint8_t notifyOrigin, uint8_t flags, uint32_t originKey,
                                  uint32_t extra) override;
    int32_t mergeRootImageInPlaceByPath(uint8_t* image, uint32_t imageSize, const uint8_t* filter, uint32_t filterSize,
                                        const char* root, const char* path, uint32_t pathLength,
                                        const uint32_t* indexes, uint32_t indexCount, uint8_t mergeMode,
                                        uint8_t notifyOrigin, uint8_t flags, uint32_t originKey,
                                        uint32_t extra) override;
    // Takes the image of all roots together, so there is no root name or node address to narrow
    // it; the filter is the means of selection.
    int32_t mergeFieldImage(const uint8_t* image, uint32_t imageSize, const uint8_t* filter, uint32_t filterSize,
                            uint8_t mergeMode, uint8_t notifyOrigin, uint8_t flags, uint32_t originKey,
                            uint32_t extra) override;
    int32_t mergeFieldImageInPlace(uint8_t* image, uint32_t imageSize, const uint8_t* filter, uint32_t filterSize,
                                   uint8_t mergeMode, uint8_t notifyOrigin, uint8_t flags, uint32_t originKey,
                                   uint32_t extra) override;
    // notifyOrigin and originKey belong together: the key tells which subscriber is the source of
    // the write, and the flag governs how that source is treated when subscribers are woken.
    // concludeWrite takes the same pair.
    int32_t setValue(const KVariant& value, const char* root, const uint32_t* ids, const uint32_t* indexes,
                     uint32_t depth, uint8_t writerTag, uint8_t notifyOrigin, uint8_t rangeMode, uint8_t flags,
                     uint32_t originKey, ISetChecker* writeFilter) override;
    int32_t setValueByPath(const KVariant& value, const char* root, const char* path, uint32_t pathLength,
                           const uint32_t* indexes, uint32_t indexCount, uint8_t writerTag, uint8_t notifyOrigin,
                           uint8_t rangeMode, uint8_t flags, uint32_t originKey, ISetChecker* writeFilter) override;
    // The range is given by two index arrays of the same depth, one for its first and one for its
    // last element. Both need depth entries, even when they differ in one level only.
    int32_t setValues(const KVariantArray& values, const char* root, const uint32_t* ids, const uint32_t* firstIndexes,
                      const uint32_t* lastIndexes, uint32_t depth, uint8_t writerTag, uint8_t fillFromFirst,
                      uint8_t notifyOrigin, uint8_t rangeMode, uint8_t flags, uint32_t originKey,
                      ISetChecker* writeFilter, uint8_t noLinkGroup) override;
    int32_t setValuesByPath(const KVariantArray& values, const char* root, const char* path, uint32_t pathLength,
                            const uint32_t* firstIndexes, const uint32_t* lastIndexes, uint32_t indexCount,
                            uint8_t writerTag, uint8_t fillFromFirst, uint8_t notifyOrigin, uint8_t rangeMode,
                            uint8_t flags, uint32_t originKey, ISetChecker* writeFilter, uint8_t noLinkGroup) override;
    int32_t resetToDefaults(const char* root, uint8_t writerTag, uint8_t notifyOrigin, uint32_t originKey) override;
    // A dry run of the value check: it takes no indexes, writer or origin key, since the type and
    // limits belong to the parameter and not to one array element.
    int32_t checkValue(const KVariant& value, const char* root, const uint32_t* ids, uint32_t depth,
                       uint8_t rangeMode) override;
    int32_t checkValueByPath(const KVariant& value, const char* root, const char* path, uint32_t pathLength,
                             uint8_t rangeMode) override;
    // With clearChange set, this query also alters the subscriber's change marks. It therefore
    // needs the same exclusive access as a write, and asking twice can give different answers.
    int32_t isChanged(uint8_t* changed, const char* root, const uint32_t* ids, const uint32_t* indexes, uint32_t depth,
                      uint8_t clearChange, uint32_t key) override;
    int32_t isChangedByPath(uint8_t* changed, const char* root, const char* path, uint32_t pathLength,
                            const uint32_t* indexes, uint32_t indexCount, uint8_t clearChange, uint32_t key) override;
    int32_t isImportFlagged(uint8_t* flagged, const char* root, const uint32_t* ids, const uint32_t* indexes,
                            uint32_t depth, uint8_t clearChange, uint32_t key) override;
    int32_t isImportFlaggedByPath(uint8_t* flagged, const char* root, const char* path, uint32_t pathLength,
                                  const uint32_t* indexes, uint32_t indexCount, uint8_t clearChange,
                                  uint32_t key) override;
    int32_t registerPlugin(ILinkPlugin* plugin, const char* root, const uint32_t* ids, uint32_t depth) override;
    int32_t registerPluginByPath(ILinkPlugin* plugin, const char* root, const char* path, uint32_t pathLength) override;
    int32_t unregisterPlugin(const char* root, const uint32_t* ids, uint32_t depth) override;
    int32_t unregisterPluginByPath(const char* root, const char* path, uint32_t pathLength) override;
    int32_t hasPlugin(uint8_t* present, const char* root, const uint32_t* ids, uint32_t depth) override;
    int32_t hasPluginByPath(uint8_t* present, const char* root, const char* path, uint32_t pathLength) override;
    // Hands out a bare pointer. It stays usable only as long as the plugin object lives, so do not
    // keep it across an unregisterPlugin or withdrawPlugin without knowing who owns the object.
    int32_t getPlugin(ILinkPlugin** plugin, const char* root, const uint32_t* ids, uint32_t depth) override;
    int32_t getPluginByPath(ILinkPlugin** plugin, const char* root, const char* path, uint32_t pathLength) override;
    int32_t getRootCount(uint32_t* count) override;
    // There is no size argument, so the caller must provide room for a full root name, 24 bytes as
    // in the list. Read the count and the names under one lock, or a root removed in between makes
    // the index stale.
    int32_t getRootName(char* name, uint32_t index) override;
    int32_t getNodeCounts(uint32_t* collections, uint32_t* parameters, const char* root) override;
    int32_t getCollectionCount(uint32_t* count, const char* root) override;
    int32_t getParameterCount(uint32_t* count, const char* root) override;
    int32_t getImageRootName(char* name, const char* root) override;
    int32_t getImageVersion(char* version, const char* root) override;
    int32_t getMaxDepth(uint32_t* depth, const char* root) override;
    int32_t getElementCount(uint32_t* count, const char* root) override;
    // Concerns the root as a whole and takes no node, so one buffer can be sized for repeated path
    // calls. getPathTextLength answers for a single node. Use the same withRootName value as in
    // the later text call, or the sizes do not match.
    int32_t getPathTextSize(uint32_t* size, const char* root, uint8_t withRootName) override;
    int32_t getPathTextLength(uint32_t* length, const char* root, const uint32_t* ids, uint32_t depth,
                              uint8_t withRootName) override;
    int32_t getImportSummary(uint8_t* summary, const char* root, uint32_t key) override;
    int32_t getNodeImageSize(uint32_t* size, const char* root, const uint32_t* ids, uint32_t depth,
                             uint8_t allElements) override;
    int32_t getNodeImageSizeByPath(uint32_t* size, const char* root, const char* path, uint32_t pathLength,
                                   uint8_t allElements) override;
    // bufferSize is the room available and size reports the image's length, so the two must not be
    // mixed up. getNodeImageSize can be asked first to dimension the buffer.
    int32_t writeNodeImage(uint8_t* buffer, uint32_t* size, uint32_t bufferSize, const char* root, const uint32_t* ids,
                           const uint32_t* indexes, uint32_t depth, uint8_t selection1, uint8_t selection2,
                           uint8_t byteOrder, uint32_t key, uint8_t selection3, uint8_t* statusOut) override;
    int32_t writeNodeImageByPath(uint8_t* buffer, uint32_t* size, uint32_t bufferSize, const char* root,
                                 const char* path, uint32_t pathLength, const uint32_t* indexes, uint32_t indexCount,
                                 uint8_t selection1, uint8_t selection2, uint8_t byteOrder, uint32_t key,
                                 uint8_t selection3, uint8_t* statusOut) override;
    // The size depends on the roots present, so ask for it and write the image under the same
    // lock.
    int32_t getFieldImageSize(uint32_t* size) override;
    int32_t writeFieldImage(uint8_t* buffer, uint32_t* size, uint32_t bufferSize, uint8_t selection,
                            uint8_t byteOrder, uint32_t key) override;
    int32_t getValue(KVariant* value, uint8_t* statusOut, const char* root, const uint32_t* ids,
                     const uint32_t* indexes, uint32_t depth, uint8_t clearChange, uint32_t key) override;
    int32_t getValueByPath(KVariant* value, uint8_t* statusOut, const char* root, const char* path,
                           uint32_t pathLength, const uint32_t* indexes, uint32_t indexCount, uint8_t clearChange,
                           uint32_t key) override;
    // expectedCount is the number of elements the caller counts on, next to the range that the two
    // index arrays span. checkValueSlots brings the array, the count and the range together.
    int32_t getValues(KVariantArray* values, uint8_t* statusOut, uint32_t expectedCount, const char* root,
                      const uint32_t* ids, const uint32_t* firstIndexes, const uint32_t* lastIndexes, uint32_t depth,
                      uint8_t clearChange, uint32_t key) override;
    int32_t getValuesByPath(KVariantArray* values, uint8_t* statusOut, uint32_t expectedCount, const char* root,
                            const char* path, uint32_t pathLength, const uint32_t* firstIndexes,
                            const uint32_t* lastIndexes, uint32_t indexCount, uint8_t clearChange,
                            uint32_t key) override;
    // The field keeps no cursor between calls: the start position comes in through the start
    // arrays and the found position goes out through ids, indexes and depth. To walk on, feed the
    // last result back as the next start.
    int32_t nextChange(uint32_t* ids, uint32_t* indexes, uint32_t* depth, uint32_t maxDepth, const char* root,
                       const uint32_t* startIds, const uint32_t* startIndexes, uint32_t startDepth,
                       uint8_t clearChange, uint32_t key) override;
    int32_t nextChangePath(char* buffer, uint32_t bufferSize, uint32_t* indexes, uint32_t* depth, uint32_t maxDepth,
                           const char* root, const char* startPath, uint32_t startPathLength,
                           const uint32_t* startIndexes, uint32_t startIndexCount, uint8_t clearChange, uint32_t key,
                           uint8_t withRootName) override;
    // Stays within the one node named by ids; only the element indexes move, so no ids are
    // returned.
    int32_t nextChangedElement(uint32_t* indexes, uint32_t* depth, uint32_t maxDepth, const char* root,
                               const uint32_t* ids, const uint32_t* startIndexes, uint32_t startDepth,
                               uint8_t clearChange, uint32_t key) override;
    int32_t nextChangedElementByPath(uint32_t* indexes, uint32_t* depth, uint32_t maxDepth, const char* root,
                                     const char* path, uint32_t pathLength, const uint32_t* startIndexes,
                                     uint32_t indexCount, uint8_t clearChange, uint32_t key) override;
    int32_t nextImportChange(uint32_t* ids, uint32_t* indexes, uint32_t* depth, uint32_t maxDepth, const char* root,
                             const uint32_t* startIds, const uint32_t* startIndexes, uint32_t startDepth,
                             uint8_t clearChange, uint32_t key) override;
    int32_t nextImportChangePath(char* buffer, uint32_t bufferSize, uint32_t* indexes, uint32_t* depth,
                                 uint32_t maxDepth, const char* root, const char* startPath, uint32_t startPathLength,
                                 const uint32_t* startIndexes, uint32_t startIndexCount, uint8_t clearChange,
                                 uint32_t key, uint8_t withRootName) override;
    int32_t getChildCount(uint32_t* count, const char* root, const uint32_t* ids, uint32_t depth) override;
    int32_t getChildCountByPath(uint32_t* count, const char* root, const char* path, uint32_t pathLength) override;
    int32_t getName(char* name, const char* root, const uint32_t* ids, uint32_t depth) override;
    // There is no path form of getName. Here the path leads to the parent and childIndex selects
    // among its children, so childIndex has to lie below the count from getChildCountByPath.
    int32_t getChildNameByPath(char* name, const char* root, const char* path, uint32_t pathLength,
                               uint32_t childIndex) override;
    int32_t getArraySize(uint32_t* size, const char* root, const uint32_t* ids, uint32_t depth) override;
    int32_t getArraySizeByPath(uint32_t* size, const char* root, const char* path, uint32_t pathLength) override;
    int32_t isParameter(uint8_t* parameter, const char* root, const uint32_t* ids, uint32_t depth) override;
    int32_t isParameterByPath(uint8_t* parameter, const char* root, const char* path, uint32_t pathLength) override;
    int32_t getElementNumberStride(uint32_t* stride, const char* root, const uint32_t* ids, uint32_t depth) override;
    int32_t getElementNumberStrideByPath(uint32_t* stride, const char* root, const char* path,
                                         uint32_t pathLength) override;
    int32_t getChangeBitStride(uint32_t* stride, const char* root, const uint32_t* ids, uint32_t depth) override;
    int32_t getChangeBitStrideByPath(uint32_t* stride, const char* root, const char* path,
                                     uint32_t pathLength) override;
    int32_t getElementSize(uint32_t* size, const char* root, const uint32_t* ids, uint32_t depth) override;
    int32_t getElementSizeByPath(uint32_t* size, const char* root, const char* path, uint32_t pathLength) override;
    int32_t getParameterInfo(ParameterInfo* info, const char* root, const uint32_t* ids, uint32_t depth) override;
    int32_t getParameterInfoByPath(ParameterInfo* info, const char* root, const char* path,
                                   uint32_t pathLength) override;
    int32_t getType(uint32_t* type, const char* root, const uint32_t* ids, uint32_t depth) override;
    int32_t getTypeByPath(uint32_t* type, const char* root, const char* path, uint32_t pathLength) override;
    int32_t getMinimum(KVariant* value, const char* root, const uint32_t* ids, uint32_t depth) override;
    int32_t getMinimumByPath(KVariant* value, const char* root, const char* path, uint32_t pathLength) override;
    int32_t getMaximum(KVariant* value, const char* root, const uint32_t* ids, uint32_t depth) override;
    int32_t getMaximumByPath(KVariant* value, const char* root, const char* path, uint32_t pathLength) override;
    int32_t getDefault(KVariant* value, const char* root, const uint32_t* ids, uint32_t depth) override;
    // Takes indexes in addition to the ids, so it answers for one array element, whereas
    // getDefault answers for the parameter as a whole.
    int32_t getElementDefault(KVariant* value, const char* root, const uint32_t* ids, const uint32_t* indexes,
                              uint32_t depth) override;
    int32_t getDefaultByPath(KVariant* value, const char* root, const char* path, uint32_t pathLength) override;
    int32_t getElementDefaultByPath(KVariant* value, const char* root, const char* path, uint32_t pathLength,
                                    const uint32_t* indexes, uint32_t indexCount) override;
    int32_t getStep(KVariant* value, const char* root, const uint32_t* ids, uint32_t depth) override;
    int32_t getStepByPath(KVariant* value, const char* root, const char* path, uint32_t pathLength) override;
    int32_t getNominal(KVariant* value, const char* root, const uint32_t* ids, uint32_t depth) override;
    int32_t getNominalByPath(KVariant* value, const char* root, const char* path, uint32_t pathLength) override;
    int32_t getUnitLength(uint32_t* length, const char* root, const uint32_t* ids, uint32_t depth) override;
    int32_t getUnitLengthByPath(uint32_t* length, const char* root, const char* path, uint32_t pathLength) override;
    // Writes without knowing the buffer's size. Ask getUnitLength for the same node first and
    // provide the room accordingly.
    int32_t getUnit(char* unit, const char* root, const uint32_t* ids, uint32_t depth) override;
    int32_t getUnitByPath(char* unit, const char* root, const char* path, uint32_t pathLength) override;
    int32_t getScaling(int32_t* scaling, const char* root, const uint32_t* ids, uint32_t depth) override;
    int32_t getScalingByPath(int32_t* scaling, const char* root, const char* path, uint32_t pathLength) override;
    int32_t getKind(int32_t* kind, const char* root, const uint32_t* ids, uint32_t depth) override;
    int32_t getKindByPath(int32_t* kind, const char* root, const char* path, uint32_t pathLength) override;
    // Describes a node with the same record type that getRootInfo uses for an entire root, so a
    // part of a tree can be handled like a root.
    int32_t getNodeImageInfo(RootInfo* info, const char* root, const uint32_t* ids, const uint32_t* indexes,
                             uint32_t depth) override;
    int32_t getNodeImageInfoByPath(RootInfo* info, const char* root, const char* path, uint32_t pathLength,
                                   const uint32_t* indexes, uint32_t indexCount) override;
    int32_t setChannelLinker(const char* root, IChannelLinker* linker) override;
    // Names neither root nor node, unlike unregisterPlugin: the pointer itself is what is searched
    // for. This suits a plugin that is going away and does not know where it was registered.
    int32_t withdrawPlugin(ILinkPlugin* plugin) override;

    // Fills the record of a root (cleared first).
    int32_t getRootInfo(RootInfo* info, const char* root);
    // The target root takes over the values the record describes; a change wakes its
    // subscribers and answers 0.
    int32_t applyRootInfo(const char* targetRoot, const RootInfo* info, uint32_t flags, uint32_t originKey);

private:
    // Operation states: bit n allows field state n.
    static constexpr uint8_t kWhileConfiguring = 1u << kConfiguring;
    // Worked out, the masks are 1 shifted by 1 = 2 for configuring and 1 shifted by 2 = 4 for
    // running.
    static constexpr uint8_t kWhileRunning = 1u << kRunning;
    // Equals 2 | 4 = 6.
    static constexpr uint8_t kWhileEither = kWhileConfiguring | kWhileRunning;

    // Tests the bit of m_state in the mask. In the running state (2) the bit is 4, so
    // kWhileRunning and kWhileEither pass, while kWhileConfiguring (2) shares no bit with it and
    // is refused.
    inline bool allows(uint8_t states) const;
    // 0x80000004 in another state, 0x80000006 when no root answers to the name.
    inline int32_t selectRoot(uint8_t states, const char* root, Root** target) const;
    // The two parameter packs are deduced separately, one from the Root method and one from the
    // call, so arguments may convert to the method's types instead of having to match exactly. The
    // pointer type is that of a non-const method returning int32_t; a const Root method does not
    // fit it.
    template <typename... Parameters, typename... Arguments>
    int32_t forward(uint8_t states, const char* root, int32_t (Root::*operation)(Parameters...),
                    Arguments&&... arguments);
    // The named root and its 24-byte name in the list.
    Root* findRootAndName(const char* root, char* name) const;
    // Receives a root but no key, so the subscribers come from m_subscribers. It is the
    // counterpart to subscribe, which brings one key to the existing roots.
    int32_t subscribeAll(Root* root);
    // Takes the name and not a pointer, so the root must already be in the list when this is
    // called.
    int32_t adoptAddedRoot(const char* root);
    // rootCount limits the work to a number of roots, so a subscription that reached only some of
    // them can be undone without touching the others. Returns nothing, so a failure cannot be
    // reported.
    void unsubscribeRoots(uint32_t key, uint32_t rootCount);
    void markAllFor(uint32_t key);
    // Common end of a write: it receives the root's result and returns the one for the caller.
    // Code that changes a root without passing through such a step leaves the subscribers unwoken.
    int32_t concludeWrite(Root* root, int32_t result, uint8_t notifyOrigin, uint32_t originKey);
    // Same role for merges, with the merge flags as an additional input to the decision.
    int32_t concludeMerge(Root* root, int32_t result, uint8_t notifyOrigin, uint8_t flags, uint32_t originKey);
    // Static, so it depends on no field state and can run before a root is chosen. The array is
    // const here: slots are examined, not created, and the caller has to supply them beforehand.
    static int32_t checkValueSlots(const KVariantArray* values, uint32_t expectedCount,
                                   const uint32_t* firstIndexes, const uint32_t* lastIndexes, uint32_t depth);

    // Unless the constructor says otherwise a field starts out running, so operations limited to
    // configuring are refused until the state changes.
    uint8_t m_state = kRunning;
    // Null until a list is assigned. Being a pointer, it also lets const methods such as
    // selectRoot hand out a modifiable Root.
    RootList* m_roots = nullptr;
    // Has no default initialiser, unlike the two members above, so each constructor must set it,
    // to null if nobody is to be woken.
    IEventFlagTrigger* m_trigger;
    SubscriberList m_subscribers;
};

} // namespace MMS
