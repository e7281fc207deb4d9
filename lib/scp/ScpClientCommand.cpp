/*
 * Turns one received line into a command's elements and passes a successful reply or a
 * notification to that command's handler. process decodes first, checks completeness, reads the
 * result word last and then dispatches. Decoding and the result lookup share the token store's
 * current selection, so each of them moves it. A line counts as JSON when its key table holds a
 * key; elements are then found by name, otherwise by their place in registration order.
 */
#include "scp/ScpClientCommand.h"

#include "scp/ScpResult.h"
#include "scp/ScpUnicodeStringTable.h"
#include "scp/ScpWordTables.h"

#include <cstring>

namespace SCP {
namespace {

constexpr const char* kResultName = "result";
constexpr const char* kCommandName = "command";
constexpr uint32_t kQuote = '"';
constexpr uint32_t kWordRoom = 32;

bool isJson(const ScpUnicodeStringTable& keys)
{
    return keys.count() > 0;
}

// Both bounds count: with 3 offset slots and 5 tokens, position 3 is refused, although the line
// had a token there.
bool isStoredToken(const ScpTokenStore& tokens, uint32_t position)
{
    return position < tokens.offsetSlots() && position < tokens.tokenCount();
}

// Plain arithmetic without a locale: 'K' (75) becomes 107, 'k'. Code points outside 'A' to 'Z'
// pass unchanged, so no folding happens beyond ASCII.
uint32_t asciiLower(uint32_t c)
{
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

// The selected token is the word, ASCII case ignored; in JSON its surrounding quotes are aside.
bool isResultWord(const ScpSelectedToken& token, bool json, const char* word)
{
    if (token.startsPastLine())
        return false;
    uint32_t first = 0;
    uint32_t end = token.length();
    // A quoted OK has length 4 and leaves first 1 and end 3, two characters to compare. The
    // minimum of 2 keeps a lone quote from serving as both ends, which would make end - first wrap
    // below zero.
    if (json && end >= 2 && token.at(0) == kQuote && token.at(end - 1) == kQuote) {
        first = 1;
        --end;
    }
    const uint32_t length = static_cast<uint32_t>(std::strlen(word));
    if (end - first != length)
        return false;
    for (uint32_t i = 0; i < length; ++i) {
        if (asciiLower(token.at(first + i)) != asciiLower(static_cast<unsigned char>(word[i])))
            return false;
    }
    return true;
}

} // namespace

// Leaves the result token selected, so a caller that needs another token must select it again. The
// exceptions are the early returns, which keep the former selection.
ScpResultKind getResultKind(const ScpUnicodeStringTable& keys, ScpTokenStore& tokens)
{
    const bool json = isJson(keys);
    if (json) {
        const int32_t position = keys.indexOf(kResultName);
        if (position < 0)
            return ScpResultKind::Other;  // no result word in the line
        if (!isStoredToken(tokens, static_cast<uint32_t>(position)))
            return ScpResultKind::Error;
        tokens.setCurrentIndex(static_cast<uint32_t>(position));
    } else {
        if (tokens.offsetSlots() == 0 || tokens.tokenCount() == 0)
            return ScpResultKind::Error;
        tokens.setCurrentIndex(0);
    }
    // "OKm" is tried after "OK": a word matches only where it ends.
    static const struct
    {
        const char* word;
        ScpResultKind kind;
    } kWords[] = {{"OK", ScpResultKind::Ok},
                  {"OKm", ScpResultKind::OkModified},
                  {"ERROR", ScpResultKind::Error},
                  {"NOTIFY", ScpResultKind::Notify}};
    // Built only after the selection above, because it works on the store's current token.
    const ScpSelectedToken token(tokens);
    for (const auto& entry : kWords) {
        if (isResultWord(token, json, entry.word))
            return entry.kind;
    }
    return ScpResultKind::Other;
}

// The kind Error covers an "ERROR" word and a store without a usable result token alike, so both
// answer 0x20.
int32_t classifyLine(const ScpUnicodeStringTable& keys, ScpTokenStore& tokens)
{
    switch (getResultKind(keys, tokens)) {
    case ScpResultKind::Ok:
    case ScpResultKind::OkModified:
    case ScpResultKind::Error:
        return 0x20;
    case ScpResultKind::Notify:
        return 0x40;
    default:
        return 0;
    }
}

int32_t wordIndexOf(const ScpWordTable& table, const ScpString& text)
{
    char word[kWordRoom + 1];
    static_cast<void>(text.toAscii(word, sizeof(word), '?'));  // the first 32 characters count
    // An answer of 0 is no proof of a match, since it is also the starting value.
    int32_t index = 0;
    static_cast<void>(table.parse(&index, word));  // no match leaves 0
    return index;
}

// Runs before any derived constructor body, which fixes "result" at place 0 and "command" at place
// 1. Elements of derived classes therefore start at place 2.
ScpClientCommand::ScpClientCommand()
{
    addElement(m_result, kResultName, kReceived);
    addElement(m_command, kCommandName, kBoth);
}

void ScpClientCommand::addElement(ScpElement& element, const char* name, uint8_t roles)
{
    element.setName(name);
    // The list holds a pointer to the element, so the element has to live as long as the command;
    // members of the command do.
    static_cast<void>(m_elements.push(&element, roles));  // no class registers 64 elements
}

void ScpClientCommand::setCommandWord(const char* word)
{
    // Only the pointer is kept, so the word must outlive the command. It also survives decode,
    // which clears the text in m_command.
    m_word = word;
    static_cast<void>(m_command.setText(word));  // every word is a short literal
}

int32_t ScpClientCommand::selectToken(const ScpUnicodeStringTable& keys, const char* name, uint32_t position,
                                      ScpTokenStore& tokens)
{
    if (isJson(keys)) {
        const int32_t keyed = keys.indexOf(name);
        // Success with the selection untouched: a caller has to check for the member itself before
        // it reads the token.
        if (keyed < 0)
            return kScpOk;
        position = static_cast<uint32_t>(keyed);
    }
    if (!isStoredToken(tokens, position))
        return kScpBadText;
    tokens.setCurrentIndex(position);
    return kScpOk;
}

// A failure is remembered but does not end the loop, so the later elements are still cleared and
// decoded. The optional element is forgiven only for a missing token in RAW; if its token is there
// and does not decode, the line fails as usual.
int32_t ScpClientCommand::decodeWithOptional(ScpUnicodeStringTable& keys, ScpTokenStore& tokens,
                                             const ScpElement* optional)
{
    const bool json = isJson(keys);
    int32_t result = kScpOk;
    for (uint32_t i = 0; i < m_elements.count(); ++i) {
        ScpElement* element = m_elements.get(i);
        if (element == nullptr)
            continue;
        // Comes before the role check so that elements not decoded from a line also lose the value
        // of an earlier one.
        element->clear();
        if (!m_elements.hasFlags(i, kDecoded))
            continue;
        // A member the JSON line lacks keeps no value; a token selected before is not its value.
        if (json && keys.indexOf(element->getName()) < 0)
            continue;
        // The index i is the RAW place. With three tokens stored, the element at place 3 finds
        // none and makes the line undecodable unless it is the optional one.
        if (selectToken(keys, element->getName(), i, tokens) != kScpOk) {
            if (element != optional)
                result = kScpUndecodable;
            continue;
        }
        if (element->decode(tokens) < 0)
            result = kScpUndecodable;
    }
    return result;
}

int32_t ScpClientCommand::decode(ScpUnicodeStringTable& keys, ScpTokenStore& tokens)
{
    return decodeWithOptional(keys, tokens, nullptr);
}

// The exempt element is recognised by its address, not by its name.
bool ScpClientCommand::isCompleteWithout(uint8_t role, const ScpElement& optional) const
{
    for (uint32_t i = 0; i < m_elements.count(); ++i) {
        const ScpElement* element = m_elements.get(i);
        if (element != nullptr && element != &optional && m_elements.hasFlags(i, role) && !element->isSet())
            return false;
    }
    return true;
}

// This is what catches a JSON line lacking a member, because decode answers 0 for it.
bool ScpClientCommand::isComplete(uint8_t role) const
{
    for (uint32_t i = 0; i < m_elements.count(); ++i) {
        const ScpElement* element = m_elements.get(i);
        if (element != nullptr && m_elements.hasFlags(i, role) && !element->isSet())
            return false;
    }
    return true;
}

int32_t ScpClientCommand::process(uint32_t clientIndex, ScpUnicodeStringTable& keys, ScpTokenStore& tokens,
                                  ScpClientContext& context)
{
    // An "ERROR" line must pass these checks too: if it lacks a token for a decoded element, the
    // answer is kScpUndecodable and not the decode result.
    const int32_t decoded = decode(keys, tokens);
    if (decoded < 0 || !isComplete(kDecoded))
        return kScpUndecodable;
    // The handler may replace the session's decoder: keys and tokens are not read after it.
    return dispatch(getResultKind(keys, tokens), clientIndex, context, decoded);
}

// Receives the kind already worked out, so an override needs neither keys nor tokens.
int32_t ScpClientCommand::dispatch(ScpResultKind kind, uint32_t clientIndex, ScpClientContext& context, int32_t decoded)
{
    switch (kind) {
    case ScpResultKind::Ok:
    case ScpResultKind::OkModified:
        return onReply(clientIndex, context);
    case ScpResultKind::Notify:
        return onNotify(clientIndex, context);
    default:
        // An "ERROR" line is never taken for a value: no handler runs.
        return decoded;
    }
}

int32_t ScpClientCommand::onReply(uint32_t, ScpClientContext&)
{
    return kScpRefused;
}

int32_t ScpClientCommand::onNotify(uint32_t, ScpClientContext&)
{
    return kScpRefused;
}

} // namespace SCP
