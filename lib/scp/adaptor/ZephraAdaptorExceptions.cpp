/*
 * Answers remote parameters whose value is fixed by the kind of channel and never reaches a device
 * model. The base class holds the whole request path: writes are refused without looking at their
 * arguments, and reads pass inRange first and then take their answer from valueAt or textAt. The
 * derived classes supply only the pieces that differ, mainly a channel count and in two cases an
 * integer in place of the text. No object changes after construction, so calls need no particular
 * order.
 */
#include "scp/adaptor/ZephraAdaptorExceptions.h"

#include "klib/KVariant.h"
#include "scp/ScpInfoRecords.h"
#include "scp/ScpResult.h"
#include "scp/adaptor/ZephraAdaptorSupport.h"

#include <cstring>

namespace ZEPHRA {
namespace {

namespace Support = AdaptorSupport;

constexpr int32_t kAccessRead = 1;

// A text answer as a string value with its terminator.
void storeText(KVariant& value, const char* text)
{
    value.setString(text, static_cast<uint32_t>(std::strlen(text)));
}

} // namespace

int32_t ZephraSCPParameterAdaptorException::setValue(uint32_t, uint32_t, uint32_t, uint8_t, const KVariant&) const
{
    return SCP::kScpWriteRefused;
}

int32_t ZephraSCPParameterAdaptorException::setNormalizedValue(uint32_t, uint32_t, uint32_t, uint8_t, uint32_t,
                                                               uint32_t) const
{
    return SCP::kScpWriteRefused;
}

int32_t ZephraSCPParameterAdaptorException::setRelativeValue(uint32_t, uint32_t, uint32_t, uint8_t, int32_t, int32_t,
                                                             int32_t) const
{
    return SCP::kScpWriteRefused;
}

int32_t ZephraSCPParameterAdaptorException::setTextValue(uint32_t, uint32_t, uint32_t, uint8_t,
                                                         const SCP::ScpString&) const
{
    return SCP::kScpWriteRefused;
}

void ZephraSCPParameterAdaptorException::valueAt(KVariant& value, uint32_t x) const
{
    storeText(value, textAt(x));
}

// Gives the same code for every pair, so it tells a caller nothing about the range; the reads make
// their own check through inRange.
int32_t ZephraSCPParameterAdaptorException::isValidIndex(uint32_t, uint32_t) const
{
    return SCP::kScpBadText;
}

bool ZephraSCPParameterAdaptorException::inRange(uint32_t x, uint32_t y) const
{
    // x is widened rather than narrowed, so a huge index stays huge: 0xFFFFFFFF compares as
    // 4294967295 and fails, where a 32-bit signed cast would make it -1 and let it through. With a
    // count of 0 no x passes.
    return y == 0 && static_cast<int64_t>(x) < count();
}

int32_t ZephraSCPParameterAdaptorException::getValue(KVariant& value, uint32_t, uint32_t x, uint32_t y) const
{
    if (!inRange(x, y))
        return SCP::kScpBadArgument;
    valueAt(value, x);
    return SCP::kScpOk;
}

int32_t ZephraSCPParameterAdaptorException::getNormalizedValue(uint32_t& index, uint32_t, uint32_t, uint32_t x,
                                                               uint32_t y) const
{
    if (!inRange(x, y))
        return SCP::kScpBadArgument;
    index = 0;
    return SCP::kScpOk;
}

int32_t ZephraSCPParameterAdaptorException::getTextValue(SCP::ScpString& text, uint32_t, uint32_t x,
                                                         uint32_t y) const
{
    if (!inRange(x, y))
        return SCP::kScpBadArgument;
    static_cast<void>(text.copyFromAscii(textAt(x)));
    return SCP::kScpOk;
}

int32_t ZephraSCPParameterAdaptorException::getParameterInfo(SCP::ScpParameterInfo& info, const char* address) const
{
    if (address == nullptr)
        return SCP::kScpRefused;
    static_cast<void>(info.address.copyFromAscii(address));
    // The reported ynum of 1 agrees with inRange, which accepts y 0 alone; change both together.
    Support::setFixedRange(info, count(), maximum());
    info.unit = "";
    Support::setKinds(info, type(), 0, kAccessRead, 1);
    return SCP::kScpOk;
}

bool ZephraSCPParameterAdaptorException::nextChange(bool& flag, uint32_t& x, uint32_t& y, const void*) const
{
    // Fixed answers have no changes to report, so the outputs are reset and the result ends the
    // caller's search at once.
    flag = false;
    x = 0;
    y = 0;
    return false;
}

int32_t ZephraSCPParameterAdaptorException_PanModeInputChannel::count() const
{
    return Support::allInputCount();
}

void ZephraSCPParameterAdaptorException_PanModeInputChannel::valueAt(KVariant& value, uint32_t) const
{
    // Replaces the default text value by an integer; getTextValue does not come through here and
    // still replies with textAt.
    value = KVariant(int32_t{0});
}

void ZephraSCPParameterAdaptorException_PanModeBalance::valueAt(KVariant& value, uint32_t) const
{
    value = KVariant(int32_t{1});
}

int32_t ZephraSCPParameterAdaptorException_RoleMonoChannel::count() const
{
    return Support::fxBusCount();
}

int32_t ZephraSCPParameterAdaptorException_CategoryFxRtnChannel::count() const
{
    return Support::fxReturnCount();
}

int32_t ZephraSCPParameterAdaptorException_BusTypeVari::count() const
{
    return Support::mixAndStereoMixCount();
}

} // namespace ZEPHRA
