#pragma once

#include "scp/ScpClientCommand.h"
#include "scp/ScpElementInteger.h"
#include "scp/ScpElementParameter.h"
#include "scp/ScpElementText.h"
#include "scp/ScpResult.h"
#include "scp/ScpServerContext.h"
#include "scp/ScpSessionData.h"
#include "scp/ScpTrace.h"

#include <cstdint>

namespace SCP {

// The received and the stored raw value, for a trace line.
void traceRawValues(ScpTraceLine& trace, const KVariant& received, const KVariant& stored);
// The received and the stored step of the resolution, for a trace line.
void traceSteps(ScpTraceLine& trace, int32_t received, int32_t stored, uint32_t resolution);

// What the value classes share: "address", "x" and "y" after the result and command words, and
// the write of one received value into the client's own copy of the parameter.
template <typename Index> class ScpClientValueCommand : public ScpClientCommand
{
protected:
    explicit ScpClientValueCommand(const char* word)
    {
        setCommandWord(word);
        addElement(m_address, "address", kBoth);
        addElement(m_x, "x", kBoth);
        addElement(m_y, "y", kBoth);
    }

    // Resolves the address (0x80000005 when unknown), checks x and y (0x80000004 when negative)
    // and writes through write(service, index); on success reads the canonical address and the
    // stored value through readBack(service, index, trace) for the trace. The write's result,
    // merged with the resolve result when asked.
    template <typename Write, typename ReadBack>
    int32_t writeValue(uint32_t clientIndex, ScpClientContext& context, bool notification, Write write,
                       ReadBack readBack, bool mergeResolve = false)
    {
        ScpTraceLine trace(clientIndex, getCommandWord(), notification);
        if (context.m_pParameter == nullptr)
            return trace.finish(kScpRefused);
        IScpParameterService& service = *context.m_pParameter;
        int32_t index = -1;
        const int32_t resolved = service.resolveAddress(&index, m_address.getText());
        if (resolved < 0)
            return trace.finish(kScpNoSuchItem);
        if (m_x.getValue() < 0 || m_y.getValue() < 0)
            return trace.finish(kScpBadArgument);
        const int32_t written = write(service, index);
        if (written < 0)
            return trace.finish(written);
        traceAddress(service, index, trace);
        readBack(service, index, trace);
        if (written == kScpAdjusted)
            trace.add("modified");
        return trace.finish(mergeResolve ? mergeResults(written, resolved) : written);
    }

    // writeValue of a raw value.
    int32_t writeRawValue(uint32_t clientIndex, ScpClientContext& context, bool notification, const KVariant& value,
                          bool mergeResolve = false)
    {
        const int32_t x = m_x.getValue();
        const int32_t y = m_y.getValue();
        return writeValue(
            clientIndex, context, notification,
            [&](IScpParameterService& service, int32_t index) {
                return service.setValue(clientIndex, index, x, y, value);
            },
            [&](IScpParameterService& service, int32_t index, ScpTraceLine& trace) {
                KVariant stored;
                static_cast<void>(service.getValue(&stored, clientIndex, index, x, y));  // only traced
                traceRawValues(trace, value, stored);
            },
            mergeResolve);
    }

    // writeValue of a step of the session's resolution; 0x80000000 without a session.
    int32_t writeStep(uint32_t clientIndex, ScpClientContext& context, bool notification, int32_t step)
    {
        if (context.m_pSession == nullptr)
            return kScpRefused;
        const uint32_t resolution = context.m_pSession->getResolution();
        const int32_t x = m_x.getValue();
        const int32_t y = m_y.getValue();
        return writeValue(
            clientIndex, context, notification,
            [&](IScpParameterService& service, int32_t index) {
                return service.setNormalizedValue(clientIndex, index, x, y, step, resolution);
            },
            [&](IScpParameterService& service, int32_t index, ScpTraceLine& trace) {
                int32_t stored = 0;
                static_cast<void>(service.getNormalizedValue(&stored, resolution, clientIndex, index, x, y));  // traced
                traceSteps(trace, step, stored, resolution);
            });
    }

    // The canonical address and the position, for the trace.
    void traceAddress(IScpParameterService& service, int32_t index, ScpTraceLine& trace) const
    {
        ScpString canonical(ScpParameterInfo::kAddressRoom, ScpTextElement::kTextTag);
        static_cast<void>(service.getAddress(&canonical, index));  // only traced
        trace.addText(canonical);
        trace.add("(%d, %d) ", m_x.getValue(), m_y.getValue());
    }

    ScpElementAlNum m_address;
    Index m_x;
    Index m_y;
};

// A GET reply: one raw value written with the flag 0x20; notifications refused.
class ScpClientCommandGET final : public ScpClientValueCommand<ScpElementInteger>
{
public:
    ScpClientCommandGET();
    int32_t onReply(uint32_t clientIndex, ScpClientContext& context) override;
    int32_t onNotify(uint32_t clientIndex, ScpClientContext& context) override;

protected:
    int32_t dispatch(ScpResultKind kind, uint32_t clientIndex, ScpClientContext& context, int32_t decoded) override;

private:
    ScpElementParameter m_param;
};

// A GETN reply: one normalised step of the session's resolution; notifications refused.
class ScpClientCommandGETN final : public ScpClientValueCommand<ScpElementInteger>
{
public:
    ScpClientCommandGETN();
    int32_t onReply(uint32_t clientIndex, ScpClientContext& context) override;
    int32_t onNotify(uint32_t clientIndex, ScpClientContext& context) override;

private:
    ScpElementInteger m_nparam;
};

// A GETT reply: one display text, cut to 33 characters; notifications refused.
class ScpClientCommandGETT final : public ScpClientValueCommand<ScpElementInteger>
{
public:
    ScpClientCommandGETT();
    int32_t onReply(uint32_t clientIndex, ScpClientContext& context) override;
    int32_t onNotify(uint32_t clientIndex, ScpClientContext& context) override;

private:
    ScpElementString m_text;
};

// SET: "OK" confirms the client's write, "OKm" with the flag 0x40, a notification with 0x80;
// "text" may be absent.
class ScpClientCommandSET final : public ScpClientValueCommand<ScpElementSubAddress>
{
public:
    ScpClientCommandSET();
    int32_t decode(ScpUnicodeStringTable& keys, ScpTokenStore& tokens) override;
    bool isComplete(uint8_t role) const override;
    int32_t onReply(uint32_t clientIndex, ScpClientContext& context) override;
    int32_t onNotify(uint32_t clientIndex, ScpClientContext& context) override;

protected:
    int32_t dispatch(ScpResultKind kind, uint32_t clientIndex, ScpClientContext& context, int32_t decoded) override;

private:
    int32_t write(uint32_t clientIndex, ScpClientContext& context, bool notification);

    ScpElementParameter m_param;
    ScpElementString m_text;
};

// SETN: a normalised step; a reply may name every index of x or of y ("all").
class ScpClientCommandSETN final : public ScpClientValueCommand<ScpElementSubAddress>
{
public:
    ScpClientCommandSETN();
    int32_t onReply(uint32_t clientIndex, ScpClientContext& context) override;
    int32_t onNotify(uint32_t clientIndex, ScpClientContext& context) override;

private:
    ScpElementInteger m_nparam;
    ScpElementString m_text;
};

// SETR: a notification carries the raw value; a reply is accepted as it is.
class ScpClientCommandSETR final : public ScpClientValueCommand<ScpElementInteger>
{
public:
    ScpClientCommandSETR();
    int32_t onReply(uint32_t clientIndex, ScpClientContext& context) override;
    int32_t onNotify(uint32_t clientIndex, ScpClientContext& context) override;

private:
    ScpElementInteger m_param;
};

// SETT: a notification carries a text; a reply is accepted as it is.
class ScpClientCommandSETT final : public ScpClientValueCommand<ScpElementSubAddress>
{
public:
    ScpClientCommandSETT();
    int32_t onReply(uint32_t clientIndex, ScpClientContext& context) override;
    int32_t onNotify(uint32_t clientIndex, ScpClientContext& context) override;

private:
    ScpElementString m_text;
};

// PRMNUM: the number of parameters.
class ScpClientCommandPRMNUM final : public ScpClientCommand
{
public:
    ScpClientCommandPRMNUM();
    int32_t onReply(uint32_t clientIndex, ScpClientContext& context) override;
    int32_t onNotify(uint32_t clientIndex, ScpClientContext& context) override;

private:
    ScpElementInteger m_number;
};

// PRMINFO: one parameter's description.
class ScpClientCommandPRMINFO final : public ScpClientCommand
{
public:
    ScpClientCommandPRMINFO();
    int32_t onReply(uint32_t clientIndex, ScpClientContext& context) override;
    int32_t onNotify(uint32_t clientIndex, ScpClientContext& context) override;

private:
    ScpElementInteger m_index;
    ScpElementString m_address;
    ScpElementInteger m_xnum;
    ScpElementInteger m_ynum;
    ScpElementInteger m_min;
    ScpElementInteger m_max;
    ScpElementParameter m_default;
    ScpElementString m_unit;
    ScpElementAlNum m_type;
    ScpElementAlNum m_ui;
    ScpElementAlNum m_attrib;
    ScpElementInteger m_scaling;
};

} // namespace SCP
