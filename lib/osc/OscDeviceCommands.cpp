/*
 * Answers the commands that go to the device service of the context: texts, mode, events, list
 * items and identification. Each execute() checks its arguments, then the service pointer, calls
 * the service once and adds to the reply if the caller wants one. The reply is filled before a
 * failure is returned, so a refused request still carries its tag or values. The info, status and
 * mode commands fold service results into two codes, whereas the event and list commands pass
 * failures on unchanged.
 */
#include "osc/OscDeviceCommands.h"

#include "osc/OscArguments.h"
#include "osc/OscResult.h"
#include "osc/OscServerContext.h"
#include "osc/OscServices.h"

namespace KOSC {
namespace {

constexpr int32_t kLongestIdentify = 60;

using DeviceQuery = int32_t (IOscDeviceService::*)(std::string&, const std::string&);

// The count must be at least 1, since the size test is what makes reading the first element valid.
// Only that first element is checked for its type.
bool startsWithText(const std::vector<KVariant>& arguments, size_t count = 1)
{
    return arguments.size() >= count && isText(arguments[0]);
}

// devinfo and devstatus: the tag and the device's text, also after a failure.
int32_t queryDevice(DeviceQuery query, const std::vector<KVariant>& arguments, OscServerContext& context,
                    std::vector<KVariant>* reply)
{
    // A missing service gives the same code here as a bad argument, unlike the event, list and
    // identify commands, which answer kOscRefused.
    if (!startsWithText(arguments) || context.m_pDevice == nullptr)
        return kOscBadArgument;
    // Stays empty if the service fails without writing, and the reply then carries an empty text
    // after the tag.
    std::string text;
    const int32_t result = (context.m_pDevice->*query)(text, textOf(arguments[0]));
    if (reply != nullptr) {
        reply->push_back(arguments[0]);
        reply->push_back(replyText(text));
    }
    // Positive service results are reduced to 0 and every negative one to the same code, so the
    // client cannot tell failures apart.
    return result < 0 ? kOscBadArgument : kOscOk;
}

} // namespace

// This command and devstatus differ only in the member function they hand to queryDevice.
KOSC_COMMAND_IDENTITY(OscServerCommandDEVINFO, "devinfo", true)

int32_t OscServerCommandDEVINFO::execute(uint32_t, const OscAddress&, const std::vector<KVariant>& arguments,
                                         OscServerContext& context, std::vector<KVariant>* reply) const
{
    return queryDevice(&IOscDeviceService::getDeviceInfo, arguments, context, reply);
}

KOSC_COMMAND_IDENTITY(OscServerCommandDEVSTATUS, "devstatus", true)

int32_t OscServerCommandDEVSTATUS::execute(uint32_t, const OscAddress&, const std::vector<KVariant>& arguments,
                                           OscServerContext& context, std::vector<KVariant>* reply) const
{
    return queryDevice(&IOscDeviceService::getDeviceStatus, arguments, context, reply);
}

// The reply is the requested mode as sent, not a value read back from the device, and it is added
// even when the device refuses.
KOSC_COMMAND_IDENTITY(OscServerCommandDEVMODE, "devmode", false)

int32_t OscServerCommandDEVMODE::execute(uint32_t, const OscAddress&, const std::vector<KVariant>& arguments,
                                         OscServerContext& context, std::vector<KVariant>* reply) const
{
    if (!startsWithText(arguments) || context.m_pDevice == nullptr)
        return kOscBadArgument;
    const int32_t result = context.m_pDevice->setDeviceMode(textOf(arguments[0]));
    if (reply != nullptr)
        reply->push_back(arguments[0]);
    return result < 0 ? kOscBadArgument : kOscOk;
}

// The first argument names the event and the rest are its data, passed on without any check of
// their types.
KOSC_COMMAND_IDENTITY(OscServerCommandEVENT, "event", false)

int32_t OscServerCommandEVENT::execute(uint32_t clientIndex, const OscAddress&, const std::vector<KVariant>& arguments,
                                       OscServerContext& context, std::vector<KVariant>* reply) const
{
    if (!startsWithText(arguments))
        return kOscBadArgument;
    if (context.m_pDevice == nullptr)
        return kOscRefused;
    // The check above guarantees at least one argument, so begin() + 1 is valid; an event sent
    // with its id alone gives an empty list.
    const std::vector<KVariant> data(arguments.begin() + 1, arguments.end());
    const int32_t result = context.m_pDevice->notifyEvent(clientIndex, textOf(arguments[0]), data);
    // The caller may pass one list as both arguments and reply; it then already holds the answer
    // and needs no copy.
    if (reply != nullptr && reply != &arguments)
        *reply = arguments;
    return result;
}

// Takes the list's tag and an item index; the reply is the tag, the index and the item.
KOSC_COMMAND_IDENTITY(OscServerCommandLISTITEM, "listitem", true)

int32_t OscServerCommandLISTITEM::execute(uint32_t, const OscAddress&, const std::vector<KVariant>& arguments,
                                          OscServerContext& context, std::vector<KVariant>* reply) const
{
    if (!startsWithText(arguments, 2))
        return kOscBadArgument;
    if (context.m_pDevice == nullptr)
        return kOscRefused;
    // The index is not checked for its type, and a value that is no integer reads as 0. Range
    // checks are left to the service.
    const int32_t index = arguments[1].getInteger();
    KVariant data;
    bool flag = false;
    const int32_t result = context.m_pDevice->getListItem(textOf(arguments[0]), index, data, flag);
    if (reply != nullptr) {
        reply->push_back(arguments[0]);
        reply->emplace_back(index);
        reply->push_back(data);
    }
    // A raised flag never hides a failure.
    if (result < 0)
        return result;
    // The flag turns any non-negative result into kOscAdjusted, so a positive status of the
    // service is replaced.
    return flag ? kOscAdjusted : result;
}

// Replies with the tag, the count, the head and the tail, in this order.
KOSC_COMMAND_IDENTITY(OscServerCommandLISTITEMNUM, "listitemnum", true)

int32_t OscServerCommandLISTITEMNUM::execute(uint32_t, const OscAddress&, const std::vector<KVariant>& arguments,
                                             OscServerContext& context, std::vector<KVariant>* reply) const
{
    if (!startsWithText(arguments))
        return kOscBadArgument;
    if (context.m_pDevice == nullptr)
        return kOscRefused;
    // These start at 0 because they are sent even after a failure, when the service may not have
    // written them.
    int32_t number = 0;
    int32_t head = 0;
    int32_t tail = 0;
    const int32_t result = context.m_pDevice->getListItemCount(textOf(arguments[0]), number, head, tail);
    if (reply != nullptr) {
        reply->push_back(arguments[0]);
        reply->emplace_back(number);
        reply->emplace_back(head);
        reply->emplace_back(tail);
    }
    return result;
}

// Takes a duration and replies with the one really used, so a client can see that its request was
// shortened.
KOSC_COMMAND_IDENTITY(OscServerCommandIDENTIFY, "identify", false)

int32_t OscServerCommandIDENTIFY::execute(uint32_t, const OscAddress&, const std::vector<KVariant>& arguments,
                                          OscServerContext& context, std::vector<KVariant>* reply) const
{
    if (arguments.empty())
        return kOscBadArgument;
    if (context.m_pDevice == nullptr)
        return kOscRefused;
    int32_t duration = arguments[0].getInteger();
    // A request for 90 calls the device with 60, replies 60 and answers kOscAdjusted; a request
    // for exactly 60 passes unchanged and answers 0.
    const bool shortened = duration > kLongestIdentify;
    if (shortened)
        duration = kLongestIdentify;
    // A negative duration is the device service's to refuse.
    const int32_t result = context.m_pDevice->identify(duration);
    if (reply != nullptr)
        reply->emplace_back(duration);
    // The device's failure comes first: a shortened request that is also refused reports the
    // refusal.
    if (result < 0)
        return result;
    return shortened ? kOscAdjusted : kOscOk;
}

} // namespace KOSC
