/*
 * Answers queries about parameters and meters and starts or stops the meters of a session. Each
 * execute opens a trace line, checks the services it needs, checks its input, calls the service
 * and finishes the trace with the code it returns. The two info commands fill their reply even
 * when the service reports a failure, and pass that failure on as the result. The start and stop
 * commands resolve the address to a meter id first, change the session, and last overwrite the
 * requested address with the service's own form.
 */
#include "scp/ScpInfoCommands.h"

#include "scp/ScpCommandWords.h"
#include "scp/ScpResult.h"
#include "scp/ScpServerContext.h"
#include "scp/ScpSessionData.h"
#include "scp/ScpTrace.h"
#include "scp/ScpWordTables.h"

#include <cstring>

namespace SCP {
namespace {

// Tells whether an element is taken from the request, written to the reply, or both.
constexpr uint8_t kBoth = ScpElementList::kRequest | ScpElementList::kReply;
constexpr uint8_t kRequestOnly = ScpElementList::kRequest;
constexpr uint8_t kReplyOnly = ScpElementList::kReply;

// A unit text of the record: set only when present and within the element's room.
void setUnit(ScpElementString& element, const char* unit)
{
    // Without a unit the element is left as it is, not set to an empty text.
    if (unit == nullptr)
        return;
    // One character more than the room tells a longer unit from one that fits.
    ScpString text(ScpTextElement::kTextRoom + 1, ScpTextElement::kTextTag);
    static_cast<void>(text.assignUtf8(unit, static_cast<uint32_t>(std::strlen(unit))));  // cut at the room
    // A unit of 64 characters is set. One of 70 is first cut to 65, which is still over the room,
    // so it is left out rather than shown shortened.
    if (text.length() <= ScpTextElement::kTextRoom)
        element.setString(text);
}

// The meters' commands resolve their address the same way: 0 and the meter id, or 0x80000005.
int32_t resolveMeter(IScpMeterService& service, const ScpElementAlNum& address, int32_t* meter)
{
    *meter = -1;
    // Any negative code of the service is replaced by the one answer for an unknown address.
    return service.resolveAddress(meter, address.getText()) < 0 ? kScpNoSuchItem : kScpOk;
}

void showMeterAddress(IScpMeterService& service, int32_t meter, ScpElementAlNum& address)
{
    // The local text has the 201-character room of an address, whereas the element holds 64;
    // setString makes the cut.
    ScpString canonical(ScpParameterInfo::kAddressRoom, ScpTextElement::kTextTag);
    static_cast<void>(service.getAddress(&canonical, meter));  // an empty address still answers
    address.setString(canonical);
}

} // namespace

ScpCountCommand::ScpCountCommand(const char* word)
{
    setCommandWord(word);
    addElement(m_number, "number", kReplyOnly);
}

// The common part of the count commands: the derived count picks the service and reports through
// its return value whether there was one.
int32_t ScpCountCommand::execute(uint32_t clientIndex, ScpServerContext& context)
{
    ScpTraceLine trace(clientIndex, getCommandWord());
    int32_t number = 0;
    // On refusal the number element is not touched.
    if (!count(context, &number))
        return trace.finish(kScpRefused);
    m_number.setValue(number);
    trace.add("= %d", number);
    return trace.finish(kScpOk);
}

ScpServerCommandPRMNUM::ScpServerCommandPRMNUM() : ScpCountCommand(kScpWordPrmnum) {}

bool ScpServerCommandPRMNUM::count(ScpServerContext& context, int32_t* number)
{
    if (context.m_pParameter == nullptr)
        return false;
    *number = context.m_pParameter->getParameterCount();
    return true;
}

ScpServerCommandPRMINFO::ScpServerCommandPRMINFO()
{
    setCommandWord(kScpWordPrminfo);
    // The index is the only input; it also appears in the reply.
    addElement(m_index, "index", kBoth);
    addElement(m_address, "address", kReplyOnly);
    addElement(m_xnum, "xnum", kReplyOnly);
    addElement(m_ynum, "ynum", kReplyOnly);
    addElement(m_min, "min", kReplyOnly);
    addElement(m_max, "max", kReplyOnly);
    addElement(m_default, "default", kReplyOnly);
    addElement(m_unit, "unit", kReplyOnly);
    addElement(m_type, "type", kReplyOnly);
    addElement(m_ui, "ui", kReplyOnly);
    addElement(m_attrib, "attrib", kReplyOnly);
    addElement(m_scaling, "scaling", kReplyOnly);
}

int32_t ScpServerCommandPRMINFO::execute(uint32_t clientIndex, ScpServerContext& context)
{
    ScpTraceLine trace(clientIndex, getCommandWord());
    if (context.m_pParameter == nullptr)
        return trace.finish(kScpRefused);
    // Only the lower bound is checked here. An index past the end is left to the service.
    if (m_index.getValue() < 0)
        return trace.finish(kScpBadArgument);
    // Starts with zeros, an empty default and no unit, so fields that the service leaves alone
    // still have defined values in the reply.
    ScpParameterInfo info;
    // The result is kept without a test, because the elements below are filled in either case; it
    // is returned at the end.
    const int32_t result = context.m_pParameter->getParameterInfo(&info, m_index.getValue());
    // The record has room for 201 characters but the element for 64, so a longer address is cut.
    m_address.setString(info.address);
    m_xnum.setValue(info.xnum);
    m_ynum.setValue(info.ynum);
    m_min.setValue(info.minimum);
    m_max.setValue(info.maximum);
    // A default that is neither number nor text (a fresh record's) answers 0, so the reply
    // still has a value in its place.
    m_default.setValue(info.defaultValue);
    // setValue unsets the element for a type other than integer or text, which is what this test
    // detects.
    if (!m_default.isSet())
        m_default.setValue(KVariant(static_cast<int32_t>(0)));
    setUnit(m_unit, info.unit);
    // The record holds type, control and access as numbers; the tables turn them into the words
    // that the reply shows.
    m_type.setText(kScpValueTypeWords.word(info.type));
    m_ui.setText(kScpControlWords.word(info.ui));
    m_attrib.setText(kScpAccessWords.word(info.access));
    m_scaling.setValue(info.scaling);
    trace.add("[%d] xnum:%d ynum:%d min:%d max:%d type:%s ui:%s attrib:%s scaling:%d", m_index.getValue(), info.xnum,
              info.ynum, info.minimum, info.maximum, kScpValueTypeWords.word(info.type),
              kScpControlWords.word(info.ui), kScpAccessWords.word(info.access), info.scaling);
    return trace.finish(result);
}

ScpServerCommandMTRNUM::ScpServerCommandMTRNUM() : ScpCountCommand(kScpWordMtrnum) {}

bool ScpServerCommandMTRNUM::count(ScpServerContext& context, int32_t* number)
{
    if (context.m_pMeter == nullptr)
        return false;
    *number = context.m_pMeter->getMeterCount();
    return true;
}

ScpServerCommandMTRINFO::ScpServerCommandMTRINFO()
{
    setCommandWord(kScpWordMtrinfo);
    addElement(m_index, "index", kBoth);
    addElement(m_address, "address", kReplyOnly);
    addElement(m_num, "num", kReplyOnly);
    addElement(m_type, "type", kReplyOnly);
}

int32_t ScpServerCommandMTRINFO::execute(uint32_t clientIndex, ScpServerContext& context)
{
    ScpTraceLine trace(clientIndex, getCommandWord());
    if (context.m_pMeter == nullptr)
        return trace.finish(kScpRefused);
    // Checked before the service is asked, as in PRMINFO.
    if (m_index.getValue() < 0)
        return trace.finish(kScpBadArgument);
    ScpMeterInfo info;
    // Kept and returned last, so a failed lookup still produces a filled reply.
    const int32_t result = context.m_pMeter->getMeterInfo(&info, m_index.getValue());
    // A missing or too long address leaves the element unset.
    if (info.address != nullptr)
        static_cast<void>(m_address.setWideText(info.address));
    m_num.setValue(info.num);
    // The number is shown as its word from the meter type table, both here and in the trace.
    m_type.setText(kScpMeterTypeWords.word(info.type));
    trace.add("[%d] = num:%d type:%s", m_index.getValue(), info.num, kScpMeterTypeWords.word(info.type));
    return trace.finish(result);
}

ScpServerCommandMTRSTART::ScpServerCommandMTRSTART()
{
    setCommandWord(kScpWordMtrstart);
    addElement(m_address, "address", kBoth);
    // The interval is taken from the request and does not appear in the reply.
    addElement(m_interval, "interval", kRequestOnly);
}

int32_t ScpServerCommandMTRSTART::execute(uint32_t clientIndex, ScpServerContext& context)
{
    ScpTraceLine trace(clientIndex, getCommandWord());
    // Both are needed: the meter service knows the addresses, and the session holds the
    // subscriptions.
    if (context.m_pMeter == nullptr || context.m_pSession == nullptr)
        return trace.finish(kScpRefused);
    int32_t meter = -1;
    // The address is judged before the interval, so a request with both wrong is answered with the
    // unknown item. The address element then keeps the client's text.
    if (resolveMeter(*context.m_pMeter, m_address, &meter) != kScpOk)
        return trace.finish(kScpNoSuchItem);
    // Must stay ahead of the unsigned cast below, which would turn -1 into 4294967295.
    if (m_interval.getValue() < 0)
        return trace.finish(kScpBadArgument);
    const int32_t result = context.m_pSession->addMeter(meter, static_cast<uint32_t>(m_interval.getValue()));
    // Done whatever addMeter returned, so a refused subscription also shows the canonical address.
    showMeterAddress(*context.m_pMeter, meter, m_address);
    trace.add(" interval >= %dms", m_interval.getValue());
    return trace.finish(result);
}

ScpServerCommandMTRSTOP::ScpServerCommandMTRSTOP()
{
    setCommandWord(kScpWordMtrstop);
    addElement(m_address, "address", kBoth);
}

int32_t ScpServerCommandMTRSTOP::execute(uint32_t clientIndex, ScpServerContext& context)
{
    ScpTraceLine trace(clientIndex, getCommandWord());
    if (context.m_pMeter == nullptr || context.m_pSession == nullptr)
        return trace.finish(kScpRefused);
    int32_t meter = -1;
    // The session works with meter ids, so the address must be resolved before anything can be
    // removed.
    if (resolveMeter(*context.m_pMeter, m_address, &meter) != kScpOk)
        return trace.finish(kScpNoSuchItem);
    // Kept until the address has been written, then returned unchanged as the command's result.
    const int32_t result = context.m_pSession->removeMeter(meter);
    showMeterAddress(*context.m_pMeter, meter, m_address);
    return trace.finish(result);
}

} // namespace SCP
