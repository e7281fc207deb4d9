/*
 * Answers queries about meters and lets a client's session subscribe to them. The meter service
 * supplies the information and turns an address into a meter id; the session then stores or drops
 * that id. No meter value is read or sent here. The two queries need only the meter service, while
 * start and stop need the session as well.
 */
#include "osc/OscMeterCommands.h"

#include "osc/OscAddress.h"
#include "osc/OscArguments.h"
#include "osc/OscResult.h"
#include "osc/OscServerContext.h"
#include "osc/OscServices.h"
#include "osc/OscSessionData.h"

namespace KOSC {
namespace {

constexpr uint32_t kMeterAddressLength = 200;
constexpr uint32_t kMeterTypeLength = 20;

// Both pointers are needed because start and stop use the id from the first service as input to
// the second.
bool hasMeterServices(const OscServerContext& context)
{
    return context.m_pMeter != nullptr && context.m_pSession != nullptr;
}

} // namespace

// Replies with the index as sent, the address, the element count and the type name.
KOSC_COMMAND_IDENTITY(OscServerCommandMTRINFO, "mtrinfo", true)

int32_t OscServerCommandMTRINFO::execute(uint32_t, const OscAddress&, const std::vector<KVariant>& arguments,
                                         OscServerContext& context, std::vector<KVariant>* reply) const
{
    if (arguments.empty() || !isInteger(arguments[0]))
        return kOscBadArgument;
    if (context.m_pMeter == nullptr)
        return kOscRefused;
    const int32_t index = arguments[0].getInteger();
    // The defaults of the record are what the client gets if the service fails without filling it:
    // an empty address, 0 and the first type name.
    OscMeterInfo info;
    const int32_t result = context.m_pMeter->getMeterInfo(info, index);
    if (reply != nullptr) {
        // Built also after a failure.
        reply->push_back(arguments[0]);
        reply->push_back(replyText(info.address, kMeterAddressLength));
        reply->emplace_back(info.num);
        reply->emplace_back(meterTypeName(info.type), kMeterTypeLength);
    }
    return result;
}

// The count travels only in the reply; the status is 0 whatever the service returns.
KOSC_COMMAND_IDENTITY(OscServerCommandMTRNUM, "mtrnum", true)

int32_t OscServerCommandMTRNUM::execute(uint32_t, const OscAddress&, const std::vector<KVariant>&,
                                        OscServerContext& context, std::vector<KVariant>* reply) const
{
    if (context.m_pMeter == nullptr)
        return kOscRefused;
    const int32_t count = context.m_pMeter->getMeterCount();
    if (reply != nullptr)
        reply->emplace_back(count);
    return kOscOk;
}

// The first argument is the interval and must be an integer. It is checked before the address, so
// a request wrong in both answers kOscBadArgument.
KOSC_COMMAND_IDENTITY(OscServerCommandMTRSTART, "mtrstart", false)

int32_t OscServerCommandMTRSTART::execute(uint32_t, const OscAddress& address, const std::vector<KVariant>& arguments,
                                          OscServerContext& context, std::vector<KVariant>*) const
{
    if (arguments.empty() || !isInteger(arguments[0]))
        return kOscBadArgument;
    if (!hasMeterServices(context))
        return kOscRefused;
    int32_t meterId = 0;
    // Only a negative result means an unknown address; a positive status still counts as resolved.
    if (context.m_pMeter->resolveAddress(meterId, address.address) < 0)
        return kOscUnknownAddress;
    // Any interval: how often meters go out is the host's to bound.
    return context.m_pSession->addMeter(static_cast<uint32_t>(meterId),
                                        static_cast<uint32_t>(arguments[0].getInteger()));
}

// Needs no arguments, since the address alone selects the subscription to drop. The session's own
// result is the answer, also when it refuses the id.
KOSC_COMMAND_IDENTITY(OscServerCommandMTRSTOP, "mtrstop", false)

int32_t OscServerCommandMTRSTOP::execute(uint32_t, const OscAddress& address, const std::vector<KVariant>&,
                                         OscServerContext& context, std::vector<KVariant>*) const
{
    if (!hasMeterServices(context))
        return kOscRefused;
    int32_t meterId = -1;  // all ones: refused by the session unless the service writes an id
    if (context.m_pMeter->resolveAddress(meterId, address.address) < 0)
        return kOscUnknownAddress;
    return context.m_pSession->removeMeter(static_cast<uint32_t>(meterId));
}

} // namespace KOSC
