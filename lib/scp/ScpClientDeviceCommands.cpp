/*
 * Handles the lines in which a server reports on its device, its events, its lists and its session
 * settings. Each constructor registers its elements in the order of the RAW line, after "result"
 * and "command". Once the base has decoded a complete line, onReply opens a trace line and checks
 * that the needed service is there. Device commands then pass their values to the device service
 * through deliver, while SCPMODE changes the client's session instead.
 */
#include "scp/ScpClientDeviceCommands.h"

#include "klib/IntegerParse.h"
#include "scp/ScpCommandWords.h"
#include "scp/ScpResult.h"
#include "scp/ScpSessionData.h"
#include "scp/ScpTrace.h"

#include <cstdio>
#include <cstring>

namespace SCP {
namespace {

// A setting's number is read from the first 14 characters of its text.
constexpr uint32_t kNumberRoom = 14;
// Both minimums are inclusive: a resolution of 100 is accepted and 99 is refused.
constexpr int32_t kMinimumResolution = 100;
constexpr int32_t kMinimumKeepAlive = 1000;

bool isWord(const ScpElementAlNum& element, const char* word)
{
    return ScpString::equalsText(element.getText(), 0, word, false);
}

// The index of the element's word in the list, or -1.
int32_t choose(const ScpElementAlNum& element, const char* first, const char* second)
{
    // The order of the two words matters to callers: for "encoding" and "valuetype" the index goes
    // to the session as the value itself, so "utf8" is passed as 1.
    if (isWord(element, first))
        return 0;
    return isWord(element, second) ? 1 : -1;
}

} // namespace

ScpClientDeviceCommand::ScpClientDeviceCommand(const char* word)
{
    setCommandWord(word);
}

// Notifications arrive here as well, unless a class overrides onNotify. The null check lets every
// deliver take the service by reference.
int32_t ScpClientDeviceCommand::onReply(uint32_t clientIndex, ScpClientContext& context)
{
    ScpTraceLine trace(clientIndex, getCommandWord());
    if (context.m_pDevice == nullptr)
        return trace.finish(kScpRefused);
    return trace.finish(deliver(*context.m_pDevice, clientIndex, trace));
}

ScpClientDeviceTextCommand::ScpClientDeviceTextCommand(const char* word, Delivery delivery)
    : ScpClientDeviceCommand(word), m_delivery(delivery)
{
    // The tag takes place 2 and the data place 3. The client sends only the tag; the data comes
    // back with the line.
    addElement(m_tag, "tag", kBoth);
    addElement(m_data, "data", kReceived);
}

int32_t ScpClientDeviceTextCommand::deliver(IScpClientDeviceService& device, uint32_t clientIndex, ScpTraceLine& trace)
{
    // Only the tag is lowered; the data keeps the letter case in which it arrived.
    m_tag.toLower();
    trace.addText(m_tag.getText());
    trace.addText(m_data.getText());
    // The service takes the data before the tag, the reverse of their order in the line. Any
    // negative answer becomes kScpBadArgument and any other becomes 0, so the service's own code
    // does not reach the caller.
    return (device.*m_delivery)(clientIndex, m_data.getText(), m_tag.getText()) < 0 ? kScpBadArgument : kScpOk;
}

ScpClientCommandDEVINFO::ScpClientCommandDEVINFO()
    : ScpClientDeviceTextCommand(kScpWordDevinfo, &IScpClientDeviceService::onDeviceInfo)
{
}

ScpClientCommandDEVSTATUS::ScpClientCommandDEVSTATUS()
    : ScpClientDeviceTextCommand(kScpWordDevstatus, &IScpClientDeviceService::onDeviceStatus)
{
}

ScpClientCommandDEVMODE::ScpClientCommandDEVMODE() : ScpClientDeviceCommand(kScpWordDevmode)
{
    addElement(m_mode, "mode", kBoth);
}

int32_t ScpClientCommandDEVMODE::deliver(IScpClientDeviceService& device, uint32_t clientIndex, ScpTraceLine& trace)
{
    m_mode.toLower();
    trace.addText(m_mode.getText());
    const int32_t delivered = device.onDeviceMode(clientIndex, m_mode.getText());
    // Unlike the text commands, this keeps the service's own failure code; positive answers still
    // become 0.
    return delivered < 0 ? delivered : kScpOk;
}

// Overrides the base so that a notification never reaches the device service; only a reply
// confirms a mode.
int32_t ScpClientCommandDEVMODE::onNotify(uint32_t, ScpClientContext&)
{
    return kScpUndecodable;
}

ScpClientCommandEVENT::ScpClientCommandEVENT() : ScpClientDeviceCommand(kScpWordEvent)
{
    addElement(m_eventId, "eventid", kBoth);
    addElement(m_data, "data", kBoth);
}

int32_t ScpClientCommandEVENT::deliver(IScpClientDeviceService& device, uint32_t clientIndex, ScpTraceLine& trace)
{
    m_eventId.toLower();
    m_data.toLower();
    trace.addText(m_eventId.getText());
    trace.addText(m_data.getText());
    // The service's answer is returned as it is, positive values included.
    return device.onEvent(clientIndex, m_eventId.getText(), m_data.getText());
}

ScpClientCommandLISTITEMNUM::ScpClientCommandLISTITEMNUM() : ScpClientDeviceCommand(kScpWordClientListitemnum)
{
    // The category is at place 2, followed by number, head and tail at places 3 to 5. Reordering
    // these calls would assign RAW tokens to the wrong elements.
    addElement(m_category, "category", kBoth);
    addElement(m_number, "number", kReceived);
    addElement(m_head, "head", kReceived);
    addElement(m_tail, "tail", kReceived);
}

int32_t ScpClientCommandLISTITEMNUM::deliver(IScpClientDeviceService& device, uint32_t clientIndex, ScpTraceLine& trace)
{
    trace.addText(m_category.getText());
    trace.add("%d %d %d ", m_number.getValue(), m_head.getValue(), m_tail.getValue());
    // The service method has no client parameter, so clientIndex appears only in the trace.
    return device.onListItemCount(m_category.getText(), m_number.getValue(), m_head.getValue(), m_tail.getValue());
}

ScpClientCommandLISTITEM::ScpClientCommandLISTITEM() : ScpClientDeviceCommand(kScpWordClientListitem)
{
    addElement(m_category, "category", kBoth);
    // The client sends the index with the category to name the entry it wants; only the data is
    // added by the answer.
    addElement(m_index, "index", kBoth);
    addElement(m_data, "data", kReceived);
}

int32_t ScpClientCommandLISTITEM::deliver(IScpClientDeviceService& device, uint32_t clientIndex, ScpTraceLine& trace)
{
    trace.addText(m_category.getText());
    trace.add("%d ", m_index.getValue());
    // The data is handed over as a variant and is left out of the trace.
    return device.onListItem(m_category.getText(), m_index.getValue(), m_data.getValue());
}

ScpClientCommandSCPMODE::ScpClientCommandSCPMODE()
{
    // This class derives directly from ScpClientCommand, so it sets its word itself and works
    // without a device service.
    setCommandWord(kScpWordScpmode);
    addElement(m_tag, "tag", kBoth);
    addElement(m_data, "data", kBoth);
}

int32_t ScpClientCommandSCPMODE::onReply(uint32_t clientIndex, ScpClientContext& context)
{
    ScpTraceLine trace(clientIndex, getCommandWord());
    if (context.m_pSession == nullptr)
        return trace.finish(kScpRefused);
    m_tag.toLower();
    m_data.toLower();
    // Runs before the texts are traced because readNumber may rewrite the data; the trace then
    // shows the number that was used. Both elements belong to this command, so they remain
    // readable even if the session has replaced its decoder.
    const int32_t result = apply(*context.m_pSession);
    trace.addText(m_tag.getText());
    trace.addText(m_data.getText());
    return trace.finish(result);
}

// The tag picks the setting and the data gives its value. An unknown tag or word answers
// kScpBadArgument and leaves the session unchanged.
int32_t ScpClientCommandSCPMODE::apply(ScpSessionData& session)
{
    if (isWord(m_tag, "format")) {
        const int32_t format = choose(m_data, "raw", "json");
        // A new format replaces the session's decoder: the line's tokens are gone after this.
        return format < 0 ? kScpBadArgument
                          : session.setFormat(format == 0 ? ScpSessionData::kFormatRaw : ScpSessionData::kFormatJson);
    }
    if (isWord(m_tag, "encoding")) {
        const int32_t encoding = choose(m_data, "ascii", "utf8");
        return encoding < 0 ? kScpBadArgument : session.setEncoding(encoding);
    }
    if (isWord(m_tag, "valuetype")) {
        const int32_t valueType = choose(m_data, "raw", "normalized");
        return valueType < 0 ? kScpBadArgument : session.setValueType(valueType);
    }
    int32_t value = 0;
    if (isWord(m_tag, "resolution")) {
        const int32_t read = readNumber(kMinimumResolution, &value);
        return read < 0 ? read : session.setResolution(static_cast<uint32_t>(value));
    }
    if (isWord(m_tag, "keepalive")) {
        // A period of 5001 gives a time-out of 2500, as the division drops the remainder.
        const int32_t read = readNumber(kMinimumKeepAlive, &value);
        if (read < 0)
            return read;
        // The client checks the link at half the server's keep-alive period; a half below the
        // session's minimum leaves its time-out as it is.
        static_cast<void>(session.setTimeout(static_cast<uint32_t>(value / 2)));
        return kScpOk;
    }
    return kScpBadArgument;
}

int32_t ScpClientCommandSCPMODE::readNumber(int32_t minimum, int32_t* value)
{
    char text[kNumberRoom + 1];
    static_cast<void>(m_data.getText().toAscii(text, sizeof(text), '?'));  // the first 14 characters count
    // An opening quote uses up one of the 14 characters, which leaves 13 for the number.
    const char* digits = text[0] == '"' ? text + 1 : text;
    *value = 0;
    static_cast<void>(parseSignedInteger(value, digits, nullptr, 10, 0xFFFFFFFFu));  // clamped when too long
    // Both minimums are above zero, so a value still at its initial 0 is refused too.
    if (*value < minimum)
        return kScpBadArgument;
    // Ample room: the largest value, 2147483647, takes ten digits and the terminator.
    char decimal[15];
    std::snprintf(decimal, sizeof(decimal), "%d", *value);
    // Stores the number in plain form, so "0005000" reads as "5000" through getData. A refused
    // number returns earlier and leaves the text as received.
    static_cast<void>(m_data.setText(decimal));  // a short number
    return kScpOk;
}

} // namespace SCP
