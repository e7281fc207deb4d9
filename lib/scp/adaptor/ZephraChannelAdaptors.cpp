/*
 * Translates remote requests into reads and writes of the device model for channel EQ, EQ band
 * types, channel links and HA gain. For the EQ and link adaptors, text, normalized and relative
 * requests are converted first and then run through the adaptor's own getValue and setValue, so
 * special rules such as an index shift are kept in those two methods. Band types travel as names
 * outside and as numbers in the model, link groups are counted one lower outside than in the
 * model, and HA gain is divided by the model's scaling on reads and multiplied on writes. The
 * adjustParameterInfo methods describe ranges to the remote side and have to agree with these
 * conversions.
 */
#include "scp/adaptor/ZephraChannelAdaptors.h"

#include "devctrl/IFacade.h"
#include "expression/ExpressionResult.h"
#include "expression/IExpression.h"
#include "expression/ValueInfo.h"
#include "klib/KVariant.h"
#include "mms/ParameterInfo.h"
#include "scp/ScpInfoRecords.h"
#include "scp/ScpResult.h"
#include "scp/adaptor/AdaptorText.h"
#include "scp/adaptor/ZephraAdaptorSupport.h"
#include "ZephraCore/ZephraChInfo.h"

#include <algorithm>
#include <cstring>

namespace ZEPHRA {
namespace {

using SCPMMS::IParameterAdaptor;
using SCPMMS::ParameterAdaptor;
using SCPMMS::ScpIndexVector;
using SCPMMS::ScpModelAddress;
namespace Support = AdaptorSupport;

// Exclusive bound, so step modes 0 to 2 are accepted.
constexpr uint32_t kStepModes = 3;
constexpr uint32_t kTextBufferSize = ParameterAdaptor::kTextBufferSize;
// Groups as the remote side counts them, 0 to 8. The model has an extra entry at index 0 for
// "none", so its groups are 1 to 9.
constexpr uint32_t kLinkGroups = 9;
// The position in this table is the number stored in the model: "Shelf" is written as 1.
// Reordering the names would change the meaning of stored values.
constexpr const char* const kBandTypes[] = {"Bell", "Shelf", "Pass"};
// Has to match the length of kBandTypes, because it bounds every index into that table.
constexpr int32_t kBandTypeCount = 3;
constexpr int32_t kBandTypeMaximum = 6;
constexpr int32_t kTypeString = 3;

bool isString(const KVariant& value)
{
    return value.getType() == KVariant::TypeString;
}

// An out-of-range result counts as success here, so a step that runs past the end of the range
// still goes on to setValue instead of being refused.
bool delivered(int32_t result)
{
    return result >= 0 || result == Expression::kResultOutOfRange;
}

// A missing facade or id list gives a refusal, while a failed model query gives a bad argument.
// The adjustParameterInfo methods pass that difference on to their callers; the EQ getValue folds
// both into a refusal.
int32_t readAttributes(DeviceControl::IFacade* facade, const uint32_t* ids, uint32_t depth,
                       MMS::ParameterInfo& attributes)
{
    if (facade == nullptr || ids == nullptr)
        return SCP::kScpRefused;
    return facade->getParameterInfo(&attributes, nullptr, ids, depth) < 0 ? SCP::kScpBadArgument : SCP::kScpOk;
}

// Minimum, maximum and default from the model; the kinds of a plain read-write number.
void setModelRange(SCP::ScpParameterInfo& info, const MMS::ParameterInfo& attributes, int32_t xnum, int32_t ynum)
{
    info.xnum = xnum;
    info.ynum = ynum;
    info.minimum = attributes.minimum.toInt();
    info.maximum = attributes.maximum.toInt();
    // The default stays a variant, unlike the two limits, which are turned into integers.
    info.defaultValue = attributes.defaultValue;
    info.unit = "";
    Support::setKinds(info, 0, 0, 0, 1);
}

// The operations that go through an adaptor's own get and set.
int32_t setNormalizedThrough(const IParameterAdaptor& adaptor, DeviceControl::IFacade* facade,
                             const ScpModelAddress& address, uint8_t origin, const Expression::IExpression* converter,
                             const Expression::ValueInfo& info, uint32_t index, uint32_t resolution)
{
    KVariant value;
    // Evaluated left to right, so a null converter is never called. A failed conversion ends here
    // and nothing is written.
    if (converter == nullptr || converter->fromIndex(value, index, resolution, info) < 0)
        return SCP::kScpRefused;
    // The call goes to the concrete adaptor, so a link write, for example, still gets its group
    // index shifted.
    return adaptor.setValue(facade, address, origin, converter, info, value);
}

// A relative change is a read, a step and a write: the current value comes from the adaptor's own
// getValue, the converter moves it, and the result goes back through setValue. The three are
// separate calls, and a failure in either of the first two leaves the model unwritten.
int32_t setRelativeThrough(const IParameterAdaptor& adaptor, DeviceControl::IFacade* facade,
                           const ScpModelAddress& address, uint8_t origin, const Expression::IExpression* converter,
                           const Expression::ValueInfo& info, int32_t steps, int32_t stepMode, int32_t acceleration)
{
    // The cast lets one comparison reject both ends: a mode of -1 becomes 4294967295 and fails
    // just as 3 does.
    if (converter == nullptr || static_cast<uint32_t>(stepMode) >= kStepModes)
        return SCP::kScpRefused;
    KVariant current;
    if (adaptor.getValue(current, facade, address, converter, info) < 0)
        return SCP::kScpRefused;
    KVariant stepped;
    if (!delivered(converter->stepValue(stepped, current, info, steps, static_cast<uint32_t>(acceleration),
                                        static_cast<uint32_t>(stepMode))))
        return SCP::kScpRefused;
    return adaptor.setValue(facade, address, origin, converter, info, stepped);
}

int32_t getNormalizedThrough(const IParameterAdaptor& adaptor, uint32_t& index, uint32_t resolution,
                             DeviceControl::IFacade* facade, const ScpModelAddress& address,
                             const Expression::IExpression* converter, const Expression::ValueInfo& info)
{
    KVariant value;
    // The order matters: getValue has to fill value before toIndex reads it. Any failure along the
    // way becomes the same refusal, whatever code getValue returned.
    if (converter == nullptr || adaptor.getValue(value, facade, address, converter, info) < 0 ||
        converter->toIndex(index, resolution, value, info) < 0)
        return SCP::kScpRefused;
    return SCP::kScpOk;
}

int32_t getTextThrough(const IParameterAdaptor& adaptor, SCP::ScpString& text, DeviceControl::IFacade* facade,
                       const ScpModelAddress& address, const Expression::IExpression* converter,
                       const Expression::ValueInfo& info)
{
    KVariant value;
    // Unlike the normalized read, this one hands the adaptor's own error code on, so a bad link
    // group stays a bad argument.
    const int32_t result = adaptor.getValue(value, facade, address, converter, info);
    if (result < 0)
        return result;
    // Zero-filled, so the reply is an empty text when the conversion below is skipped.
    char buffer[kTextBufferSize + 1] = {};
    // The type is tested before the first character is looked at, because a number has no string
    // to inspect. An empty string goes out as it is, without asking the converter.
    const bool emptyString = isString(value) && value.getString()[0] == '\0';
    if (converter != nullptr && !emptyString) {
        uint32_t length = 0;
        // A failed conversion may leave part of a text behind; ending the buffer at its first byte
        // turns that into an empty reply.
        if (converter->toText(buffer, length, sizeof(buffer), value, info, ParameterAdaptor::kTextForReply) < 0)
            buffer[0] = '\0';  // no text is no error
    }
    return SCPMMS::replyTextFromUtf8(text, buffer);
}

// A text request converted to a value and set through the adaptor's own set.
int32_t setTextThrough(const IParameterAdaptor& adaptor, DeviceControl::IFacade* facade,
                       const ScpModelAddress& address, uint8_t origin, const Expression::IExpression* converter,
                       const Expression::ValueInfo& info, const SCP::ScpString& text)
{
    // Empty text is refused before any conversion, so it cannot be used to clear a value through
    // this route.
    if (converter == nullptr || text.length() == 0)
        return SCP::kScpRefused;
    char bytes[kTextBufferSize + 1];
    uint32_t length = 0;
    // The limit passed is two below the size of the array, which keeps room behind the longest
    // text.
    if (SCPMMS::requestTextBytes(text, bytes, kTextBufferSize - 1, length) < 0)
        return SCP::kScpRefused;
    KVariant value;
    // The size handed over is one more than the text length, 4 for a three-byte text, so the byte
    // after the text counts too. Text that the converter cannot interpret is a bad argument,
    // whereas text that could not be fetched is a refusal.
    if (converter->fromText(value, bytes, length + 1, info) < 0)
        return SCP::kScpBadArgument;
    return adaptor.setValue(facade, address, origin, converter, info, value);
}

// The model address of a channel-link element: the link group one up in the second index.
int32_t linkAddress(const ScpModelAddress& address, uint32_t (&indexes)[ScpModelAddress::kMaxDepth],
                    ScpModelAddress& adjusted)
{
    if (!address.isComplete())
        return SCP::kScpRefused;
    // The depth is checked before the second index is read. Group 8 is the last one accepted and
    // becomes 9 in the model; 9 would become 10 and is rejected.
    if (address.depth > ScpModelAddress::kMaxDepth || address.depth < 2 || address.indexes[1] >= kLinkGroups)
        return SCP::kScpBadArgument;
    // The shift is made in a copy, because the incoming address is the caller's and has to stay as
    // it was.
    std::copy(address.indexes, address.indexes + address.depth, indexes);
    indexes[1] += 1;
    // The adjusted address points into the caller's array and owns nothing, so that array has to
    // outlive every use of it. This is why the array is passed in and not declared here.
    adjusted = {address.ids, indexes, address.depth};
    return SCP::kScpOk;
}

} // namespace

// The operations that both the EQ and the channel-link adaptors run through their own get and set.
#define ZEPHRA_THROUGH_OWN_GET_SET(Class)                                                                            \
    int32_t Class::setTextValue(DeviceControl::IFacade* facade, const ScpModelAddress& address, uint8_t origin,     \
                                const Expression::IExpression* converter, const Expression::ValueInfo& info,        \
                                const SCP::ScpString& text) const                                                   \
    {                                                                                                               \
        return setTextThrough(*this, facade, address, origin, converter, info, text);                              \
    }                                                                                                               \
    int32_t Class::setNormalizedValue(DeviceControl::IFacade* facade, const ScpModelAddress& address,               \
                                      uint8_t origin, const Expression::IExpression* converter,                     \
                                      const Expression::ValueInfo& info, uint32_t index, uint32_t resolution) const \
    {                                                                                                               \
        return setNormalizedThrough(*this, facade, address, origin, converter, info, index, resolution);           \
    }                                                                                                               \
    int32_t Class::setRelativeValue(DeviceControl::IFacade* facade, const ScpModelAddress& address, uint8_t origin, \
                                    const Expression::IExpression* converter, const Expression::ValueInfo& info,    \
                                    int32_t steps, int32_t stepMode, int32_t acceleration) const                    \
    {                                                                                                               \
        return setRelativeThrough(*this, facade, address, origin, converter, info, steps, stepMode, acceleration); \
    }                                                                                                               \
    int32_t Class::getNormalizedValue(uint32_t& index, uint32_t resolution, DeviceControl::IFacade* facade,         \
                                      const ScpModelAddress& address, const Expression::IExpression* converter,     \
                                      const Expression::ValueInfo& info) const                                      \
    {                                                                                                               \
        return getNormalizedThrough(*this, index, resolution, facade, address, converter, info);                   \
    }                                                                                                               \
    int32_t Class::getTextValue(SCP::ScpString& text, DeviceControl::IFacade* facade, const ScpModelAddress& address, \
                                const Expression::IExpression* converter, const Expression::ValueInfo& info) const  \
    {                                                                                                               \
        return getTextThrough(*this, text, facade, address, converter, info);                                      \
    }

// Each expansion defines five members that hand *this to the helpers above, so a change to a
// helper affects the EQ and link adaptors alike. The setValue and getValue they rely on are not
// generated; each class has its own below.
ZEPHRA_THROUGH_OWN_GET_SET(ZephraSCPParameterAdaptor_ChannelPEQParam)
ZEPHRA_THROUGH_OWN_GET_SET(ZephraSCPParameterAdaptor_ChLink)

int32_t ZephraSCPParameterAdaptor_ChannelPEQParam::setValue(DeviceControl::IFacade* facade,
                                                            const ScpModelAddress& address, uint8_t origin,
                                                            const Expression::IExpression* converter,
                                                            const Expression::ValueInfo& info,
                                                            const KVariant& value) const
{
    // Has to precede the write, which dereferences the facade.
    if (facade == nullptr || !value.isValid() || !address.isComplete())
        return SCP::kScpRefused;
    return stageAndWrite(*facade, address, origin, converter, info, value, true);
}

// Returns the number as the model stores it; the converter and value info are not used. The output
// is assigned after all checks have passed, so on failure the caller's variant keeps its old
// content.
int32_t ZephraSCPParameterAdaptor_ChannelPEQParam::getValue(KVariant& value, DeviceControl::IFacade* facade,
                                                            const ScpModelAddress& address,
                                                            const Expression::IExpression*,
                                                            const Expression::ValueInfo&) const
{
    if (facade == nullptr || !address.isComplete())
        return SCP::kScpRefused;
    KVariant stored;
    MMS::ParameterInfo attributes;
    // The qualified name calls the base read directly and bypasses an override in a derived class.
    // The attributes are not used afterwards, but the read is refused if they cannot be obtained.
    if (ParameterAdaptor::readValue(stored, facade, address) < 0 ||
        readAttributes(facade, address.ids, address.depth, attributes) < 0 || !stored.isValid())
        return SCP::kScpRefused;
    value = stored;
    return SCP::kScpOk;
}

int32_t ZephraSCPParameterAdaptor_ChannelPEQParam::adjustParameterInfo(SCP::ScpParameterInfo& info,
                                                                       DeviceControl::IFacade* facade,
                                                                       const uint32_t* ids, uint32_t depth) const
{
    MMS::ParameterInfo attributes;
    const int32_t read = readAttributes(facade, ids, depth, attributes);
    if (read < 0)
        return read;
    int32_t channels = 0;
    // The mode selects which kind of channel x counts: 0 for inputs, 1 for mixes and stereo mixes,
    // 2 for matrices. Any other mode leaves the count at 0.
    switch (m_mode) {
    case 0:
        channels = ZephraChInfo::getInputChCount();
        break;
    case 1:
        channels = Support::mixAndStereoMixCount();
        break;
    case 2:
        channels = Support::matrixCount();
        break;
    default:
        break;
    }
    // Catches both an unknown mode and a channel kind with no channels, before anything in info
    // has been changed.
    if (channels <= 0)
        return SCP::kScpRefused;
    setModelRange(info, attributes, channels, yCount());
    return SCP::kScpOk;
}

// Accepts a name and writes its number: "Pass" is found at position 2, so 2 is stored. A value
// that is not a string is refused, even if it is a valid type number, and an unknown name is a bad
// argument.
int32_t ZephraSCPParameterAdaptor_ChannelPEQBandType::setValue(DeviceControl::IFacade* facade,
                                                               const ScpModelAddress& address, uint8_t origin,
                                                               const Expression::IExpression*,
                                                               const Expression::ValueInfo&,
                                                               const KVariant& value) const
{
    if (facade == nullptr || !address.isComplete() || !isString(value))
        return SCP::kScpRefused;
    for (int32_t type = 0; type < kBandTypeCount; ++type) {
        // The match is exact and case-sensitive, so "bell" is not accepted for "Bell".
        if (std::strcmp(value.getString(), kBandTypes[type]) == 0) {
            // Needed as an output argument; the caller gets the return value of writeStaged
            // instead.
            int32_t status = 0;
            return writeStaged(*facade, address, origin, KVariant(type), status);
        }
    }
    return SCP::kScpBadArgument;
}

// Replaces the generated text route: the text is already the name that setValue looks up, so it is
// not sent through the converter's fromText. An empty text matches no name and ends as a bad
// argument there.
int32_t ZephraSCPParameterAdaptor_ChannelPEQBandType::setTextValue(DeviceControl::IFacade* facade,
                                                                   const ScpModelAddress& address, uint8_t origin,
                                                                   const Expression::IExpression* converter,
                                                                   const Expression::ValueInfo& info,
                                                                   const SCP::ScpString& text) const
{
    char bytes[kTextBufferSize + 1];
    uint32_t length = 0;
    if (SCPMMS::requestTextBytes(text, bytes, kTextBufferSize - 1, length) < 0)
        return SCP::kScpRefused;
    return setValue(facade, address, origin, converter, info, KVariant(bytes, kTextBufferSize));
}

int32_t ZephraSCPParameterAdaptor_ChannelPEQBandType::getValue(KVariant& value, DeviceControl::IFacade* facade,
                                                               const ScpModelAddress& address,
                                                               const Expression::IExpression* converter,
                                                               const Expression::ValueInfo& info) const
{
    KVariant stored;
    // The EQ version supplies the raw number, which is then exchanged for its name.
    if (ZephraSCPParameterAdaptor_ChannelPEQParam::getValue(stored, facade, address, converter, info) < 0)
        return SCP::kScpRefused;
    bool integer = false;
    const int32_t type = stored.getInteger(&integer);
    // Keeps the table lookup within 0 to 2. A stored 3 is refused and the caller's value stays
    // untouched.
    if (!integer || type < 0 || type >= kBandTypeCount)
        return SCP::kScpRefused;
    value.setString(kBandTypes[type], kTextBufferSize);
    return SCP::kScpOk;
}

int32_t ZephraSCPParameterAdaptor_ChannelPEQBandType::getTextValue(SCP::ScpString& text,
                                                                   DeviceControl::IFacade* facade,
                                                                   const ScpModelAddress& address,
                                                                   const Expression::IExpression* converter,
                                                                   const Expression::ValueInfo& info) const
{
    return Support::remoteTextOf(*this, text, facade, address, converter, info);
}

int32_t ZephraSCPParameterAdaptor_ChannelPEQBandType::adjustParameterInfo(SCP::ScpParameterInfo& info,
                                                                          DeviceControl::IFacade* facade,
                                                                          const uint32_t* ids, uint32_t depth) const
{
    // The inherited call fills in the record first, then the assignments below replace its numeric
    // description with a textual one. If it fails, none of them is made.
    const int32_t result = ZephraSCPParameterAdaptor_ChannelPEQBandParam::adjustParameterInfo(info, facade, ids, depth);
    if (result < 0)
        return result;
    info.minimum = 0;
    info.maximum = kBandTypeMaximum;
    // The default is given as a name, like the values that reads return, and is "Bell" whatever
    // default the model holds.
    info.defaultValue.setString(kBandTypes[0], kTextBufferSize);
    info.type = kTypeString;
    return SCP::kScpOk;
}

// Reports at most one change per call, with its group index converted back to the remote side's
// counting. The result of nextChange is passed on unaltered when a change is recorded, so its flag
// bits stay available to the caller.
int32_t ZephraSCPParameterAdaptor_ChLink::collectChanges(DeviceControl::IFacade* facade, uint8_t* flag,
                                                         std::vector<ScpIndexVector>& changes, const uint32_t* ids,
                                                         const uint32_t* startIndexes, uint32_t startDepth,
                                                         uint8_t searchOption) const
{
    // Cleared up front, so no return path leaves changes from an earlier call in the list.
    changes.clear();
    ScpIndexVector found;
    const int32_t result = nextChange(facade, flag, found.index, &found.count, ScpIndexVector::kMaxIndexes, ids,
                                      startIndexes, startDepth, searchOption);
    // Without bit 0x8000 no change is recorded: errors and results lacking that bit go back as
    // they are, with an empty list.
    if (result < 0 || (result & 0x8000) == 0)
        return result;
    // The count is tested before index[1] is used. A zero must not reach the subtraction, since
    // the unsigned index would wrap round.
    if (found.count < 2 || found.index[1] == 0)
        return SCP::kScpRefused;  // no link group, or the model's "none"
    // Undoes the shift made by linkAddress: model group 1 is announced as 0 and group 9 as 8.
    // Without it, a change would name the group after the one that getValue and setValue use.
    found.index[1] -= 1;
    changes.push_back(found);
    return result;
}

int32_t ZephraSCPParameterAdaptor_ChLink::setValue(DeviceControl::IFacade* facade, const ScpModelAddress& address,
                                                   uint8_t origin, const Expression::IExpression* converter,
                                                   const Expression::ValueInfo& info, const KVariant& value) const
{
    if (facade == nullptr || !value.isValid())
        return SCP::kScpRefused;
    // Backs the adjusted address, so it has to stay in scope until the write has returned.
    uint32_t indexes[ScpModelAddress::kMaxDepth] = {};
    ScpModelAddress adjusted;
    const int32_t located = linkAddress(address, indexes, adjusted);
    if (located < 0)
        return located;
    // Writes to the adjusted address; the original one would hit the group before, or "none" for
    // group 0.
    return stageAndWrite(*facade, adjusted, origin, converter, info, value, false);
}

int32_t ZephraSCPParameterAdaptor_ChLink::getValue(KVariant& value, DeviceControl::IFacade* facade,
                                                   const ScpModelAddress& address,
                                                   const Expression::IExpression* converter,
                                                   const Expression::ValueInfo& info) const
{
    uint32_t indexes[ScpModelAddress::kMaxDepth] = {};
    ScpModelAddress adjusted;
    // An error in the address is returned with its own code, so a group of 9 or more is a bad
    // argument, while a failed read below is a refusal.
    const int32_t located = linkAddress(address, indexes, adjusted);
    if (located < 0)
        return located;
    KVariant stored;
    if (readValue(stored, facade, adjusted) < 0)
        return SCP::kScpRefused;
    // Strings are rewritten as the converter's reply text; numbers, and strings when there is no
    // converter, are returned as stored.
    if (converter != nullptr && isString(stored)) {
        char text[kTextBufferSize + 1] = {};
        uint32_t length = 0;
        if (converter->toText(text, length, sizeof(text), stored, info, kTextForReply) < 0)
            return SCP::kScpBadArgument;
        stored.setString(text, kTextBufferSize);
    }
    value = stored;
    return SCP::kScpOk;
}

int32_t ZephraSCPParameterAdaptor_ChLink::adjustParameterInfo(SCP::ScpParameterInfo& info,
                                                              DeviceControl::IFacade* facade, const uint32_t* ids,
                                                              uint32_t depth) const
{
    MMS::ParameterInfo attributes;
    const int32_t read = readAttributes(facade, ids, depth, attributes);
    if (read < 0)
        return read;
    // x covers the 9 groups without the model's "none", which matches the indexes 0 to 8 that
    // linkAddress accepts.
    setModelRange(info, attributes, static_cast<int32_t>(kLinkGroups), 1);
    return SCP::kScpOk;
}

// Reads the stored gain and converts it to the remote side's unit by dividing by the model's
// scaling. The caller's value is set once both the gain and its attributes have been read.
int32_t ZephraSCPParameterAdaptor_HAGain::readValue(KVariant& value, DeviceControl::IFacade* facade,
                                                    const ScpModelAddress& address) const
{
    if (facade == nullptr || !address.isComplete())
        return SCP::kScpRefused;
    // The depth test protects the read of the second index, which is the input channel here.
    // Widening it to 64 bits keeps a large unsigned index from turning negative in the comparison.
    if (address.depth < 2 || static_cast<int64_t>(address.indexes[1]) >= Support::allInputCount())
        return SCP::kScpBadArgument;
    KVariant stored;
    MMS::ParameterInfo attributes;
    if (ParameterAdaptor::readValue(stored, facade, address) < 0 ||
        readAttributes(facade, address.ids, address.depth, attributes) < 0)
        return SCP::kScpRefused;
    // A scaling of 0 is treated as 1, which avoids a division by zero.
    const int32_t scaling = attributes.scaling != 0 ? attributes.scaling : 1;
    // Integer division drops the fraction towards zero: with a scaling of 100, a stored -650 reads
    // as -6 and 650 as 6.
    value = KVariant(int32_t{stored.getInteger() / scaling});
    return SCP::kScpOk;
}

int32_t ZephraSCPParameterAdaptor_HAGain::setValue(DeviceControl::IFacade* facade, const ScpModelAddress& address,
                                                   uint8_t origin, const Expression::IExpression* converter,
                                                   const Expression::ValueInfo& info, const KVariant& value) const
{
    if (facade == nullptr || converter == nullptr || !address.isComplete())
        return SCP::kScpRefused;
    // Multiplied in 64 bits because the product can exceed 32: a request of 30000000 with a
    // scaling of 100 gives 3000000000.
    const int64_t requested = static_cast<int64_t>(value.toInt()) * static_cast<int64_t>(info.scaling);
    // Limits are in model units, so clamping comes after scaling. With limits of -600 and 6600 and
    // a scaling of 100, a request of 70 becomes 7000 and is cut to 6600. The inner max keeps the
    // upper bound from falling below the lower one, which std::clamp does not permit.
    const int64_t limited =
        std::clamp<int64_t>(requested, info.minimum.toInt(), std::max(info.minimum.toInt(), info.maximum.toInt()));
    int32_t status = 0;
    // The narrowing loses nothing, since limited lies between two 32-bit limits.
    if (writeStaged(*facade, address, origin, KVariant(static_cast<int32_t>(limited)), status) < 0)
        return SCP::kScpRefused;
    // The limited value has already been written here; the adjusted code tells the caller that it
    // differs from the request.
    return limited != requested ? SCP::kScpAdjusted : SCP::kScpOk;
}

int32_t ZephraSCPParameterAdaptor_HAGain::setTextValue(DeviceControl::IFacade* facade, const ScpModelAddress& address,
                                                       uint8_t origin, const Expression::IExpression* converter,
                                                       const Expression::ValueInfo& info,
                                                       const SCP::ScpString& text) const
{
    const int32_t result = ParameterAdaptor::setTextValue(facade, address, origin, converter, info, text);
    // One code is replaced: unreadable text becomes a refusal. Everything else, including the
    // adjusted result, goes through unchanged.
    return result == SCP::kScpBadText ? SCP::kScpRefused : result;
}

int32_t ZephraSCPParameterAdaptor_HAGain::adjustParameterInfo(SCP::ScpParameterInfo& info, DeviceControl::IFacade*,
                                                              const uint32_t*, uint32_t) const
{
    // The range the remote side reads and writes: the model's, as the service filled it in,
    // divided by the scaling. A fixed 0 to 64 would hide -6 and 65 to 66, which reads and
    // writes reach.
    const int32_t scaling = info.scaling != 0 ? info.scaling : 1;
    // Taken before setFixedRange rewrites the record and put back afterwards, because that call is
    // given a count and a maximum but no minimum. With a scaling of 100, -600 and 6600 are
    // reported as -6 and 66.
    const int32_t minimum = info.minimum / scaling;
    Support::setFixedRange(info, Support::allInputCount(), info.maximum / scaling);
    info.minimum = minimum;
    Support::setKinds(info, 0, 0, 0, 1);
    return SCP::kScpOk;
}

} // namespace ZEPHRA
