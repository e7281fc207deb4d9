#pragma once

#include "scp/ScpTokenText.h"

#include <cstdint>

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
class IParameterAdaptor;
struct ScpModelAddress;
}

namespace ZEPHRA {
namespace AdaptorSupport {

// Channel counts of the current mixer type.
int32_t allInputCount();
int32_t mixCount();
int32_t mixAndStereoMixCount();
int32_t matrixCount();
int32_t fxBusCount();
int32_t fxReturnCount();
int32_t stereoCount();

// x n and max m: xnum n, ynum 1, minimum 0, maximum m, default value 0 (signed).
void setFixedRange(SCP::ScpParameterInfo& info, int32_t xnum, int32_t maximum);
// type, ui, access and scaling in one.
void setKinds(SCP::ScpParameterInfo& info, int32_t type, int32_t ui, int32_t access, int32_t scaling);

// "Mono" (0), "StereoL" (128), "StereoR" (1); "" for any other relation code.
const char* relationName(const KVariant& code);

// A stored text as the reply, one character per byte; 0x80000000 for a value that is no text.
int32_t asciiTextOf(const KVariant& value, SCP::ScpString& text);

// The adaptor's own remote value, a text, as the reply one character per byte; the get's failure,
// or 0x80000000 for a value that is no text.
int32_t remoteTextOf(const SCPMMS::IParameterAdaptor& adaptor, SCP::ScpString& text, DeviceControl::IFacade* facade,
                     const SCPMMS::ScpModelAddress& address, const Expression::IExpression* converter,
                     const Expression::ValueInfo& info);

// Whether the text begins with one of the names, compared over each name's length (at most 10).
bool beginsWithName(const char* text, const char* const* names, uint32_t count);

} // namespace AdaptorSupport
} // namespace ZEPHRA
