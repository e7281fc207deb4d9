/*
 * Computes the text and number of linearly scaled effect values on each call, without a table.
 */
#include "FxAPI/fxapi_GetFxValueInfo_Step.h"

#include "FxAPI/fxapi_FxResult.h"
#include "expression/CLocaleText.h"
#include "klib/KVariant.h"

namespace FXAPI {

// Only the pointer to the format is kept, so the string must outlive this object.
GetFxValueInfo_Step::GetFxValueInfo_Step(const char* format, double step, double offset)
    : m_format(format)
    , m_step(step)
    , m_offset(offset)
{
}

int32_t GetFxValueInfo_Step::getValueInfo(FxValueInfo& info, const KVariant& value) const
{
    info = FxValueInfo();
    if (m_step == 0.0)
        return kFxFailed;
    // With step 0.5 and offset 1, a stored 3 gives 2.5.
    info.number = m_step * value.getInteger() + m_offset;
    // The format is one of this library's own constants, never outside text.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    Expression::formatCut(info.text, FxValueInfo::kTextSize, m_format, info.number);
#pragma GCC diagnostic pop
    return kFxOk;
}

} // namespace FXAPI
