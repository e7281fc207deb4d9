/*
 * Carries out the device commands on the server: each execute opens a trace line, checks that the
 * service it needs is present, hands over the request's elements and returns the outcome through
 * the trace line's finish. Results for the client are written back into the command's own
 * elements, from which the reply is made. Commands of the same shape share a base class whose
 * execute calls a small query or perform method. SCPMODE differs in that it changes the settings
 * of the client's session instead of calling the device.
 */
#include "scp/ScpDeviceCommands.h"

#include "scp/ScpCommandWords.h"
#include "scp/ScpResult.h"
#include "scp/ScpServerContext.h"
#include "scp/ScpSessionData.h"
#include "scp/ScpTrace.h"
#include "scp/ScpUnicodeStringTable.h"

#include "klib/IntegerParse.h"

#include <cstdio>

namespace SCP {
namespace {

constexpr uint8_t kBoth = ScpElementList::kRequest | ScpElementList::kReply;
// Marks elements the request does not bring; execute has to fill them before the reply is made.
constexpr uint8_t kReplyOnly = ScpElementList::kReply;
constexpr uint32_t kInfoRoom = 65;
constexpr uint32_t kStatusRoom = 201;
constexpr int32_t kMaxNumber = 0x7FFFFFFF;

// 0 and the value of the word: zero for the first, 1 for the second; 0x80000004 for any other.
int32_t pickWord(const ScpString& data, const char* zero, const char* one, int32_t* value)
{
    if (ScpString::equalsText(data, 0, zero, false))
        *value = 0;
    else if (ScpString::equalsText(data, 0, one, false))
        *value = 1;
    else
        return kScpBadArgument;
    return kScpOk;
}

// Takes a full code point, so digits of other scripts are turned away and the later narrowing to
// char loses nothing.
bool isDigit(uint32_t c)
{
    return c >= '0' && c <= '9';
}

} // namespace

ScpDeviceTextCommand::ScpDeviceTextCommand(const char* word, uint32_t textRoom) : m_textRoom(textRoom)
{
    setCommandWord(word);
    addElement(m_tag, "tag", kBoth);
    addElement(m_data, "data", kReplyOnly);
}

// A missing device answers kScpBadArgument here, not kScpRefused as in most commands below. The
// service's result is reduced to two outcomes: every negative value becomes kScpBadArgument and
// every other value kScpOk, so a positive code does not reach the client.
int32_t ScpDeviceTextCommand::execute(uint32_t clientIndex, ScpServerContext& context)
{
    ScpTraceLine trace(clientIndex, getCommandWord());
    if (context.m_pDevice == nullptr)
        return trace.finish(kScpBadArgument);
    ScpString text(m_textRoom, ScpTextElement::kTextTag);
    const int32_t result = query(*context.m_pDevice, &text);
    m_data.setString(text);  // its first 64 characters, also after a failure
    return trace.finish(result < 0 ? kScpBadArgument : kScpOk);
}

ScpServerCommandDEVINFO::ScpServerCommandDEVINFO() : ScpDeviceTextCommand(kScpWordDevinfo, kInfoRoom) {}

int32_t ScpServerCommandDEVINFO::query(IScpDeviceService& device, ScpString* text)
{
    return device.getDeviceInfo(text, m_tag.getText());
}

ScpServerCommandDEVSTATUS::ScpServerCommandDEVSTATUS() : ScpDeviceTextCommand(kScpWordDevstatus, kStatusRoom) {}

int32_t ScpServerCommandDEVSTATUS::query(IScpDeviceService& device, ScpString* text)
{
    return device.getDeviceStatus(text, m_tag.getText());
}

ScpServerCommandDEVMODE::ScpServerCommandDEVMODE()
{
    setCommandWord(kScpWordDevmode);
    addElement(m_mode, "mode", kBoth);
}

int32_t ScpServerCommandDEVMODE::execute(uint32_t clientIndex, ScpServerContext& context)
{
    ScpTraceLine trace(clientIndex, getCommandWord());
    // The null test must stay first, since the second half calls through the pointer. A missing
    // device and a mode the device refuses give the client the same answer.
    if (context.m_pDevice == nullptr || context.m_pDevice->setDeviceMode(m_mode.getText()) < 0)
        return trace.finish(kScpBadArgument);
    return trace.finish(kScpOk);
}

ScpServerCommandEVENT::ScpServerCommandEVENT() : m_data(kMaxData)
{
    setCommandWord(kScpWordEvent);
    addElement(m_eventId, "eventid", kBoth);
    addElement(m_data, "data", kBoth | ScpElementList::kRepeat);
}

int32_t ScpServerCommandEVENT::execute(uint32_t clientIndex, ScpServerContext& context)
{
    ScpTraceLine trace(clientIndex, getCommandWord());
    if (context.m_pDevice == nullptr)
        return trace.finish(kScpRefused);
    // The table lives only until execute returns, so the service has to copy any text it wants to
    // keep. It is allocated before anything is sent on; if that fails, the device never hears of
    // the event.
    ScpUnicodeStringTable data;
    if (data.allocate(kMaxData, kDataRoom) != kScpOk)
        return trace.finish(kScpNoMemory);
    // Unset members are skipped, not passed as empty texts, so later texts move up: if only
    // members 0 and 2 are set, the service finds them at 0 and 1. The trace counts what was added,
    // not what the element list holds.
    for (uint32_t i = 0; i < m_data.getCount(); ++i) {
        const ScpElementString* member = m_data.getMember(i);
        if (member->isSet())
            static_cast<void>(data.add(member->getText()));  // cut to 32; at most 8 members
    }
    trace.add(": %u texts", data.count());
    return trace.finish(context.m_pDevice->notifyEvent(clientIndex, m_eventId.getText(), data));
}

ScpServerCommandLISTITEMNUM::ScpServerCommandLISTITEMNUM()
{
    setCommandWord(kScpWordListitemnum);
    addElement(m_category, "category", kBoth);
    addElement(m_number, "number", kReplyOnly);
    addElement(m_head, "head", kReplyOnly);
    addElement(m_tail, "tail", kReplyOnly);
}

int32_t ScpServerCommandLISTITEMNUM::execute(uint32_t clientIndex, ScpServerContext& context)
{
    ScpTraceLine trace(clientIndex, getCommandWord());
    if (context.m_pDevice == nullptr)
        return trace.finish(kScpRefused);
    // The three numbers start at zero and are written to the reply elements before the result is
    // considered, so a service that fails without writing them yields zeros and not leftover
    // memory.
    int32_t number = 0;
    int32_t head = 0;
    int32_t tail = 0;
    const int32_t result = context.m_pDevice->getListItemCount(m_category.getText(), &number, &head, &tail);
    m_number.setValue(number);
    m_head.setValue(head);
    m_tail.setValue(tail);
    trace.add("= %d, [INDEX] = %d - %d", number, head, tail);
    return trace.finish(result);
}

ScpServerCommandLISTITEM::ScpServerCommandLISTITEM()
{
    setCommandWord(kScpWordListitem);
    addElement(m_category, "category", kBoth);
    addElement(m_index, "index", kBoth);
    addElement(m_data, "data", kReplyOnly);
}

int32_t ScpServerCommandLISTITEM::execute(uint32_t clientIndex, ScpServerContext& context)
{
    ScpTraceLine trace(clientIndex, getCommandWord());
    if (context.m_pDevice == nullptr)
        return trace.finish(kScpRefused);
    KVariant value;
    uint8_t flag = 0;  // a service that does not write it flags nothing
    const int32_t result = context.m_pDevice->getListItem(m_category.getText(), m_index.getValue(), &value, &flag);
    // Set before the result is tested, so the reply element holds what the service left in value
    // even after a failure.
    m_data.setValue(value);
    trace.add("[%d]", m_index.getValue());
    if (result < 0)
        return trace.finish(result);
    // A failure has already returned, so the flag only changes a result that is not negative:
    // result 0 with flag 1 becomes kScpAdjusted, while a negative result with flag 1 stays as it
    // is.
    return trace.finish(flag != 0 ? kScpAdjusted : result);
}

ScpServerCommandTIMESYNC::ScpServerCommandTIMESYNC()
{
    setCommandWord(kScpWordTimesync);
    addElement(m_year, "year", kBoth);
    addElement(m_month, "month", kBoth);
    addElement(m_day, "day", kBoth);
    addElement(m_hour, "hour", kBoth);
    addElement(m_minute, "minute", kBoth);
    addElement(m_second, "second", kBoth);
}

int32_t ScpServerCommandTIMESYNC::execute(uint32_t clientIndex, ScpServerContext& context)
{
    ScpTraceLine trace(clientIndex, getCommandWord());
    if (context.m_pDevice == nullptr)
        return trace.finish(kScpRefused);
    trace.add("%d/%d/%d %d:%d:%d", m_year.getValue(), m_month.getValue(), m_day.getValue(), m_hour.getValue(),
              m_minute.getValue(), m_second.getValue());
    // All six arguments have the same type, so the compiler would not notice two of them swapped;
    // their order must match the syncTime declaration.
    return trace.finish(context.m_pDevice->syncTime(m_year.getValue(), m_month.getValue(), m_day.getValue(),
                                                       m_hour.getValue(), m_minute.getValue(), m_second.getValue()));
}

// The derived class chooses the name the number has in the protocol, "delay" or "duration"; the
// handling is the same for both.
ScpDeviceNumberCommand::ScpDeviceNumberCommand(const char* word, const char* name)
{
    setCommandWord(word);
    addElement(m_number, name, kBoth);
}

// The service is checked here once, which is why perform takes a reference and needs no null test.
// Whatever perform returns becomes the result unchanged.
int32_t ScpDeviceNumberCommand::execute(uint32_t clientIndex, ScpServerContext& context)
{
    ScpTraceLine trace(clientIndex, getCommandWord());
    if (context.m_pDevice == nullptr)
        return trace.finish(kScpRefused);
    trace.add("%d", m_number.getValue());
    return trace.finish(perform(*context.m_pDevice, m_number.getValue()));
}

ScpServerCommandREBOOT::ScpServerCommandREBOOT() : ScpDeviceNumberCommand(kScpWordReboot, "delay") {}

int32_t ScpServerCommandREBOOT::perform(IScpDeviceService& device, int32_t delay)
{
    return device.reboot(delay);
}

ScpServerCommandIDENTIFY::ScpServerCommandIDENTIFY() : ScpDeviceNumberCommand(kScpWordIdentify, "duration") {}

int32_t ScpServerCommandIDENTIFY::perform(IScpDeviceService& device, int32_t duration)
{
    return device.identify(duration);
}

// Registers the mode before the delay. INITIALIZE and APPLYUPDATE both rely on this and differ
// only in their word and the device method they call.
ScpDeviceModeDelayCommand::ScpDeviceModeDelayCommand(const char* word)
{
    setCommandWord(word);
    addElement(m_mode, "mode", kBoth);
    addElement(m_delay, "delay", kBoth);
}

int32_t ScpDeviceModeDelayCommand::execute(uint32_t clientIndex, ScpServerContext& context)
{
    ScpTraceLine trace(clientIndex, getCommandWord());
    if (context.m_pDevice == nullptr)
        return trace.finish(kScpRefused);
    // Only the delay is traced; the mode goes to the service but does not appear in the line.
    trace.add("%d", m_delay.getValue());
    return trace.finish(perform(*context.m_pDevice, m_mode.getText(), m_delay.getValue()));
}

ScpServerCommandINITIALIZE::ScpServerCommandINITIALIZE() : ScpDeviceModeDelayCommand(kScpWordInitialize) {}

int32_t ScpServerCommandINITIALIZE::perform(IScpDeviceService& device, const ScpString& mode, int32_t delay)
{
    return device.initialize(mode, delay);
}

ScpServerCommandAPPLYUPDATE::ScpServerCommandAPPLYUPDATE() : ScpDeviceModeDelayCommand(kScpWordApplyupdate) {}

int32_t ScpServerCommandAPPLYUPDATE::perform(IScpDeviceService& device, const ScpString& mode, int32_t delay)
{
    return device.applyUpdate(mode, delay);
}

ScpServerCommandSCPMODE::ScpServerCommandSCPMODE()
{
    setCommandWord(kScpWordScpmode);
    addElement(m_tag, "tag", kBoth);
    addElement(m_data, "data", kBoth);
}

// Works on m_pSession, so it does not need a device service. The choice of setting is left to
// apply, whose every return ends up in this one trace line.
int32_t ScpServerCommandSCPMODE::execute(uint32_t clientIndex, ScpServerContext& context)
{
    ScpTraceLine trace(clientIndex, getCommandWord());
    if (context.m_pSession == nullptr)
        return trace.finish(kScpRefused);
    return trace.finish(apply(*context.m_pSession));
}

// The tag picks the setting. Format, encoding and valuetype take one of two words, turned into 0
// or 1; resolution and keepalive take a number. Any other tag is kScpBadArgument and leaves the
// session unchanged. The setters' own results are passed on.
int32_t ScpServerCommandSCPMODE::apply(ScpSessionData& session)
{
    const ScpString& tag = m_tag.getText();
    const ScpString& data = m_data.getText();
    int32_t value = 0;
    if (ScpString::equalsText(tag, 0, "format", false)) {
        const int32_t result = pickWord(data, "raw", "json", &value);
        return result != kScpOk ? result : session.setFormat(value);
    }
    if (ScpString::equalsText(tag, 0, "encoding", false)) {
        const int32_t result = pickWord(data, "ascii", "utf8", &value);
        return result != kScpOk ? result : session.setEncoding(value);
    }
    if (ScpString::equalsText(tag, 0, "valuetype", false)) {
        const int32_t result = pickWord(data, "raw", "normalized", &value);
        return result != kScpOk ? result : session.setValueType(value);
    }
    const bool resolution = ScpString::equalsText(tag, 0, "resolution", false);
    const bool keepAlive = ScpString::equalsText(tag, 0, "keepalive", false);
    if (!resolution && !keepAlive)
        return kScpBadArgument;
    // Both numeric settings share the parsing and the echo, so the tag is tested first and an
    // unknown one is rejected before its data is looked at.
    int32_t result = readNumber(&value);
    if (result != kScpOk)
        return result;
    if (resolution) {
        // The minimum itself is accepted. readNumber never yields a negative number, so the later
        // cast to unsigned keeps the value.
        if (value < static_cast<int32_t>(ScpSessionData::kMinimumResolution))
            return kScpBadArgument;
        result = session.setResolution(static_cast<uint32_t>(value));
    } else {
        // Tested on the client's own interval, before doubling. The doubling is done unsigned: the
        // largest accepted number, 2147483647, gives 4294967294, which still fits in 32 bits where
        // a signed product would overflow.
        if (value < kMinimumKeepAlive)
            return kScpBadArgument;
        // The client names its keep-alive interval; the session waits twice that long.
        result = session.setTimeout(2u * static_cast<uint32_t>(value));
    }
    // The reply shows the number the client sent, not the doubled timeout. If the session refuses
    // it, the data element keeps the request's text.
    if (result == kScpOk)
        showNumber(value);
    return result;
}

// Writes *number only on success. Empty or overlong data is kScpRefused, while a character that is
// not a digit, a sign included, or a number out of range is kScpBadArgument.
int32_t ScpServerCommandSCPMODE::readNumber(int32_t* number) const
{
    const ScpString& data = m_data.getText();
    if (data.length() == 0 || data.length() > kMaxNumberLength)
        return kScpRefused;
    const uint32_t first = data[0].getCodePoint() == '"' ? 1 : 0;
    // The length test above bounds count by kMaxNumberLength, so the extra zeroed element remains
    // as the terminator the parser needs.
    char digits[kMaxNumberLength + 1] = {};
    uint32_t count = 0;
    for (uint32_t i = first; i < data.length(); ++i) {
        const uint32_t c = data[i].getCodePoint();
        if (!isDigit(c))
            return kScpBadArgument;
        digits[count++] = static_cast<char>(c);
    }
    uint32_t value = 0;
    // Text without a single digit is rejected before parsing. The upper bound protects the
    // conversion to a signed number: 2147483647 passes, but 2147483648 would no longer fit.
    if (count == 0 || parseUnsignedInteger(&value, digits, nullptr, 10, kMaxNumberLength) != 0 ||
        value > static_cast<uint32_t>(kMaxNumber))
        return kScpBadArgument;
    *number = static_cast<int32_t>(value);
    return kScpOk;
}

// Puts the number back in its shortest form, so a request for "0500" is answered with "500". The
// longest int32_t text has 11 characters, which fits the buffer with its terminator.
void ScpServerCommandSCPMODE::showNumber(int32_t number)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%d", number);
    m_data.setText(text);
}

} // namespace SCP
