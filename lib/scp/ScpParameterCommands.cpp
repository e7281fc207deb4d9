/*
 * Carries out the commands that read and write console parameters, from the address in the request
 * to the values in the reply. A command turns "address" into an index through the parameter
 * service, checks x and y, calls the service and fills its own reply elements, so one object holds
 * both request and answer. The reading commands share the loop in readRange and supply only the
 * read of one value. SET, SETR and SETT share a write followed by a read-back and supply only the
 * write, while SETN clamps its step first and so runs its own sequence. The address must be
 * resolved before showCanonicalAddress overwrites it.
 */
#include "scp/ScpParameterCommands.h"

#include "scp/ScpCommandWords.h"
#include "scp/ScpResult.h"
#include "scp/ScpServerContext.h"
#include "scp/ScpSessionData.h"
#include "scp/ScpTrace.h"

namespace SCP {
namespace {

constexpr uint8_t kBoth = ScpElementList::kRequest | ScpElementList::kReply;
constexpr uint8_t kRequestOnly = ScpElementList::kRequest;
constexpr uint8_t kReplyOnly = ScpElementList::kReply;
// Sizes both the display text and the UTF-8 buffer in ScpServerCommandGETT::readInto, so the
// buffer follows when this changes.
constexpr uint32_t kDisplayTextRoom = 33;

// Text is logged only when the variant says it holds text and also gives a pointer, because "%s"
// must not receive null. Anything else is logged as an integer.
void traceValue(ScpTraceLine& trace, const KVariant& value)
{
    bool isText = false;
    const char* text = value.getString(&isText);
    if (isText && text != nullptr)
        trace.add("%s ", text);
    else
        trace.add("%d ", value.toInt());
}

// [begin, end) of one index: every index below count for "all", else the one given (wide, so
// the largest index a peer can name still has an end).
struct IndexRange
{
    // Index 3 gives [3, 4), one pass. "all" with a count of 4 gives [0, 4), and with a count of 0
    // an empty range. The cast comes before the + 1, since 2147483647 + 1 would overflow 32 bits.
    IndexRange(const ScpElementSubAddress& element, int32_t count)
        : begin(element.isAll() ? 0 : element.getValue()),
          end(element.isAll() ? count : static_cast<int64_t>(element.getValue()) + 1)
    {
    }
    int64_t begin;
    int64_t end;
};

} // namespace

// A RAW reply lists elements in the order they were added, so "address" goes out before whatever
// the derived constructors add. Reordering these calls changes the protocol.
ScpParameterCommand::ScpParameterCommand(const char* word)
    : m_display(kDisplayTextRoom, ScpTextElement::kTextTag)
{
    setCommandWord(word);
    addElement(m_address, "address", kBoth);
}

// The service's own error code is not passed on: any negative one becomes kScpNoSuchItem. The
// index is preset to -1, so a failed lookup cannot leave an older index in the caller's variable
// unless the service writes one.
int32_t ScpParameterCommand::resolve(IScpParameterService& service, int32_t* index) const
{
    *index = -1;
    return service.resolveAddressUtf8(index, m_address.utf8(), m_address.utf8Length()) < 0 ? kScpNoSuchItem : kScpOk;
}

void ScpParameterCommand::showCanonicalAddress(IScpParameterService& service, int32_t index)
{
    // Four bytes is the longest UTF-8 form of one code point; the extra byte is for the
    // terminator. The length starts at 0, so a call that writes nothing yields an empty address.
    char canonical[4 * ScpParameterInfo::kAddressRoom + 1];
    uint32_t length = 0;
    static_cast<void>(service.getAddressUtf8(canonical, sizeof(canonical), &length, index));  // an empty one still answers
    m_address.setUtf8(canonical, length);
}

ScpString& ScpParameterCommand::emptyDisplayText()
{
    // Emptied on each call so that a failed read cannot show the previous value's text. The caller
    // gets a reference to the one shared member, and the next call wipes what it sees.
    m_display.truncate(0);
    return m_display;
}

ScpReadingCommand::ScpReadingCommand(const char* word) : ScpParameterCommand(word)
{
    addElement(m_x, "x", kBoth);
    addElement(m_y, "y", kBoth);
}

// Checks run from the general to the particular: service, address, indexes. The reply elements are
// changed only in readRange, once all of them have passed.
int32_t ScpReadingCommand::execute(uint32_t clientIndex, ScpServerContext& context)
{
    ScpTraceLine trace(clientIndex, getCommandWord());
    if (context.m_pParameter == nullptr)
        return trace.finish(kScpRefused);
    IScpParameterService& service = *context.m_pParameter;
    int32_t index = -1;
    int32_t result = resolve(service, &index);
    // Tested after the address, so an unknown address with x = -1 answers kScpNoSuchItem, not
    // kScpBadArgument. Refusing "all" in both places means that at most one of the two loops in
    // readRange runs more than once.
    if (result == kScpOk && (m_x.getValue() < 0 || m_y.getValue() < 0 || (m_x.isAll() && m_y.isAll())))
        result = kScpBadArgument;
    if (result == kScpOk)
        result = readRange(context, clientIndex, index, trace);
    return trace.finish(result);
}

int32_t ScpReadingCommand::readRange(ScpServerContext& context, uint32_t clientIndex, int32_t index,
                                     ScpTraceLine& trace)
{
    IScpParameterService& service = *context.m_pParameter;
    // Only "all" needs the counts; they stay 0 when the description fails.
    int32_t xCount = 0;
    int32_t yCount = 0;
    // A count of 0 makes the range of "all" empty: nothing is read, and the result is kScpOk with
    // an empty array.
    if (m_x.isAll() || m_y.isAll()) {
        ScpParameterInfo info;
        static_cast<void>(service.getParameterInfo(&info, index));
        xCount = info.xnum;
        yCount = info.ynum;
    }
    const IndexRange xs(m_x, xCount);
    const IndexRange ys(m_y, yCount);
    showCanonicalAddress(service, index);
    // Removes the values of an earlier run, since readInto only appends.
    clearValues();
    int32_t result = kScpOk;
    for (int64_t y = ys.begin; y < ys.end; ++y) {
        for (int64_t x = xs.begin; x < xs.end; ++x) {
            const int32_t read =
                readInto(context, clientIndex, index, static_cast<int32_t>(x), static_cast<int32_t>(y), trace);
            // The break leaves only the x loop. In a row, a failure at x = 2 ends the reading with
            // two values appended, but the negative result makes the reply an error line. In a
            // column the next y is still read, and a later success cannot hide the failure because
            // mergeResults keeps the negative code.
            if (read < 0) {
                result = read;  // the rest of this row is abandoned
                break;
            }
            // One adjusted read is enough to make the whole range report 1: merging 0, 1, 0 gives
            // 1.
            result = mergeResults(result, read);
        }
    }
    return result;
}

// The capacity also tells the reply writer that this is an array: above 1, an empty element is
// left out of a RAW line.
ScpServerCommandGET::ScpServerCommandGET() : ScpReadingCommand(kScpWordGet), m_param(kMaxValues)
{
    addElement(m_param, "param", kReplyOnly);
}

int32_t ScpServerCommandGET::readInto(ScpServerContext& context, uint32_t clientIndex, int32_t index, int32_t x,
                                      int32_t y, ScpTraceLine& trace)
{
    KVariant value;
    const int32_t read = context.m_pParameter->getValue(&value, clientIndex, index, x, y);
    if (read < 0)
        return read;
    ScpElementParameter member;
    member.setValue(value);
    // A full array is not an error. For a row of 250 values the first 200 are sent, and the other
    // 50 are still read and traced and still count towards the result.
    static_cast<void>(m_param.appendMember(member));  // past 200 the value is dropped
    trace.add("(%d, %d) = ", x, y);
    traceValue(trace, value);
    return read;
}

ScpServerCommandGETN::ScpServerCommandGETN() : ScpReadingCommand(kScpWordGetn), m_nparam(kMaxValues)
{
    addElement(m_nparam, "nparam", kReplyOnly);
}

int32_t ScpServerCommandGETN::execute(uint32_t clientIndex, ScpServerContext& context)
{
    // Checked here because readInto uses the session without a test and the shared execute looks
    // only at the parameter service.
    if (context.m_pSession == nullptr)
        return kScpRefused;
    return ScpReadingCommand::execute(clientIndex, context);
}

int32_t ScpServerCommandGETN::readInto(ScpServerContext& context, uint32_t clientIndex, int32_t index, int32_t x,
                                       int32_t y, ScpTraceLine& trace)
{
    // The step is counted in the session's resolution, the same scale that SETN writes in.
    const uint32_t resolution = context.m_pSession->getResolution();
    int32_t step = 0;
    const int32_t read = context.m_pParameter->getNormalizedValue(&step, resolution, clientIndex, index, x, y);
    if (read < 0)
        return read;
    static_cast<void>(m_nparam.appendMember(ScpElementInteger(m_nparam.getName(), step)));
    trace.add("(%d, %d) = %d / %u", x, y, step, resolution);
    return read;
}

ScpServerCommandGETT::ScpServerCommandGETT() : ScpReadingCommand(kScpWordGett), m_text(kMaxValues)
{
    addElement(m_text, "text", kReplyOnly);
}

int32_t ScpServerCommandGETT::readInto(ScpServerContext& context, uint32_t clientIndex, int32_t index, int32_t x,
                                       int32_t y, ScpTraceLine& trace)
{
    // Every value of the range passes through the same text object, so it has to be appended
    // before the next call empties it.
    ScpString& text = emptyDisplayText();
    const int32_t read = context.m_pParameter->getTextValue(&text, clientIndex, index, x, y);
    if (read < 0)
        return read;
    static_cast<void>(m_text.appendMember(ScpElementString(m_text.getName(), text)));
    // 33 characters of at most 4 bytes each and a terminator make 133 bytes.
    char utf8[4 * kDisplayTextRoom + 1];
    static_cast<void>(text.toUtf8(utf8, sizeof(utf8)));  // the room holds the whole text
    trace.add("(%d, %d) = %s", x, y, utf8);
    return read;
}

ScpWritingCommand::ScpWritingCommand(const char* word) : ScpParameterCommand(word)
{
    addElement(m_x, "x", kBoth);
    addElement(m_y, "y", kBoth);
}

int32_t ScpWritingCommand::locate(IScpParameterService& service, int32_t* index) const
{
    const int32_t result = resolve(service, index);
    if (result != kScpOk)
        return result;
    // Only the sign is checked here; an index beyond the parameter's size is left to the service.
    return m_x.getValue() < 0 || m_y.getValue() < 0 ? kScpBadArgument : kScpOk;
}

// The write is already done when this runs, so a failed read does not change the command's result.
// It leaves the value or text as it was before the call, or as the service left it.
void ScpWritingCommand::readBack(IScpParameterService& service, uint32_t clientIndex, int32_t index,
                                 ScpElementParameter& param, ScpElementString& text)
{
    showCanonicalAddress(service, index);
    KVariant value;
    static_cast<void>(service.getValue(&value, clientIndex, index, m_x.getValue(), m_y.getValue()));
    param.setValue(value);
    ScpString& display = emptyDisplayText();
    static_cast<void>(service.getTextValue(&display, clientIndex, index, m_x.getValue(), m_y.getValue()));
    text.setString(display);
}

int32_t ScpValueWritingCommand::execute(uint32_t clientIndex, ScpServerContext& context)
{
    ScpTraceLine trace(clientIndex, getCommandWord());
    if (context.m_pParameter == nullptr)
        return trace.finish(kScpRefused);
    IScpParameterService& service = *context.m_pParameter;
    int32_t index = -1;
    int32_t result = locate(service, &index);
    if (result == kScpOk)
        result = write(service, clientIndex, index);
    // Both 0 and 1 lead here. The read-back overwrites m_param and m_text, so it must follow the
    // write: SET takes its request from the first and SETT from the second.
    if (result >= 0) {
        readBack(service, clientIndex, index, m_param, m_text);
        trace.add("(%d, %d) = ", m_x.getValue(), m_y.getValue());
        traceValue(trace, m_param.getValue());
        if (result == kScpAdjusted)
            trace.add(" modified");
    }
    return trace.finish(result);
}

// The base owns m_param and m_text, but each command registers them itself because direction and
// order differ: SET takes "param" in and lists it first, SETT does so with "text".
ScpServerCommandSET::ScpServerCommandSET() : ScpValueWritingCommand(kScpWordSet)
{
    addElement(m_param, "param", kBoth);
    addElement(m_text, "text", kReplyOnly);
}

int32_t ScpServerCommandSET::write(IScpParameterService& service, uint32_t clientIndex, int32_t index)
{
    return service.setValue(clientIndex, index, m_x.getValue(), m_y.getValue(), m_param.getValue());
}

ScpServerCommandSETR::ScpServerCommandSETR() : ScpValueWritingCommand(kScpWordSetr)
{
    // The offset is not echoed; the reply gives the value it led to in "param".
    addElement(m_relative, "relative", kRequestOnly);
    addElement(m_param, "param", kReplyOnly);
    addElement(m_text, "text", kReplyOnly);
}

int32_t ScpServerCommandSETR::write(IScpParameterService& service, uint32_t clientIndex, int32_t index)
{
    // Step mode and acceleration are the adaptors' own; a remote client always steps plainly.
    return service.setRelativeValue(clientIndex, index, m_x.getValue(), m_y.getValue(), m_relative.getValue(), 0, 0);
}

ScpServerCommandSETT::ScpServerCommandSETT() : ScpValueWritingCommand(kScpWordSett)
{
    addElement(m_text, "text", kBoth);
    addElement(m_param, "param", kReplyOnly);
}

int32_t ScpServerCommandSETT::write(IScpParameterService& service, uint32_t clientIndex, int32_t index)
{
    return service.setTextValue(clientIndex, index, m_x.getValue(), m_y.getValue(), m_text.getText());
}

ScpServerCommandSETN::ScpServerCommandSETN() : ScpWritingCommand(kScpWordSetn)
{
    addElement(m_nparam, "nparam", kBoth);
    addElement(m_text, "text", kReplyOnly);
}

int32_t ScpServerCommandSETN::execute(uint32_t clientIndex, ScpServerContext& context)
{
    ScpTraceLine trace(clientIndex, getCommandWord());
    if (context.m_pParameter == nullptr || context.m_pSession == nullptr)
        return trace.finish(kScpRefused);
    IScpParameterService& service = *context.m_pParameter;
    int32_t index = -1;
    const int32_t located = locate(service, &index);
    if (located != kScpOk)
        return trace.finish(located);
    const uint32_t resolution = context.m_pSession->getResolution();
    // A resolution of 1000 allows steps 0 to 999, so 1200 becomes 999 and -5 becomes 0, both with
    // result 1. A resolution of 0 leaves only step 0 instead of a highest step of -1. The 64-bit
    // type keeps large unsigned resolutions from turning negative.
    const int64_t highest = resolution > 0 ? static_cast<int64_t>(resolution) - 1 : 0;
    int64_t step = m_nparam.getValue();
    int32_t result = kScpOk;
    if (step < 0 || step > highest) {
        step = step < 0 ? 0 : highest;
        result = kScpAdjusted;
    }
    const int32_t x = m_x.getValue();
    const int32_t y = m_y.getValue();
    const int32_t written =
        service.setNormalizedValue(clientIndex, index, x, y, static_cast<int32_t>(step), resolution);
    if (written < 0)
        return trace.finish(written);
    showCanonicalAddress(service, index);
    // The reply carries the step the console reports after the write, which may differ from the
    // one sent. It stays 0 if the read writes nothing.
    int32_t readStep = 0;
    static_cast<void>(service.getNormalizedValue(&readStep, resolution, clientIndex, index, x, y));
    m_nparam.setValue(readStep);
    ScpString& display = emptyDisplayText();
    static_cast<void>(service.getTextValue(&display, clientIndex, index, x, y));
    m_text.setString(display);
    trace.add("(%d, %d) = %d / %u ", x, y, readStep, resolution);
    if (result == kScpAdjusted)
        trace.add(" modified");
    return trace.finish(result);
}

} // namespace SCP
