#pragma once

#include "scp/ScpTokenText.h"

#include <cstdint>

class KVariant;

namespace SCP {
struct ScpParameterInfo;
}

namespace SCPMMS {

// Fixed answers for a remote address that has no model parameter; x and y are the remote
// indexes. Writes are refused with 0x80000009.
class IParameterAdaptorException
{
public:
    virtual ~IParameterAdaptorException() = default;

    virtual int32_t setValue(uint32_t clientIndex, uint32_t x, uint32_t y, uint8_t origin,
                             const KVariant& value) const = 0;
    virtual int32_t setNormalizedValue(uint32_t clientIndex, uint32_t x, uint32_t y, uint8_t origin, uint32_t index,
                                       uint32_t resolution) const = 0;
    virtual int32_t setRelativeValue(uint32_t clientIndex, uint32_t x, uint32_t y, uint8_t origin, int32_t steps,
                                     int32_t stepMode, int32_t acceleration) const = 0;
    virtual int32_t setTextValue(uint32_t clientIndex, uint32_t x, uint32_t y, uint8_t origin,
                                 const SCP::ScpString& text) const = 0;
    virtual int32_t isValidIndex(uint32_t x, uint32_t y) const = 0;
    // 0x80000004 when x is past the count or y is not 0.
    virtual int32_t getValue(KVariant& value, uint32_t clientIndex, uint32_t x, uint32_t y) const = 0;
    virtual int32_t getNormalizedValue(uint32_t& index, uint32_t resolution, uint32_t clientIndex, uint32_t x,
                                       uint32_t y) const = 0;
    virtual int32_t getTextValue(SCP::ScpString& text, uint32_t clientIndex, uint32_t x, uint32_t y) const = 0;
    // The whole record, its address from the text; 0x80000000 for a null text.
    virtual int32_t getParameterInfo(SCP::ScpParameterInfo& info, const char* address) const = 0;
    // An exception address never changes: false, with the flag clear and x and y 0.
    virtual bool nextChange(bool& flag, uint32_t& x, uint32_t& y, const void* context) const = 0;
};

} // namespace SCPMMS
