/*
 * Changes the settings held in the session object: value type, resolution and keep-alive. Both
 * commands check the arguments, then the session pointer, then write through the session's
 * setters. scpmode echoes the request as received, while keepalive reads the stored interval back,
 * so the client learns which value is in force.
 */
#include "osc/OscSessionCommands.h"

#include "osc/OscArguments.h"
#include "osc/OscResult.h"
#include "osc/OscServerContext.h"
#include "osc/OscSessionData.h"

namespace KOSC {
namespace {

// The value type word: 0 raw, 1 normalized; 0x80000004 for another text.
int32_t setValueType(OscSessionData& session, const KVariant& value)
{
    // Words are matched exactly, case included, so "RAW" is a bad argument and the stored type
    // stays as it was.
    const std::string word = textOf(value);
    if (word == "raw")
        return session.setValueType(0);
    if (word == "normalized")
        return session.setValueType(1);
    return kOscBadArgument;
}

int32_t setResolution(OscSessionData& session, const KVariant& value)
{
    // Compared as signed so that -1 is refused here; cast first, it would become 4294967295 and
    // pass the session's own lower bound.
    const int32_t steps = value.getInteger();
    if (steps < static_cast<int32_t>(OscSessionData::kMinimumResolution))
        return kOscBadArgument;
    return session.setResolution(static_cast<uint32_t>(steps));
}

} // namespace

KOSC_COMMAND_IDENTITY(OscServerCommandSCPMODE, "scpmode", false)

int32_t OscServerCommandSCPMODE::execute(uint32_t, const OscAddress&, const std::vector<KVariant>& arguments,
                                         OscServerContext& context, std::vector<KVariant>* reply) const
{
    if (arguments.size() < 2 || !isText(arguments[0]))
        return kOscBadArgument;
    if (context.m_pSession == nullptr)
        return kOscRefused;
    const std::string option = textOf(arguments[0]);
    const KVariant& value = arguments[1];
    // A value of the wrong kind is refused before anything is echoed.
    if ((option == "valuetype" && !isText(value)) || (option == "resolution" && !isInteger(value)))
        return kOscBadArgument;
    int32_t result = kOscBadArgument;  // "format", "encoding" and unknown options
    if (option == "valuetype")
        result = setValueType(*context.m_pSession, value);
    else if (option == "resolution")
        result = setResolution(*context.m_pSession, value);
    // Also reached for an unknown option or a resolution that is too small: "format" comes back
    // with its value and 0x80000004.
    if (reply != nullptr) {
        reply->push_back(arguments[0]);
        reply->push_back(value);
    }
    return result;
}

KOSC_COMMAND_IDENTITY(OscServerCommandKEEPALIVE, "keepalive", false)

int32_t OscServerCommandKEEPALIVE::execute(uint32_t, const OscAddress&, const std::vector<KVariant>& arguments,
                                           OscServerContext& context, std::vector<KVariant>* reply) const
{
    if (arguments.empty())
        return kOscBadArgument;
    if (context.m_pSession == nullptr)
        return kOscRefused;
    OscSessionData& session = *context.m_pSession;
    const int32_t requested = arguments[0].getInteger();
    // A negative request becomes 0 before the cast; otherwise -1 would turn into 4294967295 and be
    // clamped to the maximum. The interval is set before startKeepAlive, which starts the timer
    // with the stored value.
    static_cast<void>(session.setKeepAliveInterval(requested < 0 ? 0 : static_cast<uint32_t>(requested)));
    static_cast<void>(session.startKeepAlive());  // both always succeed
    const int32_t stored = static_cast<int32_t>(session.getKeepAliveInterval());
    if (reply != nullptr)
        reply->emplace_back(stored);
    if (arguments.size() > 1) {
        // Keeps the low 16 bits, so 65537 is stored and echoed as 1, without any effect on the
        // result code.
        const uint16_t param = static_cast<uint16_t>(arguments[1].getInteger() & 0xFFFF);
        static_cast<void>(session.setKeepAliveParam(param));
        if (reply != nullptr)
            reply->emplace_back(param);
    }
    // A request of 500 is stored as 2000 and gives 1; 5000 is in range and gives 0.
    return stored != requested ? kOscAdjusted : kOscOk;
}

} // namespace KOSC
