#pragma once

#include "scp/ScpElementList.h"
#include "scp/ScpElementText.h"
#include "scp/ScpTokenText.h"

#include <cstdint>

namespace SCP {

class ScpUnicodeStringTable;
struct ScpServerContext;

// The base of every server command: the element list with the command word at entry 0, the
// generic decoding of a line into the request elements and the completeness test.
class ScpServerCommand
{
public:
    ScpServerCommand();
    ScpServerCommand(const ScpServerCommand&) = delete;
    ScpServerCommand& operator=(const ScpServerCommand&) = delete;
    virtual ~ScpServerCommand() = default;

    // Clears every element after the command word and decodes the request elements: by
    // position in RAW (no keys), by name in JSON. A repeating element takes every token from its
    // position on. A request element without its token, or whose decode failed, makes the result
    // 0x80000003; the others are decoded all the same. A JSON member that is absent leaves its
    // element cleared.
    virtual int32_t decode(ScpUnicodeStringTable& keys, ScpTokenStore& tokens);
    // The command's work; the base refuses with 0x80000000.
    virtual int32_t execute(uint32_t clientIndex, ScpServerContext& context);
    // Every registered element whose flags share a bit with the mask is set.
    virtual bool isComplete(uint8_t mask) const;

    // Selects the token of one element: the key's token in JSON (0x80000002 and nothing selected
    // when the member is absent), the position in RAW. 0x80000002 when that is no stored token.
    static int32_t selectToken(const ScpUnicodeStringTable& keys, const char* name, uint32_t position,
                               ScpTokenStore& tokens);

    const ScpElementList& getElementList() const { return m_elements; }
    const ScpElementAlNum& getCommandElement() const { return m_command; }
    bool isFileCommand() const { return m_bFileCommand; }
    // The command word as the command's constructor set it ("" before).
    const char* getCommandWord() const { return m_word; }

protected:
    // Names the element and registers it after the ones before (the order of a RAW line).
    void addElement(ScpElement& element, const char* name, uint8_t flags);
    // isComplete for a request that may leave one element out.
    bool isCompleteWithout(uint8_t mask, const ScpElement& optional) const;
    // A static text: the word of the "command" element and of the trace lines.
    void setCommandWord(const char* word);

    ScpElementList m_elements;
    // Named "command"; each command's constructor sets it to its word.
    ScpElementAlNum m_command;
    bool m_bFileCommand = false;

private:
    const char* m_word = "";

    int32_t decodeAt(ScpElement& element, const ScpUnicodeStringTable& keys, uint32_t position,
                     ScpTokenStore& tokens);
};

} // namespace SCP
