/*
 * Implements the adaptors that mostly differ from their base in the parameter info they report,
 * plus two with their own value paths. The mix attributes only correct a channel count for the
 * current mixer type. Mute-master names are the one case here with a full write path: a text
 * request is reduced to bytes, handed to setValue, checked, converted if there is a converter, and
 * then staged for the device. Its reads go through readValue, which applies the same index limit.
 * The write-only adaptor does the reverse and closes the read paths.
 */
#include "scp/adaptor/ZephraAttributeAdaptors.h"

#include "expression/IExpression.h"
#include "expression/ValueInfo.h"
#include "klib/KVariant.h"
#include "scp/ScpInfoRecords.h"
#include "scp/ScpResult.h"
#include "scp/adaptor/AdaptorText.h"
#include "scp/adaptor/ZephraAdaptorSupport.h"

namespace ZEPHRA {
namespace {

using SCPMMS::ScpModelAddress;
namespace Support = AdaptorSupport;

constexpr int32_t kMuteMasters = 6;
constexpr uint32_t kMuteNameBufferSize = 64;
// 64 - 1 = 63 characters, leaving one byte for the terminator.
constexpr uint32_t kMuteNameCharacters = kMuteNameBufferSize - 1;
constexpr int32_t kTypeInteger = 0;
constexpr int32_t kTypeString = 3;
// These are plain codes, not bit flags: 0 already means both directions, and 1 | 2 would give 3,
// which is none of them.
constexpr int32_t kAccessReadWrite = 0;
constexpr int32_t kAccessRead = 1;
constexpr int32_t kAccessWrite = 2;

bool isMuteMaster(const ScpModelAddress& address)
{
    // Completeness is tested first, so the index is looked at only when the address is complete.
    // Indexes 0 to 5 pass.
    return address.isComplete() && address.indexes[0] < static_cast<uint32_t>(kMuteMasters);
}

// A request text as single bytes, cut to what a mute-master name holds.
void muteNameBytes(const SCP::ScpString& text, char (&bytes)[kMuteNameBufferSize])
{
    uint32_t length = 0;
    // Counts characters, not encoded bytes, so a text of 70 characters keeps its first 63.
    for (uint32_t i = 0; i < text.length() && length < kMuteNameCharacters; ++i) {
        const uint32_t codePoint = text[i].getCodePoint();
        if (codePoint == 0)
            break;
        // A character outside ASCII becomes one space, which keeps the positions of the others:
        // code point 233 between two letters leaves a gap of one.
        bytes[length++] = codePoint < 128 ? static_cast<char>(codePoint) : ' ';
    }
    bytes[length] = '\0';
}

} // namespace

int32_t ZephraSCPParameterAdaptor_MixChannelAttribute::adjustParameterInfo(SCP::ScpParameterInfo& info,
                                                                           DeviceControl::IFacade*, const uint32_t*,
                                                                           uint32_t) const
{
    // Mixes and stereo mixes share one run of x. If the mixer has 16 and 4 of them, xnum is 20 and
    // the last x is 19.
    info.xnum = Support::mixAndStereoMixCount();
    return SCP::kScpOk;
}

ZEPHRA_REFUSE_STEPS(ZephraSCPParameterAdaptor_MixChannelAttributeLabelCategory)

int32_t ZephraSCPParameterAdaptor_MixChannelAttributeLabelCategory::adjustParameterInfo(
    SCP::ScpParameterInfo& info, DeviceControl::IFacade*, const uint32_t*, uint32_t) const
{
    info.xnum = Support::mixAndStereoMixCount();
    return SCP::kScpOk;
}

ZEPHRA_REFUSE_STEPS(ZephraSCPParameterAdaptor_MixChannelAttributeLabelName)

int32_t ZephraSCPParameterAdaptor_MixChannelAttributeLabelName::adjustParameterInfo(SCP::ScpParameterInfo& info,
                                                                                    DeviceControl::IFacade*,
                                                                                    const uint32_t*, uint32_t) const
{
    info.xnum = Support::mixAndStereoMixCount();
    return SCP::kScpOk;
}

int32_t ZephraSCPParameterAdaptor_ToMixAttribute::adjustParameterInfo(SCP::ScpParameterInfo& info,
                                                                      DeviceControl::IFacade*, const uint32_t*,
                                                                      uint32_t) const
{
    // The mix is the second index of this parameter, so only ynum is corrected and xnum stays as
    // the caller filled it.
    info.ynum = Support::mixAndStereoMixCount();
    return SCP::kScpOk;
}

int32_t ZephraSCPParameterAdaptor_MuteMaster::adjustParameterInfo(SCP::ScpParameterInfo& info,
                                                                  DeviceControl::IFacade*, const uint32_t*,
                                                                  uint32_t) const
{
    // Replaces the whole range, including ynum and the default, because the masters number 6 on
    // any mixer type.
    Support::setFixedRange(info, kMuteMasters, 1);
    Support::setKinds(info, kTypeInteger, 0, kAccessRead, 1);
    return SCP::kScpOk;
}

int32_t ZephraSCPParameterAdaptor_MuteMasterName::setValue(DeviceControl::IFacade* facade,
                                                           const ScpModelAddress& address, uint8_t origin,
                                                           const Expression::IExpression* converter,
                                                           const Expression::ValueInfo& info,
                                                           const KVariant& value) const
{
    bool text = false;
    const char* request = value.getString(&text);
    // An empty name is rejected here, so a name cannot be cleared by writing an empty text. These
    // checks run before the device is involved, and a bad text is reported ahead of a null facade.
    if (!text || request == nullptr || request[0] == '\0')
        return SCP::kScpBadArgument;
    if (facade == nullptr)
        return SCP::kScpRefused;
    if (!isMuteMaster(address))
        return SCP::kScpBadArgument;
    // Without a converter the request itself is staged; with one, the converted text replaces it.
    // The original stays in value because writeOutcome needs both.
    KVariant staged = value;
    if (converter != nullptr) {
        // Zero-filled because setString below is given the fixed size of 64 rather than the
        // converted length; the bytes after a short name are then zeros and not leftovers from the
        // stack.
        char stored[kMuteNameBufferSize + 1] = {};
        uint32_t length = 0;
        if (converter->toText(stored, length, sizeof(stored), value, info, kTextForReply) < 0)
            return SCP::kScpBadArgument;
        staged.setString(stored, kMuteNameBufferSize);
    }
    int32_t status = 0;
    return writeOutcome(writeStaged(*facade, address, origin, staged, status), staged, value, true);
}

int32_t ZephraSCPParameterAdaptor_MuteMasterName::setTextValue(DeviceControl::IFacade* facade,
                                                               const ScpModelAddress& address, uint8_t origin,
                                                               const Expression::IExpression* converter,
                                                               const Expression::ValueInfo& info,
                                                               const SCP::ScpString& text) const
{
    char bytes[kMuteNameBufferSize];
    muteNameBytes(text, bytes);
    // Goes through setValue so that both kinds of write meet the same checks. A text that is empty
    // or starts with a zero character yields an empty name and comes back as kScpBadArgument.
    return setValue(facade, address, origin, converter, info, KVariant(bytes, kMuteNameCharacters));
}

ZEPHRA_REFUSE_STEPS(ZephraSCPParameterAdaptor_MuteMasterName)

int32_t ZephraSCPParameterAdaptor_MuteMasterName::readValue(KVariant& value, DeviceControl::IFacade* facade,
                                                            const ScpModelAddress& address) const
{
    // Only a complete address with an index of 6 or more is rejected here; an incomplete one goes
    // on to the base class, which decides its result.
    if (address.isComplete() && !isMuteMaster(address))
        return SCP::kScpBadArgument;
    return ParameterAdaptor::readValue(value, facade, address);
}

int32_t ZephraSCPParameterAdaptor_MuteMasterName::getTextValue(SCP::ScpString& text, DeviceControl::IFacade* facade,
                                                               const ScpModelAddress& address,
                                                               const Expression::IExpression*,
                                                               const Expression::ValueInfo&) const
{
    // Emptied before the read, so a failed read cannot leave an earlier reply in the text.
    text.truncate(0);  // keeps the room: no heap block per reply
    KVariant value;
    const int32_t result = readValue(value, facade, address);
    if (result < 0)
        return result;
    bool ok = false;
    const char* stored = value.getString(&ok);
    // The stored bytes are decoded as UTF-8, although setTextValue writes ASCII only. A value that
    // is no text gives an empty reply with kScpOk, not an error.
    return ok && stored != nullptr ? SCPMMS::replyTextFromUtf8(text, stored) : SCP::kScpOk;
}

int32_t ZephraSCPParameterAdaptor_MuteMasterName::adjustParameterInfo(SCP::ScpParameterInfo& info,
                                                                      DeviceControl::IFacade* facade,
                                                                      const uint32_t* ids, uint32_t) const
{
    // Both pointers serve only as a precondition; a refusal comes before info is changed.
    if (facade == nullptr || ids == nullptr)
        return SCP::kScpRefused;
    Support::setFixedRange(info, kMuteMasters, 64);
    info.unit = "";
    Support::setKinds(info, kTypeString, 0, kAccessReadWrite, 1);
    return SCP::kScpOk;
}

ZEPHRA_ANSWER_VALUE_WRITES(ZephraSCPParameterAdaptor_DeviceState, SCP::kScpBadText)
ZEPHRA_ANSWER_STEP_WRITES(ZephraSCPParameterAdaptor_DeviceState, SCP::kScpBadText)

int32_t ZephraSCPParameterAdaptor_DeviceState::adjustParameterInfo(SCP::ScpParameterInfo& info,
                                                                   DeviceControl::IFacade*, const uint32_t*,
                                                                   uint32_t) const
{
    // A single value at x 0 and y 0; the upper limit comes from the object itself, so one body can
    // serve states with different ranges.
    Support::setFixedRange(info, 1, maximum());
    Support::setKinds(info, kTypeInteger, 0, kAccessRead, 1);
    return SCP::kScpOk;
}

int32_t ZephraSCPParameterAdaptor_WriteOnly::getValue(KVariant& value, DeviceControl::IFacade*,
                                                      const ScpModelAddress&, const Expression::IExpression*,
                                                      const Expression::ValueInfo&) const
{
    // Cleared before the refusal, so a caller that ignores the result does not find an older value
    // here.
    value.clear();
    return SCP::kScpWriteRefused;
}

int32_t ZephraSCPParameterAdaptor_WriteOnly::readValue(KVariant& value, DeviceControl::IFacade*,
                                                       const ScpModelAddress&) const
{
    // Refuses at this level too, because readValue can be reached without getValue, as the
    // mute-master name's getTextValue does in its own class.
    value.clear();
    return SCP::kScpWriteRefused;
}

ZEPHRA_ANSWER_NORMALIZED_READ(ZephraSCPParameterAdaptor_WriteOnly, SCP::kScpWriteRefused)

int32_t ZephraSCPParameterAdaptor_WriteOnly::getTextValue(SCP::ScpString& text, DeviceControl::IFacade*,
                                                          const ScpModelAddress&, const Expression::IExpression*,
                                                          const Expression::ValueInfo&) const
{
    text.truncate(0);  // keeps the room: no heap block per reply
    return SCP::kScpWriteRefused;
}

int32_t ZephraSCPParameterAdaptor_WriteOnly::adjustParameterInfo(SCP::ScpParameterInfo& info,
                                                                 DeviceControl::IFacade*, const uint32_t*,
                                                                 uint32_t) const
{
    // Only access and the default are replaced; range, type and unit stay as the caller filled
    // them.
    info.access = kAccessWrite;
    info.defaultValue.setString("", 1);
    return SCP::kScpOk;
}

} // namespace ZEPHRA
