/*
 * Forwards image merges, value writes and resets to the field behind the facade, adding the
 * facade's subscriber key as the writer's key. A facade without a field answers kResultWrongState
 * before any argument is used. Single-value writes take a detour: setValue offers the write to the
 * interceptor and reaches the field only when that gave no answer, and setValueByPath turns its
 * path into ids and goes through setValue when it can. Array writes, merges and resets go to the
 * field directly.
 */
#include "devctrl/ReadwriteFacade.h"

#include "devctrl/DevCtrlResult.h"
#include "devctrl/IFacadeInterceptor.h"
#include "mms/IField.h"

namespace DeviceControl {

namespace {
// Runs written through a facade go to the channel linker like any other write.
constexpr uint8_t kLinkGroupAsUsual = 0;
}

// The field's result is handed back unchanged. mergeMode, notifyOrigin and flags are three uint8_t
// arguments in a row, so the compiler would accept them swapped; keep their order when changing
// the call. The key goes in just before extra.
int32_t ReadwriteFacade::mergeRootImage(const uint8_t* image, uint32_t imageSize, const uint8_t* filter,
    uint32_t filterSize, const char* root, const uint32_t* ids, const uint32_t* indexes, uint32_t depth,
    uint8_t mergeMode, uint8_t notifyOrigin, uint8_t flags, uint32_t extra)
{
    if (field() == nullptr)
        return kResultWrongState;
    return field()->mergeRootImage(image, imageSize, filter, filterSize, root, ids, indexes, depth, mergeMode,
        notifyOrigin, flags, getSubscriberKey(), extra);
}

// A path with its own length replaces the ids here, and indexCount takes the place of depth.
int32_t ReadwriteFacade::mergeRootImageByPath(const uint8_t* image, uint32_t imageSize, const uint8_t* filter,
    uint32_t filterSize, const char* root, const char* path, uint32_t pathLength, const uint32_t* indexes,
    uint32_t indexCount, uint8_t mergeMode, uint8_t notifyOrigin, uint8_t flags, uint32_t extra)
{
    if (field() == nullptr)
        return kResultWrongState;
    return field()->mergeRootImageByPath(image, imageSize, filter, filterSize, root, path, pathLength, indexes,
        indexCount, mergeMode, notifyOrigin, flags, getSubscriberKey(), extra);
}

// The image is not const in this variant: the field gets the caller's own buffer, with no copy
// made here, so a caller must not count on its bytes staying the same.
int32_t ReadwriteFacade::mergeRootImageInPlace(uint8_t* image, uint32_t imageSize, const uint8_t* filter,
    uint32_t filterSize, const char* root, const uint32_t* ids, const uint32_t* indexes, uint32_t depth,
    uint8_t mergeMode, uint8_t notifyOrigin, uint8_t flags, uint32_t extra)
{
    if (field() == nullptr)
        return kResultWrongState;
    return field()->mergeRootImageInPlace(image, imageSize, filter, filterSize, root, ids, indexes, depth, mergeMode,
        notifyOrigin, flags, getSubscriberKey(), extra);
}

// The path is passed on unresolved, since merges are not offered to the interceptor and nothing
// here needs the ids.
int32_t ReadwriteFacade::mergeRootImageInPlaceByPath(uint8_t* image, uint32_t imageSize, const uint8_t* filter,
    uint32_t filterSize, const char* root, const char* path, uint32_t pathLength, const uint32_t* indexes,
    uint32_t indexCount, uint8_t mergeMode, uint8_t notifyOrigin, uint8_t flags, uint32_t extra)
{
    if (field() == nullptr)
        return kResultWrongState;
    return field()->mergeRootImageInPlaceByPath(image, imageSize, filter, filterSize, root, path, pathLength, indexes,
        indexCount, mergeMode, notifyOrigin, flags, getSubscriberKey(), extra);
}

int32_t ReadwriteFacade::mergeFieldImage(const uint8_t* image, uint32_t imageSize, const uint8_t* filter,
    uint32_t filterSize, uint8_t mergeMode, uint8_t notifyOrigin, uint8_t flags, uint32_t extra)
{
    if (field() == nullptr)
        return kResultWrongState;
    return field()->mergeFieldImage(
        image, imageSize, filter, filterSize, mergeMode, notifyOrigin, flags, getSubscriberKey(), extra);
}

int32_t ReadwriteFacade::mergeFieldImageInPlace(uint8_t* image, uint32_t imageSize, const uint8_t* filter,
    uint32_t filterSize, uint8_t mergeMode, uint8_t notifyOrigin, uint8_t flags, uint32_t extra)
{
    if (field() == nullptr)
        return kResultWrongState;
    return field()->mergeFieldImageInPlace(
        image, imageSize, filter, filterSize, mergeMode, notifyOrigin, flags, getSubscriberKey(), extra);
}

// Returns kResultOk as soon as the interceptor has answered, without calling the field's setValue;
// otherwise the field decides the result.
int32_t ReadwriteFacade::setValue(const KVariant& value, const char* root, const uint32_t* ids, const uint32_t* indexes,
    uint32_t depth, uint8_t writerTag, uint8_t notifyOrigin, uint8_t rangeMode, uint8_t flags,
    MMS::ISetChecker* writeFilter)
{
    if (field() == nullptr)
        return kResultWrongState;
    char imageRootName[kClientNameSize];
    // The order of the && matters: imageRootName is filled by readImageRootName and must not be
    // used when that returns false, and interceptor() is dereferenced only after it succeeded. A
    // false here sends the write straight to the field.
    if (readImageRootName(root, imageRootName)
        && hasAnswered(interceptor()->interceptSetValue(value, getClientName(), imageRootName, root, ids, indexes,
            depth, writerTag, notifyOrigin, rangeMode, flags, getSubscriberKey(), writeFilter)))
        return kResultOk;
    return field()->setValue(
        value, root, ids, indexes, depth, writerTag, notifyOrigin, rangeMode, flags, getSubscriberKey(), writeFilter);
}

int32_t ReadwriteFacade::setValueByPath(const KVariant& value, const char* root, const char* path, uint32_t pathLength,
    const uint32_t* indexes, uint32_t indexCount, uint8_t writerTag, uint8_t notifyOrigin, uint8_t rangeMode,
    uint8_t flags, MMS::ISetChecker* writeFilter)
{
    if (field() == nullptr)
        return kResultWrongState;
    ResolvedPath resolved;
    // The interceptor is addressed by ids, so the path has to be resolved before the write can be
    // offered to it.
    if (resolveForInterceptor(root, path, pathLength, indexes, indexCount, true, &resolved)) {
        // Naming the class switches off virtual dispatch, so an override of setValue in a derived
        // class is not entered from here. The ids and depth come from resolved, the indexes are
        // still the caller's array.
        return ReadwriteFacade::setValue(
            value, root, resolved.ids, indexes, resolved.depth, writerTag, notifyOrigin, rangeMode, flags, writeFilter);
    }
    // Without a resolved path the field gets the original one, and this method makes no
    // interceptSetValue call.
    return field()->setValueByPath(value, root, path, pathLength, indexes, indexCount, writerTag, notifyOrigin,
        rangeMode, flags, getSubscriberKey(), writeFilter);
}

// Both index arrays go with the same ids and depth. Unlike setValue, the field's call ends with a
// link group.
int32_t ReadwriteFacade::setValues(const KVariantArray& values, const char* root, const uint32_t* ids,
    const uint32_t* firstIndexes, const uint32_t* lastIndexes, uint32_t depth, uint8_t writerTag, uint8_t fillFromFirst,
    uint8_t notifyOrigin, uint8_t rangeMode, uint8_t flags, MMS::ISetChecker* writeFilter)
{
    if (field() == nullptr)
        return kResultWrongState;
    return field()->setValues(values, root, ids, firstIndexes, lastIndexes, depth, writerTag, fillFromFirst,
        notifyOrigin, rangeMode, flags, getSubscriberKey(), writeFilter, kLinkGroupAsUsual);
}

int32_t ReadwriteFacade::setValuesByPath(const KVariantArray& values, const char* root, const char* path,
    uint32_t pathLength, const uint32_t* firstIndexes, const uint32_t* lastIndexes, uint32_t indexCount,
    uint8_t writerTag, uint8_t fillFromFirst, uint8_t notifyOrigin, uint8_t rangeMode, uint8_t flags,
    MMS::ISetChecker* writeFilter)
{
    if (field() == nullptr)
        return kResultWrongState;
    return field()->setValuesByPath(values, root, path, pathLength, firstIndexes, lastIndexes, indexCount, writerTag,
        fillFromFirst, notifyOrigin, rangeMode, flags, getSubscriberKey(), writeFilter, kLinkGroupAsUsual);
}

// The key goes along here too, so a reset carries the same writer's key as any other write.
int32_t ReadwriteFacade::resetToDefaults(const char* root, uint8_t writerTag, uint8_t notifyOrigin)
{
    if (field() == nullptr)
        return kResultWrongState;
    return field()->resetToDefaults(root, writerTag, notifyOrigin, getSubscriberKey());
}

} // namespace DeviceControl
