#pragma once

#include <cstdint>

class KVariant;

namespace MMS {
class ISetChecker;
}

namespace DeviceControl {

// May answer value writes, value reads, minimums and maximums before the field does. Every
// operation answers 0 or a positive value other than kDeclined when it has answered; a negative
// answer or kDeclined leaves the operation to the field. Not owned by the facades.
class IFacadeInterceptor {
public:
    static constexpr int32_t kDeclined = 4;

    virtual ~IFacadeInterceptor() = default;
    virtual int32_t interceptSetValue(const KVariant& value, const char* clientName, const char* imageRootName,
        const char* root, const uint32_t* ids, const uint32_t* indexes, uint32_t depth, uint8_t writerTag,
        uint8_t notifyOrigin, uint8_t rangeMode, uint8_t flags, uint32_t originKey, MMS::ISetChecker* writeFilter)
        = 0;
    virtual int32_t interceptGetValue(KVariant* value, uint8_t* statusOut, const char* clientName,
        const char* imageRootName, const char* root, const uint32_t* ids, const uint32_t* indexes, uint32_t depth,
        uint8_t clearChange, uint32_t key)
        = 0;
    virtual int32_t interceptGetMinimum(KVariant* value, const char* clientName, const char* imageRootName,
        const char* root, const uint32_t* ids, uint32_t depth)
        = 0;
    virtual int32_t interceptGetMaximum(KVariant* value, const char* clientName, const char* imageRootName,
        const char* root, const uint32_t* ids, uint32_t depth)
        = 0;
};

} // namespace DeviceControl
