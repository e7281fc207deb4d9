#pragma once

#include "klib/KVariant.h"
#include "scp/ScpElementList.h"
#include "scp/ScpElementText.h"
#include "scp/ScpTokenText.h"

#include <cstdint>

namespace SCP {

class IScpMeterService;
class IScpParameterService;
class ScpSessionData;
class ScpUnicodeStringTable;
class ScpWordTable;

// What a server reports about its device, as the client receives it. Negative results are
// failures.
class IScpClientDeviceService
{
public:
    virtual ~IScpClientDeviceService() = default;

    virtual int32_t onDeviceInfo(uint32_t clientIndex, const ScpString& data, const ScpString& tag) = 0;
    virtual int32_t onDeviceStatus(uint32_t clientIndex, const ScpString& data, const ScpString& tag) = 0;
    virtual int32_t onDeviceMode(uint32_t clientIndex, const ScpString& mode) = 0;
    virtual int32_t onEvent(uint32_t clientIndex, const ScpString& eventId, const ScpString& data) = 0;
    virtual int32_t onListItemCount(const ScpString& category, int32_t number, int32_t head, int32_t tail) = 0;
    virtual int32_t onListItem(const ScpString& category, int32_t index, const KVariant& data) = 0;
};

// The services that one received line is handed to, lent by the caller for one process call.
// A missing service makes the classes that need it refuse.
struct ScpClientContext
{
    uint32_t m_reserved = 0;  // the record's first word; no command reads it
    IScpClientDeviceService* m_pDevice = nullptr;
    IScpParameterService* m_pParameter = nullptr;
    IScpMeterService* m_pMeter = nullptr;
    ScpSessionData* m_pSession = nullptr;
};

// The result word of a received line.
enum class ScpResultKind : int32_t { Other = 0, Ok = 1, OkModified = 2, Error = 3, Notify = 4 };

// 0x20 for a reply ("OK", "OKm", "ERROR"), 0x40 for a notification ("NOTIFY"), 0 for any other
// word; ASCII case ignored, quotes aside in JSON only. A RAW store without room or tokens: 0x20.
int32_t classifyLine(const ScpUnicodeStringTable& keys, ScpTokenStore& tokens);
// The same selection as a kind; where classifyLine answers 0x20 at once, Error.
ScpResultKind getResultKind(const ScpUnicodeStringTable& keys, ScpTokenStore& tokens);

// The index of the text's first 32 characters in the table, compared exactly; 0 when none matches.
int32_t wordIndexOf(const ScpWordTable& table, const ScpString& text);

// The base of the client's view of one received line: the element list with "result" and
// "command" first, the decode of the line into the elements the line carries, and the dispatch
// of a reply or a notification to the class's handlers.
class ScpClientCommand
{
public:
    static constexpr uint8_t kSent = ScpElementList::kClientRequest;
    static constexpr uint8_t kDecoded = ScpElementList::kClientDecoded;
    static constexpr uint8_t kInLine = ScpElementList::kClientLine;
    // An element the client sends and reads back, and one that only the line carries.
    static constexpr uint8_t kBoth = kSent | kDecoded | kInLine;
    static constexpr uint8_t kReceived = kDecoded | kInLine;

    ScpClientCommand();
    ScpClientCommand(const ScpClientCommand&) = delete;
    ScpClientCommand& operator=(const ScpClientCommand&) = delete;
    virtual ~ScpClientCommand() = default;

    // One received line: decode, completeness, then by the result word the reply or the
    // notification handler; 0x80000003 when the line could not be read whole. An "ERROR" line or
    // another word calls no handler and answers the decode result (0).
    virtual int32_t process(uint32_t clientIndex, ScpUnicodeStringTable& keys, ScpTokenStore& tokens,
                            ScpClientContext& context);
    // Clears every element and decodes those the line carries: by place in RAW, by name in JSON.
    // 0, or 0x80000003 when a RAW place holds no token or a decode failed. A JSON member that is
    // absent leaves its element without a value.
    virtual int32_t decode(ScpUnicodeStringTable& keys, ScpTokenStore& tokens);
    // The base refuses both with 0x80000000.
    virtual int32_t onReply(uint32_t clientIndex, ScpClientContext& context);
    virtual int32_t onNotify(uint32_t clientIndex, ScpClientContext& context);
    // Every element carrying the role holds a value.
    virtual bool isComplete(uint8_t role) const;

    // Selects the token of one element: the member's token in JSON (an absent member: 0, nothing
    // changed), the place in RAW; 0x80000002 when that is no stored token.
    static int32_t selectToken(const ScpUnicodeStringTable& keys, const char* name, uint32_t position,
                               ScpTokenStore& tokens);

    const ScpElementList& getElementList() const { return m_elements; }
    const char* getCommandWord() const { return m_word; }

protected:
    // Registers the element after the ones before: its place in a RAW line.
    void addElement(ScpElement& element, const char* name, uint8_t roles);
    void setCommandWord(const char* word);
    // decode where one element may be absent from the line.
    int32_t decodeWithOptional(ScpUnicodeStringTable& keys, ScpTokenStore& tokens, const ScpElement* optional);
    bool isCompleteWithout(uint8_t role, const ScpElement& optional) const;
    // The handler of the result word; the base hands clientIndex on unchanged.
    virtual int32_t dispatch(ScpResultKind kind, uint32_t clientIndex, ScpClientContext& context, int32_t decoded);

    ScpElementList m_elements;
    ScpElementAlNum m_result;
    ScpElementAlNum m_command;

private:
    const char* m_word = "";
};

} // namespace SCP
