/*
 * Gives one client a view of a field that refuses writes. Calls go on to the field, with the
 * client's subscriber key added where the answer depends on the subscriber. Single values,
 * minimums and maximums are offered to the interceptor first, and the field answers when it
 * declines. The path forms of these three resolve the path to ids and then join the id form, so
 * both take the same route. The facade takes no lock and owns neither field nor interceptor; what
 * it tracks itself is whether its subscription is live.
 */
#include "devctrl/ReadonlyFacade.h"

#include "devctrl/DevCtrlResult.h"
#include "devctrl/IFacadeInterceptor.h"
#include "devctrl/IsolatedFieldCopy.h"
#include "mms/IField.h"

#include <cstring>

namespace DeviceControl {

namespace {
// Passed wherever a path text is produced, so paths come back without the root's name, which the
// caller already supplies as a separate argument.
constexpr uint8_t kNoRootName = 0;
}

// Keeps the field and the interceptor as plain pointers, so both have to outlive the facade.
// Subscribing is a separate step, because it can fail and a constructor has no result to return.
ReadonlyFacade::ReadonlyFacade(MMS::IField* field, uint32_t subscriberKey, IFacadeInterceptor* interceptor,
    const char* clientName, uint32_t clientNameLength)
    : m_field(field)
    , m_subscriberKey(subscriberKey)
    , m_interceptor(interceptor)
{
    // The broker passes the full name with the length of its group: "Engine00/Mixing" with 8
    // stores "Engine00", and a length of 0 stores nothing. A length of kClientNameSize or more is
    // left out whole rather than cut short, since a shortened name could match another group; the
    // strict comparison also keeps a byte for the terminator.
    if (clientName != nullptr && clientNameLength < kClientNameSize)
        std::memcpy(m_clientName, clientName, strnlen(clientName, clientNameLength));
}

ReadonlyFacade::~ReadonlyFacade()
{
    // Leaves no subscription behind under this key. During destruction the call reaches this
    // class's own unsubscribe, not an override in a derived class, and the field must still exist
    // at this point.
    if (m_subscribed)
        unsubscribe();
}

// Prepares the image root name that the interceptor calls need. False means "go straight to the
// field": there is no interceptor, or the root has no such name. The buffer must hold
// kClientNameSize bytes, and the caller must have checked m_field.
bool ReadonlyFacade::readImageRootName(const char* root, char* imageRootName) const
{
    // Cleared in full first, so the interceptor gets a terminated name even if the field writes
    // fewer bytes.
    std::memset(imageRootName, 0, kClientNameSize);
    return m_interceptor != nullptr && m_field->getImageRootName(imageRootName, root) >= 0;
}

// Translates a path into ids so that a path call can use the id form and its interceptor step.
// False is not an error for the client: the caller then passes the untouched path to the field,
// and a bad path gets the field's own error code.
bool ReadonlyFacade::resolveForInterceptor(const char* root, const char* path, uint32_t pathLength,
    const uint32_t* indexes, uint32_t indexCount, bool needsIndexes, ResolvedPath* resolved) const
{
    // Without an interceptor the field can resolve the path itself, so resolving it here would do
    // the work twice.
    if (m_interceptor == nullptr)
        return false;
    if (m_field->resolvePath(resolved->ids, &resolved->depth, kMaxDepth, root, path, pathLength) < 0)
        return false;
    // The id form takes no index count, so the indexes must reach the resolved depth. A path of
    // depth 3 with 2 indexes is left to the field, which is told the count.
    return !needsIndexes || (indexes != nullptr && indexCount >= resolved->depth);
}

// Results 0, 1 and 5 count as answered; 4 is kDeclined, and -1 is negative, so both send the call
// on to the field.
bool ReadonlyFacade::hasAnswered(int32_t interceptorResult)
{
    return interceptorResult >= 0 && interceptorResult != IFacadeInterceptor::kDeclined;
}

// ---- state, subscription and addresses ------------------------------------------------------

int32_t ReadonlyFacade::getState(uint8_t* state)
{
    // The same guard opens the other forwarding methods: a facade without a field answers
    // kResultWrongState and leaves the output arguments alone.
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->getState(state);
}

int32_t ReadonlyFacade::getRootState(const char* root, uint8_t* state)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->getRootState(root, state);
}

// Subscribes under the key fixed at construction, so one facade stands for one subscriber. The
// field expects the key as its second argument, between the ignore mask and the map count.
int32_t ReadonlyFacade::subscribe(uint32_t ignoreMask, uint32_t mapCount, uint8_t markAll)
{
    if (m_field == nullptr)
        return kResultWrongState;
    const int32_t result = m_field->subscribe(ignoreMask, m_subscriberKey, mapCount, markAll);
    // Zero and positive results both count as success. A failed repeat leaves the flag as it was,
    // so an earlier subscription is still ended by the destructor.
    if (result >= 0)
        m_subscribed = true;
    return result;
}

int32_t ReadonlyFacade::unsubscribe()
{
    if (m_field == nullptr)
        return kResultWrongState;
    const int32_t result = m_field->unsubscribe(m_subscriberKey);
    // Cleared on success only; after a failure the destructor tries once more.
    if (result >= 0)
        m_subscribed = false;
    return result;
}

// Carries no subscriber key and is not undone by the destructor: only the subscription is tied to
// the facade's lifetime.
int32_t ReadonlyFacade::setOrderNotify(const char* root, MMS::ISetOrderListener* notifier)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->setOrderNotify(root, notifier);
}

// The ids and depth returned here fit the id forms of the other methods, which saves resolving the
// same path on each call. maxDepth is the room in ids.
int32_t ReadonlyFacade::resolvePath(
    uint32_t* ids, uint32_t* depth, uint32_t maxDepth, const char* root, const char* path, uint32_t pathLength)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->resolvePath(ids, depth, maxDepth, root, path, pathLength);
}

int32_t ReadonlyFacade::getPathText(
    char* buffer, uint32_t bufferSize, const char* root, const uint32_t* ids, uint32_t depth)
{
    if (m_field == nullptr)
        return kResultWrongState;
    // To size the buffer with getPathTextLength, pass 0 as its withRootName, since the text is
    // requested without the root's name here.
    return m_field->getPathText(buffer, bufferSize, root, ids, depth, kNoRootName);
}

int32_t ReadonlyFacade::idsFromNodeNumber(
    uint32_t* ids, uint32_t* depth, uint32_t maxDepth, const char* root, uint32_t nodeNumber)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->idsFromNodeNumber(ids, depth, maxDepth, root, nodeNumber);
}

// Goes the opposite way to idsFromNodeNumber: an id path goes in and a single number comes out.
int32_t ReadonlyFacade::getNodeNumber(uint32_t* nodeNumber, const char* root, const uint32_t* ids, uint32_t depth)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->getNodeNumber(nodeNumber, root, ids, depth);
}

// An element is one entry of a node, so its address needs an index beside each id. One maxDepth
// covers both arrays, and the smaller of the two sets its value.
int32_t ReadonlyFacade::addressFromElementNumber(
    uint32_t* ids, uint32_t* indexes, uint32_t* depth, uint32_t maxDepth, const char* root, uint32_t elementNumber)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->addressFromElementNumber(ids, indexes, depth, maxDepth, root, elementNumber);
}

// Two limits apply here: bufferSize bounds the text and maxDepth bounds the indexes.
int32_t ReadonlyFacade::pathFromElementNumber(char* buffer, uint32_t bufferSize, uint32_t* indexes, uint32_t* depth,
    uint32_t maxDepth, const char* root, uint32_t elementNumber)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->pathFromElementNumber(
        buffer, bufferSize, indexes, depth, maxDepth, root, elementNumber, kNoRootName);
}

// The write map and the read map are advanced by separate calls, each for this facade's key, so a
// client can go on reading one map while changes collect in another.
int32_t ReadonlyFacade::advanceChangeWriteMap()
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->advanceChangeWriteMap(m_subscriberKey);
}

int32_t ReadonlyFacade::advanceChangeReadMap()
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->advanceChangeReadMap(m_subscriberKey);
}

// The output pointer is checked before the field, so a null pointer answers kResultBadArgument
// even on a facade without a field. The copy is subscribed under this facade's key, which lets the
// client keep using the same key on it.
int32_t ReadonlyFacade::createIsolatedCopy(MMS::IField** copy)
{
    if (copy == nullptr)
        return kResultBadArgument;
    if (m_field == nullptr)
        return kResultWrongState;
    return IsolatedFieldCopy::create(copy, *m_field, m_subscriberKey);
}

// Answers kResultOk for a null copy too, because destroy ignores it. A facade without a field
// refuses and leaves the copy allocated.
int32_t ReadonlyFacade::deleteIsolatedCopy(MMS::IField* copy)
{
    if (m_field == nullptr)
        return kResultWrongState;
    IsolatedFieldCopy::destroy(copy);
    return kResultOk;
}

// ---- writes: refused here, forwarded by ReadwriteFacade -------------------------------------

int32_t ReadonlyFacade::mergeRootImage(const uint8_t*, uint32_t, const uint8_t*, uint32_t, const char*, const uint32_t*,
    const uint32_t*, uint32_t, uint8_t, uint8_t, uint8_t, uint32_t)
{
    // Refused before an argument or the field is looked at, so even a facade without a field
    // answers kResultNotSupported here and not kResultWrongState.
    return kResultNotSupported;
}

int32_t ReadonlyFacade::mergeRootImageByPath(const uint8_t*, uint32_t, const uint8_t*, uint32_t, const char*,
    const char*, uint32_t, const uint32_t*, uint32_t, uint8_t, uint8_t, uint8_t, uint32_t)
{
    return kResultNotSupported;
}

// The buffer is writable because the in-place form may work inside it; the refusal leaves its
// bytes untouched.
int32_t ReadonlyFacade::mergeRootImageInPlace(uint8_t*, uint32_t, const uint8_t*, uint32_t, const char*,
    const uint32_t*, const uint32_t*, uint32_t, uint8_t, uint8_t, uint8_t, uint32_t)
{
    return kResultNotSupported;
}

int32_t ReadonlyFacade::mergeRootImageInPlaceByPath(uint8_t*, uint32_t, const uint8_t*, uint32_t, const char*,
    const char*, uint32_t, const uint32_t*, uint32_t, uint8_t, uint8_t, uint8_t, uint32_t)
{
    return kResultNotSupported;
}

int32_t ReadonlyFacade::mergeFieldImage(
    const uint8_t*, uint32_t, const uint8_t*, uint32_t, uint8_t, uint8_t, uint8_t, uint32_t)
{
    return kResultNotSupported;
}

int32_t ReadonlyFacade::mergeFieldImageInPlace(
    uint8_t*, uint32_t, const uint8_t*, uint32_t, uint8_t, uint8_t, uint8_t, uint32_t)
{
    return kResultNotSupported;
}

// The interceptor's interceptSetValue is not asked on this path, so an interceptor can't make a
// read-only facade accept a value.
int32_t ReadonlyFacade::setValue(const KVariant&, const char*, const uint32_t*, const uint32_t*, uint32_t, uint8_t,
    uint8_t, uint8_t, uint8_t, MMS::ISetChecker*)
{
    return kResultNotSupported;
}

int32_t ReadonlyFacade::setValueByPath(const KVariant&, const char*, const char*, uint32_t, const uint32_t*, uint32_t,
    uint8_t, uint8_t, uint8_t, uint8_t, MMS::ISetChecker*)
{
    return kResultNotSupported;
}

int32_t ReadonlyFacade::setValues(const KVariantArray&, const char*, const uint32_t*, const uint32_t*, const uint32_t*,
    uint32_t, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t, MMS::ISetChecker*)
{
    return kResultNotSupported;
}

int32_t ReadonlyFacade::setValuesByPath(const KVariantArray&, const char*, const char*, uint32_t, const uint32_t*,
    const uint32_t*, uint32_t, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t, MMS::ISetChecker*)
{
    return kResultNotSupported;
}

// Takes no value from the caller but would still change the field, so it is refused with the other
// writes.
int32_t ReadonlyFacade::resetToDefaults(const char*, uint8_t, uint8_t)
{
    return kResultNotSupported;
}

// ---- checks, flags and structure ------------------------------------------------------------

int32_t ReadonlyFacade::checkValue(
    const KVariant& value, const char* root, const uint32_t* ids, uint32_t depth, uint8_t rangeMode)
{
    if (m_field == nullptr)
        return kResultWrongState;
    // The interceptor is not consulted, so the verdict rests on the field's own limits even where
    // getMinimum or getMaximum would be answered by the interceptor.
    return m_field->checkValue(value, root, ids, depth, rangeMode);
}

int32_t ReadonlyFacade::checkValueByPath(
    const KVariant& value, const char* root, const char* path, uint32_t pathLength, uint8_t rangeMode)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->checkValueByPath(value, root, path, pathLength, rangeMode);
}

// The key picks whose change state is read. With clearChange set, the query may also alter that
// state, so two identical calls in a row need not agree.
int32_t ReadonlyFacade::isChanged(uint8_t* changed, const char* root, const uint32_t* ids, const uint32_t* indexes,
    uint32_t depth, uint8_t clearChange)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->isChanged(changed, root, ids, indexes, depth, clearChange, m_subscriberKey);
}

// The path goes to the field as text. Resolving it here would gain nothing, because change queries
// have no interceptor step.
int32_t ReadonlyFacade::isChangedByPath(uint8_t* changed, const char* root, const char* path, uint32_t pathLength,
    const uint32_t* indexes, uint32_t indexCount, uint8_t clearChange)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->isChangedByPath(changed, root, path, pathLength, indexes, indexCount, clearChange, m_subscriberKey);
}

// Import flags have their own calls beside the change flags; the arguments are the same, so a
// caller that picks the wrong one gets no help from the compiler.
int32_t ReadonlyFacade::isImportFlagged(uint8_t* flagged, const char* root, const uint32_t* ids,
    const uint32_t* indexes, uint32_t depth, uint8_t clearChange)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->isImportFlagged(flagged, root, ids, indexes, depth, clearChange, m_subscriberKey);
}

int32_t ReadonlyFacade::isImportFlaggedByPath(uint8_t* flagged, const char* root, const char* path, uint32_t pathLength,
    const uint32_t* indexes, uint32_t indexCount, uint8_t clearChange)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->isImportFlaggedByPath(
        flagged, root, path, pathLength, indexes, indexCount, clearChange, m_subscriberKey);
}

int32_t ReadonlyFacade::getRootCount(uint32_t* count)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->getRootCount(count);
}

// The index counts from 0 up to one less than getRootCount. No buffer size is passed, so the
// caller has to provide the room; IsolatedFieldCopy uses 24 characters and a terminator.
int32_t ReadonlyFacade::getRootName(char* name, uint32_t index)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->getRootName(name, index);
}

// Gives clients the same name that readImageRootName hands to the interceptor.
int32_t ReadonlyFacade::getImageRootName(char* name, const char* root)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->getImageRootName(name, root);
}

int32_t ReadonlyFacade::getMaxDepth(uint32_t* depth, const char* root)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->getMaxDepth(depth, root);
}

int32_t ReadonlyFacade::getElementCount(uint32_t* count, const char* root)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->getElementCount(count, root);
}

// The caller chooses whether the root's name is counted, unlike in the text calls, where it is
// left out.
int32_t ReadonlyFacade::getPathTextLength(
    uint32_t* length, const char* root, const uint32_t* ids, uint32_t depth, uint8_t withRootName)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->getPathTextLength(length, root, ids, depth, withRootName);
}

// The summary covers a whole root for this subscriber, which can spare a scan with
// nextImportChange when there is nothing to find.
int32_t ReadonlyFacade::getImportSummary(uint8_t* summary, const char* root)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->getImportSummary(summary, root, m_subscriberKey);
}

// ---- images ---------------------------------------------------------------------------------

int32_t ReadonlyFacade::getNodeImageSize(
    uint32_t* size, const char* root, const uint32_t* ids, uint32_t depth, uint8_t allElements)
{
    if (m_field == nullptr)
        return kResultWrongState;
    // Ask for the size first and allocate that much before writeNodeImage, with the same address
    // in both calls.
    return m_field->getNodeImageSize(size, root, ids, depth, allElements);
}

int32_t ReadonlyFacade::getNodeImageSizeByPath(
    uint32_t* size, const char* root, const char* path, uint32_t pathLength, uint8_t allElements)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->getNodeImageSizeByPath(size, root, path, pathLength, allElements);
}

int32_t ReadonlyFacade::getParameterInfo(
    MMS::ParameterInfo* info, const char* root, const uint32_t* ids, uint32_t depth)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->getParameterInfo(info, root, ids, depth);
}

int32_t ReadonlyFacade::getParameterInfoByPath(
    MMS::ParameterInfo* info, const char* root, const char* path, uint32_t pathLength)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->getParameterInfoByPath(info, root, path, pathLength);
}

int32_t ReadonlyFacade::writeNodeImage(uint8_t* buffer, uint32_t* size, uint32_t bufferSize, const char* root,
    const uint32_t* ids, const uint32_t* indexes, uint32_t depth, uint8_t selection1, uint8_t selection2,
    uint32_t byteOrder, uint8_t selection3, uint8_t* statusOut)
{
    if (m_field == nullptr)
        return kResultWrongState;
    // The key sits between byteOrder and selection3 in the field's argument list. These are all
    // integers that convert silently, so a swapped order would still compile.
    return m_field->writeNodeImage(buffer, size, bufferSize, root, ids, indexes, depth, selection1, selection2,
        byteOrder, m_subscriberKey, selection3, statusOut);
}

// Has both a path length and an index count because neither the text nor the index array carries
// its own end; the rest matches the id form.
int32_t ReadonlyFacade::writeNodeImageByPath(uint8_t* buffer, uint32_t* size, uint32_t bufferSize, const char* root,
    const char* path, uint32_t pathLength, const uint32_t* indexes, uint32_t indexCount, uint8_t selection1,
    uint8_t selection2, uint32_t byteOrder, uint8_t selection3, uint8_t* statusOut)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->writeNodeImageByPath(buffer, size, bufferSize, root, path, pathLength, indexes, indexCount,
        selection1, selection2, byteOrder, m_subscriberKey, selection3, statusOut);
}

int32_t ReadonlyFacade::getFieldImageSize(uint32_t* size)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->getFieldImageSize(size);
}

// Covers the field as a whole, so there is no root, address or status to pass. The key still goes
// along because an image can depend on the subscriber's state.
int32_t ReadonlyFacade::writeFieldImage(
    uint8_t* buffer, uint32_t* size, uint32_t bufferSize, uint8_t selection, uint32_t byteOrder)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->writeFieldImage(buffer, size, bufferSize, selection, byteOrder, m_subscriberKey);
}

// ---- values and change scans ----------------------------------------------------------------

int32_t ReadonlyFacade::getValue(KVariant* value, uint8_t* statusOut, const char* root, const uint32_t* ids,
    const uint32_t* indexes, uint32_t depth, uint8_t clearChange)
{
    if (m_field == nullptr)
        return kResultWrongState;
    char imageRootName[kClientNameSize];
    // The order of the two tests matters: a successful name lookup also proves that m_interceptor
    // is not null. An answer of 2 from the interceptor reaches the client as kResultOk, so its
    // positive codes stay inside the facade.
    if (readImageRootName(root, imageRootName)
        && hasAnswered(m_interceptor->interceptGetValue(
            value, statusOut, m_clientName, imageRootName, root, ids, indexes, depth, clearChange, m_subscriberKey)))
        return kResultOk;
    // Reached without an interceptor, without an image root name, or after a refusal; the field
    // then gets the caller's original arguments.
    return m_field->getValue(value, statusOut, root, ids, indexes, depth, clearChange, m_subscriberKey);
}

int32_t ReadonlyFacade::getValueByPath(KVariant* value, uint8_t* statusOut, const char* root, const char* path,
    uint32_t pathLength, const uint32_t* indexes, uint32_t indexCount, uint8_t clearChange)
{
    if (m_field == nullptr)
        return kResultWrongState;
    ResolvedPath resolved;
    // The call names ReadonlyFacade's own getValue, so an override in a derived class is not
    // entered. The interceptor is asked there, and if it declines, the field reads by the ids
    // found here.
    if (resolveForInterceptor(root, path, pathLength, indexes, indexCount, true, &resolved))
        return ReadonlyFacade::getValue(value, statusOut, root, resolved.ids, indexes, resolved.depth, clearChange);
    // The field resolves the path once more on this route and reports what is wrong with it or
    // with the index count.
    return m_field->getValueByPath(
        value, statusOut, root, path, pathLength, indexes, indexCount, clearChange, m_subscriberKey);
}

// Reads a range of elements between two index lists that share one depth. The interceptor is not
// asked for ranges, so an element can read differently here than through getValue.
int32_t ReadonlyFacade::getValues(KVariantArray* values, uint8_t* statusOut, uint32_t expectedCount, const char* root,
    const uint32_t* ids, const uint32_t* firstIndexes, const uint32_t* lastIndexes, uint32_t depth, uint8_t clearChange)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->getValues(
        values, statusOut, expectedCount, root, ids, firstIndexes, lastIndexes, depth, clearChange, m_subscriberKey);
}

// Both index lists are measured by the one indexCount, so they must have the same length.
int32_t ReadonlyFacade::getValuesByPath(KVariantArray* values, uint8_t* statusOut, uint32_t expectedCount,
    const char* root, const char* path, uint32_t pathLength, const uint32_t* firstIndexes, const uint32_t* lastIndexes,
    uint32_t indexCount, uint8_t clearChange)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->getValuesByPath(values, statusOut, expectedCount, root, path, pathLength, firstIndexes, lastIndexes,
        indexCount, clearChange, m_subscriberKey);
}

// The found address has the same shape as the start address, ids with indexes and a depth, so one
// result can serve as the start of the next call.
int32_t ReadonlyFacade::nextChange(uint32_t* ids, uint32_t* indexes, uint32_t* depth, uint32_t maxDepth,
    const char* root, const uint32_t* startIds, const uint32_t* startIndexes, uint32_t startDepth, uint8_t clearChange)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->nextChange(
        ids, indexes, depth, maxDepth, root, startIds, startIndexes, startDepth, clearChange, m_subscriberKey);
}

// The result is a path without the root's name, the same form as startPath, so a scan can feed it
// back in together with the indexes.
int32_t ReadonlyFacade::nextChangePath(char* buffer, uint32_t bufferSize, uint32_t* indexes, uint32_t* depth,
    uint32_t maxDepth, const char* root, const char* startPath, uint32_t startPathLength, const uint32_t* startIndexes,
    uint32_t startIndexCount, uint8_t clearChange)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->nextChangePath(buffer, bufferSize, indexes, depth, maxDepth, root, startPath, startPathLength,
        startIndexes, startIndexCount, clearChange, m_subscriberKey, kNoRootName);
}

// The ids are input only: the scan stays on one node and moves through its elements, so just the
// indexes and the depth come back.
int32_t ReadonlyFacade::nextChangedElement(uint32_t* indexes, uint32_t* depth, uint32_t maxDepth, const char* root,
    const uint32_t* ids, const uint32_t* startIndexes, uint32_t startDepth, uint8_t clearChange)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->nextChangedElement(
        indexes, depth, maxDepth, root, ids, startIndexes, startDepth, clearChange, m_subscriberKey);
}

// The start is given by indexCount instead of a depth, because the depth is known only after the
// path has been resolved.
int32_t ReadonlyFacade::nextChangedElementByPath(uint32_t* indexes, uint32_t* depth, uint32_t maxDepth,
    const char* root, const char* path, uint32_t pathLength, const uint32_t* startIndexes, uint32_t indexCount,
    uint8_t clearChange)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->nextChangedElementByPath(
        indexes, depth, maxDepth, root, path, pathLength, startIndexes, indexCount, clearChange, m_subscriberKey);
}

// Walks the import flags in the way nextChange walks the change flags. The two scans take the same
// arguments but need separate start addresses, since each finds its own elements.
int32_t ReadonlyFacade::nextImportChange(uint32_t* ids, uint32_t* indexes, uint32_t* depth, uint32_t maxDepth,
    const char* root, const uint32_t* startIds, const uint32_t* startIndexes, uint32_t startDepth, uint8_t clearChange)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->nextImportChange(
        ids, indexes, depth, maxDepth, root, startIds, startIndexes, startDepth, clearChange, m_subscriberKey);
}

// Needs room for both the text and the indexes, because a path alone does not say which element of
// an array is meant.
int32_t ReadonlyFacade::nextImportChangePath(char* buffer, uint32_t bufferSize, uint32_t* indexes, uint32_t* depth,
    uint32_t maxDepth, const char* root, const char* startPath, uint32_t startPathLength, const uint32_t* startIndexes,
    uint32_t startIndexCount, uint8_t clearChange)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->nextImportChangePath(buffer, bufferSize, indexes, depth, maxDepth, root, startPath, startPathLength,
        startIndexes, startIndexCount, clearChange, m_subscriberKey, kNoRootName);
}

// ---- nodes and attributes -------------------------------------------------------------------

int32_t ReadonlyFacade::getChildCount(uint32_t* count, const char* root, const uint32_t* ids, uint32_t depth)
{
    // The node and attribute queries from here on pass no subscriber key. Apart from the
    // interceptor, which is given the client's name for minimums and maximums, the answer does not
    // depend on who asks.
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->getChildCount(count, root, ids, depth);
}

int32_t ReadonlyFacade::getChildCountByPath(uint32_t* count, const char* root, const char* path, uint32_t pathLength)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->getChildCountByPath(count, root, path, pathLength);
}

int32_t ReadonlyFacade::getName(char* name, const char* root, const uint32_t* ids, uint32_t depth)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->getName(name, root, ids, depth);
}

// Not the path twin of getName: that one names the addressed node itself, while this one names a
// child chosen by its index below the path. getChildCountByPath gives the number of children.
int32_t ReadonlyFacade::getChildNameByPath(
    char* name, const char* root, const char* path, uint32_t pathLength, uint32_t childIndex)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->getChildNameByPath(name, root, path, pathLength, childIndex);
}

int32_t ReadonlyFacade::getArraySize(uint32_t* size, const char* root, const uint32_t* ids, uint32_t depth)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->getArraySize(size, root, ids, depth);
}

int32_t ReadonlyFacade::getArraySizeByPath(uint32_t* size, const char* root, const char* path, uint32_t pathLength)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->getArraySizeByPath(size, root, path, pathLength);
}

// The answer is written to *parameter; the return value only tells whether the query worked, so it
// must not be used as the yes or no.
int32_t ReadonlyFacade::isParameter(uint8_t* parameter, const char* root, const uint32_t* ids, uint32_t depth)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->isParameter(parameter, root, ids, depth);
}

int32_t ReadonlyFacade::isParameterByPath(uint8_t* parameter, const char* root, const char* path, uint32_t pathLength)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->isParameterByPath(parameter, root, path, pathLength);
}

int32_t ReadonlyFacade::getType(uint32_t* type, const char* root, const uint32_t* ids, uint32_t depth)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->getType(type, root, ids, depth);
}

int32_t ReadonlyFacade::getTypeByPath(uint32_t* type, const char* root, const char* path, uint32_t pathLength)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->getTypeByPath(type, root, path, pathLength);
}

// Takes no indexes, so a limit applies to the node and is shared by the elements of an array.
int32_t ReadonlyFacade::getMinimum(KVariant* value, const char* root, const uint32_t* ids, uint32_t depth)
{
    if (m_field == nullptr)
        return kResultWrongState;
    char imageRootName[kClientNameSize];
    // Same gate as in getValue: no interceptor or no image root name goes directly to the field,
    // and a positive answer is reported as kResultOk.
    if (readImageRootName(root, imageRootName)
        && hasAnswered(m_interceptor->interceptGetMinimum(value, m_clientName, imageRootName, root, ids, depth)))
        return kResultOk;
    return m_field->getMinimum(value, root, ids, depth);
}

int32_t ReadonlyFacade::getMinimumByPath(KVariant* value, const char* root, const char* path, uint32_t pathLength)
{
    if (m_field == nullptr)
        return kResultWrongState;
    ResolvedPath resolved;
    // No indexes are needed for a limit, hence the null list, the 0 and the false: a resolved path
    // is enough to take the id form.
    if (resolveForInterceptor(root, path, pathLength, nullptr, 0, false, &resolved))
        return ReadonlyFacade::getMinimum(value, root, resolved.ids, resolved.depth);
    return m_field->getMinimumByPath(value, root, path, pathLength);
}

int32_t ReadonlyFacade::getMaximum(KVariant* value, const char* root, const uint32_t* ids, uint32_t depth)
{
    if (m_field == nullptr)
        return kResultWrongState;
    char imageRootName[kClientNameSize];
    // Asked independently of the minimum. An interceptor may answer one and decline the other, so
    // the two limits of a node can come from different sources.
    if (readImageRootName(root, imageRootName)
        && hasAnswered(m_interceptor->interceptGetMaximum(value, m_clientName, imageRootName, root, ids, depth)))
        return kResultOk;
    return m_field->getMaximum(value, root, ids, depth);
}

int32_t ReadonlyFacade::getMaximumByPath(KVariant* value, const char* root, const char* path, uint32_t pathLength)
{
    if (m_field == nullptr)
        return kResultWrongState;
    ResolvedPath resolved;
    // As with the minimum, the call is bound to this class's own version and does not pass through
    // an override.
    if (resolveForInterceptor(root, path, pathLength, nullptr, 0, false, &resolved))
        return ReadonlyFacade::getMaximum(value, root, resolved.ids, resolved.depth);
    return m_field->getMaximumByPath(value, root, path, pathLength);
}

// The interceptor interface has no operation for defaults, steps or nominals. They come from the
// field even when the limits are replaced, so a default may lie outside a range given by the
// interceptor.
int32_t ReadonlyFacade::getDefault(KVariant* value, const char* root, const uint32_t* ids, uint32_t depth)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->getDefault(value, root, ids, depth);
}

// Without an interceptor step there is no use for resolved ids here, so the text goes on as it is.
int32_t ReadonlyFacade::getDefaultByPath(KVariant* value, const char* root, const char* path, uint32_t pathLength)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->getDefaultByPath(value, root, path, pathLength);
}

int32_t ReadonlyFacade::getStep(KVariant* value, const char* root, const uint32_t* ids, uint32_t depth)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->getStep(value, root, ids, depth);
}

int32_t ReadonlyFacade::getStepByPath(KVariant* value, const char* root, const char* path, uint32_t pathLength)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->getStepByPath(value, root, path, pathLength);
}

int32_t ReadonlyFacade::getNominal(KVariant* value, const char* root, const uint32_t* ids, uint32_t depth)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->getNominal(value, root, ids, depth);
}

int32_t ReadonlyFacade::getNominalByPath(KVariant* value, const char* root, const char* path, uint32_t pathLength)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->getNominalByPath(value, root, path, pathLength);
}

// Call this before getUnit, which takes a bare buffer without a size and relies on the caller to
// have made enough room.
int32_t ReadonlyFacade::getUnitLength(uint32_t* length, const char* root, const uint32_t* ids, uint32_t depth)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->getUnitLength(length, root, ids, depth);
}

int32_t ReadonlyFacade::getUnitLengthByPath(uint32_t* length, const char* root, const char* path, uint32_t pathLength)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->getUnitLengthByPath(length, root, path, pathLength);
}

int32_t ReadonlyFacade::getUnit(char* unit, const char* root, const uint32_t* ids, uint32_t depth)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->getUnit(unit, root, ids, depth);
}

// The same rule holds for the path form: the length comes from getUnitLengthByPath with the same
// path.
int32_t ReadonlyFacade::getUnitByPath(char* unit, const char* root, const char* path, uint32_t pathLength)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->getUnitByPath(unit, root, path, pathLength);
}

int32_t ReadonlyFacade::getScaling(int32_t* scaling, const char* root, const uint32_t* ids, uint32_t depth)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->getScaling(scaling, root, ids, depth);
}

int32_t ReadonlyFacade::getScalingByPath(int32_t* scaling, const char* root, const char* path, uint32_t pathLength)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->getScalingByPath(scaling, root, path, pathLength);
}

// The kind is written through an int32_t pointer and the type through a uint32_t pointer, so
// handing one query the other's variable does not compile.
int32_t ReadonlyFacade::getKind(int32_t* kind, const char* root, const uint32_t* ids, uint32_t depth)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->getKind(kind, root, ids, depth);
}

int32_t ReadonlyFacade::getKindByPath(int32_t* kind, const char* root, const char* path, uint32_t pathLength)
{
    if (m_field == nullptr)
        return kResultWrongState;
    return m_field->getKindByPath(kind, root, path, pathLength);
}

} // namespace DeviceControl
