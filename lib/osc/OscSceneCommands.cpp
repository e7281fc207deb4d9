/*
 * Turns scene requests into calls on the parameter service and builds their reply values. A
 * request passes the argument check first, then the check for a present service, then one service
 * call whose result code goes back to the caller; the scene count query alone replaces that code
 * with success. Once the service has been called the reply is filled even if the call failed,
 * while an earlier exit leaves it untouched. Nothing is kept between requests, and the recall and
 * store commands share two helpers that take the service method as a pointer.
 */
#include "osc/OscSceneCommands.h"

#include "osc/OscArguments.h"
#include "osc/OscResult.h"
#include "osc/OscServerContext.h"
#include "osc/OscServices.h"

namespace KOSC {
namespace {

// Passed along with the attribute word when appendSceneInfo builds that reply value; the record's
// other texts go through replyText.
constexpr uint32_t kAttribLength = 64;

using SceneAction = int32_t (IOscParameterService::*)(uint32_t, const std::string&, int32_t);
using SceneTextAction = int32_t (IOscParameterService::*)(uint32_t, const std::string&, const std::string&);

// At least count arguments, the first a category text.
bool hasCategory(const std::vector<KVariant>& arguments, size_t count)
{
    // The size test has to come first: with an empty list, arguments[0] would be read out of
    // bounds. A count of 2 also lets the callers below read arguments[1].
    return arguments.size() >= count && isText(arguments[0]);
}

// A category and a scene index of an integer type, or a category and a number text.
bool namesSceneByIndex(const std::vector<KVariant>& arguments)
{
    return hasCategory(arguments, 2) && isInteger(arguments[1]);
}

// Looks at the type only, so a number text that names no scene still passes and is left for the
// service to judge.
bool namesSceneByText(const std::vector<KVariant>& arguments)
{
    return hasCategory(arguments, 2) && isText(arguments[1]);
}

const char* modifiedWord(bool modified)
{
    return modified ? "modified" : "unmodified";
}

// The scene arrives ready-made as a variant, so one helper serves both the index form and the
// number text form.
void appendCurrent(std::vector<KVariant>* reply, const KVariant& category, const KVariant& scene, bool modified)
{
    if (reply == nullptr)
        return;
    reply->push_back(category);
    reply->push_back(scene);
    reply->push_back(replyText(modifiedWord(modified)));
}

// Reply after the scene's name: number text, title, comment and attribute word.
void appendSceneInfo(std::vector<KVariant>* reply, const std::vector<KVariant>& arguments, const OscSceneInfo& info)
{
    if (reply == nullptr)
        return;
    reply->push_back(arguments[0]);
    // Text is echoed as it came, while an index is rebuilt from getInteger, so the reply does not
    // depend on which integer type the request used. The caller must already have checked that a
    // second argument exists.
    reply->push_back(isText(arguments[1]) ? arguments[1] : KVariant(arguments[1].getInteger()));
    reply->push_back(replyText(info.numtext));
    reply->push_back(replyText(info.title));
    reply->push_back(replyText(info.comment));
    reply->emplace_back(sceneAttribName(info.attrib), kAttribLength);
}

// Echoes category and scene unchanged, without rebuilding the index as appendSceneInfo does. Both
// elements must exist, which the namesScene checks guarantee.
void appendBoth(std::vector<KVariant>* reply, const std::vector<KVariant>& arguments)
{
    if (reply == nullptr)
        return;
    reply->push_back(arguments[0]);
    reply->push_back(arguments[1]);
}

// Shared body of recall and store by index. The action is called through the service pointer, so
// the host's override runs. Bad arguments win over an absent service: a request with one argument
// gives 0x80000004 even when m_pParameter is null.
int32_t actOnScene(SceneAction action, uint32_t clientIndex, const std::vector<KVariant>& arguments,
                   OscServerContext& context, std::vector<KVariant>* reply)
{
    if (!namesSceneByIndex(arguments))
        return kOscBadArgument;
    if (context.m_pParameter == nullptr)
        return kOscRefused;
    const int32_t result =
        (context.m_pParameter->*action)(clientIndex, textOf(arguments[0]), arguments[1].getInteger());
    // Echoed whatever the service answered, so a failure shows in the result code and not in the
    // reply.
    appendBoth(reply, arguments);
    return result;
}

// Same order of checks as actOnScene, but the scene stays a string: the number text is not parsed
// here.
int32_t actOnSceneText(SceneTextAction action, uint32_t clientIndex, const std::vector<KVariant>& arguments,
                       OscServerContext& context, std::vector<KVariant>* reply)
{
    if (!namesSceneByText(arguments))
        return kOscBadArgument;
    if (context.m_pParameter == nullptr)
        return kOscRefused;
    const int32_t result = (context.m_pParameter->*action)(clientIndex, textOf(arguments[0]), textOf(arguments[1]));
    appendBoth(reply, arguments);
    return result;
}

} // namespace

// The service gets no client index for this query. With scene 3 current and altered, the reply is
// the category, 3 and "modified".
KOSC_COMMAND_IDENTITY(OscServerCommandSSCURRENT_EX, "sscurrent_ex", true)

int32_t OscServerCommandSSCURRENT_EX::execute(uint32_t, const OscAddress&, const std::vector<KVariant>& arguments,
                                              OscServerContext& context, std::vector<KVariant>* reply) const
{
    if (!hasCategory(arguments, 1))
        return kOscBadArgument;
    if (context.m_pParameter == nullptr)
        return kOscRefused;
    // The service writes both on every path; the presets keep a careless one from leaking stack.
    int32_t scene = -1;
    bool modified = false;
    const int32_t result = context.m_pParameter->getCurrentScene(scene, modified, textOf(arguments[0]));
    appendCurrent(reply, arguments[0], KVariant(scene), modified);
    return result;
}

// Works as the index form does, except that the preset for the scene is an empty text instead of
// -1.
KOSC_COMMAND_IDENTITY(OscServerCommandSSCURRENTT_EX, "sscurrentt_ex", true)

int32_t OscServerCommandSSCURRENTT_EX::execute(uint32_t, const OscAddress&, const std::vector<KVariant>& arguments,
                                               OscServerContext& context, std::vector<KVariant>* reply) const
{
    if (!hasCategory(arguments, 1))
        return kOscBadArgument;
    if (context.m_pParameter == nullptr)
        return kOscRefused;
    std::string number;
    bool modified = false;
    const int32_t result = context.m_pParameter->getCurrentSceneText(number, modified, textOf(arguments[0]));
    appendCurrent(reply, arguments[0], replyText(number), modified);
    return result;
}

// The record goes into the reply even for a negative result, so a failed lookup still yields six
// values and the caller has to test the code.
KOSC_COMMAND_IDENTITY(OscServerCommandSSINFO_EX, "ssinfo_ex", true)

int32_t OscServerCommandSSINFO_EX::execute(uint32_t, const OscAddress&, const std::vector<KVariant>& arguments,
                                           OscServerContext& context, std::vector<KVariant>* reply) const
{
    if (!namesSceneByIndex(arguments))
        return kOscBadArgument;
    if (context.m_pParameter == nullptr)
        return kOscRefused;
    OscSceneInfo info;
    const int32_t result = context.m_pParameter->getSceneInfo(info, textOf(arguments[0]), arguments[1].getInteger());
    appendSceneInfo(reply, arguments, info);
    return result;
}

// Differs from ssinfo_ex in the lookup key only; appendSceneInfo finds text in the second argument
// and echoes it without conversion.
KOSC_COMMAND_IDENTITY(OscServerCommandSSINFOT_EX, "ssinfot_ex", true)

int32_t OscServerCommandSSINFOT_EX::execute(uint32_t, const OscAddress&, const std::vector<KVariant>& arguments,
                                            OscServerContext& context, std::vector<KVariant>* reply) const
{
    if (!namesSceneByText(arguments))
        return kOscBadArgument;
    if (context.m_pParameter == nullptr)
        return kOscRefused;
    OscSceneInfo info;
    const int32_t result =
        context.m_pParameter->getSceneInfoByText(info, textOf(arguments[0]), textOf(arguments[1]));
    appendSceneInfo(reply, arguments, info);
    return result;
}

// Needs just the category. A count of -1 gives that category and -1 with result 0, so a client has
// to look at the number itself.
KOSC_COMMAND_IDENTITY(OscServerCommandSSNUM_EX, "ssnum_ex", true)

int32_t OscServerCommandSSNUM_EX::execute(uint32_t, const OscAddress&, const std::vector<KVariant>& arguments,
                                          OscServerContext& context, std::vector<KVariant>* reply) const
{
    if (!hasCategory(arguments, 1))
        return kOscBadArgument;
    if (context.m_pParameter == nullptr)
        return kOscRefused;
    // The count is echoed as given, a negative one included; the command itself succeeds.
    const int32_t count = context.m_pParameter->getSceneCount(textOf(arguments[0]));
    if (reply != nullptr) {
        reply->push_back(arguments[0]);
        reply->emplace_back(count);
    }
    return kOscOk;
}

// Not read-only, since the service is asked to act; clientIndex goes along to tell it which client
// asked.
KOSC_COMMAND_IDENTITY(OscServerCommandSSRECALL_EX, "ssrecall_ex", false)

int32_t OscServerCommandSSRECALL_EX::execute(uint32_t clientIndex, const OscAddress&,
                                             const std::vector<KVariant>& arguments, OscServerContext& context,
                                             std::vector<KVariant>* reply) const
{
    return actOnScene(&IOscParameterService::recallScene, clientIndex, arguments, context, reply);
}

KOSC_COMMAND_IDENTITY(OscServerCommandSSRECALLT_EX, "ssrecallt_ex", false)

int32_t OscServerCommandSSRECALLT_EX::execute(uint32_t clientIndex, const OscAddress&,
                                              const std::vector<KVariant>& arguments, OscServerContext& context,
                                              std::vector<KVariant>* reply) const
{
    return actOnSceneText(&IOscParameterService::recallSceneByText, clientIndex, arguments, context, reply);
}

// The keyword says update, but the service method behind it is storeScene, with the same checks
// and echo as a recall.
KOSC_COMMAND_IDENTITY(OscServerCommandSSUPDATE_EX, "ssupdate_ex", false)

int32_t OscServerCommandSSUPDATE_EX::execute(uint32_t clientIndex, const OscAddress&,
                                             const std::vector<KVariant>& arguments, OscServerContext& context,
                                             std::vector<KVariant>* reply) const
{
    return actOnScene(&IOscParameterService::storeScene, clientIndex, arguments, context, reply);
}

KOSC_COMMAND_IDENTITY(OscServerCommandSSUPDATET_EX, "ssupdatet_ex", false)

int32_t OscServerCommandSSUPDATET_EX::execute(uint32_t clientIndex, const OscAddress&,
                                              const std::vector<KVariant>& arguments, OscServerContext& context,
                                              std::vector<KVariant>* reply) const
{
    return actOnSceneText(&IOscParameterService::storeSceneByText, clientIndex, arguments, context, reply);
}

} // namespace KOSC
