/*
 * Collects the small steps the adaptors share: channel counts, filling of parameter info, and
 * conversion of stored values to reply text. The functions keep no state, and the counts are asked
 * afresh on each call, so a caller should not hold on to them across a change of mixer type.
 */
#include "scp/adaptor/ZephraAdaptorSupport.h"

#include "ZephraCore/ZephraChInfo.h"
#include "klib/KVariant.h"
#include "scp/ScpInfoRecords.h"
#include "scp/ScpResult.h"
#include "scp/adaptor/IParameterAdaptor.h"

#include <algorithm>
#include <cstring>

namespace ZEPHRA {
namespace AdaptorSupport {
namespace {

// Longer names are told apart by their first 10 characters only.
constexpr size_t kLongestComparedName = 10;

} // namespace

int32_t allInputCount()
{
    return ZephraChInfo::getTotalInputChCount();
}

int32_t mixCount()
{
    return ZephraChInfo::getMixChCount();
}

int32_t mixAndStereoMixCount()
{
    return ZephraChInfo::getMixChCount() + ZephraChInfo::getStMixChCount(false);
}

int32_t matrixCount()
{
    return ZephraChInfo::getMatrixChCount();
}

int32_t fxBusCount()
{
    return ZephraChInfo::getFxBusChCount();
}

int32_t fxReturnCount()
{
    return ZephraChInfo::getFxRtnChCount(false);
}

int32_t stereoCount()
{
    return ZephraChInfo::getStereoChCount(false);
}

void setFixedRange(SCP::ScpParameterInfo& info, int32_t xnum, int32_t maximum)
{
    info.xnum = xnum;
    info.ynum = 1;
    info.minimum = 0;
    info.maximum = maximum;
    info.defaultValue = KVariant(int32_t{0});
}

void setKinds(SCP::ScpParameterInfo& info, int32_t type, int32_t ui, int32_t access, int32_t scaling)
{
    info.type = type;
    info.ui = ui;
    info.access = access;
    info.scaling = scaling;
}

const char* relationName(const KVariant& code)
{
    bool integer = false;
    // Only the low byte decides, so a code held as a signed byte still matches: -128 becomes
    // 0xFFFFFF80, and the mask leaves 128, "StereoL".
    const uint32_t value = static_cast<uint32_t>(code.getInteger(&integer)) & 0xFF;
    if (!integer)
        return "";
    switch (value) {
    case 0:
        return "Mono";
    case 128:
        return "StereoL";
    case 1:
        return "StereoR";
    default:
        return "";
    }
}

int32_t asciiTextOf(const KVariant& value, SCP::ScpString& text)
{
    bool ok = false;
    const char* stored = value.getString(&ok);
    // A refusal leaves the caller's text as it was.
    if (!ok || stored == nullptr)
        return SCP::kScpRefused;
    static_cast<void>(text.copyFromAscii(stored));  // a text past the room keeps what fits
    return SCP::kScpOk;
}

int32_t remoteTextOf(const SCPMMS::IParameterAdaptor& adaptor, SCP::ScpString& text, DeviceControl::IFacade* facade,
                     const SCPMMS::ScpModelAddress& address, const Expression::IExpression* converter,
                     const Expression::ValueInfo& info)
{
    KVariant value;
    // A negative result is a failure and is passed on unchanged, before the text is touched.
    const int32_t result = adaptor.getValue(value, facade, address, converter, info);
    if (result < 0)
        return result;
    return asciiTextOf(value, text);
}

bool beginsWithName(const char* text, const char* const* names, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i) {
        const size_t length = std::min(std::strlen(names[i]), kLongestComparedName);
        // The comparison is case-sensitive. An empty name has length 0 and would match every text,
        // so the list must not contain one.
        if (std::strncmp(text, names[i], length) == 0)
            return true;
    }
    return false;
}

} // namespace AdaptorSupport
} // namespace ZEPHRA
