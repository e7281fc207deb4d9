#pragma once

#include "scp/ScpClientCommand.h"
#include "scp/ScpElementArray.h"
#include "scp/ScpElementInteger.h"
#include "scp/ScpElementText.h"

#include <cstdint>

namespace SCP {

class IScpMeterService;

// MTR: the values of one meter, one hexadecimal token each after "type" (RAW lines only: a JSON
// line brings its values as an array, which the decoder does not store).
class ScpClientCommandMTR final : public ScpClientCommand
{
public:
    static constexpr uint32_t kMaxValues = 150;

    ScpClientCommandMTR();
    // The generic decode, then every further token as one meter value.
    int32_t decode(ScpUnicodeStringTable& keys, ScpTokenStore& tokens) override;
    int32_t onReply(uint32_t clientIndex, ScpClientContext& context) override;
    int32_t onNotify(uint32_t clientIndex, ScpClientContext& context) override { return onReply(clientIndex, context); }

private:
    ScpElementAlNum m_address;
    ScpElementString m_type;
    ScpElementArray<ScpElementMeter> m_data;
};

// MTRINFO: one meter's description.
class ScpClientCommandMTRINFO final : public ScpClientCommand
{
public:
    ScpClientCommandMTRINFO();
    int32_t onReply(uint32_t clientIndex, ScpClientContext& context) override;
    int32_t onNotify(uint32_t clientIndex, ScpClientContext& context) override { return onReply(clientIndex, context); }

private:
    ScpElementInteger m_index;
    ScpElementString m_address;
    ScpElementInteger m_num;
    ScpElementAlNum m_type;
};

// MTRNUM: the number of meters.
class ScpClientCommandMTRNUM final : public ScpClientCommand
{
public:
    ScpClientCommandMTRNUM();
    int32_t onReply(uint32_t clientIndex, ScpClientContext& context) override;
    int32_t onNotify(uint32_t clientIndex, ScpClientContext& context) override { return onReply(clientIndex, context); }

private:
    ScpElementInteger m_number;
};

// MTRSTART and MTRSTOP: a subscription the server confirmed, kept in the session as well;
// notifications refused.
class ScpClientMeterSubscriptionCommand : public ScpClientCommand
{
public:
    int32_t onReply(uint32_t clientIndex, ScpClientContext& context) override;
    int32_t onNotify(uint32_t clientIndex, ScpClientContext& context) override;

protected:
    explicit ScpClientMeterSubscriptionCommand(const char* word);
    // Keeps the session in step and tells the meter service.
    virtual int32_t confirm(uint32_t clientIndex, ScpClientContext& context, int32_t meter) = 0;

    ScpElementAlNum m_address;
};

class ScpClientCommandMTRSTART final : public ScpClientMeterSubscriptionCommand
{
public:
    ScpClientCommandMTRSTART();

private:
    int32_t confirm(uint32_t clientIndex, ScpClientContext& context, int32_t meter) override;

    ScpElementInteger m_interval;  // of the client's request only
};

class ScpClientCommandMTRSTOP final : public ScpClientMeterSubscriptionCommand
{
public:
    ScpClientCommandMTRSTOP();

private:
    int32_t confirm(uint32_t clientIndex, ScpClientContext& context, int32_t meter) override;
};

} // namespace SCP
