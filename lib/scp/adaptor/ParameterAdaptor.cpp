/*
 * Carries out remote reads and writes on one model element through a field's facade and the
 * parameter's converter. A write first turns the request into a staged model value by normalising,
 * stepping or parsing it, then hands that to writeStaged, which reduces the facade's status to 0,
 * 1 or a refusal. Reads go through readValue, and the converter shapes the result for index and
 * text replies. A change search that finds an element also reads it once. Besides the context
 * pointer nothing is kept between calls, so one object can serve many addresses.
 */
#include "scp/adaptor/ParameterAdaptor.h"

#include "devctrl/IFacade.h"
#include "expression/ExpressionResult.h"
#include "expression/IExpression.h"
#include "expression/ValueInfo.h"
#include "klib/KVariant.h"
#include "mms/MmsResult.h"
#include "scp/ScpResult.h"
#include "scp/adaptor/AdaptorText.h"

namespace SCPMMS {
namespace {

constexpr uint32_t kFineSteps = 1;  // the converter's normalising mode
constexpr uint32_t kStepModes = 3;
// One of the 32 bytes is left for the terminator, so a request text has at most 31 characters.
constexpr uint32_t kMaxRequestCharacters = ParameterAdaptor::kTextBufferSize - 1;

bool isString(const KVariant& value)
{
    return value.getType() == KVariant::TypeString;
}

// A converter result that still delivered its value: success, or a value clamped to the range.
bool converted(int32_t result)
{
    return result >= 0 || result == Expression::kResultOutOfRange;
}

// The converter's text of the value, at most 32 bytes; false when it has none.
bool textOf(const Expression::IExpression& converter, const KVariant& value, const Expression::ValueInfo& info,
            uint32_t option, char (&buffer)[ParameterAdaptor::kTextBufferSize + 1])
{
    buffer[0] = '\0';
    uint32_t length = 0;
    if (converter.toText(buffer, length, sizeof(buffer), value, info, option) < 0) {
        // Emptied again because getTextValue ignores the result and sends whatever the buffer
        // holds.
        buffer[0] = '\0';
        return false;
    }
    return true;
}

} // namespace

int32_t ParameterAdaptor::setContext(void* context)
{
    m_pContext = context;
    return SCP::kScpOk;
}

int32_t ParameterAdaptor::initialize()
{
    return SCP::kScpOk;
}

bool ParameterAdaptor::isAvailable(const void* first, const void* second, const void*) const
{
    return first != nullptr && second != nullptr;
}

int32_t ParameterAdaptor::collectChanges(DeviceControl::IFacade* facade, uint8_t* flag,
                                         std::vector<ScpIndexVector>& changes, const uint32_t* ids,
                                         const uint32_t* startIndexes, uint32_t startDepth,
                                         uint8_t searchOption) const
{
    if (ids == nullptr)
        return SCP::kScpRefused;
    // Room for one entry is made only while the list has no storage yet; a list reused by the
    // caller keeps its own.
    if (changes.capacity() == 0)
        changes.reserve(1);
    ScpIndexVector found;
    const int32_t result = nextChange(facade, flag, found.index, &found.count, ScpIndexVector::kMaxIndexes, ids,
                                      startIndexes, startDepth, searchOption);
    // The list grows only on a find, yet the raw result is returned in either case, so the caller
    // can test the same found bit to decide whether to search on.
    if (result >= 0 && (result & MMS::kStatusFound) != 0)
        changes.push_back(found);
    return result;
}

int32_t ParameterAdaptor::nextChange(DeviceControl::IFacade* facade, uint8_t* flag, uint32_t* indexes,
                                     uint32_t* depth, uint32_t capacity, const uint32_t* ids,
                                     const uint32_t* startIndexes, uint32_t startDepth, uint8_t searchOption) const
{
    if (facade == nullptr || indexes == nullptr || depth == nullptr || ids == nullptr)
        return SCP::kScpRefused;
    const int32_t result =
        facade->nextChangedElement(indexes, depth, capacity, nullptr, ids, startIndexes, startDepth, searchOption);
    // A failure or an empty search goes back unchanged before the read below, so no flag is
    // touched.
    if (result < 0 || (result & MMS::kStatusFound) == 0)
        return result;
    // Reading the element is what clears its change flag for this subscriber.
    KVariant value;
    // The value is dropped and a failed read does not alter the result: the caller still learns of
    // the element found.
    static_cast<void>(facade->getValue(&value, flag, nullptr, ids, indexes, *depth, 1));
    return result;
}

bool ParameterAdaptor::isValidIndex(DeviceControl::IFacade* facade, uint32_t index, const uint32_t* ids,
                                    uint32_t depth) const
{
    uint32_t size = 0;
    // The order matters: the null test guards the call, and the call fills the size before it is
    // compared. With size 8 the indexes 0 to 7 pass.
    return facade != nullptr && facade->getArraySize(&size, nullptr, ids, depth) >= 0 && index < size;
}

int32_t ParameterAdaptor::writeStaged(DeviceControl::IFacade& facade, const ScpModelAddress& address,
                                      uint8_t origin, const KVariant& staged, int32_t& status)
{
    status = facade.setValue(staged, nullptr, address.ids, address.indexes, address.depth, origin, 1, 0, 0, nullptr);
    // Every facade failure becomes the same refusal, while the untouched facade status stays
    // available to the caller through the reference.
    if (status < 0)
        return SCP::kScpRefused;
    return (status & MMS::kStatusAdjusted) != 0 ? SCP::kScpAdjusted : SCP::kScpOk;
}

int32_t ParameterAdaptor::stageRequest(const Expression::IExpression* converter, const Expression::ValueInfo& info,
                                       const KVariant& value, KVariant& staged)
{
    if (converter == nullptr) {
        staged = value;
    } else if (isString(value)) {
        char text[kTextBufferSize + 1];
        // A text goes through the converter too, so what is staged is the form it gives for
        // storing, not the request's own bytes.
        if (!textOf(*converter, value, info, kTextForStore, text))
            return SCP::kScpBadArgument;
        // The target type stays a string here; only the other branch can turn the request into a
        // normalised number.
        staged.setString(text, kTextBufferSize);
    } else if (!converted(converter->normalize(staged, value, info, kFineSteps))) {
        // A clamped value is not an error: it stays staged and writeOutcome later reports the
        // difference. Other converter failures end the request before the model is touched.
        return SCP::kScpBadArgument;
    }
    return SCP::kScpOk;
}

int32_t ParameterAdaptor::writeOutcome(int32_t written, const KVariant& staged, const KVariant& value,
                                       bool compareTexts)
{
    // Only a plain success is examined further; a failure or an adjustment by the model stands as
    // it is. Texts are left out unless asked for, since their stored form may differ from the
    // request.
    if (written != SCP::kScpOk || (isString(value) && !compareTexts))
        return written;
    // Shows changes made before the write. If 1200 is requested and the converter clamps it to
    // 1000, the model may take 1000 as given and report 0, but 1000 differs from 1200 and the
    // answer becomes 1.
    return staged != value ? SCP::kScpAdjusted : SCP::kScpOk;
}

int32_t ParameterAdaptor::setValue(DeviceControl::IFacade* facade, const ScpModelAddress& address, uint8_t origin,
                                   const Expression::IExpression* converter, const Expression::ValueInfo& info,
                                   const KVariant& value) const
{
    if (facade == nullptr || !address.isComplete())
        return SCP::kScpRefused;
    // With false, a text whose stored form differs from the request still counts as stored
    // unchanged.
    return stageAndWrite(*facade, address, origin, converter, info, value, false);
}

// Takes the facade by reference and checks neither it nor the address, so a caller must do both
// first, as setValue does.
int32_t ParameterAdaptor::stageAndWrite(DeviceControl::IFacade& facade, const ScpModelAddress& address, uint8_t origin,
                                        const Expression::IExpression* converter, const Expression::ValueInfo& info,
                                        const KVariant& value, bool compareTexts)
{
    KVariant staged;
    const int32_t staging = stageRequest(converter, info, value, staged);
    if (staging < 0)
        return staging;
    // Required by writeStaged; the outcome alone is used here.
    int32_t status = 0;
    return writeOutcome(writeStaged(facade, address, origin, staged, status), staged, value, compareTexts);
}

int32_t ParameterAdaptor::setNormalizedValue(DeviceControl::IFacade* facade, const ScpModelAddress& address,
                                             uint8_t origin, const Expression::IExpression* converter,
                                             const Expression::ValueInfo& info, uint32_t index,
                                             uint32_t resolution) const
{
    if (facade == nullptr || !address.isComplete() || converter == nullptr)
        return SCP::kScpRefused;
    KVariant staged;
    // Any negative converter result ends the request here, since converted() is not consulted for
    // indexes.
    if (converter->fromIndex(staged, index, resolution, info) < 0)
        return SCP::kScpRefused;
    int32_t status = 0;
    return writeStaged(*facade, address, origin, staged, status);
}

int32_t ParameterAdaptor::setRelativeValue(DeviceControl::IFacade* facade, const ScpModelAddress& address,
                                           uint8_t origin, const Expression::IExpression* converter,
                                           const Expression::ValueInfo& info, int32_t steps, int32_t stepMode,
                                           int32_t acceleration) const
{
    // The cast turns a negative mode into a huge number, so one comparison accepts exactly 0, 1
    // and 2.
    if (facade == nullptr || !address.isComplete() || converter == nullptr ||
        static_cast<uint32_t>(stepMode) >= kStepModes)
        return SCP::kScpRefused;
    KVariant current;
    // Steps count from the value the model holds now, so without a successful read there is
    // nothing to step from and nothing is written.
    if (readValue(current, facade, address) < 0)
        return SCP::kScpRefused;
    KVariant staged;
    // A step past the end of the range is clamped and still written. The answer is then 0 unless
    // the model itself adjusts the value, because the request holds no target to compare with.
    if (!converted(converter->stepValue(staged, current, info, steps, static_cast<uint32_t>(acceleration),
                                        static_cast<uint32_t>(stepMode))))
        return SCP::kScpRefused;
    int32_t status = 0;
    return writeStaged(*facade, address, origin, staged, status);
}

int32_t ParameterAdaptor::setTextValue(DeviceControl::IFacade* facade, const ScpModelAddress& address,
                                       uint8_t origin, const Expression::IExpression* converter,
                                       const Expression::ValueInfo& info, const SCP::ScpString& text) const
{
    // A converter is essential here, while setValue can pass a value through without one.
    if (facade == nullptr || !address.isComplete() || converter == nullptr || text.length() == 0)
        return SCP::kScpRefused;
    char bytes[kTextBufferSize + 1];
    uint32_t length = 0;
    if (requestTextBytes(text, bytes, kMaxRequestCharacters, length) < 0)
        return SCP::kScpBadText;
    // The converted value itself is written: the model takes no text for a number.
    KVariant staged;
    // The length handed over includes the terminator: "12" has two characters and is passed as 3
    // bytes.
    if (converter->fromText(staged, bytes, length + 1, info) < 0)
        return SCP::kScpBadArgument;
    int32_t status = 0;
    return writeStaged(*facade, address, origin, staged, status);
}

int32_t ParameterAdaptor::getValue(KVariant& value, DeviceControl::IFacade* facade, const ScpModelAddress& address,
                                   const Expression::IExpression*, const Expression::ValueInfo&) const
{
    return readValue(value, facade, address);
}

int32_t ParameterAdaptor::readValue(KVariant& value, DeviceControl::IFacade* facade,
                                    const ScpModelAddress& address) const
{
    if (facade == nullptr || !address.isComplete())
        return SCP::kScpRefused;
    uint8_t status = 0;
    // The status byte serves the call only and is dropped; callers get plain success or refusal.
    if (facade->getValue(&value, &status, nullptr, address.ids, address.indexes, address.depth, 0) < 0)
        return SCP::kScpRefused;
    return SCP::kScpOk;
}

int32_t ParameterAdaptor::getNormalizedValue(uint32_t& index, uint32_t resolution, DeviceControl::IFacade* facade,
                                             const ScpModelAddress& address,
                                             const Expression::IExpression* converter,
                                             const Expression::ValueInfo& info) const
{
    if (converter == nullptr)
        return SCP::kScpRefused;
    KVariant value;
    // The read comes first and stops the expression on failure, so the converter never sees an
    // unread value. readValue also does the facade and address checks.
    if (readValue(value, facade, address) < 0 || converter->toIndex(index, resolution, value, info) < 0)
        return SCP::kScpRefused;
    return SCP::kScpOk;
}

int32_t ParameterAdaptor::getTextValue(SCP::ScpString& text, DeviceControl::IFacade* facade,
                                       const ScpModelAddress& address, const Expression::IExpression* converter,
                                       const Expression::ValueInfo& info) const
{
    if (converter == nullptr)
        return SCP::kScpRefused;
    KVariant value;
    if (readValue(value, facade, address) < 0)
        return SCP::kScpRefused;
    // Zero-filled, so a skipped or failed conversion below yields an empty reply.
    char buffer[kTextBufferSize + 1] = {};
    // An empty string value is answered directly, without asking the converter for a text. The
    // type is tested first because only a string may be looked into.
    const bool emptyString = isString(value) && value.getString()[0] == '\0';
    if (!emptyString)
        static_cast<void>(textOf(*converter, value, info, kTextForReply, buffer));  // no text is no error
    return replyTextFromUtf8(text, buffer);
}

int32_t ParameterAdaptor::adjustParameterInfo(SCP::ScpParameterInfo&, DeviceControl::IFacade*, const uint32_t*,
                                              uint32_t) const
{
    // Here the remote value is the model value, so the record stands as filled; derived adaptors
    // can override this.
    return SCP::kScpOk;
}

} // namespace SCPMMS
