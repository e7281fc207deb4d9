/*
 * Wraps an MMS::IField behind the general IFacade interface for clients that may look but not
 * change anything. Operations report a status code as their return value and deliver results
 * through pointers supplied by the caller. Many of them come in two forms, one naming a node by
 * ids and depth, the other, with the ByPath suffix, naming it by text. An optional interceptor can
 * be consulted about an operation: the protected helpers prepare the image root name and turn a
 * text path into ids for it, and a last helper judges its result code. The subscription flag, the
 * subscriber key and the client name belong to the single facade object.
 */
#pragma once

#include "devctrl/IFacade.h"

namespace DeviceControl {

// A forward declaration is enough because the class only holds and returns pointers to it. A
// source file that calls the interceptor has to include its full definition.
class IFacadeInterceptor;

// A facade that reads and subscribes but refuses every write with 0x8000000A. Without a field
// every other operation answers 0x80000004. The field and the interceptor are not owned.
class ReadonlyFacade : public IFacade {
public:
    // The size counts the terminating zero, so the longest name kept has 23 characters. A name of
    // 24 characters is dropped as a whole, not shortened.
    static constexpr uint32_t kClientNameSize = 24;

    // A null name, or one of kClientNameSize characters or more, leaves the client name empty.
    ReadonlyFacade(MMS::IField* field, uint32_t subscriberKey, IFacadeInterceptor* interceptor, const char* clientName,
        uint32_t clientNameLength);
    // The override compiles only because the destructor of IFacade is virtual, so deleting through
    // an IFacade pointer ends up here. The field and the interceptor belong to someone else and
    // must stay valid for as long as the facade may use them.
    ~ReadonlyFacade() override;
    // A copy would carry the same subscriber key with a separate subscribed flag, and the two
    // flags could then disagree. Deleting the copy operations also leaves the class without
    // implicit moves, so pass it by pointer or reference.
    ReadonlyFacade(const ReadonlyFacade&) = delete;
    ReadonlyFacade& operator=(const ReadonlyFacade&) = delete;

    // Hands out the borrowed pointer, which is null for a facade without a field. Test it before
    // use and do not delete it.
    MMS::IField* getFieldInterface() const { return m_field; }
    uint32_t getSubscriberKey() const { return m_subscriberKey; }
    // Reports the flag kept in this object and does not ask the field.
    bool isSubscribed() const { return m_subscribed; }
    // Points into the facade's own array, so it is never null but becomes invalid when the facade
    // is destroyed. A name that was not accepted reads as an empty string.
    const char* getClientName() const { return m_clientName; }

    // As int32_t the two codes in the class comment are negative: 0x80000004 is -2147483644 and
    // 0x8000000A is -2147483638. Compare against them with a cast, or the signed and unsigned
    // types get mixed.
    int32_t getState(uint8_t* state) override;
    int32_t getRootState(const char* root, uint8_t* state) override;
    // Takes no key as an argument, because the subscriber key is a property of the facade. A
    // second subscriber therefore needs a facade of its own.
    int32_t subscribe(uint32_t ignoreMask, uint32_t mapCount, uint8_t markAll) override;
    int32_t unsubscribe() override;
    int32_t setOrderNotify(const char* root, MMS::ISetOrderListener* notifier) override;
    int32_t resolvePath(uint32_t* ids, uint32_t* depth, uint32_t maxDepth, const char* root, const char* path,
        uint32_t pathLength) override;
    int32_t getPathText(
        char* buffer, uint32_t bufferSize, const char* root, const uint32_t* ids, uint32_t depth) override;
    int32_t idsFromNodeNumber(
        uint32_t* ids, uint32_t* depth, uint32_t maxDepth, const char* root, uint32_t nodeNumber) override;
    int32_t getNodeNumber(uint32_t* nodeNumber, const char* root, const uint32_t* ids, uint32_t depth) override;
    int32_t addressFromElementNumber(uint32_t* ids, uint32_t* indexes, uint32_t* depth, uint32_t maxDepth,
        const char* root, uint32_t elementNumber) override;
    int32_t pathFromElementNumber(char* buffer, uint32_t bufferSize, uint32_t* indexes, uint32_t* depth,
        uint32_t maxDepth, const char* root, uint32_t elementNumber) override;
    int32_t advanceChangeWriteMap() override;
    int32_t advanceChangeReadMap() override;
    // The new field is delivered through the pointer argument. Its counterpart for giving the copy
    // back is deleteIsolatedCopy, so keep the two calls paired.
    int32_t createIsolatedCopy(MMS::IField** copy) override;
    int32_t deleteIsolatedCopy(MMS::IField* copy) override;

    // From here to resetToDefaults the operations are writes. Their refusal does not depend on the
    // field, so they answer 0x8000000A, not 0x80000004, even when there is none.
    int32_t mergeRootImage(const uint8_t* image, uint32_t imageSize, const uint8_t* filter, uint32_t filterSize,
        const char* root, const uint32_t* ids, const uint32_t* indexes, uint32_t depth, uint8_t mergeMode,
        uint8_t notifyOrigin, uint8_t flags, uint32_t extra) override;
    int32_t mergeRootImageByPath(const uint8_t* image, uint32_t imageSize, const uint8_t* filter, uint32_t filterSize,
        const char* root, const char* path, uint32_t pathLength, const uint32_t* indexes, uint32_t indexCount,
        uint8_t mergeMode, uint8_t notifyOrigin, uint8_t flags, uint32_t extra) override;
    int32_t mergeRootImageInPlace(uint8_t* image, uint32_t imageSize, const uint8_t* filter, uint32_t filterSize,
        const char* root, const uint32_t* ids, const uint32_t* indexes, uint32_t depth, uint8_t mergeMode,
        uint8_t notifyOrigin, uint8_t flags, uint32_t extra) override;
    int32_t mergeRootImageInPlaceByPath(uint8_t* image, uint32_t imageSize, const uint8_t* filter, uint32_t filterSize,
        const char* root, const char* path, uint32_t pathLength, const uint32_t* indexes, uint32_t indexCount,
        uint8_t mergeMode, uint8_t notifyOrigin, uint8_t flags, uint32_t extra) override;
    int32_t mergeFieldImage(const uint8_t* image, uint32_t imageSize, const uint8_t* filter, uint32_t filterSize,
        uint8_t mergeMode, uint8_t notifyOrigin, uint8_t flags, uint32_t extra) override;
    int32_t mergeFieldImageInPlace(uint8_t* image, uint32_t imageSize, const uint8_t* filter, uint32_t filterSize,
        uint8_t mergeMode, uint8_t notifyOrigin, uint8_t flags, uint32_t extra) override;
    // The parameter list has to match IFacade exactly even though the write is refused, since
    // override makes any mismatch a compile error.
    int32_t setValue(const KVariant& value, const char* root, const uint32_t* ids, const uint32_t* indexes,
        uint32_t depth, uint8_t writerTag, uint8_t notifyOrigin, uint8_t rangeMode, uint8_t flags,
        MMS::ISetChecker* writeFilter) override;
    int32_t setValueByPath(const KVariant& value, const char* root, const char* path, uint32_t pathLength,
        const uint32_t* indexes, uint32_t indexCount, uint8_t writerTag, uint8_t notifyOrigin, uint8_t rangeMode,
        uint8_t flags, MMS::ISetChecker* writeFilter) override;
    int32_t setValues(const KVariantArray& values, const char* root, const uint32_t* ids, const uint32_t* firstIndexes,
        const uint32_t* lastIndexes, uint32_t depth, uint8_t writerTag, uint8_t fillFromFirst, uint8_t notifyOrigin,
        uint8_t rangeMode, uint8_t flags, MMS::ISetChecker* writeFilter) override;
    int32_t setValuesByPath(const KVariantArray& values, const char* root, const char* path, uint32_t pathLength,
        const uint32_t* firstIndexes, const uint32_t* lastIndexes, uint32_t indexCount, uint8_t writerTag,
        uint8_t fillFromFirst, uint8_t notifyOrigin, uint8_t rangeMode, uint8_t flags,
        MMS::ISetChecker* writeFilter) override;
    int32_t resetToDefaults(const char* root, uint8_t writerTag, uint8_t notifyOrigin) override;

    int32_t checkValue(
        const KVariant& value, const char* root, const uint32_t* ids, uint32_t depth, uint8_t rangeMode) override;
    int32_t checkValueByPath(
        const KVariant& value, const char* root, const char* path, uint32_t pathLength, uint8_t rangeMode) override;
    // With clearChange a caller can ask for the change mark to be consumed along with the answer,
    // so repeating the call may give a different result.
    int32_t isChanged(uint8_t* changed, const char* root, const uint32_t* ids, const uint32_t* indexes, uint32_t depth,
        uint8_t clearChange) override;
    int32_t isChangedByPath(uint8_t* changed, const char* root, const char* path, uint32_t pathLength,
        const uint32_t* indexes, uint32_t indexCount, uint8_t clearChange) override;
    int32_t isImportFlagged(uint8_t* flagged, const char* root, const uint32_t* ids, const uint32_t* indexes,
        uint32_t depth, uint8_t clearChange) override;
    int32_t isImportFlaggedByPath(uint8_t* flagged, const char* root, const char* path, uint32_t pathLength,
        const uint32_t* indexes, uint32_t indexCount, uint8_t clearChange) override;
    int32_t getRootCount(uint32_t* count) override;
    // No buffer size is passed, so the caller alone is responsible for giving name enough room.
    // The valid indexes depend on the number reported by getRootCount.
    int32_t getRootName(char* name, uint32_t index) override;
    int32_t getImageRootName(char* name, const char* root) override;
    int32_t getMaxDepth(uint32_t* depth, const char* root) override;
    int32_t getElementCount(uint32_t* count, const char* root) override;
    int32_t getPathTextLength(
        uint32_t* length, const char* root, const uint32_t* ids, uint32_t depth, uint8_t withRootName) override;
    int32_t getImportSummary(uint8_t* summary, const char* root) override;
    // Ask for the size first, then provide a buffer of that size to writeNodeImage. Use the same
    // node for both calls.
    int32_t getNodeImageSize(
        uint32_t* size, const char* root, const uint32_t* ids, uint32_t depth, uint8_t allElements) override;
    int32_t getNodeImageSizeByPath(
        uint32_t* size, const char* root, const char* path, uint32_t pathLength, uint8_t allElements) override;
    int32_t getParameterInfo(MMS::ParameterInfo* info, const char* root, const uint32_t* ids, uint32_t depth) override;
    int32_t getParameterInfoByPath(
        MMS::ParameterInfo* info, const char* root, const char* path, uint32_t pathLength) override;
    // The write goes to the caller's buffer and not to the field, which makes this a reading
    // operation despite its name. bufferSize is the room available, while size is an output.
    int32_t writeNodeImage(uint8_t* buffer, uint32_t* size, uint32_t bufferSize, const char* root, const uint32_t* ids,
        const uint32_t* indexes, uint32_t depth, uint8_t selection1, uint8_t selection2, uint32_t byteOrder,
        uint8_t selection3, uint8_t* statusOut) override;
    int32_t writeNodeImageByPath(uint8_t* buffer, uint32_t* size, uint32_t bufferSize, const char* root,
        const char* path, uint32_t pathLength, const uint32_t* indexes, uint32_t indexCount, uint8_t selection1,
        uint8_t selection2, uint32_t byteOrder, uint8_t selection3, uint8_t* statusOut) override;
    int32_t getFieldImageSize(uint32_t* size) override;
    int32_t writeFieldImage(
        uint8_t* buffer, uint32_t* size, uint32_t bufferSize, uint8_t selection, uint32_t byteOrder) override;
    // There is no separate index count, because depth measures ids and indexes alike. At depth 3
    // the caller supplies three ids and three indexes.
    int32_t getValue(KVariant* value, uint8_t* statusOut, const char* root, const uint32_t* ids,
        const uint32_t* indexes, uint32_t depth, uint8_t clearChange) override;
    // A text path does not show its depth to the caller, so the number of supplied indexes is
    // passed separately as indexCount.
    int32_t getValueByPath(KVariant* value, uint8_t* statusOut, const char* root, const char* path, uint32_t pathLength,
        const uint32_t* indexes, uint32_t indexCount, uint8_t clearChange) override;
    // Two index arrays bound the requested elements, and both run parallel to ids.
    int32_t getValues(KVariantArray* values, uint8_t* statusOut, uint32_t expectedCount, const char* root,
        const uint32_t* ids, const uint32_t* firstIndexes, const uint32_t* lastIndexes, uint32_t depth,
        uint8_t clearChange) override;
    int32_t getValuesByPath(KVariantArray* values, uint8_t* statusOut, uint32_t expectedCount, const char* root,
        const char* path, uint32_t pathLength, const uint32_t* firstIndexes, const uint32_t* lastIndexes,
        uint32_t indexCount, uint8_t clearChange) override;
    // The start position and the result have the same form, ids plus indexes plus depth, so a
    // result can serve as the start of the next step. maxDepth limits what may be stored in the
    // output arrays.
    int32_t nextChange(uint32_t* ids, uint32_t* indexes, uint32_t* depth, uint32_t maxDepth, const char* root,
        const uint32_t* startIds, const uint32_t* startIndexes, uint32_t startDepth, uint8_t clearChange) override;
    int32_t nextChangePath(char* buffer, uint32_t bufferSize, uint32_t* indexes, uint32_t* depth, uint32_t maxDepth,
        const char* root, const char* startPath, uint32_t startPathLength, const uint32_t* startIndexes,
        uint32_t startIndexCount, uint8_t clearChange) override;
    // Here ids is an input and only indexes come back, so the search moves between the elements of
    // one node instead of between nodes.
    int32_t nextChangedElement(uint32_t* indexes, uint32_t* depth, uint32_t maxDepth, const char* root,
        const uint32_t* ids, const uint32_t* startIndexes, uint32_t startDepth, uint8_t clearChange) override;
    int32_t nextChangedElementByPath(uint32_t* indexes, uint32_t* depth, uint32_t maxDepth, const char* root,
        const char* path, uint32_t pathLength, const uint32_t* startIndexes, uint32_t indexCount,
        uint8_t clearChange) override;
    int32_t nextImportChange(uint32_t* ids, uint32_t* indexes, uint32_t* depth, uint32_t maxDepth, const char* root,
        const uint32_t* startIds, const uint32_t* startIndexes, uint32_t startDepth, uint8_t clearChange) override;
    int32_t nextImportChangePath(char* buffer, uint32_t bufferSize, uint32_t* indexes, uint32_t* depth,
        uint32_t maxDepth, const char* root, const char* startPath, uint32_t startPathLength,
        const uint32_t* startIndexes, uint32_t startIndexCount, uint8_t clearChange) override;
    int32_t getChildCount(uint32_t* count, const char* root, const uint32_t* ids, uint32_t depth) override;
    int32_t getChildCountByPath(uint32_t* count, const char* root, const char* path, uint32_t pathLength) override;
    int32_t getName(char* name, const char* root, const uint32_t* ids, uint32_t depth) override;
    // Not an exact twin of getName: the path names the parent and childIndex picks the child, so
    // the two forms cannot simply be exchanged. getChildCountByPath gives the number of children
    // for the same path.
    int32_t getChildNameByPath(
        char* name, const char* root, const char* path, uint32_t pathLength, uint32_t childIndex) override;
    int32_t getArraySize(uint32_t* size, const char* root, const uint32_t* ids, uint32_t depth) override;
    int32_t getArraySizeByPath(uint32_t* size, const char* root, const char* path, uint32_t pathLength) override;
    int32_t isParameter(uint8_t* parameter, const char* root, const uint32_t* ids, uint32_t depth) override;
    int32_t isParameterByPath(uint8_t* parameter, const char* root, const char* path, uint32_t pathLength) override;
    int32_t getType(uint32_t* type, const char* root, const uint32_t* ids, uint32_t depth) override;
    int32_t getTypeByPath(uint32_t* type, const char* root, const char* path, uint32_t pathLength) override;
    // From here to getNominalByPath no indexes are taken, so there is one answer for the node as a
    // whole and not one for each array element.
    int32_t getMinimum(KVariant* value, const char* root, const uint32_t* ids, uint32_t depth) override;
    int32_t getMinimumByPath(KVariant* value, const char* root, const char* path, uint32_t pathLength) override;
    int32_t getMaximum(KVariant* value, const char* root, const uint32_t* ids, uint32_t depth) override;
    int32_t getMaximumByPath(KVariant* value, const char* root, const char* path, uint32_t pathLength) override;
    int32_t getDefault(KVariant* value, const char* root, const uint32_t* ids, uint32_t depth) override;
    int32_t getDefaultByPath(KVariant* value, const char* root, const char* path, uint32_t pathLength) override;
    int32_t getStep(KVariant* value, const char* root, const uint32_t* ids, uint32_t depth) override;
    int32_t getStepByPath(KVariant* value, const char* root, const char* path, uint32_t pathLength) override;
    int32_t getNominal(KVariant* value, const char* root, const uint32_t* ids, uint32_t depth) override;
    int32_t getNominalByPath(KVariant* value, const char* root, const char* path, uint32_t pathLength) override;
    // getUnit receives no buffer size, so find out the length here before choosing its buffer.
    int32_t getUnitLength(uint32_t* length, const char* root, const uint32_t* ids, uint32_t depth) override;
    int32_t getUnitLengthByPath(uint32_t* length, const char* root, const char* path, uint32_t pathLength) override;
    int32_t getUnit(char* unit, const char* root, const uint32_t* ids, uint32_t depth) override;
    int32_t getUnitByPath(char* unit, const char* root, const char* path, uint32_t pathLength) override;
    int32_t getScaling(int32_t* scaling, const char* root, const uint32_t* ids, uint32_t depth) override;
    int32_t getScalingByPath(int32_t* scaling, const char* root, const char* path, uint32_t pathLength) override;
    int32_t getKind(int32_t* kind, const char* root, const uint32_t* ids, uint32_t depth) override;
    int32_t getKindByPath(int32_t* kind, const char* root, const char* path, uint32_t pathLength) override;

protected:
    // This sizes the ids array below, so code that fills the array must pass it as the limit. A
    // sixth id would be written past the end.
    static constexpr uint32_t kMaxDepth = 5;

    // The node a ByPath operation names, when an interceptor should be asked about it.
    struct ResolvedPath {
        // Only the first depth entries carry meaning; the rest start as zero.
        uint32_t ids[kMaxDepth] = {};
        // Stays between 0 and kMaxDepth. For a node at depth 3, ids[0] to ids[2] are used, and an
        // operation that needs indexes must come with an indexCount of at least 3.
        uint32_t depth = 0;
    };

    // Gives derived classes read access to the private pointer without letting them replace it.
    // Check for null before calling through it.
    MMS::IField* field() const { return m_field; }
    IFacadeInterceptor* interceptor() const { return m_interceptor; }
    // True with the image root name of root (24 bytes) when the interceptor can be asked.
    bool readImageRootName(const char* root, char* imageRootName) const;
    // True when there is an interceptor and the path names a node; indexCount, when given, must
    // cover the node's depth so the ids form never reads beyond the caller's indexes.
    bool resolveForInterceptor(const char* root, const char* path, uint32_t pathLength, const uint32_t* indexes,
        uint32_t indexCount, bool needsIndexes, ResolvedPath* resolved) const;
    // Static because the decision rests on the result code alone. Sharing one test keeps the
    // operations that consult the interceptor consistent about when its answer counts.
    static bool hasAnswered(int32_t interceptorResult);

private:
    // This pointer, the key and the interceptor have no default value, so every constructor has to
    // set them; otherwise the null checks would read indeterminate values.
    MMS::IField* m_field;
    uint32_t m_subscriberKey;
    // Starts false, so a facade does not count as subscribed until the flag is set.
    bool m_subscribed = false;
    IFacadeInterceptor* m_interceptor;
    // Zero-filled from the start, which makes a rejected name an empty string. Copying at most 23
    // characters leaves the zero at index 23 in place as the terminator.
    char m_clientName[kClientNameSize] = {};
};

} // namespace DeviceControl
