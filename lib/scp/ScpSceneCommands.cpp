/*
 * Carries out the scene commands: count, describe, report the current one, recall and store. Five
 * base classes do the work, and the constructors at the end only choose the command word, whether
 * the line names a category and, for storing, how the index travels. An execute method first makes
 * sure the parameter service is there, then checks its index if it takes one, calls the service
 * and fills the reply elements. Storing without an index first asks the service for the current
 * scene.
 */
#include "scp/ScpSceneCommands.h"

#include "scp/ScpCommandWords.h"
#include "scp/ScpResult.h"
#include "scp/ScpServerContext.h"
#include "scp/ScpTrace.h"
#include "scp/ScpWordTables.h"

namespace SCP {
namespace {

constexpr uint8_t kBoth = ScpElementList::kRequest | ScpElementList::kReply;
constexpr uint8_t kReplyOnly = ScpElementList::kReply;
// Token positions for selectToken. They follow the order in which the constructors add "category"
// and "index", so the two must change together.
constexpr uint32_t kCategoryPosition = 1;
constexpr uint32_t kIndexPosition = 2;

} // namespace

// The category is added before any element of a derived class and so comes first in the line.
// Without it the element is not registered, yet the execute methods still pass category() to the
// service.
ScpSceneCommand::ScpSceneCommand(const char* word, bool namesCategory)
{
    setCommandWord(word);
    if (namesCategory)
        addElement(m_category, "category", kBoth);
}

ScpSceneCountCommand::ScpSceneCountCommand(const char* word, bool namesCategory)
    : ScpSceneCommand(word, namesCategory)
{
    addElement(m_number, "number", kReplyOnly);
}

int32_t ScpSceneCountCommand::execute(uint32_t clientIndex, ScpServerContext& context)
{
    ScpTraceLine trace(clientIndex, getCommandWord());
    if (context.m_pParameter == nullptr)
        return trace.finish(kScpRefused);
    // The count is passed on as the service returns it, without a check; the command fails only
    // when there is no service.
    m_number.setValue(context.m_pParameter->getSceneCount(category()));
    trace.add("= %d", m_number.getValue());
    return trace.finish(kScpOk);
}

ScpSceneInfoCommand::ScpSceneInfoCommand(const char* word, bool namesCategory) : ScpSceneCommand(word, namesCategory)
{
    addElement(m_index, "index", kBoth);
    addElement(m_numtext, "numtext", kReplyOnly);
    addElement(m_title, "title", kReplyOnly);
    addElement(m_comment, "comment", kReplyOnly);
    addElement(m_attrib, "attrib", kReplyOnly);
}

int32_t ScpSceneInfoCommand::execute(uint32_t clientIndex, ScpServerContext& context)
{
    ScpTraceLine trace(clientIndex, getCommandWord());
    if (context.m_pParameter == nullptr)
        return trace.finish(kScpRefused);
    if (m_index.getValue() < 0)
        return trace.finish(kScpBadArgument);
    ScpSceneInfo info;
    const int32_t result = context.m_pParameter->getSceneInfo(&info, category(), m_index.getValue());
    // The elements are filled whatever the result is. With a negative one the reply writer sends
    // an error line and does not read them.
    m_numtext.setString(info.numberText);
    m_title.setString(info.title);
    m_comment.setString(info.comment);  // its first 64 characters
    m_attrib.setText(kScpSceneKindWords.word(info.attribute));
    trace.add("[%d] %s", m_index.getValue(), kScpSceneKindWords.word(info.attribute));
    return trace.finish(result);
}

ScpSceneCurrentCommand::ScpSceneCurrentCommand(const char* word, bool namesCategory)
    : ScpSceneCommand(word, namesCategory)
{
    addElement(m_index, "index", kReplyOnly);
    addElement(m_status, "status", kReplyOnly);
}

int32_t ScpSceneCurrentCommand::execute(uint32_t clientIndex, ScpServerContext& context)
{
    ScpTraceLine trace(clientIndex, getCommandWord());
    if (context.m_pParameter == nullptr)
        return trace.finish(kScpRefused);
    // If the service writes nothing, the reply says index -1 and "unmodified". Unlike in
    // currentScene below, a negative scene is not turned into an error here.
    int32_t scene = -1;
    uint8_t modified = 0;
    const int32_t result = context.m_pParameter->getCurrentScene(&scene, &modified, category());
    m_index.setValue(scene);
    m_status.setText(modified != 0 ? "modified" : "unmodified");
    trace.add("= %d (%s)", scene, modified != 0 ? "modified" : "unmodified");
    return trace.finish(result);
}

ScpSceneRecallCommand::ScpSceneRecallCommand(const char* word, bool namesCategory)
    : ScpSceneCommand(word, namesCategory)
{
    addElement(m_index, "index", kBoth);
}

int32_t ScpSceneRecallCommand::execute(uint32_t clientIndex, ScpServerContext& context)
{
    ScpTraceLine trace(clientIndex, getCommandWord());
    if (context.m_pParameter == nullptr)
        return trace.finish(kScpRefused);
    // Only the sign is checked; whether the scene exists is for recallScene to decide, and its
    // result becomes the command's.
    if (m_index.getValue() < 0)
        return trace.finish(kScpBadArgument);
    trace.add("= %d", m_index.getValue());
    return trace.finish(context.m_pParameter->recallScene(clientIndex, category(), m_index.getValue()));
}

// With kReplyOnly the index only goes out, so the line cannot name a scene; with kBoth it may.
ScpSceneUpdateCommand::ScpSceneUpdateCommand(const char* word, bool namesCategory, uint8_t indexFlags)
    : ScpSceneCommand(word, namesCategory)
{
    addElement(m_index, "index", indexFlags);
}

int32_t ScpSceneUpdateCommand::currentScene(IScpParameterService& service, int32_t* scene) const
{
    uint8_t modified = 0;
    *scene = -1;  // a service that writes nothing reports no scene
    const int32_t result = service.getCurrentScene(scene, &modified, category());
    if (result < 0)
        return result;
    // A call that succeeds but gives a negative scene means there is nothing to store into, so it
    // becomes a failure. Any other success becomes 0, which is what execute compares with.
    return *scene < 0 ? kScpNoSuchItem : kScpOk;
}

int32_t ScpSceneUpdateCommand::execute(uint32_t clientIndex, ScpServerContext& context)
{
    ScpTraceLine trace(clientIndex, getCommandWord());
    if (context.m_pParameter == nullptr)
        return trace.finish(kScpRefused);
    int32_t scene = m_index.getValue();
    // isSet tells an omitted index from a given 0, which is a valid scene. When it was omitted and
    // scene 7 is current, 7 is stored and also put into the reply.
    if (m_index.isSet()) {
        if (scene < 0)
            return trace.finish(kScpBadArgument);
    } else {
        const int32_t found = currentScene(*context.m_pParameter, &scene);
        if (found != kScpOk)
            return trace.finish(found);
        m_index.setValue(scene);
    }
    trace.add("= %d", scene);
    return trace.finish(context.m_pParameter->storeScene(clientIndex, category(), scene));
}

ScpServerCommandSSNUM::ScpServerCommandSSNUM() : ScpSceneCountCommand(kScpWordSsnum, false) {}
ScpServerCommandSSNUM_EX::ScpServerCommandSSNUM_EX() : ScpSceneCountCommand(kScpWordSsnumEx, true) {}
ScpServerCommandSSINFO::ScpServerCommandSSINFO() : ScpSceneInfoCommand(kScpWordSsinfo, false) {}
ScpServerCommandSSINFO_EX::ScpServerCommandSSINFO_EX() : ScpSceneInfoCommand(kScpWordSsinfoEx, true) {}
ScpServerCommandSSCURRENT::ScpServerCommandSSCURRENT() : ScpSceneCurrentCommand(kScpWordSscurrent, false) {}
ScpServerCommandSSCURRENT_EX::ScpServerCommandSSCURRENT_EX() : ScpSceneCurrentCommand(kScpWordSscurrentEx, true) {}
ScpServerCommandSSRECALL::ScpServerCommandSSRECALL() : ScpSceneRecallCommand(kScpWordSsrecall, false) {}
ScpServerCommandSSRECALL_EX::ScpServerCommandSSRECALL_EX() : ScpSceneRecallCommand(kScpWordSsrecallEx, true) {}
ScpServerCommandSSUPDATE::ScpServerCommandSSUPDATE() : ScpSceneUpdateCommand(kScpWordSsupdate, false, kReplyOnly) {}

ScpServerCommandSSUPDATE_EX::ScpServerCommandSSUPDATE_EX() : ScpSceneUpdateCommand(kScpWordSsupdateEx, true, kBoth)
{
}

int32_t ScpServerCommandSSUPDATE_EX::decode(ScpUnicodeStringTable& keys, ScpTokenStore& tokens)
{
    // Both must be emptied first: execute uses m_index.isSet() to choose the scene, so an index
    // left from an earlier line would be stored instead of the current scene.
    m_category.clear();
    m_index.clear();
    int32_t result = kScpOk;
    // A missing or bad category is remembered, not returned at once, so the index is still
    // decoded.
    if (selectToken(keys, m_category.getName(), kCategoryPosition, tokens) != kScpOk || m_category.decode(tokens) < 0)
        result = kScpUndecodable;
    // A line that ends after the category asks for the current scene.
    if (selectToken(keys, m_index.getName(), kIndexPosition, tokens) == kScpOk && m_index.decode(tokens) < 0)
        return kScpUndecodable;
    // A missing index is no error and leaves m_index unset, while one that is present but cannot
    // be decoded has already returned kScpUndecodable.
    return result;
}

} // namespace SCP
