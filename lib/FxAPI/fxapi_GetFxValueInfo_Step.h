#pragma once

#include "FxAPI/fxapi_FxValueInfo.h"

namespace FXAPI {

// Linear values: number = step x value + offset, printed with a printf format of one
// floating-point conversion ("%.1f").
class GetFxValueInfo_Step : public IGetFxValueInfo {
public:
    GetFxValueInfo_Step(const char* format, double step, double offset);

    // A step of 0 has no numbers: empty text, 0 and 0x80000000.
    int32_t getValueInfo(FxValueInfo& info, const KVariant& value) const override;

private:
    const char* m_format;
    double m_step;
    double m_offset;
};

} // namespace FXAPI
