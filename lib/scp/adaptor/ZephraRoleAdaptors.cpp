/*
 * Answers remote reads of bus roles, pan modes and bus types and refuses attempts to write them.
 * Most values start as a code in the model, which is read through ParameterAdaptor and turned into
 * a short word or a 0 or 1; the stereo mix role is worked out from the address alone. The text
 * reads build on the value reads, so range checks and mappings belong in the latter. The
 * adjustParameterInfo methods fit the reported counts and limits to the device's buses.
 */
#include "scp/adaptor/ZephraRoleAdaptors.h"

#include "expression/IExpression.h"
#include "expression/ValueInfo.h"
#include "klib/KVariant.h"
#include "scp/ScpInfoRecords.h"
#include "scp/ScpResult.h"
#include "scp/adaptor/ZephraAdaptorSupport.h"

namespace ZEPHRA {
namespace {

using SCPMMS::ScpModelAddress;
namespace Support = AdaptorSupport;

// The highest index and not a count: 0 to 11 are valid, which makes six left and right pairs.
constexpr uint32_t kHighestStereoMix = 11;
constexpr int32_t kRelationMaximum = 255;
constexpr int32_t kTypeBinary = 2;
constexpr int32_t kTypeString = 3;
constexpr int32_t kAccessRead = 1;

// Answers kScpOk whatever the copy returns; it is used here for the fixed words "Pan" and
// "Balance".
int32_t replyText(SCP::ScpString& text, const char* value)
{
    static_cast<void>(text.copyFromAscii(value));
    return SCP::kScpOk;
}

} // namespace

// Value writes are refused outright, while normalised and relative access answers kScpBadText, so
// a caller can tell a role that is read-only from a form of access that does not apply.
ZEPHRA_ANSWER_VALUE_WRITES(ZephraSCPParameterAdaptor_RoleRelation, SCP::kScpWriteRefused)
ZEPHRA_REFUSE_STEPS(ZephraSCPParameterAdaptor_RoleRelation)

int32_t ZephraSCPParameterAdaptor_RoleRelation::readValue(KVariant& value, DeviceControl::IFacade* facade,
                                                          const ScpModelAddress& address) const
{
    // The index is looked at only when the address is complete; an incomplete address goes on to
    // the general read below. The highest index itself is still valid, since only a larger one is
    // rejected.
    if (address.isComplete() && address.indexes[0] > highestIndex())
        return SCP::kScpBadArgument;
    // The code is read into a local variable, so the caller's value changes only after the model
    // read has succeeded.
    KVariant code;
    if (ParameterAdaptor::readValue(code, facade, address) < 0)
        return SCP::kScpRefused;
    value.setString(Support::relationName(code), 8);
    return SCP::kScpOk;
}

int32_t ZephraSCPParameterAdaptor_RoleRelation::getTextValue(SCP::ScpString& text, DeviceControl::IFacade* facade,
                                                             const ScpModelAddress& address,
                                                             const Expression::IExpression* converter,
                                                             const Expression::ValueInfo& info) const
{
    // Passes the adaptor itself, which lets the helper use this class's own virtual reads rather
    // than the raw code.
    return Support::remoteTextOf(*this, text, facade, address, converter, info);
}

int32_t ZephraSCPParameterAdaptor_RoleMixChannel::adjustParameterInfo(SCP::ScpParameterInfo& info,
                                                                      DeviceControl::IFacade*, const uint32_t*,
                                                                      uint32_t) const
{
    // The first number is how many x positions are reported, here mixes and stereo mixes together;
    // the second is the upper limit of the value.
    Support::setFixedRange(info, Support::mixAndStereoMixCount(), kRelationMaximum);
    Support::setKinds(info, kTypeBinary, 0, kAccessRead, 1);
    return SCP::kScpOk;
}

int32_t ZephraSCPParameterAdaptor_RoleMatrixChannel::adjustParameterInfo(SCP::ScpParameterInfo& info,
                                                                         DeviceControl::IFacade*, const uint32_t*,
                                                                         uint32_t) const
{
    // Counts the matrix buses only, so this range is independent of the mix and stereo mix counts.
    Support::setFixedRange(info, Support::matrixCount(), kRelationMaximum);
    info.type = kTypeBinary;
    return SCP::kScpOk;
}

int32_t ZephraSCPParameterAdaptor_RoleStMixChannel::getValue(KVariant& value, DeviceControl::IFacade*,
                                                             const ScpModelAddress& address,
                                                             const Expression::IExpression*,
                                                             const Expression::ValueInfo&) const
{
    // Has to come before indexes[0] is used. The facade is never touched, so this read works
    // without one.
    if (!address.isComplete())
        return SCP::kScpRefused;
    const uint32_t index = address.indexes[0];
    if (index > kHighestStereoMix)
        return SCP::kScpBadArgument;
    // Even indexes are the left side and odd ones the right: 4 gives "StereoL" and 5 gives
    // "StereoR". Index 11 is the last to get an answer and 12 is already a bad argument. The size
    // 8 is seven letters and the terminator.
    value.setString(index % 2 == 0 ? "StereoL" : "StereoR", 8);
    return SCP::kScpOk;
}

int32_t ZephraSCPParameterAdaptor_RoleStMixChannel::adjustParameterInfo(SCP::ScpParameterInfo& info,
                                                                        DeviceControl::IFacade*, const uint32_t*,
                                                                        uint32_t) const
{
    Support::setFixedRange(info, Support::mixAndStereoMixCount(), kRelationMaximum);
    info.type = kTypeBinary;
    return SCP::kScpOk;
}

// Covers the four writes only; the normalised read is left out because this parameter has a real
// one further down.
ZEPHRA_ANSWER_VALUE_WRITES(ZephraSCPParameterAdaptor_PanModeMixChannel, SCP::kScpWriteRefused)
ZEPHRA_ANSWER_STEP_WRITES(ZephraSCPParameterAdaptor_PanModeMixChannel, SCP::kScpWriteRefused)

int32_t ZephraSCPParameterAdaptor_PanModeMixChannel::readValue(KVariant& value, DeviceControl::IFacade* facade,
                                                               const ScpModelAddress& address) const
{
    // Both sides are widened to int64_t so that a large unsigned index cannot turn negative and
    // pass the test. An index equal to the count is already outside and is refused.
    if (!address.isComplete() ||
        static_cast<int64_t>(address.indexes[0]) >= static_cast<int64_t>(Support::mixAndStereoMixCount()))
        return SCP::kScpRefused;
    KVariant code;
    if (ParameterAdaptor::readValue(code, facade, address) < 0)
        return SCP::kScpRefused;
    // Folds the stored code to two values: 0 stays 0 and anything else, for example 3, becomes 1.
    // The other reads of this class rely on getting only these two.
    value = KVariant(int32_t{code.getInteger() == 0 ? 0 : 1});
    return SCP::kScpOk;
}

int32_t ZephraSCPParameterAdaptor_PanModeMixChannel::getNormalizedValue(uint32_t& index, uint32_t resolution,
                                                                        DeviceControl::IFacade* facade,
                                                                        const ScpModelAddress& address,
                                                                        const Expression::IExpression* converter,
                                                                        const Expression::ValueInfo& info) const
{
    KVariant value;
    // Goes through this class's readValue, so the bus check and the folding to 0 or 1 apply here
    // too. Without a converter there is nothing to compute the index, so the read is refused.
    if (converter == nullptr || readValue(value, facade, address) < 0)
        return SCP::kScpRefused;
    // Works on a copy because info is const. The limits become 0 and 1 to match the folded value;
    // with the parameter's own limits the converter could place 1 somewhere other than at the top
    // of the range.
    Expression::ValueInfo panOrBalance = info;
    panOrBalance.minimum = KVariant(int32_t{0});
    panOrBalance.maximum = KVariant(int32_t{1});
    return converter->toIndex(index, resolution, value, panOrBalance) < 0 ? SCP::kScpRefused : SCP::kScpOk;
}

int32_t ZephraSCPParameterAdaptor_PanModeMixChannel::getTextValue(SCP::ScpString& text, DeviceControl::IFacade* facade,
                                                                  const ScpModelAddress& address,
                                                                  const Expression::IExpression*,
                                                                  const Expression::ValueInfo&) const
{
    KVariant value;
    if (readValue(value, facade, address) < 0)
        return SCP::kScpRefused;
    // The words are chosen here and the converter is ignored, so they must keep the meaning of the
    // folded value: 0 is "Pan" and 1 is "Balance".
    return replyText(text, value.getInteger() == 0 ? "Pan" : "Balance");
}

int32_t ZephraSCPParameterAdaptor_PanModeMixChannel::adjustParameterInfo(SCP::ScpParameterInfo& info,
                                                                         DeviceControl::IFacade*, const uint32_t*,
                                                                         uint32_t) const
{
    // The maximum of 1 matches what readValue can return, and the count is the one it checks the
    // index against.
    Support::setFixedRange(info, Support::mixAndStereoMixCount(), 1);
    return SCP::kScpOk;
}

// All writes are refused and the normalised read answers kScpBadText, which leaves the plain value
// and text reads as the ways to access the bus type.
ZEPHRA_ANSWER_VALUE_WRITES(ZephraSCPParameterAdaptor_MixBusType, SCP::kScpWriteRefused)
ZEPHRA_ANSWER_STEP_WRITES(ZephraSCPParameterAdaptor_MixBusType, SCP::kScpWriteRefused)
ZEPHRA_ANSWER_NORMALIZED_READ(ZephraSCPParameterAdaptor_MixBusType, SCP::kScpBadText)

int32_t ZephraSCPParameterAdaptor_MixBusType::getTextValue(SCP::ScpString& text, DeviceControl::IFacade* facade,
                                                           const ScpModelAddress& address,
                                                           const Expression::IExpression* converter,
                                                           const Expression::ValueInfo& info) const
{
    return Support::remoteTextOf(*this, text, facade, address, converter, info);
}

int32_t ZephraSCPParameterAdaptor_MixBusType::adjustParameterInfo(SCP::ScpParameterInfo& info,
                                                                  DeviceControl::IFacade*, const uint32_t*,
                                                                  uint32_t) const
{
    // Uses mixCount, so stereo mixes are not part of this parameter's x range.
    Support::setFixedRange(info, Support::mixCount(), 8);
    // Default and type are assigned after setFixedRange, so they hold whatever that call puts in
    // the record. The default is a word, in line with the string type set next.
    info.defaultValue.setString("VARI", 8);
    info.type = kTypeString;
    return SCP::kScpOk;
}

} // namespace ZEPHRA
