#pragma once

#include "scp/ScpTokenText.h"
#include "scp/adaptor/ScpModelAddress.h"

#include <cstdint>
#include <vector>

class KVariant;

namespace DeviceControl {
class IFacade;
}
namespace Expression {
class IExpression;
struct ValueInfo;
}
namespace SCP {
struct ScpParameterInfo;
}

namespace SCPMMS {

// Turns one remote operation on a parameter element into calls on the facade of the field that
// holds it and on the parameter's value converter. Adaptors keep no state per request: one
// object serves every address that the address map points to it.
//
// Write results: 0 the model stores the request; 1 it stores another value (limited, snapped or
// clamped); 0x80000000 bad arguments or a failed model write; 0x80000004 the converter refused
// the request; 0x80000002 the operation does not apply; 0x80000009 the address refuses writes.
// Reads give 0 or 0x80000000 (0x80000004 where an adaptor refuses an index).
class IParameterAdaptor
{
public:
    virtual ~IParameterAdaptor() = default;

    virtual int32_t setContext(void* context) = 0;
    virtual int32_t initialize() = 0;
    virtual bool isAvailable(const void* first, const void* second, const void* third) const = 0;
    // Appends the next changed element after the start (as nextChange) to the list.
    virtual int32_t collectChanges(DeviceControl::IFacade* facade, uint8_t* flag, std::vector<ScpIndexVector>& changes,
                                   const uint32_t* ids, const uint32_t* startIndexes, uint32_t startDepth,
                                   uint8_t searchOption) const = 0;
    // The next element whose change flag is set for the facade's subscriber; bit 0x8000 of the
    // result when one was found. Reading it clears its flag.
    virtual int32_t nextChange(DeviceControl::IFacade* facade, uint8_t* flag, uint32_t* indexes, uint32_t* depth,
                               uint32_t capacity, const uint32_t* ids, const uint32_t* startIndexes,
                               uint32_t startDepth, uint8_t searchOption) const = 0;
    virtual bool isValidIndex(DeviceControl::IFacade* facade, uint32_t index, const uint32_t* ids,
                              uint32_t depth) const = 0;

    virtual int32_t setValue(DeviceControl::IFacade* facade, const ScpModelAddress& address, uint8_t origin,
                             const Expression::IExpression* converter, const Expression::ValueInfo& info,
                             const KVariant& value) const = 0;
    virtual int32_t setNormalizedValue(DeviceControl::IFacade* facade, const ScpModelAddress& address, uint8_t origin,
                                       const Expression::IExpression* converter, const Expression::ValueInfo& info,
                                       uint32_t index, uint32_t resolution) const = 0;
    virtual int32_t setRelativeValue(DeviceControl::IFacade* facade, const ScpModelAddress& address, uint8_t origin,
                                     const Expression::IExpression* converter, const Expression::ValueInfo& info,
                                     int32_t steps, int32_t stepMode, int32_t acceleration) const = 0;
    virtual int32_t setTextValue(DeviceControl::IFacade* facade, const ScpModelAddress& address, uint8_t origin,
                                 const Expression::IExpression* converter, const Expression::ValueInfo& info,
                                 const SCP::ScpString& text) const = 0;

    // The remote value.
    virtual int32_t getValue(KVariant& value, DeviceControl::IFacade* facade, const ScpModelAddress& address,
                             const Expression::IExpression* converter, const Expression::ValueInfo& info) const = 0;
    // The model value.
    virtual int32_t readValue(KVariant& value, DeviceControl::IFacade* facade,
                              const ScpModelAddress& address) const = 0;
    virtual int32_t getNormalizedValue(uint32_t& index, uint32_t resolution, DeviceControl::IFacade* facade,
                                       const ScpModelAddress& address, const Expression::IExpression* converter,
                                       const Expression::ValueInfo& info) const = 0;
    virtual int32_t getTextValue(SCP::ScpString& text, DeviceControl::IFacade* facade, const ScpModelAddress& address,
                                 const Expression::IExpression* converter,
                                 const Expression::ValueInfo& info) const = 0;
    // Corrects what the service filled in from the model.
    virtual int32_t adjustParameterInfo(SCP::ScpParameterInfo& info, DeviceControl::IFacade* facade,
                                        const uint32_t* ids, uint32_t depth) const = 0;
};

} // namespace SCPMMS
