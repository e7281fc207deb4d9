#include "scp/ScpDispatcherSupport.h"

#include "klib/Report.h"
#include "scp/ScpAbstractDecoder.h"
#include "scp/ScpElementText.h"

namespace SCP {
namespace {

constexpr const char* kCommandKey = "command";
constexpr char kNoWord = '?';

bool isPlainWordCharacter(uint32_t c)
{
    return c > ' ' && c < 0x7F && c != '"' && c != '\\';
}

} // namespace

void readCommandWord(ScpAbstractDecoder& decoder, bool json, uint32_t rawPosition, char* word)
{
    ScpTokenStore& tokens = decoder.tokens();
    const int32_t position = json ? decoder.keyTable().indexOf(kCommandKey) : static_cast<int32_t>(rawPosition);
    uint32_t length = 0;
    if (position >= 0 && static_cast<uint32_t>(position) < tokens.tokenCount()) {
        tokens.setCurrentIndex(static_cast<uint32_t>(position));
        ScpString text(kScpCommandWordRoom, ScpTextElement::kTextTag);
        collectQuotedText(ScpSelectedToken(tokens), false, &text);
        for (uint32_t i = 0; i < text.length() && length < kScpCommandWordRoom; ++i) {
            const uint32_t c = text[i].getCodePoint();
            word[length++] = isPlainWordCharacter(c) ? static_cast<char>(c) : kNoWord;
        }
    }
    if (length == 0)
        word[length++] = kNoWord;
    word[length] = '\0';
}

void ScpLimitedLog::write(const char* sourceFile, int32_t line, uint32_t peerNumber, const char* format, ...)
{
    if (m_written > m_limit)
        return;
    ++m_written;
    if (m_written > m_limit) {
        reportErrorAt(sourceFile, line, "[W] %s %u: further %s are not logged\n", m_peer, peerNumber, m_what);
        return;
    }
    va_list args;
    va_start(args, format);
    reportErrorAtV(sourceFile, line, format, args);
    va_end(args);
}

} // namespace SCP
