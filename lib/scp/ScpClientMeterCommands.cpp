/*
 * Applies the server's meter lines to the client's meter service. Each constructor binds the
 * command word and the named elements, decoding fills those elements, and onReply() checks the
 * services it needs before passing the values on. MTR extends the decoding, because its values
 * follow the named elements as a run of tokens. MTRSTART and MTRSTOP share one onReply(), which
 * resolves the address and leaves the session and service update to confirm().
 */
#include "scp/ScpClientMeterCommands.h"

#include "scp/ScpCommandWords.h"
#include "scp/ScpResult.h"
#include "scp/ScpServerContext.h"
#include "scp/ScpSessionData.h"
#include "scp/ScpTrace.h"
#include "scp/ScpUnicodeStringTable.h"
#include "scp/ScpWordTables.h"

namespace SCP {
namespace {

constexpr uint32_t kMeterAddressRoom = 33;
// Places count from 0: result 0, command 1, address 2, type 3. The constructor of MTR adds address
// and type in that same order, and the two must stay in step.
constexpr uint32_t kValuesPlace = 4;  // after result, command, address and type

ScpString meterAddress()
{
    return ScpString(kMeterAddressRoom, ScpTextElement::kTextTag);
}

} // namespace

ScpClientCommandMTR::ScpClientCommandMTR() : m_data(kMaxValues)
{
    setCommandWord(kScpWordMtr);
    addElement(m_address, "address", kReceived);
    addElement(m_type, "type", kReceived);
    addElement(m_data, "data", kInLine);
}

int32_t ScpClientCommandMTR::decode(ScpUnicodeStringTable& keys, ScpTokenStore& tokens)
{
    // The loop below runs whatever this returns, and a failure there replaces this result.
    int32_t result = ScpClientCommand::decode(keys, tokens);
    if (keys.count() > 0)
        return result;  // values by place exist in RAW only
    // A line of 7 tokens has its values at places 4, 5 and 6. A line with no token after the type
    // skips the loop and carries no values.
    for (uint32_t place = kValuesPlace; place < tokens.tokenCount(); ++place) {
        if (selectToken(keys, m_data.getName(), place, tokens) != kScpOk || m_data.decode(tokens) < 0) {
            result = kScpUndecodable;
            break;
        }
    }
    return result;
}

int32_t ScpClientCommandMTR::onReply(uint32_t clientIndex, ScpClientContext& context)
{
    ScpTraceLine trace(clientIndex, getCommandWord());
    if (context.m_pMeter == nullptr)
        return trace.finish(kScpRefused);
    const uint32_t count = m_data.getCount();
    // Has the same room as m_data was built with, so the copy below relies on that shared limit.
    uint8_t values[kMaxValues] = {};
    // Each value is reduced to its low byte: 0x17F becomes 0x7F.
    for (uint32_t i = 0; i < count; ++i)
        values[i] = static_cast<uint8_t>(m_data.getMember(i)->getValue() & 0xFF);
    ScpString address = meterAddress();
    static_cast<void>(address.copyFrom(m_address.getText()));  // cut at 33 characters
    trace.addText(address);
    trace.add("%u values ", count);
    int32_t meter = 0;
    // Values of a meter this client does not know are dropped; nothing goes to another meter.
    if (context.m_pMeter->resolveAddress(&meter, address) < 0)
        return trace.finish(kScpOk);
    return trace.finish(context.m_pMeter->setMeterValues(clientIndex, values, count, meter));
}

ScpClientCommandMTRINFO::ScpClientCommandMTRINFO()
{
    setCommandWord(kScpWordMtrinfo);
    addElement(m_index, "index", kBoth);
    addElement(m_address, "address", kReceived);
    addElement(m_num, "num", kReceived);
    addElement(m_type, "type", kReceived);
}

int32_t ScpClientCommandMTRINFO::onReply(uint32_t clientIndex, ScpClientContext& context)
{
    ScpTraceLine trace(clientIndex, getCommandWord());
    trace.add("%d ", m_index.getValue());
    if (context.m_pMeter == nullptr)
        return trace.finish(kScpRefused);
    // Refused before the record is built, so a negative index never reaches the service.
    if (m_index.getValue() < 0)
        return trace.finish(kScpBadArgument);
    uint16_t address[kMeterAddressRoom] = {};
    // An empty address writes nothing and stays the empty text.
    static_cast<void>(ScpString::copyToWide(m_address.getText(), address, kMeterAddressRoom, nullptr));
    // The record's address points into the local array above, which lives until this method
    // returns.
    ScpMeterInfo info;
    info.address = address;
    info.num = m_num.getValue();
    // The type travels as a word and is handed over as its position in the word table.
    info.type = wordIndexOf(kScpMeterTypeWords, m_type.getText());
    trace.addText(m_address.getText());
    return trace.finish(context.m_pMeter->setMeterInfo(clientIndex, info, m_index.getValue()));
}

ScpClientCommandMTRNUM::ScpClientCommandMTRNUM()
{
    setCommandWord(kScpWordMtrnum);
    // The server's name for the count.
    addElement(m_number, "number", kReceived);
}

int32_t ScpClientCommandMTRNUM::onReply(uint32_t clientIndex, ScpClientContext& context)
{
    ScpTraceLine trace(clientIndex, getCommandWord());
    trace.add("%d ", m_number.getValue());
    if (context.m_pMeter == nullptr)
        return trace.finish(kScpRefused);
    // The count is passed on as received, and the service's answer becomes the command's result.
    return trace.finish(context.m_pMeter->setMeterCount(clientIndex, m_number.getValue()));
}

ScpClientMeterSubscriptionCommand::ScpClientMeterSubscriptionCommand(const char* word)
{
    setCommandWord(word);
    addElement(m_address, "address", kBoth);
}

int32_t ScpClientMeterSubscriptionCommand::onReply(uint32_t clientIndex, ScpClientContext& context)
{
    ScpTraceLine trace(clientIndex, getCommandWord());
    if (context.m_pMeter == nullptr || context.m_pSession == nullptr)
        return trace.finish(kScpRefused);
    int32_t meter = 0;
    // An unknown address is an error here, whereas MTR accepts it and drops the values. Returning
    // now also keeps confirm() from running without a resolved meter.
    if (context.m_pMeter->resolveAddress(&meter, m_address.getText()) < 0)
        return trace.finish(kScpNoSuchItem);
    ScpString address = meterAddress();
    static_cast<void>(context.m_pMeter->getAddress(&address, meter));  // only traced
    trace.addText(address);
    return trace.finish(confirm(clientIndex, context, meter));
}

int32_t ScpClientMeterSubscriptionCommand::onNotify(uint32_t, ScpClientContext&)
{
    // Returned without touching the session or the service.
    return kScpUndecodable;
}

ScpClientCommandMTRSTART::ScpClientCommandMTRSTART() : ScpClientMeterSubscriptionCommand(kScpWordMtrstart)
{
    // Not marked as received, so the interval belongs to the request and confirm() makes no use of
    // it.
    addElement(m_interval, "interval", kSent);
}

int32_t ScpClientCommandMTRSTART::confirm(uint32_t clientIndex, ScpClientContext& context, int32_t meter)
{
    // The result is ignored, so the meter is started in the service even when the session could
    // not keep it.
    static_cast<void>(context.m_pSession->addMeter(meter, 0));  // an id past the session's room is not kept
    return context.m_pMeter->startMeter(clientIndex, meter);
}

ScpClientCommandMTRSTOP::ScpClientCommandMTRSTOP() : ScpClientMeterSubscriptionCommand(kScpWordMtrstop) {}

int32_t ScpClientCommandMTRSTOP::confirm(uint32_t clientIndex, ScpClientContext& context, int32_t meter)
{
    // The session entry goes first; the result reported is that of the service alone.
    static_cast<void>(context.m_pSession->removeMeter(meter));  // nothing to remove is fine
    return context.m_pMeter->stopMeter(clientIndex, meter);
}

} // namespace SCP
