/*
 * Converts between the remote side's character strings and the terminated byte strings that the
 * value converters work on.
 */
#include "scp/adaptor/AdaptorText.h"

#include "scp/ScpResult.h"

#include <cstring>

namespace SCPMMS {

int32_t requestTextBytes(const SCP::ScpString& text, char* buffer, uint32_t maxCharacters, uint32_t& length)
{
    length = 0;
    for (uint32_t i = 0; i < text.length(); ++i) {
        const uint32_t codePoint = text[i].getCodePoint();
        if (codePoint == 0)
            break;
        // Tested only when another character is waiting, so a text of exactly maxCharacters
        // passes. With 31, the 32nd character is refused, and no terminator is written then.
        if (length == maxCharacters)
            return SCP::kScpBadText;
        buffer[length++] = codePoint < 128 ? static_cast<char>(codePoint) : ' ';
    }
    buffer[length] = '\0';
    return SCP::kScpOk;
}

int32_t replyTextFromUtf8(SCP::ScpString& text, const char* bytes)
{
    text.truncate(0);  // keeps the room: no heap block per reply
    const uint32_t count = static_cast<uint32_t>(std::strlen(bytes));
    if (count == 0)
        return SCP::kScpOk;
    return text.assignUtf8(bytes, count) == 0 ? SCP::kScpOk : SCP::kScpRefused;
}

} // namespace SCPMMS
