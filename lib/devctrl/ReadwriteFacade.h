/*
 * Declares the writing half of a facade on top of the reading half it inherits, constructors
 * included. Merges at a root and value writes come in pairs, one method taking ids with a depth
 * and the other a path with its length, and all of them share the inherited field and subscriber
 * key. Every method overrides a virtual one of a base, so a signature changed here has to change
 * there too.
 */
#pragma once

#include "devctrl/ReadonlyFacade.h"

namespace DeviceControl {

// A facade that also writes: the writes go to the field with the facade's key as the writer's
// key, value writes through the interceptor first when there is one.
class ReadwriteFacade : public ReadonlyFacade {
public:
    using ReadonlyFacade::ReadonlyFacade;

    // Without a field this and the other methods return kResultWrongState, so a caller can tell
    // that nothing was merged or written.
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
    // kResultOk can also mean that the interceptor took the write and this call left the field
    // alone; the result does not tell the two cases apart.
    int32_t setValue(const KVariant& value, const char* root, const uint32_t* ids, const uint32_t* indexes,
        uint32_t depth, uint8_t writerTag, uint8_t notifyOrigin, uint8_t rangeMode, uint8_t flags,
        MMS::ISetChecker* writeFilter) override;
    // Ends up in setValue when the path can be resolved for the interceptor, and then the same
    // meaning of kResultOk applies.
    int32_t setValueByPath(const KVariant& value, const char* root, const char* path, uint32_t pathLength,
        const uint32_t* indexes, uint32_t indexCount, uint8_t writerTag, uint8_t notifyOrigin, uint8_t rangeMode,
        uint8_t flags, MMS::ISetChecker* writeFilter) override;
    // Array writes pass the interceptor by, so one that has to see a value depends on the
    // single-value methods being used.
    int32_t setValues(const KVariantArray& values, const char* root, const uint32_t* ids, const uint32_t* firstIndexes,
        const uint32_t* lastIndexes, uint32_t depth, uint8_t writerTag, uint8_t fillFromFirst, uint8_t notifyOrigin,
        uint8_t rangeMode, uint8_t flags, MMS::ISetChecker* writeFilter) override;
    int32_t setValuesByPath(const KVariantArray& values, const char* root, const char* path, uint32_t pathLength,
        const uint32_t* firstIndexes, const uint32_t* lastIndexes, uint32_t indexCount, uint8_t writerTag,
        uint8_t fillFromFirst, uint8_t notifyOrigin, uint8_t rangeMode, uint8_t flags,
        MMS::ISetChecker* writeFilter) override;
    int32_t resetToDefaults(const char* root, uint8_t writerTag, uint8_t notifyOrigin) override;
};

} // namespace DeviceControl
