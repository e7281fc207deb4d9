/*
 * Decodes one request into a command's elements and tests whether the required ones are set. The
 * element list drives both steps: entry 0 is the command word from the constructor, and the index
 * of an entry is also its token position in a RAW line. selectToken points the token store at one
 * token, decodeAt lets the element read it, and decode repeats this along the list. Derived
 * constructors must therefore call addElement in the order of the line.
 */
#include "scp/ScpServerCommand.h"

#include "scp/ScpResult.h"
#include "scp/ScpUnicodeStringTable.h"

namespace SCP {
namespace {

constexpr const char* kCommandName = "command";
constexpr uint32_t kMaxTokenPositions = 64;

// A RAW line leaves the key table empty, so a single key is enough to tell the forms apart.
bool isJson(const ScpUnicodeStringTable& keys)
{
    return keys.count() > 0;
}

} // namespace

ScpServerCommand::ScpServerCommand()
{
    m_command.setName(kCommandName);
    static_cast<void>(m_elements.push(&m_command, ScpElementList::kRequest | ScpElementList::kReply));  // first entry
}

int32_t ScpServerCommand::selectToken(const ScpUnicodeStringTable& keys, const char* name, uint32_t position,
                                      ScpTokenStore& tokens)
{
    if (isJson(keys)) {
        const int32_t keyed = keys.indexOf(name);
        if (keyed < 0) {
            tokens.setCurrentIndex(tokens.tokenCount());  // nothing selected
            return kScpBadText;
        }
        position = static_cast<uint32_t>(keyed);
    }
    if (position >= kMaxTokenPositions || position >= tokens.tokenCount())
        return kScpBadText;
    tokens.setCurrentIndex(position);
    return kScpOk;
}

int32_t ScpServerCommand::decodeAt(ScpElement& element, const ScpUnicodeStringTable& keys, uint32_t position,
                                   ScpTokenStore& tokens)
{
    if (selectToken(keys, element.getName(), position, tokens) != kScpOk)
        return kScpUndecodable;
    return element.decode(tokens) < 0 ? kScpUndecodable : kScpOk;
}

int32_t ScpServerCommand::decode(ScpUnicodeStringTable& keys, ScpTokenStore& tokens)
{
    int32_t result = kScpOk;
    // Entry 0 is skipped, since clearing it would lose the word that setCommandWord stored.
    for (uint32_t i = 1; i < m_elements.count(); ++i) {
        ScpElement* element = m_elements.get(i);
        if (element == nullptr)
            continue;
        element->clear();
        if (m_elements.hasFlags(i, ScpElementList::kRepeat)) {
            // In RAW, a repeating element at entry 3 with 6 tokens takes tokens 3, 4 and 5 in
            // turn. With 3 tokens or fewer the loop does not run and the result stays kScpOk,
            // which leaves the unset element for isComplete to find.
            for (uint32_t j = i; j < tokens.tokenCount(); ++j) {
                if (decodeAt(*element, keys, j, tokens) != kScpOk)
                    result = kScpUndecodable;
            }
        } else if (m_elements.hasFlags(i, ScpElementList::kRequest)) {
            if (decodeAt(*element, keys, i, tokens) != kScpOk)
                result = kScpUndecodable;
        }
    }
    return result;
}

void ScpServerCommand::addElement(ScpElement& element, const char* name, uint8_t flags)
{
    element.setName(name);
    static_cast<void>(m_elements.push(&element, flags));  // no command registers 64 elements
}

void ScpServerCommand::setCommandWord(const char* word)
{
    m_word = word;
    static_cast<void>(m_command.setText(word));  // every word is a short literal
}

int32_t ScpServerCommand::execute(uint32_t clientIndex, ScpServerContext& context)
{
    return kScpRefused;
}

bool ScpServerCommand::isComplete(uint8_t mask) const
{
    for (uint32_t i = 0; i < m_elements.count(); ++i) {
        const ScpElement* element = m_elements.get(i);
        if (element != nullptr && m_elements.hasFlags(i, mask) && !element->isSet())
            return false;
    }
    return true;
}

bool ScpServerCommand::isCompleteWithout(uint8_t mask, const ScpElement& optional) const
{
    for (uint32_t i = 0; i < m_elements.count(); ++i) {
        const ScpElement* element = m_elements.get(i);
        // The optional element is recognised by its address, so another element with the same name
        // would still be required.
        if (element != nullptr && element != &optional && m_elements.hasFlags(i, mask) && !element->isSet())
            return false;
    }
    return true;
}

} // namespace SCP
