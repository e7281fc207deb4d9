/*
 * Translates remote requests for channel labels (names, categories, colours and icons) into values
 * of the device model, and stored values back into remote ones. A write checks or converts the
 * request, passes it to the model through the facade at a complete address, and answers with a
 * result code. A read starts from the stored value and may replace it, refuse it or answer it
 * directly before the general conversion is used. The output category tables and the colour word
 * serve both directions, so a change for writes has to hold for reads as well.
 */
#include "scp/adaptor/ZephraLabelAdaptors.h"

#include "devctrl/IFacade.h"
#include "expression/ExpressionResult.h"
#include "expression/IExpression.h"
#include "expression/ValueInfo.h"
#include "klib/KVariant.h"
#include "mms/MmsResult.h"
#include "scp/ScpInfoRecords.h"
#include "scp/ScpResult.h"
#include "scp/adaptor/AdaptorText.h"
#include "scp/adaptor/ZephraAdaptorSupport.h"

#include <cstring>

namespace ZEPHRA {
namespace {

using SCPMMS::ScpModelAddress;
namespace Support = AdaptorSupport;

// Size given to setString for a converted name; the local buffer in LabelName::setValue is one
// byte larger.
constexpr uint32_t kNameBufferSize = 64;
constexpr const char* kColorOff = "Off";

// The element count is taken with sizeof where this table is used, so a name can be added here
// without touching the call.
const char* const kInputCategories[] = {"----", "Vocal", "Drums", "Guitars", "Keys",
                                        "Horns", "Strings", "Spoken", "Others"};
// The count of this table and of the next is also written as a literal, 3 and 4, in
// LabelCategoryOutput::readValue; change both places together.
const char* const kOutputCategories[] = {"----", "Output", "Others"};
const char* const kOutputCategoriesWithFx[] = {"----", "FX", "Output", "Others"};

bool isString(const KVariant& value)
{
    return value.getType() == KVariant::TypeString;
}

// The type test comes first, so strcmp only ever sees a string, and a value of another type simply
// does not match. The match covers the whole text and is case-sensitive.
bool isText(const KVariant& value, const char* text)
{
    return isString(value) && std::strcmp(value.getString(), text) == 0;
}

// A category request: a text that begins with a name of the table, written as it came.
int32_t writeCategory(DeviceControl::IFacade* facade, const ScpModelAddress& address, uint8_t origin,
                      const KVariant& value, const char* const* names, uint32_t count)
{
    // The request is judged before the target: a wrong type or an unknown name answers
    // kScpBadArgument even when there is no facade or the address is incomplete.
    if (!isString(value))
        return SCP::kScpBadArgument;
    if (!Support::beginsWithName(value.getString(), names, count))
        return SCP::kScpBadArgument;
    if (facade == nullptr || !address.isComplete())
        return SCP::kScpRefused;
    // The request itself is passed on, not the table entry it matched, so "Vocal 2" is written as
    // "Vocal 2" and not cut to "Vocal".
    const int32_t status =
        facade->setValue(value, nullptr, address.ids, address.indexes, address.depth, origin, 1, 0, 0, nullptr);
    if (status < 0)
        return SCP::kScpRefused;
    // A status that is not negative can still carry flags. The adjusted bit tells the remote side
    // that the model did not take the value exactly as sent.
    return (status & MMS::kStatusAdjusted) != 0 ? SCP::kScpAdjusted : SCP::kScpOk;
}

// "Off" clears the stored colour.
int32_t writeColorOff(DeviceControl::IFacade* facade, const ScpModelAddress& address, uint8_t origin)
{
    if (facade == nullptr || !address.isComplete())
        return SCP::kScpRefused;
    // The text written here has to stay the same as the one LabelColor::readValue compares with,
    // or a cleared colour would no longer read back as "Off".
    const KVariant empty("", 1);
    const int32_t status =
        facade->setValue(empty, nullptr, address.ids, address.indexes, address.depth, origin, 1, 0, 0, nullptr);
    // Unlike writeCategory, this does not look at the adjusted bit: any status that is not
    // negative answers kScpOk.
    return status < 0 ? SCP::kScpRefused : SCP::kScpOk;
}

// The length test demands exactly three characters, so a longer text such as "Offset" goes on to
// the normal colour conversion instead of clearing the colour.
bool isColorOffText(const SCP::ScpString& text)
{
    return SCP::ScpString::equalsText(text, 0, kColorOff, false) && text.length() == std::strlen(kColorOff);
}

} // namespace

// The label and role adaptors store nothing unless they say otherwise.
ZEPHRA_ANSWER_VALUE_WRITES(ZephraSCPParameterAdaptor, SCP::kScpAdjusted)
ZEPHRA_ANSWER_STEP_WRITES(ZephraSCPParameterAdaptor, SCP::kScpAdjusted)

int32_t ZephraSCPParameterAdaptor_LabelName::setValue(DeviceControl::IFacade* facade, const ScpModelAddress& address,
                                                      uint8_t origin, const Expression::IExpression* converter,
                                                      const Expression::ValueInfo& info, const KVariant& value) const
{
    // Tested first because writeStaged below takes the facade by reference, so a null pointer must
    // not get that far.
    if (facade == nullptr || !address.isComplete())
        return SCP::kScpRefused;
    KVariant staged;
    // Three ways to stage the name: without a converter it is taken as it came, a string goes
    // through the converter's text form, and another type is normalised. A conversion that fails
    // returns before anything is written.
    if (converter == nullptr) {
        staged = value;
    } else if (isString(value)) {
        // The zeroed buffer has 65 bytes, so a name of 64 bytes still has room for its terminator.
        char text[kNameBufferSize + 1] = {};
        uint32_t length = 0;
        if (converter->toText(text, length, sizeof(text), value, info, kTextForReply) < 0)
            return SCP::kScpBadArgument;
        staged.setString(text, kNameBufferSize);
    } else if (converter->normalize(staged, value, info, 1) < 0) {
        return SCP::kScpBadArgument;  // a clamped name counts as failed here
    }
    int32_t status = 0;
    // A result other than kScpOk goes back to the caller unchanged; the comparison below is made
    // only for a name that was accepted.
    const int32_t result = writeStaged(*facade, address, origin, staged, status);
    if (result != SCP::kScpOk)
        return result;
    // The adjustment is found by comparing the staged name with the request. If the converter
    // shortened or rewrote the name, the new form has been written and the answer is kScpAdjusted;
    // an identical name answers kScpOk.
    return staged != value ? SCP::kScpAdjusted : SCP::kScpOk;
}

// Replaces the inherited kScpAdjusted for normalised and relative writes with kScpBadText, and
// gives the normalised read the same answer.
ZEPHRA_REFUSE_STEPS(ZephraSCPParameterAdaptor_LabelName)

int32_t ZephraSCPParameterAdaptor_LabelCategory::setValue(DeviceControl::IFacade* facade,
                                                          const ScpModelAddress& address, uint8_t origin,
                                                          const Expression::IExpression*,
                                                          const Expression::ValueInfo&, const KVariant& value) const
{
    // Converter and value info are not consulted; the table alone decides what is accepted.
    return writeCategory(facade, address, origin, value, kInputCategories,
                         sizeof(kInputCategories) / sizeof(kInputCategories[0]));
}

ZEPHRA_REFUSE_STEPS(ZephraSCPParameterAdaptor_LabelCategory)

int32_t ZephraSCPParameterAdaptor_LabelCategoryOutput::setValue(DeviceControl::IFacade* facade,
                                                                const ScpModelAddress& address, uint8_t origin,
                                                                const Expression::IExpression*,
                                                                const Expression::ValueInfo&,
                                                                const KVariant& value) const
{
    // Only mode 1 selects the table with "FX"; any other mode falls through to the plain one,
    // where a request of "FX" is answered with kScpBadArgument.
    if (m_mode == 1)
        return writeCategory(facade, address, origin, value, kOutputCategoriesWithFx,
                             sizeof(kOutputCategoriesWithFx) / sizeof(kOutputCategoriesWithFx[0]));
    return writeCategory(facade, address, origin, value, kOutputCategories,
                         sizeof(kOutputCategories) / sizeof(kOutputCategories[0]));
}

ZEPHRA_REFUSE_STEPS(ZephraSCPParameterAdaptor_LabelCategoryOutput)

int32_t ZephraSCPParameterAdaptor_LabelCategoryOutput::readValue(KVariant& value, DeviceControl::IFacade* facade,
                                                                 const ScpModelAddress& address) const
{
    KVariant stored;
    // The qualified call is needed because this class overrides readValue; an unqualified one
    // would call itself without end. The local variable keeps the caller's value untouched until
    // the stored text has passed both checks.
    if (ParameterAdaptor::readValue(stored, facade, address) < 0 || !isString(stored))
        return SCP::kScpRefused;
    // The literals 4 and 3 are the sizes of the two tables and must follow them. The table is
    // chosen by the same mode test as in setValue, so a name accepted for writing is also accepted
    // here.
    const bool named = m_mode == 1 ? Support::beginsWithName(stored.getString(), kOutputCategoriesWithFx, 4)
                                   : Support::beginsWithName(stored.getString(), kOutputCategories, 3);
    if (!named)
        return SCP::kScpRefused;
    value = stored;
    return SCP::kScpOk;
}

int32_t ZephraSCPParameterAdaptor_LabelCategoryOutput::getTextValue(SCP::ScpString& text,
                                                                    DeviceControl::IFacade* facade,
                                                                    const ScpModelAddress& address,
                                                                    const Expression::IExpression* converter,
                                                                    const Expression::ValueInfo& info) const
{
    return Support::remoteTextOf(*this, text, facade, address, converter, info);
}

int32_t ZephraSCPParameterAdaptor_LabelColor::setValue(DeviceControl::IFacade* facade, const ScpModelAddress& address,
                                                       uint8_t origin, const Expression::IExpression* converter,
                                                       const Expression::ValueInfo& info,
                                                       const KVariant& value) const
{
    // "Off" is caught before the converter can see it, since it stands for clearing the colour and
    // not for a colour of its own.
    if (isText(value, kColorOff))
        return writeColorOff(facade, address, origin);
    // Names ParameterAdaptor and not the direct base, because ZephraSCPParameterAdaptor::setValue
    // would drop the colour and still answer kScpAdjusted.
    return ParameterAdaptor::setValue(facade, address, origin, converter, info, value);
}

int32_t ZephraSCPParameterAdaptor_LabelColor::setTextValue(DeviceControl::IFacade* facade,
                                                           const ScpModelAddress& address, uint8_t origin,
                                                           const Expression::IExpression* converter,
                                                           const Expression::ValueInfo& info,
                                                           const SCP::ScpString& text) const
{
    // The same interception as in setValue, for requests that arrive as ScpString; both paths end
    // in writeColorOff.
    if (isColorOffText(text))
        return writeColorOff(facade, address, origin);
    return ParameterAdaptor::setTextValue(facade, address, origin, converter, info, text);
}

ZEPHRA_REFUSE_STEPS(ZephraSCPParameterAdaptor_LabelColor)

int32_t ZephraSCPParameterAdaptor_LabelColor::readValue(KVariant& value, DeviceControl::IFacade* facade,
                                                        const ScpModelAddress& address) const
{
    // Reads straight into the caller's value, so on a refusal its content should not be used.
    if (ParameterAdaptor::readValue(value, facade, address) < 0)
        return SCP::kScpRefused;
    // The inverse of writeColorOff. The size 4 covers the three letters and the terminator; other
    // colours, and values that are not strings, pass through unchanged.
    if (isText(value, ""))
        value.setString(kColorOff, 4);
    return SCP::kScpOk;
}

int32_t ZephraSCPParameterAdaptor_LabelColor::getTextValue(SCP::ScpString& text, DeviceControl::IFacade* facade,
                                                           const ScpModelAddress& address,
                                                           const Expression::IExpression* converter,
                                                           const Expression::ValueInfo& info) const
{
    return Support::remoteTextOf(*this, text, facade, address, converter, info);
}

int32_t ZephraSCPParameterAdaptor_LabelIcon::setValue(DeviceControl::IFacade* facade, const ScpModelAddress& address,
                                                      uint8_t origin, const Expression::IExpression* converter,
                                                      const Expression::ValueInfo& info, const KVariant& value) const
{
    // Looks redundant but is not: without this override the direct base would answer the write and
    // no icon would be stored.
    return ParameterAdaptor::setValue(facade, address, origin, converter, info, value);
}

int32_t ZephraSCPParameterAdaptor_LabelIcon::setTextValue(DeviceControl::IFacade* facade,
                                                          const ScpModelAddress& address, uint8_t origin,
                                                          const Expression::IExpression* converter,
                                                          const Expression::ValueInfo& info,
                                                          const SCP::ScpString& text) const
{
    // Forwards for the same reason as setValue; the two overrides have to stay together so that
    // both kinds of request store the icon.
    return ParameterAdaptor::setTextValue(facade, address, origin, converter, info, text);
}

ZEPHRA_REFUSE_STEPS(ZephraSCPParameterAdaptor_LabelIcon)

int32_t ZephraSCPParameterAdaptor_LabelIcon::getTextValue(SCP::ScpString& text, DeviceControl::IFacade* facade,
                                                          const ScpModelAddress& address,
                                                          const Expression::IExpression* converter,
                                                          const Expression::ValueInfo& info) const
{
    KVariant value;
    // A stored value that is not a string is refused here, before the converter is tried.
    if (ParameterAdaptor::readValue(value, facade, address) < 0 || !isString(value))
        return SCP::kScpRefused;
    // These two names skip the converter and are answered as they are stored; the comparison is
    // exact, so "effect" would take the normal path.
    if (isText(value, "Effect") || isText(value, "SubWoofer"))
        return Support::asciiTextOf(value, text);
    return ParameterAdaptor::getTextValue(text, facade, address, converter, info);
}

int32_t ZephraSCPParameterAdaptor_MixChannelAttributeLabelColor::adjustParameterInfo(SCP::ScpParameterInfo& info,
                                                                                     DeviceControl::IFacade*,
                                                                                     const uint32_t*, uint32_t) const
{
    // Only xnum is replaced; the other fields of the record keep what the caller put there.
    info.xnum = Support::mixAndStereoMixCount();
    return SCP::kScpOk;
}

int32_t ZephraSCPParameterAdaptor_MixChannelAttributeLabelIcon::adjustParameterInfo(SCP::ScpParameterInfo& info,
                                                                                    DeviceControl::IFacade*,
                                                                                    const uint32_t*, uint32_t) const
{
    // Uses the same count as the colour form, so both report the same x range for the mix buses.
    info.xnum = Support::mixAndStereoMixCount();
    return SCP::kScpOk;
}

} // namespace ZEPHRA
