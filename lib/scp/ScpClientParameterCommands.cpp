/*
 * Writes the parameter values and descriptions that the server sends into the client's own
 * parameter service. The value commands share one path: resolve the address, check x and y, write,
 * then read back what was stored for the trace. They differ in the form of the value (raw, step or
 * text) and in whether a reply or a notification carries it. SETN replies have their own loop,
 * since "all" can cover several elements. PRMNUM and PRMINFO bypass that path and pass a count or
 * a filled record to the service.
 */
#include "scp/ScpClientParameterCommands.h"

#include "scp/ScpCommandWords.h"
#include "scp/ScpSessionData.h"
#include "scp/ScpWordTables.h"

#include <algorithm>

namespace SCP {
namespace {

// The three flags are separate bits added to the client index, so that the service can tell from
// the index how a value arrived. Indexes below 0x20 leave all three free.
constexpr uint32_t kReplyFlag = 0x20;
constexpr uint32_t kModifiedFlag = 0x40;
constexpr uint32_t kNotifyFlag = 0x80;
constexpr uint32_t kDisplayTextRoom = 33;
constexpr uint32_t kUnitRoom = 32;

uint32_t flagged(uint32_t clientIndex, uint32_t flag)
{
    // Keeps the low 8 bits and sets the flag: client 2 with 0x20 gives 0x22, and with 0x80 gives
    // 0x82.
    return (clientIndex & 0xFF) | flag;
}

ScpString displayText()
{
    return ScpString(kDisplayTextRoom, ScpTextElement::kTextTag);
}

void traceValue(ScpTraceLine& trace, const char* label, const KVariant& value)
{
    // Set by getString(), so the text is used only when the value says it is one and the pointer
    // is not null; otherwise the integer form is traced.
    bool isText = false;
    const char* text = value.getString(&isText);
    if (isText && text != nullptr)
        trace.add("%s %s ", label, text);
    else
        trace.add("%s %d ", label, value.toInt());
}

} // namespace

void traceRawValues(ScpTraceLine& trace, const KVariant& received, const KVariant& stored)
{
    traceValue(trace, "Res", received);
    traceValue(trace, "Mem", stored);
}

void traceSteps(ScpTraceLine& trace, int32_t received, int32_t stored, uint32_t resolution)
{
    trace.add("Res %d Mem %d / %u ", received, stored, resolution);
}

ScpClientCommandGET::ScpClientCommandGET() : ScpClientValueCommand(kScpWordGet)
{
    addElement(m_param, "param", kReceived);
}

int32_t ScpClientCommandGET::dispatch(ScpResultKind kind, uint32_t clientIndex, ScpClientContext& context,
                                      int32_t decoded)
{
    // Both kinds of OK count as a plain reply here, unlike in SET, which marks a modified one. For
    // any other kind nothing is written and the decoding result is passed through.
    switch (kind) {
    case ScpResultKind::Ok:
    case ScpResultKind::OkModified:
        return onReply(flagged(clientIndex, kReplyFlag), context);
    case ScpResultKind::Notify:
        return onNotify(flagged(clientIndex, kNotifyFlag), context);
    default:
        return decoded;
    }
}

int32_t ScpClientCommandGET::onReply(uint32_t clientIndex, ScpClientContext& context)
{
    // The index arrives here already flagged by dispatch() and goes to the service in that form.
    return writeRawValue(clientIndex, context, false, m_param.getValue());
}

int32_t ScpClientCommandGET::onNotify(uint32_t, ScpClientContext&)
{
    // A GET line answers a request, so a notification is turned away before any write.
    return kScpUndecodable;
}

ScpClientCommandGETN::ScpClientCommandGETN() : ScpClientValueCommand(kScpWordGetn)
{
    addElement(m_nparam, "nparam", kReceived);
}

int32_t ScpClientCommandGETN::onReply(uint32_t clientIndex, ScpClientContext& context)
{
    // The step as received, also when negative.
    return writeStep(clientIndex, context, false, m_nparam.getValue());
}

int32_t ScpClientCommandGETN::onNotify(uint32_t, ScpClientContext&)
{
    return kScpUndecodable;
}

ScpClientCommandGETT::ScpClientCommandGETT() : ScpClientValueCommand(kScpWordGett)
{
    addElement(m_text, "text", kReceived);
}

int32_t ScpClientCommandGETT::onReply(uint32_t clientIndex, ScpClientContext& context)
{
    const int32_t x = m_x.getValue();
    const int32_t y = m_y.getValue();
    // Cut once, before the write, so that the service and the trace see the same text.
    ScpString text = displayText();
    static_cast<void>(text.copyFrom(m_text.getText()));  // cut at 33 characters
    // The first function runs after the address and x and y have passed their checks, the second
    // only after a write that did not fail. Both run before writeValue() returns, so capturing
    // locals by reference holds.
    return writeValue(
        clientIndex, context, false,
        [&](IScpParameterService& service, int32_t index) {
            return service.setTextValue(clientIndex, index, x, y, text);
        },
        [&](IScpParameterService& service, int32_t index, ScpTraceLine& trace) {
            ScpString stored = displayText();
            static_cast<void>(service.getTextValue(&stored, clientIndex, index, x, y));  // only traced
            trace.add("Res ");
            trace.addText(text);
            trace.add("Mem ");
            trace.addText(stored);
        });
}

int32_t ScpClientCommandGETT::onNotify(uint32_t, ScpClientContext&)
{
    return kScpUndecodable;
}

ScpClientCommandSET::ScpClientCommandSET() : ScpClientValueCommand(kScpWordSet)
{
    addElement(m_param, "param", kBoth);
    addElement(m_text, "text", kReceived);
}

int32_t ScpClientCommandSET::decode(ScpUnicodeStringTable& keys, ScpTokenStore& tokens)
{
    // The optional text must be named here and in isComplete() alike; otherwise a line without it
    // would pass one test and fail the other.
    return decodeWithOptional(keys, tokens, &m_text);
}

bool ScpClientCommandSET::isComplete(uint8_t role) const
{
    return isCompleteWithout(role, m_text);
}

int32_t ScpClientCommandSET::dispatch(ScpResultKind kind, uint32_t clientIndex, ScpClientContext& context,
                                      int32_t decoded)
{
    // For client 1 the service sees index 1 after "OK", 0x41 after "OKm" and 0x81 for a
    // notification. The plain case passes the index on whole, while the flagged ones keep its low
    // 8 bits.
    switch (kind) {
    case ScpResultKind::Ok:
        return onReply(clientIndex, context);
    case ScpResultKind::OkModified:
        return onReply(flagged(clientIndex, kModifiedFlag), context);
    case ScpResultKind::Notify:
        return onNotify(flagged(clientIndex, kNotifyFlag), context);
    default:
        return decoded;
    }
}

int32_t ScpClientCommandSET::onReply(uint32_t clientIndex, ScpClientContext& context)
{
    return write(clientIndex, context, false);
}

int32_t ScpClientCommandSET::onNotify(uint32_t clientIndex, ScpClientContext& context)
{
    return write(clientIndex, context, true);
}

int32_t ScpClientCommandSET::write(uint32_t clientIndex, ScpClientContext& context, bool notification)
{
    // "all" reads as index 0: a SET line names one element.
    return writeRawValue(clientIndex, context, notification, m_param.getValue(), !notification);
}

ScpClientCommandSETN::ScpClientCommandSETN() : ScpClientValueCommand(kScpWordSetn)
{
    // Named as the server names it, so that both sides of a JSON line meet.
    addElement(m_nparam, "nparam", kBoth);
    addElement(m_text, "text", kReceived);
}

int32_t ScpClientCommandSETN::onNotify(uint32_t clientIndex, ScpClientContext& context)
{
    // A negative step is raised to 0 before the write, so -5 is stored as step 0.
    return writeStep(clientIndex, context, true, std::max(m_nparam.getValue(), 0));
}

int32_t ScpClientCommandSETN::onReply(uint32_t clientIndex, ScpClientContext& context)
{
    ScpTraceLine trace(clientIndex, getCommandWord());
    if (context.m_pParameter == nullptr || context.m_pSession == nullptr)
        return trace.finish(kScpRefused);
    IScpParameterService& service = *context.m_pParameter;
    // Read once, so that all elements of the line are written and read back at the same
    // resolution.
    const uint32_t resolution = context.m_pSession->getResolution();
    int32_t index = -1;
    const int32_t resolved = service.resolveAddress(&index, m_address.getText());
    if (resolved < 0)
        return trace.finish(kScpNoSuchItem);
    // "all" for both x and y at once is refused; one of them has to name an index. A failed check
    // leaves before any write.
    if (m_x.getValue() < 0 || m_y.getValue() < 0 || (m_x.isAll() && m_y.isAll()))
        return trace.finish(kScpBadArgument);
    // The counts matter for "all" only. If they stay 0, an "all" range is empty, nothing is
    // written and the result is OK. A named index is not compared with them and goes to the
    // service as it is.
    ScpParameterInfo info;
    static_cast<void>(service.getParameterInfo(&info, index));  // counts stay 0 on failure
    // [begin, end) of each index; wide, so the largest index named still has an end.
    const int64_t xBegin = m_x.isAll() ? 0 : m_x.getValue();
    // With x = 2, y = "all" and ynum = 3, the ranges are [2, 3) and [0, 3), which gives (2, 0),
    // (2, 1) and (2, 2). For x = 2147483647 the end is 2147483648, which would overflow 32 bits.
    const int64_t xEnd = m_x.isAll() ? info.xnum : xBegin + 1;
    const int64_t yBegin = m_y.isAll() ? 0 : m_y.getValue();
    const int64_t yEnd = m_y.isAll() ? info.ynum : yBegin + 1;
    const int32_t step = std::max(m_nparam.getValue(), 0);
    int32_t result = kScpOk;
    for (int64_t y = yBegin; y < yEnd; ++y) {
        for (int64_t x = xBegin; x < xEnd; ++x) {
            // Casting back loses nothing: x stays below its end, so it is at most 2147483647.
            const int32_t xi = static_cast<int32_t>(x);
            const int32_t yi = static_cast<int32_t>(y);
            const int32_t written = service.setNormalizedValue(clientIndex, index, xi, yi, step, resolution);
            if (written < 0) {
                result = written;  // the rest of this row is abandoned
                break;
            }
            // Neither value is negative here, since failures of the resolve and of the write have
            // already left this path.
            result = mergeResults(written, resolved);
            int32_t stored = 0;
            static_cast<void>(service.getNormalizedValue(&stored, resolution, clientIndex, index, xi, yi));  // traced
            trace.add("(%d, %d) ", xi, yi);
            traceSteps(trace, step, stored, resolution);
        }
    }
    return trace.finish(result);
}

ScpClientCommandSETR::ScpClientCommandSETR() : ScpClientValueCommand(kScpWordSetr)
{
    addElement(m_param, "param", kBoth);
}

int32_t ScpClientCommandSETR::onReply(uint32_t, ScpClientContext&)
{
    // The reply changes nothing in the client's copy and writes no trace; the notification is what
    // brings a value.
    return kScpOk;
}

int32_t ScpClientCommandSETR::onNotify(uint32_t clientIndex, ScpClientContext& context)
{
    // The element holds a plain integer, so it is wrapped in a KVariant to share the raw write
    // path of GET and SET.
    return writeRawValue(clientIndex, context, true, KVariant(static_cast<int32_t>(m_param.getValue())));
}

ScpClientCommandSETT::ScpClientCommandSETT() : ScpClientValueCommand(kScpWordSett)
{
    addElement(m_text, "text", kBoth);
}

int32_t ScpClientCommandSETT::onReply(uint32_t, ScpClientContext&)
{
    // As with SETR, a reply leaves the client's copy alone.
    return kScpOk;
}

int32_t ScpClientCommandSETT::onNotify(uint32_t clientIndex, ScpClientContext& context)
{
    // Taken before the write, like the step and raw variants do, so that write and read-back
    // address the same element.
    const int32_t x = m_x.getValue();
    const int32_t y = m_y.getValue();
    return writeValue(
        clientIndex, context, true,
        [&](IScpParameterService& service, int32_t index) {
            // The text goes to the service uncut, unlike in GETT. It is read from m_text, so this
            // has to happen before the read-back overwrites that element.
            return service.setTextValue(clientIndex, index, x, y, m_text.getText());
        },
        [&](IScpParameterService& service, int32_t index, ScpTraceLine& trace) {
            // The line's elements take what the client now holds.
            ScpString canonical(ScpParameterInfo::kAddressRoom, ScpTextElement::kTextTag);
            static_cast<void>(service.getAddress(&canonical, index));
            // From here on the line's element holds the service's own form of the address rather
            // than the one received.
            m_address.setString(canonical);
            ScpString stored = displayText();
            static_cast<void>(service.getTextValue(&stored, clientIndex, index, x, y));
            m_text.setString(stored);
            trace.addText(stored);
        });
}

ScpClientCommandPRMNUM::ScpClientCommandPRMNUM()
{
    setCommandWord(kScpWordPrmnum);
    addElement(m_number, "number", kReceived);
}

int32_t ScpClientCommandPRMNUM::onReply(uint32_t clientIndex, ScpClientContext& context)
{
    ScpTraceLine trace(clientIndex, getCommandWord());
    trace.add("%d ", m_number.getValue());
    if (context.m_pParameter == nullptr)
        return trace.finish(kScpRefused);
    // The service takes the count without the client index, which serves the trace alone here.
    return trace.finish(context.m_pParameter->setParameterCount(m_number.getValue()));
}

int32_t ScpClientCommandPRMNUM::onNotify(uint32_t clientIndex, ScpClientContext& context)
{
    return onReply(clientIndex, context);
}

ScpClientCommandPRMINFO::ScpClientCommandPRMINFO()
{
    setCommandWord(kScpWordPrminfo);
    // The only element here that is also part of the request; the others are filled by the answer.
    addElement(m_index, "index", kBoth);
    addElement(m_address, "address", kReceived);
    addElement(m_xnum, "xnum", kReceived);
    addElement(m_ynum, "ynum", kReceived);
    addElement(m_min, "min", kReceived);
    addElement(m_max, "max", kReceived);
    // A Parameter as the server writes it: a text default ("Bell") is a default too.
    addElement(m_default, "default", kReceived);
    addElement(m_unit, "unit", kReceived);
    addElement(m_type, "type", kReceived);
    addElement(m_ui, "ui", kReceived);
    addElement(m_attrib, "attrib", kReceived);
    addElement(m_scaling, "scaling", kReceived);
}

int32_t ScpClientCommandPRMINFO::onReply(uint32_t clientIndex, ScpClientContext& context)
{
    ScpTraceLine trace(clientIndex, getCommandWord());
    trace.add("%d ", m_index.getValue());
    if (context.m_pParameter == nullptr)
        return trace.finish(kScpRefused);
    // Checked before the record is built, as the index decides which entry setParameterInfo()
    // fills.
    if (m_index.getValue() < 0)
        return trace.finish(kScpBadArgument);
    ScpParameterInfo info;
    static_cast<void>(info.address.copyFrom(m_address.getText()));  // cut at the record's room
    info.xnum = m_xnum.getValue();
    info.ynum = m_ynum.getValue();
    info.minimum = m_min.getValue();
    info.maximum = m_max.getValue();
    info.defaultValue = m_default.getValue();
    // One more than the 32 characters, for the terminating zero. Characters outside ASCII are
    // replaced by '?', so "°C" becomes "?C".
    char unit[kUnitRoom + 1];
    static_cast<void>(m_unit.getText().toAscii(unit, sizeof(unit), '?'));  // cut at 32 characters
    info.unit = unit;
    // Type, control and access arrive as words and are stored as positions in their word tables,
    // so the order of those tables is part of what the record means.
    info.type = wordIndexOf(kScpValueTypeWords, m_type.getText());
    info.ui = wordIndexOf(kScpControlWords, m_ui.getText());
    info.access = wordIndexOf(kScpAccessWords, m_attrib.getText());
    info.scaling = m_scaling.getValue();
    trace.addText(info.address);
    // The whole record is handed over in one call, after every field has been set, and the
    // service's answer is the command's result.
    return trace.finish(context.m_pParameter->setParameterInfo(info, m_index.getValue()));
}

int32_t ScpClientCommandPRMINFO::onNotify(uint32_t clientIndex, ScpClientContext& context)
{
    // Replies and notifications carry the same description, so both fill the record in the same
    // way.
    return onReply(clientIndex, context);
}

} // namespace SCP
