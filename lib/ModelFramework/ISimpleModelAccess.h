#pragma once

#include <cstdint>

class KVariant;

namespace ModelFramework {

class ISimpleModelAccessCallback;

// A flat list of parameters served by someone other than a field (an effect's parameters).
// Types are the definition type codes (0x101 unsigned 8-bit ... 0x304 float).
class ISimpleModelAccess {
public:
    // Null removes the callback.
    virtual void setCallback(ISimpleModelAccessCallback* callback) = 0;
    virtual const char* getName() = 0;
    virtual int32_t indexOf(uint32_t* index, const char* name) = 0;
    virtual uint32_t getCount() = 0;
    virtual const char* getParameterName(uint32_t index) = 0;
    virtual uint32_t getParameterType(uint32_t index) = 0;
    virtual int32_t getMinimum(uint32_t index, KVariant* value) = 0;
    virtual int32_t getMaximum(uint32_t index, KVariant* value) = 0;
    virtual int32_t getDefault(uint32_t index, KVariant* value) = 0;
    virtual int32_t getNominal(uint32_t index, KVariant* value) = 0;
    virtual int32_t getScaling(uint32_t index, int32_t* scaling) = 0;
    virtual int32_t getStep(uint32_t index, KVariant* value) = 0;
    virtual const char* getUnit(uint32_t index) = 0;
    virtual int32_t getKind(uint32_t index, int32_t* kind) = 0;
    // With applyRule the access may apply the parameter's own rule first.
    virtual int32_t setValue(uint32_t index, const KVariant& value, uint32_t origin, bool applyRule) = 0;
    virtual int32_t getValue(uint32_t index, KVariant* value, uint32_t option) = 0;
    virtual ~ISimpleModelAccess() = default;
};

} // namespace ModelFramework
