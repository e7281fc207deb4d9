/*
 * Declares the abstract interface through which a client reads, checks, writes and watches the
 * values of one field. The operations return a result code and deliver their answers through
 * pointer arguments. A node is addressed by a root name plus either an array of ids with its depth
 * or, in the ByPath variants, a text with its length; array elements need indexes as well. Sizes,
 * counts and names can be asked for first, so that a client can prepare its buffers and find its
 * way through a field it does not know.
 */
#pragma once

#include <cstdint>

// Forward declarations are enough, because the interface handles these types only by pointer or
// reference; code that creates or reads such objects needs the full definitions.
class KVariant;
class KVariantArray;

namespace MMS {
class IField;
class ISetChecker;
class ISetOrderListener;
struct ParameterInfo;
}

namespace DeviceControl {

// A client's view of one registered field: the non-configuring operations of MMS::IField under
// the same names, with the client's subscriber key filled into every operation that reads or
// writes a change flag or names a writer. A facade belongs to one client thread.
class IFacade {
public:
    // The state arrives in the byte pointed to, apart from the result code, so check the result
    // before using it.
    virtual int32_t getState(uint8_t* state) = 0;
    virtual int32_t getRootState(const char* root, uint8_t* state) = 0;
    // No subscriber key is passed, since the facade fills in its own; a client can therefore
    // subscribe only as itself. A subscription still open when the facade is destroyed ends there,
    // so unsubscribe serves to end it earlier.
    virtual int32_t subscribe(uint32_t ignoreMask, uint32_t mapCount, uint8_t markAll) = 0;
    virtual int32_t unsubscribe() = 0;
    virtual int32_t setOrderNotify(const char* root, MMS::ISetOrderListener* notifier) = 0;
    // Turns a text path into ids, so a client that uses the same node often can resolve it once
    // and then call the variants that take ids. The array ids needs room for maxDepth entries, and
    // depth receives the number used.
    virtual int32_t resolvePath(
        uint32_t* ids, uint32_t* depth, uint32_t maxDepth, const char* root, const char* path, uint32_t pathLength)
        = 0;
    // The opposite direction of resolvePath: the ids are input, and the text goes into a buffer
    // whose room is given by bufferSize.
    virtual int32_t getPathText(
        char* buffer, uint32_t bufferSize, const char* root, const uint32_t* ids, uint32_t depth)
        = 0;
    // Forms a pair with getNodeNumber: one number stands for the whole list of ids, which is
    // handier to store or compare than an array with its depth.
    virtual int32_t idsFromNodeNumber(
        uint32_t* ids, uint32_t* depth, uint32_t maxDepth, const char* root, uint32_t nodeNumber)
        = 0;
    virtual int32_t getNodeNumber(uint32_t* nodeNumber, const char* root, const uint32_t* ids, uint32_t depth) = 0;
    // An element needs array indexes as well as ids. One maxDepth covers both output arrays, so
    // give each of them room for that many entries.
    virtual int32_t addressFromElementNumber(
        uint32_t* ids, uint32_t* indexes, uint32_t* depth, uint32_t maxDepth, const char* root, uint32_t elementNumber)
        = 0;
    // Delivers the node as text instead of ids, so there are two separate limits: bufferSize for
    // the text and maxDepth for the indexes.
    virtual int32_t pathFromElementNumber(char* buffer, uint32_t bufferSize, uint32_t* indexes, uint32_t* depth,
        uint32_t maxDepth, const char* root, uint32_t elementNumber)
        = 0;
    // The write map and the read map advance by separate calls, and neither call takes a root, so
    // a client cannot advance them for one root alone.
    virtual int32_t advanceChangeWriteMap() = 0;
    virtual int32_t advanceChangeReadMap() = 0;
    // A private field with the roots and values of this facade's field and a subscription of this
    // facade's key, taking no lock: it belongs to the calling thread alone. It shares the live
    // field's plug-in table. Give it back with deleteIsolatedCopy.
    virtual int32_t createIsolatedCopy(MMS::IField** copy) = 0;
    virtual int32_t deleteIsolatedCopy(MMS::IField* copy) = 0;

    // Writes: a read-only facade refuses each with 0x8000000A.
    virtual int32_t mergeRootImage(const uint8_t* image, uint32_t imageSize, const uint8_t* filter, uint32_t filterSize,
        const char* root, const uint32_t* ids, const uint32_t* indexes, uint32_t depth, uint8_t mergeMode,
        uint8_t notifyOrigin, uint8_t flags, uint32_t extra)
        = 0;
    // With a path in place of ids there is no depth to share, so the indexes bring their own
    // indexCount. The other ByPath variants that take indexes follow the same pattern.
    virtual int32_t mergeRootImageByPath(const uint8_t* image, uint32_t imageSize, const uint8_t* filter,
        uint32_t filterSize, const char* root, const char* path, uint32_t pathLength, const uint32_t* indexes,
        uint32_t indexCount, uint8_t mergeMode, uint8_t notifyOrigin, uint8_t flags, uint32_t extra)
        = 0;
    // The image is not const here, so the call may change the caller's buffer. Pass memory that is
    // writable and not needed unchanged afterwards; mergeRootImage takes a const image for the
    // other case.
    virtual int32_t mergeRootImageInPlace(uint8_t* image, uint32_t imageSize, const uint8_t* filter,
        uint32_t filterSize, const char* root, const uint32_t* ids, const uint32_t* indexes, uint32_t depth,
        uint8_t mergeMode, uint8_t notifyOrigin, uint8_t flags, uint32_t extra)
        = 0;
    virtual int32_t mergeRootImageInPlaceByPath(uint8_t* image, uint32_t imageSize, const uint8_t* filter,
        uint32_t filterSize, const char* root, const char* path, uint32_t pathLength, const uint32_t* indexes,
        uint32_t indexCount, uint8_t mergeMode, uint8_t notifyOrigin, uint8_t flags, uint32_t extra)
        = 0;
    // Applies to the field as a whole, which is why root, ids and indexes drop out while the
    // filter and the merge options stay.
    virtual int32_t mergeFieldImage(const uint8_t* image, uint32_t imageSize, const uint8_t* filter,
        uint32_t filterSize, uint8_t mergeMode, uint8_t notifyOrigin, uint8_t flags, uint32_t extra)
        = 0;
    virtual int32_t mergeFieldImageInPlace(uint8_t* image, uint32_t imageSize, const uint8_t* filter,
        uint32_t filterSize, uint8_t mergeMode, uint8_t notifyOrigin, uint8_t flags, uint32_t extra)
        = 0;
    // The single depth covers both ids and indexes, so the two arrays run in parallel, one entry
    // per level. The value is taken by const reference, and the caller's object stays as it is.
    virtual int32_t setValue(const KVariant& value, const char* root, const uint32_t* ids, const uint32_t* indexes,
        uint32_t depth, uint8_t writerTag, uint8_t notifyOrigin, uint8_t rangeMode, uint8_t flags,
        MMS::ISetChecker* writeFilter)
        = 0;
    virtual int32_t setValueByPath(const KVariant& value, const char* root, const char* path, uint32_t pathLength,
        const uint32_t* indexes, uint32_t indexCount, uint8_t writerTag, uint8_t notifyOrigin, uint8_t rangeMode,
        uint8_t flags, MMS::ISetChecker* writeFilter)
        = 0;
    // Addresses a range of array elements with two index arrays. Both run parallel to ids under
    // the same depth, so all three need that many entries.
    virtual int32_t setValues(const KVariantArray& values, const char* root, const uint32_t* ids,
        const uint32_t* firstIndexes, const uint32_t* lastIndexes, uint32_t depth, uint8_t writerTag,
        uint8_t fillFromFirst, uint8_t notifyOrigin, uint8_t rangeMode, uint8_t flags, MMS::ISetChecker* writeFilter)
        = 0;
    // One indexCount serves both index arrays, so the first and last position must be given to the
    // same number of levels.
    virtual int32_t setValuesByPath(const KVariantArray& values, const char* root, const char* path,
        uint32_t pathLength, const uint32_t* firstIndexes, const uint32_t* lastIndexes, uint32_t indexCount,
        uint8_t writerTag, uint8_t fillFromFirst, uint8_t notifyOrigin, uint8_t rangeMode, uint8_t flags,
        MMS::ISetChecker* writeFilter)
        = 0;
    // Works on a whole root, with no means of choosing a node. For a single parameter, a client
    // can fetch the value with getDefault and write it with setValue.
    virtual int32_t resetToDefaults(const char* root, uint8_t writerTag, uint8_t notifyOrigin) = 0;

    // Judges a value instead of storing it. It takes the root, ids, depth and rangeMode of
    // setValue but no indexes, so the answer concerns the parameter and not one of its array
    // elements.
    virtual int32_t checkValue(
        const KVariant& value, const char* root, const uint32_t* ids, uint32_t depth, uint8_t rangeMode)
        = 0;
    virtual int32_t checkValueByPath(
        const KVariant& value, const char* root, const char* path, uint32_t pathLength, uint8_t rangeMode)
        = 0;
    // The answer is in changed and not in the return value, which only tells whether the question
    // could be answered. Setting clearChange turns the query into a write of the flag as well, so
    // pass 0 when another part of the client still has to see the change.
    virtual int32_t isChanged(uint8_t* changed, const char* root, const uint32_t* ids, const uint32_t* indexes,
        uint32_t depth, uint8_t clearChange)
        = 0;
    virtual int32_t isChangedByPath(uint8_t* changed, const char* root, const char* path, uint32_t pathLength,
        const uint32_t* indexes, uint32_t indexCount, uint8_t clearChange)
        = 0;
    // Has the same arguments as isChanged but asks for the import flag, which is queried
    // separately from the ordinary change flag.
    virtual int32_t isImportFlagged(uint8_t* flagged, const char* root, const uint32_t* ids, const uint32_t* indexes,
        uint32_t depth, uint8_t clearChange)
        = 0;
    virtual int32_t isImportFlaggedByPath(uint8_t* flagged, const char* root, const char* path, uint32_t pathLength,
        const uint32_t* indexes, uint32_t indexCount, uint8_t clearChange)
        = 0;
    // Together with getRootName this lets a client discover the roots: get the count, ask for the
    // name at each index, and use those names as the root argument of the other calls.
    virtual int32_t getRootCount(uint32_t* count) = 0;
    // No buffer size is passed, so the caller must provide enough room for the longest name. The
    // same holds for getImageRootName, getName, getChildNameByPath and getUnit.
    virtual int32_t getRootName(char* name, uint32_t index) = 0;
    virtual int32_t getImageRootName(char* name, const char* root) = 0;
    // Useful before the calls that take maxDepth: it tells how many entries the ids and indexes
    // arrays need for this root.
    virtual int32_t getMaxDepth(uint32_t* depth, const char* root) = 0;
    virtual int32_t getElementCount(uint32_t* count, const char* root) = 0;
    // Serves to size the buffer for getPathText; withRootName decides whether the root's name is
    // counted in the length.
    virtual int32_t getPathTextLength(
        uint32_t* length, const char* root, const uint32_t* ids, uint32_t depth, uint8_t withRootName)
        = 0;
    virtual int32_t getImportSummary(uint8_t* summary, const char* root) = 0;
    // Ask for this before writeNodeImage, with the same node, to allocate the buffer.
    virtual int32_t getNodeImageSize(
        uint32_t* size, const char* root, const uint32_t* ids, uint32_t depth, uint8_t allElements)
        = 0;
    virtual int32_t getNodeImageSizeByPath(
        uint32_t* size, const char* root, const char* path, uint32_t pathLength, uint8_t allElements)
        = 0;
    virtual int32_t getParameterInfo(MMS::ParameterInfo* info, const char* root, const uint32_t* ids, uint32_t depth)
        = 0;
    virtual int32_t getParameterInfoByPath(
        MMS::ParameterInfo* info, const char* root, const char* path, uint32_t pathLength)
        = 0;
    // Room and result are kept apart: bufferSize says how large the buffer is, while size receives
    // the length of the image. statusOut is a further output beside the result code.
    virtual int32_t writeNodeImage(uint8_t* buffer, uint32_t* size, uint32_t bufferSize, const char* root,
        const uint32_t* ids, const uint32_t* indexes, uint32_t depth, uint8_t selection1, uint8_t selection2,
        uint32_t byteOrder, uint8_t selection3, uint8_t* statusOut)
        = 0;
    virtual int32_t writeNodeImageByPath(uint8_t* buffer, uint32_t* size, uint32_t bufferSize, const char* root,
        const char* path, uint32_t pathLength, const uint32_t* indexes, uint32_t indexCount, uint8_t selection1,
        uint8_t selection2, uint32_t byteOrder, uint8_t selection3, uint8_t* statusOut)
        = 0;
    virtual int32_t getFieldImageSize(uint32_t* size) = 0;
    // The whole-field counterpart of writeNodeImage, with its buffer sized by getFieldImageSize;
    // it has no root, node address or status output.
    virtual int32_t writeFieldImage(
        uint8_t* buffer, uint32_t* size, uint32_t bufferSize, uint8_t selection, uint32_t byteOrder)
        = 0;
    // Reading can have a side effect: with clearChange set, the change flag kept for this client
    // is cleared along with the read, so a later isChanged would no longer report that change.
    virtual int32_t getValue(KVariant* value, uint8_t* statusOut, const char* root, const uint32_t* ids,
        const uint32_t* indexes, uint32_t depth, uint8_t clearChange)
        = 0;
    virtual int32_t getValueByPath(KVariant* value, uint8_t* statusOut, const char* root, const char* path,
        uint32_t pathLength, const uint32_t* indexes, uint32_t indexCount, uint8_t clearChange)
        = 0;
    // The caller states in expectedCount how many values it reckons with, besides giving the range
    // by its first and last indexes, so the two must be kept in step.
    virtual int32_t getValues(KVariantArray* values, uint8_t* statusOut, uint32_t expectedCount, const char* root,
        const uint32_t* ids, const uint32_t* firstIndexes, const uint32_t* lastIndexes, uint32_t depth,
        uint8_t clearChange)
        = 0;
    virtual int32_t getValuesByPath(KVariantArray* values, uint8_t* statusOut, uint32_t expectedCount, const char* root,
        const char* path, uint32_t pathLength, const uint32_t* firstIndexes, const uint32_t* lastIndexes,
        uint32_t indexCount, uint8_t clearChange)
        = 0;
    // Built for stepping through changes: the ids, indexes and depth found by one call become the
    // start position of the next. The start arrays are const and separate from the outputs, so a
    // client can keep its old position while it receives the new one.
    virtual int32_t nextChange(uint32_t* ids, uint32_t* indexes, uint32_t* depth, uint32_t maxDepth, const char* root,
        const uint32_t* startIds, const uint32_t* startIndexes, uint32_t startDepth, uint8_t clearChange)
        = 0;
    // The position travels as text here, but the array indexes still come separately, bounded by
    // maxDepth, and must be carried over to the next call together with the path.
    virtual int32_t nextChangePath(char* buffer, uint32_t bufferSize, uint32_t* indexes, uint32_t* depth,
        uint32_t maxDepth, const char* root, const char* startPath, uint32_t startPathLength,
        const uint32_t* startIndexes, uint32_t startIndexCount, uint8_t clearChange)
        = 0;
    // Stays on one node: the ids are input only, and just the indexes move from call to call.
    // startDepth covers both ids and startIndexes.
    virtual int32_t nextChangedElement(uint32_t* indexes, uint32_t* depth, uint32_t maxDepth, const char* root,
        const uint32_t* ids, const uint32_t* startIndexes, uint32_t startDepth, uint8_t clearChange)
        = 0;
    virtual int32_t nextChangedElementByPath(uint32_t* indexes, uint32_t* depth, uint32_t maxDepth, const char* root,
        const char* path, uint32_t pathLength, const uint32_t* startIndexes, uint32_t indexCount, uint8_t clearChange)
        = 0;
    // Steps like nextChange but follows the import flags, so a client interested in both kinds of
    // change has to make two walks.
    virtual int32_t nextImportChange(uint32_t* ids, uint32_t* indexes, uint32_t* depth, uint32_t maxDepth,
        const char* root, const uint32_t* startIds, const uint32_t* startIndexes, uint32_t startDepth,
        uint8_t clearChange)
        = 0;
    virtual int32_t nextImportChangePath(char* buffer, uint32_t bufferSize, uint32_t* indexes, uint32_t* depth,
        uint32_t maxDepth, const char* root, const char* startPath, uint32_t startPathLength,
        const uint32_t* startIndexes, uint32_t startIndexCount, uint8_t clearChange)
        = 0;
    // Together with the name queries this allows a walk down an unknown tree, level by level,
    // starting from a root.
    virtual int32_t getChildCount(uint32_t* count, const char* root, const uint32_t* ids, uint32_t depth) = 0;
    virtual int32_t getChildCountByPath(uint32_t* count, const char* root, const char* path, uint32_t pathLength) = 0;
    virtual int32_t getName(char* name, const char* root, const uint32_t* ids, uint32_t depth) = 0;
    // Unlike the other ByPath variants, this takes the path of the parent and a child index,
    // because a node's own path already contains its name.
    virtual int32_t getChildNameByPath(
        char* name, const char* root, const char* path, uint32_t pathLength, uint32_t childIndex)
        = 0;
    // Gives the limit for the indexes that the value calls take at this node.
    virtual int32_t getArraySize(uint32_t* size, const char* root, const uint32_t* ids, uint32_t depth) = 0;
    virtual int32_t getArraySizeByPath(uint32_t* size, const char* root, const char* path, uint32_t pathLength) = 0;
    virtual int32_t isParameter(uint8_t* parameter, const char* root, const uint32_t* ids, uint32_t depth) = 0;
    virtual int32_t isParameterByPath(uint8_t* parameter, const char* root, const char* path, uint32_t pathLength) = 0;
    virtual int32_t getType(uint32_t* type, const char* root, const uint32_t* ids, uint32_t depth) = 0;
    virtual int32_t getTypeByPath(uint32_t* type, const char* root, const char* path, uint32_t pathLength) = 0;
    // Limits, default, step and nominal value come back as KVariant, because the type differs from
    // one parameter to the next; getType tells which one applies.
    virtual int32_t getMinimum(KVariant* value, const char* root, const uint32_t* ids, uint32_t depth) = 0;
    virtual int32_t getMinimumByPath(KVariant* value, const char* root, const char* path, uint32_t pathLength) = 0;
    virtual int32_t getMaximum(KVariant* value, const char* root, const uint32_t* ids, uint32_t depth) = 0;
    virtual int32_t getMaximumByPath(KVariant* value, const char* root, const char* path, uint32_t pathLength) = 0;
    virtual int32_t getDefault(KVariant* value, const char* root, const uint32_t* ids, uint32_t depth) = 0;
    virtual int32_t getDefaultByPath(KVariant* value, const char* root, const char* path, uint32_t pathLength) = 0;
    virtual int32_t getStep(KVariant* value, const char* root, const uint32_t* ids, uint32_t depth) = 0;
    virtual int32_t getStepByPath(KVariant* value, const char* root, const char* path, uint32_t pathLength) = 0;
    virtual int32_t getNominal(KVariant* value, const char* root, const uint32_t* ids, uint32_t depth) = 0;
    virtual int32_t getNominalByPath(KVariant* value, const char* root, const char* path, uint32_t pathLength) = 0;
    // getUnit takes no buffer size, so get the length here first and provide a buffer with room
    // for the text and its terminator.
    virtual int32_t getUnitLength(uint32_t* length, const char* root, const uint32_t* ids, uint32_t depth) = 0;
    virtual int32_t getUnitLengthByPath(uint32_t* length, const char* root, const char* path, uint32_t pathLength) = 0;
    virtual int32_t getUnit(char* unit, const char* root, const uint32_t* ids, uint32_t depth) = 0;
    virtual int32_t getUnitByPath(char* unit, const char* root, const char* path, uint32_t pathLength) = 0;
    // Signed, unlike the counts and lengths above, so callers must not store the result in an
    // unsigned variable; the same goes for getKind.
    virtual int32_t getScaling(int32_t* scaling, const char* root, const uint32_t* ids, uint32_t depth) = 0;
    virtual int32_t getScalingByPath(int32_t* scaling, const char* root, const char* path, uint32_t pathLength) = 0;
    virtual int32_t getKind(int32_t* kind, const char* root, const uint32_t* ids, uint32_t depth) = 0;
    virtual int32_t getKindByPath(int32_t* kind, const char* root, const char* path, uint32_t pathLength) = 0;

    // Ends the facade's subscription when it has one.
    virtual ~IFacade() = default;
};

} // namespace DeviceControl
