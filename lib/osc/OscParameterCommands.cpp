/*
 * Reads, writes and describes parameters through the parameter service. The get and set commands
 * are thin wrappers that choose a form and call readElement or writeElement, which resolve the
 * address to an element and pick the matching service call. A successful write is read back, so
 * the reply shows what the parameter now holds and not what was asked for. The normalized form
 * also needs the session, whose resolution sets the scale of the steps.
 */
#include "osc/OscParameterCommands.h"

#include "osc/OscAddress.h"
#include "osc/OscArguments.h"
#include "osc/OscResult.h"
#include "osc/OscServerContext.h"
#include "osc/OscServices.h"
#include "osc/OscSessionData.h"

namespace KOSC {
namespace {

constexpr uint32_t kInfoTextLength = 32;

// One element of a resolved parameter.
struct Element
{
    // Written by resolveAddress; x and y come from the index texts and stay 0 when those are
    // empty.
    int32_t index = 0;
    uint32_t x = 0;
    uint32_t y = 0;
};

// resolveAddress's own result, 0x80000005 for an unknown address or 0x80000004 for an index
// text that is no element index.
int32_t resolveElement(IOscParameterService& parameters, const OscAddress& address, Element& element)
{
    // The address is tried first, so an unknown address is reported even when the index texts are
    // malformed too.
    const int32_t resolved = parameters.resolveAddress(element.index, address.address);
    if (resolved < 0)
        return kOscUnknownAddress;
    if (readIndexText(address.x, element.x) < 0 || readIndexText(address.y, element.y) < 0)
        return kOscBadArgument;
    // Passed on instead of a plain 0, because a positive status of the service counts as success
    // and may reach the caller.
    return resolved;
}

// Chooses the service call: Raw takes values as they are, Normalized takes steps of the session's
// resolution, Text takes texts, and Relative writes through its own setter but is read back as a
// raw value.
enum class Form { Raw, Normalized, Text, Relative };

// Shared by get, getn and gett. The service appends the value to the reply itself, and its result
// is the command's result.
int32_t readElement(Form form, uint32_t clientIndex, const OscAddress& address, OscServerContext& context,
                    std::vector<KVariant>* reply)
{
    IOscParameterService* parameters = context.m_pParameter;
    // The session matters only to the normalized form, so raw and text access work for a client
    // without one.
    if (parameters == nullptr || (form == Form::Normalized && context.m_pSession == nullptr))
        return kOscRefused;
    Element element;
    const int32_t resolved = resolveElement(*parameters, address, element);
    // Without a reply there is nowhere to put a value, so the call ends as a mere check of the
    // address and its indexes.
    if (resolved < 0 || reply == nullptr)
        return resolved;
    switch (form) {
    case Form::Normalized:
        return parameters->getNormalizedValue(*reply, context.m_pSession->getResolution(), clientIndex, element.index,
                                              element.x, element.y);
    case Form::Text:
        return parameters->getTextValue(*reply, clientIndex, element.index, element.x, element.y);
    default:
        return parameters->getValue(*reply, clientIndex, element.index, element.x, element.y);
    }
}

// The step of an argument within 0..resolution - 1 (0 for no resolution); clamped when held.
uint32_t stepOf(const KVariant& argument, uint32_t resolution, bool& clamped)
{
    // Read as signed, so that a negative step is caught and held at 0 instead of turning into a
    // huge unsigned one.
    const int32_t value = argument.getInteger();
    if (value < 0) {
        clamped = true;
        return 0;
    }
    // With a resolution of 1024 the steps run from 0 to 1023: 1023 passes, while 1024 and 1500
    // both become 1023. With a resolution of 0 even step 0 counts as clamped, and the inner test
    // keeps 0 - 1 from wrapping to the largest value.
    if (static_cast<uint32_t>(value) >= resolution) {
        clamped = true;
        return resolution == 0 ? 0 : resolution - 1;
    }
    return static_cast<uint32_t>(value);
}

// The steps of setn, one per argument, held to the resolution; 1 when any was held, else the
// setter's result.
int32_t writeSteps(IOscParameterService& parameters, uint32_t clientIndex, const Element& element,
                   const std::vector<KVariant>& arguments, uint32_t resolution)
{
    // One flag for the whole list: stepOf only ever raises it, so a single held step marks the
    // request as adjusted.
    bool clamped = false;
    std::vector<KVariant> steps;
    steps.reserve(arguments.size());
    for (const KVariant& argument : arguments)
        steps.emplace_back(stepOf(argument, resolution, clamped));
    const int32_t result =
        parameters.setNormalizedValue(clientIndex, element.index, element.x, element.y, steps, resolution);
    // A failure of the setter is returned as it is; clamping replaces only a successful result.
    // Steps 5 and 2000 at resolution 1024 are written as 5 and 1023 and answer kOscAdjusted.
    return result >= 0 && clamped ? kOscAdjusted : result;
}

// The set family: the argument list goes to the setter of the form; a success is read back.
int32_t writeElement(Form form, uint32_t clientIndex, const OscAddress& address,
                     const std::vector<KVariant>& arguments, OscServerContext& context, std::vector<KVariant>* reply)
{
    IOscParameterService* parameters = context.m_pParameter;
    // Checked before anything else, since the session is used further down without another test.
    if (parameters == nullptr || (form == Form::Normalized && context.m_pSession == nullptr))
        return kOscRefused;
    Element element;
    const int32_t resolved = resolveElement(*parameters, address, element);
    // A positive status of the address lookup is dropped here; on success the setter's result is
    // the answer.
    if (resolved < 0)
        return resolved;
    // Tested after the address, so a set without values on an unknown address reports the address.
    // The setters are thus never called with an empty list.
    if (arguments.empty())
        return kOscBadArgument;
    // Read once and used for both the write and the read-back, so the step in the reply is on the
    // same scale as the step written.
    const uint32_t resolution = form == Form::Normalized ? context.m_pSession->getResolution() : 0;
    int32_t result;
    switch (form) {
    case Form::Normalized:
        result = writeSteps(*parameters, clientIndex, element, arguments, resolution);
        break;
    case Form::Text:
        result = parameters->setTextValue(clientIndex, element.index, element.x, element.y, arguments);
        break;
    case Form::Relative:
        result = parameters->setRelativeValue(clientIndex, element.index, element.x, element.y, arguments, 0, 0);
        break;
    default:
        result = parameters->setValue(clientIndex, element.index, element.x, element.y, arguments);
        break;
    }
    // Nothing is added to the reply after a failed write, unlike the device commands.
    if (result < 0 || reply == nullptr)
        return result;
    // The read-back only informs the reply; its results do not change the outcome.
    if (form == Form::Normalized)
        static_cast<void>(
            parameters->getNormalizedValue(*reply, resolution, clientIndex, element.index, element.x, element.y));
    else if (form != Form::Text)
        static_cast<void>(parameters->getValue(*reply, clientIndex, element.index, element.x, element.y));
    // Runs for every form and comes last: set, setn and setr reply with a value followed by its
    // text, and sett with the text alone.
    static_cast<void>(parameters->getTextValue(*reply, clientIndex, element.index, element.x, element.y));
    return result;
}

} // namespace

// The read commands ignore their arguments; the address alone selects the element.
KOSC_COMMAND_IDENTITY(OscServerCommandGET, "get", true)

int32_t OscServerCommandGET::execute(uint32_t clientIndex, const OscAddress& address, const std::vector<KVariant>&,
                                     OscServerContext& context, std::vector<KVariant>* reply) const
{
    return readElement(Form::Raw, clientIndex, address, context, reply);
}

KOSC_COMMAND_IDENTITY(OscServerCommandGETN, "getn", true)

int32_t OscServerCommandGETN::execute(uint32_t clientIndex, const OscAddress& address, const std::vector<KVariant>&,
                                      OscServerContext& context, std::vector<KVariant>* reply) const
{
    return readElement(Form::Normalized, clientIndex, address, context, reply);
}

KOSC_COMMAND_IDENTITY(OscServerCommandGETT, "gett", true)

int32_t OscServerCommandGETT::execute(uint32_t clientIndex, const OscAddress& address, const std::vector<KVariant>&,
                                      OscServerContext& context, std::vector<KVariant>* reply) const
{
    return readElement(Form::Text, clientIndex, address, context, reply);
}

// The whole argument list goes to the setter, so one request can carry several values; how they
// are spread over elements is up to the service.
KOSC_COMMAND_IDENTITY(OscServerCommandSET, "set", false)

int32_t OscServerCommandSET::execute(uint32_t clientIndex, const OscAddress& address,
                                     const std::vector<KVariant>& arguments, OscServerContext& context,
                                     std::vector<KVariant>* reply) const
{
    return writeElement(Form::Raw, clientIndex, address, arguments, context, reply);
}

KOSC_COMMAND_IDENTITY(OscServerCommandSETN, "setn", false)

int32_t OscServerCommandSETN::execute(uint32_t clientIndex, const OscAddress& address,
                                      const std::vector<KVariant>& arguments, OscServerContext& context,
                                      std::vector<KVariant>* reply) const
{
    return writeElement(Form::Normalized, clientIndex, address, arguments, context, reply);
}

// The arguments are changes and not targets, so the read-back is how the client learns the
// resulting value.
KOSC_COMMAND_IDENTITY(OscServerCommandSETR, "setr", false)

int32_t OscServerCommandSETR::execute(uint32_t clientIndex, const OscAddress& address,
                                      const std::vector<KVariant>& arguments, OscServerContext& context,
                                      std::vector<KVariant>* reply) const
{
    return writeElement(Form::Relative, clientIndex, address, arguments, context, reply);
}

KOSC_COMMAND_IDENTITY(OscServerCommandSETT, "sett", false)

int32_t OscServerCommandSETT::execute(uint32_t clientIndex, const OscAddress& address,
                                      const std::vector<KVariant>& arguments, OscServerContext& context,
                                      std::vector<KVariant>* reply) const
{
    return writeElement(Form::Text, clientIndex, address, arguments, context, reply);
}

// Describes parameters by index, without using the request's address. The index is not checked for
// its type, so a value that is no integer asks for parameter 0.
KOSC_COMMAND_IDENTITY(OscServerCommandPRMINFO, "prminfo", true)

int32_t OscServerCommandPRMINFO::execute(uint32_t, const OscAddress&, const std::vector<KVariant>& arguments,
                                         OscServerContext& context, std::vector<KVariant>* reply) const
{
    if (arguments.empty())
        return kOscBadArgument;
    if (context.m_pParameter == nullptr)
        return kOscRefused;
    const int32_t index = arguments[0].getInteger();
    // A list, because the service may return several records for one index; if it returns none,
    // the reply gets nothing.
    std::vector<OscParameterInfo> infos;
    const int32_t result = context.m_pParameter->getParameterInfo(infos, index);
    if (reply == nullptr)
        return result;
    // Built from what came back, also after a failure.
    for (const OscParameterInfo& info : infos) {
        // Each record adds twelve values in this fixed order, so two records give 24 and a client
        // can split the reply by counting. Every group begins with the requested index. Adding or
        // moving a value here changes the layout for all clients.
        reply->emplace_back(index);
        reply->push_back(replyText(info.address));
        reply->emplace_back(info.xnum);
        reply->emplace_back(info.ynum);
        reply->emplace_back(info.min);
        reply->emplace_back(info.max);
        reply->push_back(info.defaultValue);
        // The unit text is not owned by the record, so it must stay valid until this point, after
        // the service has returned.
        reply->emplace_back(info.unit, kInfoTextLength);
        reply->emplace_back(valueTypeName(info.type), kInfoTextLength);
        reply->emplace_back(uiName(info.ui), kInfoTextLength);
        reply->emplace_back(attribName(info.attrib), kInfoTextLength);
        reply->emplace_back(info.scaling);
    }
    return result;
}

// As with the meter count, the number is only in the reply and the status is 0 whatever the
// service returns.
KOSC_COMMAND_IDENTITY(OscServerCommandPRMNUM, "prmnum", true)

int32_t OscServerCommandPRMNUM::execute(uint32_t, const OscAddress&, const std::vector<KVariant>&,
                                        OscServerContext& context, std::vector<KVariant>* reply) const
{
    if (context.m_pParameter == nullptr)
        return kOscRefused;
    const int32_t count = context.m_pParameter->getParameterCount();
    if (reply != nullptr)
        reply->emplace_back(count);
    return kOscOk;
}

} // namespace KOSC
