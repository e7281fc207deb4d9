/*
 * Turns the scene replies and notifications a client receives into calls on the parameter service
 * held by the context. The two sscurrent classes judge a status word and end in report; the other
 * four share one onReply, which checks the service and the number, lowers the category and then
 * calls the class's own deliver. Constructors register the elements by name and role, category
 * before number. What the service answers is passed through the trace line's finish to become the
 * result.
 */
#include "scp/ScpClientSceneCommands.h"

#include "scp/ScpCommandWords.h"
#include "scp/ScpResult.h"
#include "scp/ScpServerContext.h"
#include "scp/ScpTrace.h"
#include "scp/ScpWordTables.h"

namespace SCP {
namespace {

constexpr const char* kModified = "modified";
constexpr const char* kUnmodified = "unmodified";

bool isWord(const ScpElementAlNum& element, const char* word)
{
    return ScpString::equalsText(element.getText(), 0, word, false);
}

} // namespace

ScpClientCommandSSCURRENT::ScpClientCommandSSCURRENT() : ScpClientCommandSSCURRENT(kScpWordSscurrent, false) {}

// Both sscurrent classes are built here, so index and status are registered the same way for each.
// Without a category m_category is never registered, and m_withCategory keeps report from reading
// it.
ScpClientCommandSSCURRENT::ScpClientCommandSSCURRENT(const char* word, bool withCategory) : m_withCategory(withCategory)
{
    setCommandWord(word);
    if (withCategory)
        addElement(m_category, "category", kBoth);
    addElement(m_index, "index", kReceived);
    addElement(m_status, "status", kReceived);
}

// Names m_status as the one element that may be missing. isComplete has to name the same element,
// or a message accepted here would still count as incomplete there.
int32_t ScpClientCommandSSCURRENT::decode(ScpUnicodeStringTable& keys, ScpTokenStore& tokens)
{
    return decodeWithOptional(keys, tokens, &m_status);
}

bool ScpClientCommandSSCURRENT::isComplete(uint8_t role) const
{
    return isCompleteWithout(role, m_status);
}

// Any status other than the two words ends in kScpUndecodable and the service is not called. That
// branch opens its own trace line because report, which opens one itself, is not reached.
int32_t ScpClientCommandSSCURRENT::onReply(uint32_t clientIndex, ScpClientContext& context)
{
    if (isWord(m_status, kModified))
        return report(clientIndex, context, true);
    if (isWord(m_status, kUnmodified))
        return report(clientIndex, context, false);
    ScpTraceLine trace(clientIndex, getCommandWord());
    return trace.finish(kScpUndecodable);
}

// The status is not looked at: a plain notification is handed on as unmodified whatever it says.
// SSCURRENT_EX overrides this, but inherits the strict onReply.
int32_t ScpClientCommandSSCURRENT::onNotify(uint32_t clientIndex, ScpClientContext& context)
{
    return report(clientIndex, context, false);
}

int32_t ScpClientCommandSSCURRENT::report(uint32_t clientIndex, ScpClientContext& context, bool modified)
{
    ScpTraceLine trace(clientIndex, getCommandWord());
    if (context.m_pParameter == nullptr)
        return trace.finish(kScpRefused);
    ScpString category(ScpTextElement::kTextRoom, ScpTextElement::kTextTag);
    if (m_withCategory) {
        m_category.toLower();
        static_cast<void>(category.copyFrom(m_category.getText()));  // same room
    }
    int32_t scene = m_index.getValue();
    trace.addText(category);
    // Scene 5 with modified set is traced as "5 modified", otherwise as "5".
    trace.add("%d%s", scene, modified ? " modified" : "");
    return trace.finish(context.m_pParameter->setCurrentScene(scene, modified, clientIndex, category));
}

ScpClientCommandSSCURRENT_EX::ScpClientCommandSSCURRENT_EX() : ScpClientCommandSSCURRENT(kScpWordSscurrentEx, true) {}

int32_t ScpClientCommandSSCURRENT_EX::onNotify(uint32_t clientIndex, ScpClientContext& context)
{
    return report(clientIndex, context, isWord(m_status, kModified));
}

ScpClientSceneCommand::ScpClientSceneCommand(const char* word, const char* numberName, uint8_t numberRoles,
                                             bool refuseNegative)
    : m_refuseNegative(refuseNegative)
{
    setCommandWord(word);
    addElement(m_category, "category", kBoth);
    addElement(m_number, numberName, numberRoles);
}

int32_t ScpClientSceneCommand::onReply(uint32_t clientIndex, ScpClientContext& context)
{
    ScpTraceLine trace(clientIndex, getCommandWord());
    trace.add("%d ", m_number.getValue());
    if (context.m_pParameter == nullptr)
        return trace.finish(kScpRefused);
    // Zero passes. With the flag set -1 stops here; without it, as for SSNUM_EX and SSUPDATE_EX,
    // -1 goes on to deliver.
    if (m_refuseNegative && m_number.getValue() < 0)
        return trace.finish(kScpBadArgument);
    // Lowered in place before deliver runs, because the deliver methods read m_category again and
    // would otherwise pass on the sender's spelling.
    m_category.toLower();
    trace.addText(m_category.getText());
    // deliver is evaluated before finish, so text it adds, such as the title in SSINFO_EX, still
    // lands in this trace line.
    return trace.finish(deliver(*context.m_pParameter, clientIndex, trace));
}

ScpClientCommandSSINFO_EX::ScpClientCommandSSINFO_EX() : ScpClientSceneCommand(kScpWordSsinfoEx, "index", kBoth, true)
{
    addElement(m_numtext, "numtext", kReceived);
    addElement(m_title, "title", kReceived);
    addElement(m_comment, "comment", kReceived);
    addElement(m_attrib, "attrib", kReceived);
}

int32_t ScpClientCommandSSINFO_EX::deliver(IScpParameterService& service, uint32_t clientIndex, ScpTraceLine& trace)
{
    ScpSceneInfo info;
    // Each text cut at the record's room.
    static_cast<void>(info.numberText.copyFrom(m_numtext.getText()));
    static_cast<void>(info.title.copyFrom(m_title.getText()));
    static_cast<void>(info.comment.copyFrom(m_comment.getText()));
    // The kind arrives as a word but is handed on as a number, so the order of kScpSceneKindWords
    // is part of what the service sees.
    info.attribute = wordIndexOf(kScpSceneKindWords, m_attrib.getText());
    trace.addText(info.title);
    return service.setSceneInfo(info, m_category.getText(), m_number.getValue(), clientIndex);
}

ScpClientCommandSSNUM_EX::ScpClientCommandSSNUM_EX()
    : ScpClientSceneCommand(kScpWordSsnumEx, "number", kReceived, false)
{
}

int32_t ScpClientCommandSSNUM_EX::deliver(IScpParameterService& service, uint32_t, ScpTraceLine&)
{
    return service.setSceneCount(m_category.getText(), m_number.getValue());
}

ScpClientCommandSSRECALL_EX::ScpClientCommandSSRECALL_EX()
    : ScpClientSceneCommand(kScpWordSsrecallEx, "index", kBoth, true)
{
}

int32_t ScpClientCommandSSRECALL_EX::deliver(IScpParameterService& service, uint32_t clientIndex, ScpTraceLine&)
{
    return service.recallScene(clientIndex, m_category.getText(), m_number.getValue());
}

ScpClientCommandSSUPDATE_EX::ScpClientCommandSSUPDATE_EX()
    : ScpClientSceneCommand(kScpWordSsupdateEx, "index", kReceived, false)
{
}

int32_t ScpClientCommandSSUPDATE_EX::deliver(IScpParameterService& service, uint32_t clientIndex, ScpTraceLine&)
{
    // The store's own result: a failed store is not reported as done.
    return service.storeScene(clientIndex, m_category.getText(), m_number.getValue());
}

} // namespace SCP
