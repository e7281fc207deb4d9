#pragma once

#include <cstdint>

namespace SCPMMS {
class IParameterAdaptor;
class IParameterAdaptorException;
class ISubAddressConverter;
}

namespace ZEPHRA {

// One row of the remote address map. A row with an address opens a group; rows after it
// without one are its alternatives 1 and 2 (same words a, b, field, mask and converter).
struct ScpAddressMapRecord
{
    const char* remoteAddress;  // null in a continuation row
    const char* modelPath;      // below the field's root, levels joined by "/"
    uint32_t a;
    uint32_t b;
    uint32_t field;  // 0 "Mixing", 1 "Processing", 3 "Setup", 7 "Status"
    uint32_t mixerTypes;  // bit n: the row exists on mixer type n
    const SCPMMS::IParameterAdaptor* adaptor;  // null: the generic adaptor
    const SCPMMS::ISubAddressConverter* converter;  // null: x and y are the model indexes
};

// A remote address without a model parameter, answered with fixed values.
struct ScpExceptionMapRecord
{
    const char* remoteAddress;
    const SCPMMS::IParameterAdaptorException* exception;
};

constexpr uint32_t kScpAddressMapRows = 213;
constexpr uint32_t kScpExceptionMapRows = 9;

extern const ScpAddressMapRecord kScpAddressMap[kScpAddressMapRows];
extern const ScpExceptionMapRecord kScpExceptionMap[kScpExceptionMapRows];

} // namespace ZEPHRA
