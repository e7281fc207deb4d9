// A field's images: root and field images merged into it, node and field images written out of it.
#include "mms/Base.h"

#include <cstring>

#include "mms/Base_p.h"
#include "mms/FieldImage.h"
#include "mms/FieldWakeup.h"
#include "mms/MmsMemory.h"
#include "mms/MmsResult.h"
#include "mms/WriteFlags.h"

namespace MMS {

// A merge answers 0 once it succeeded; flags 0x02 marks the changes without waking.
int32_t Base::concludeMerge(Root* root, int32_t result, uint8_t notifyOrigin, uint8_t flags, uint32_t originKey)
{
    // Failures are negative and must leave before the bit test below. A negative number has high
    // bits set, and -1 has them all, so a failure code could otherwise pass for a change and wake
    // subscribers.
    if (result < 0)
        return result;
    // Both conditions are needed: a merge that changed nothing wakes nobody, and neither does a
    // quiet one. Just the quiet bit is looked at, so flags 0x03 is as quiet as 0x02.
    if ((result & kStatusChanged) != 0 && (flags & kWriteFlagQuiet) == 0)
        wakeRootSubscribers(m_trigger, root, notifyOrigin, originKey);
    // The status bits are dropped, so the caller cannot tell from the answer whether anything
    // changed. concludeWrite, in contrast, returns them.
    return kResultOk;
}

// Picks the root with selectRoot instead of forward because the root is needed twice: for the
// merge itself and then in concludeMerge, which wakes its subscribers. The other three root merges
// follow the same three steps.
int32_t Base::mergeRootImage(const uint8_t* image, uint32_t imageSize, const uint8_t* filter, uint32_t filterSize,
                             const char* root, const uint32_t* ids, const uint32_t* indexes, uint32_t depth,
                             uint8_t mergeMode, uint8_t notifyOrigin, uint8_t flags, uint32_t originKey,
                             uint32_t extra)
{
    Root* target = nullptr;
    const int32_t selected = selectRoot(kWhileRunning, root, &target);
    // Target is used only past this point; after a negative answer it may still be null.
    if (selected < 0)
        return selected;
    // The flags go in twice, as they came and as the change kinds that changeKindsOf derives from
    // them.
    const int32_t result = target->mergeRootImage(image, imageSize, filter, filterSize, ids, indexes, depth,
                                                  mergeMode, notifyOrigin, flags, originKey, extra,
                                                  changeKindsOf(flags));
    // The raw result is handed over with its status bits, because concludeMerge reads
    // kStatusChanged from it before reducing it to kResultOk.
    return concludeMerge(target, result, notifyOrigin, flags, originKey);
}

// Differs from mergeRootImage in the address alone: a path with its length, and indexes with a
// count of their own in place of the common depth.
int32_t Base::mergeRootImageByPath(const uint8_t* image, uint32_t imageSize, const uint8_t* filter,
                                   uint32_t filterSize, const char* root, const char* path, uint32_t pathLength,
                                   const uint32_t* indexes, uint32_t indexCount, uint8_t mergeMode,
                                   uint8_t notifyOrigin, uint8_t flags, uint32_t originKey, uint32_t extra)
{
    Root* target = nullptr;
    const int32_t selected = selectRoot(kWhileRunning, root, &target);
    if (selected < 0)
        return selected;
    const int32_t result = target->mergeRootImageByPath(image, imageSize, filter, filterSize, path, pathLength,
                                                        indexes, indexCount, mergeMode, notifyOrigin, flags,
                                                        originKey, extra, changeKindsOf(flags));
    return concludeMerge(target, result, notifyOrigin, flags, originKey);
}

// The image is not const: the merge works in the caller's buffer and may alter it. A caller who
// needs the bytes unchanged afterwards should use mergeRootImage, which takes them as const.
int32_t Base::mergeRootImageInPlace(uint8_t* image, uint32_t imageSize, const uint8_t* filter, uint32_t filterSize,
                                    const char* root, const uint32_t* ids, const uint32_t* indexes, uint32_t depth,
                                    uint8_t mergeMode, uint8_t notifyOrigin, uint8_t flags, uint32_t originKey,
                                    uint32_t extra)
{
    Root* target = nullptr;
    const int32_t selected = selectRoot(kWhileRunning, root, &target);
    if (selected < 0)
        return selected;
    const int32_t result = target->mergeRootImageInPlace(image, imageSize, filter, filterSize, ids, indexes, depth,
                                                         mergeMode, notifyOrigin, flags, originKey, extra,
                                                         changeKindsOf(flags));
    return concludeMerge(target, result, notifyOrigin, flags, originKey);
}

// As with mergeRootImageInPlace, the image buffer must be writable and its content should not be
// relied on after the call. The filter stays const.
int32_t Base::mergeRootImageInPlaceByPath(uint8_t* image, uint32_t imageSize, const uint8_t* filter,
                                          uint32_t filterSize, const char* root, const char* path,
                                          uint32_t pathLength, const uint32_t* indexes, uint32_t indexCount,
                                          uint8_t mergeMode, uint8_t notifyOrigin, uint8_t flags, uint32_t originKey,
                                          uint32_t extra)
{
    Root* target = nullptr;
    const int32_t selected = selectRoot(kWhileRunning, root, &target);
    if (selected < 0)
        return selected;
    const int32_t result = target->mergeRootImageInPlaceByPath(image, imageSize, filter, filterSize, path,
                                                               pathLength, indexes, indexCount, mergeMode,
                                                               notifyOrigin, flags, originKey, extra,
                                                               changeKindsOf(flags));
    return concludeMerge(target, result, notifyOrigin, flags, originKey);
}

// Works on a private copy, so the caller's image stays in its own byte order.
int32_t Base::mergeFieldImage(const uint8_t* image, uint32_t imageSize, const uint8_t* filter, uint32_t filterSize,
                              uint8_t mergeMode, uint8_t notifyOrigin, uint8_t flags, uint32_t originKey,
                              uint32_t extra)
{
    // Tested before the copy is made, so that a call in the wrong state costs no allocation.
    // mergeFieldImageInPlace tests again because it can also be called directly.
    if (!allows(kWhileRunning))
        return kResultWrongState;
    // With a null pointer or size 0 there is nothing to copy, and memcpy must not be given a null
    // source. The call still goes on, with a null image and the size as given, so the answer for
    // an empty image comes from the same place as in the in-place form.
    if (image == nullptr || imageSize == 0)
        return mergeFieldImageInPlace(nullptr, imageSize, filter, filterSize, mergeMode, notifyOrigin, flags,
                                      originKey, extra);
    auto* copy = static_cast<uint8_t*>(mmsAllocate(imageSize, 0));
    if (copy == nullptr)
        return kResultNoMemory;
    std::memcpy(copy, image, imageSize);
    // The result is kept in a variable because the copy has to live until the merge is done and be
    // freed before returning.
    const int32_t result =
        mergeFieldImageInPlace(copy, imageSize, filter, filterSize, mergeMode, notifyOrigin, flags, originKey, extra);
    // Reached on success and on failure alike. A return added between the allocation and this line
    // would leak the copy.
    mmsFree(copy);
    return result;
}

int32_t Base::mergeFieldImageInPlace(uint8_t* image, uint32_t imageSize, const uint8_t* filter,
                                     uint32_t filterSize, uint8_t mergeMode, uint8_t notifyOrigin, uint8_t flags,
                                     uint32_t originKey, uint32_t extra)
{
    // Must come before m_roots is dereferenced below.
    if (!allows(kWhileRunning))
        return kResultWrongState;
    // The values are matched by position. The first three are all uint8_t, so exchanging two of
    // them would go unnoticed by the compiler.
    const FieldMergeArguments arguments{mergeMode, notifyOrigin, flags, originKey, extra};
    // A field image spans the roots, hence no root name and no selectRoot. The FieldImage is a
    // temporary built for this one call, and since it is given the trigger, the result does not
    // pass through concludeMerge.
    return FieldImage(*m_roots, m_trigger).merge(image, imageSize, filter, filterSize, arguments);
}

int32_t Base::getNodeImageSize(uint32_t* size, const char* root, const uint32_t* ids, uint32_t depth,
                               uint8_t allElements)
{
    return forward(kWhileRunning, root, &Root::getNodeImageSize, size, ids, depth, allElements);
}

int32_t Base::getNodeImageSizeByPath(uint32_t* size, const char* root, const char* path, uint32_t pathLength,
                                     uint8_t allElements)
{
    return forward(kWhileRunning, root, &Root::getNodeImageSizeByPath, size, path, pathLength, allElements);
}

// The order changes on the way to the root: statusOut moves from last place to third, and
// selection3 moves ahead of byteOrder. The selections and byteOrder are all uint8_t, so a slip in
// this order would compile.
int32_t Base::writeNodeImage(uint8_t* buffer, uint32_t* size, uint32_t bufferSize, const char* root,
                             const uint32_t* ids, const uint32_t* indexes, uint32_t depth, uint8_t selection1,
                             uint8_t selection2, uint8_t byteOrder, uint32_t key, uint8_t selection3,
                             uint8_t* statusOut)
{
    return forward(kWhileRunning, root, &Root::writeNodeImage, buffer, size, statusOut, bufferSize, ids, indexes,
                   depth, selection1, selection2, selection3, byteOrder, key);
}

// Reorders statusOut and selection3 in the same way as writeNodeImage; keep the two calls in step.
int32_t Base::writeNodeImageByPath(uint8_t* buffer, uint32_t* size, uint32_t bufferSize, const char* root,
                                   const char* path, uint32_t pathLength, const uint32_t* indexes,
                                   uint32_t indexCount, uint8_t selection1, uint8_t selection2, uint8_t byteOrder,
                                   uint32_t key, uint8_t selection3, uint8_t* statusOut)
{
    return forward(kWhileRunning, root, &Root::writeNodeImageByPath, buffer, size, statusOut, bufferSize, path,
                   pathLength, indexes, indexCount, selection1, selection2, selection3, byteOrder, key);
}

int32_t Base::getFieldImageSize(uint32_t* size)
{
    if (!allows(kWhileRunning))
        return kResultWrongState;
    // The trigger is passed because FieldImage is built with it, even though asking for a size has
    // nobody to wake.
    return FieldImage(*m_roots, m_trigger).size(size);
}

// Covers the whole field, so there is no address, and one selection value takes the place of the
// three of writeNodeImage.
int32_t Base::writeFieldImage(uint8_t* buffer, uint32_t* size, uint32_t bufferSize, uint8_t selection,
                              uint8_t byteOrder, uint32_t key)
{
    if (!allows(kWhileRunning))
        return kResultWrongState;
    return FieldImage(*m_roots, m_trigger).write(buffer, size, bufferSize, selection, byteOrder, key);
}

} // namespace MMS
