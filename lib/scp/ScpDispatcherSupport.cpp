/*
 * Gives line dispatchers the command word as a bounded, printable C string, and a warning log that
 * falls silent after its limit. readCommandWord selects a token in the decoder's store and lets
 * collectQuoted feed its characters to a collector that writes into the caller's buffer. It does
 * not restore the earlier selection.
 */
#include "scp/ScpDispatcherSupport.h"

#include "klib/Report.h"
#include "scp/ScpAbstractDecoder.h"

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
    // The sign is tested before the cast, which would turn a negative position into a huge index.
    if (position >= 0 && static_cast<uint32_t>(position) < tokens.tokenCount()) {
        tokens.setCurrentIndex(static_cast<uint32_t>(position));
        // Straight into the word: read for every line, so it needs no text of its own.
        struct IntoWord
        {
            char* word;
            uint32_t& length;
            void restart() { length = 0; }
            void add(uint32_t c)
            {
                if (length < kScpCommandWordRoom)
                    word[length++] = isPlainWordCharacter(c) ? static_cast<char>(c) : kNoWord;
            }
        } collector{word, length};
        collectQuoted(ScpSelectedToken(tokens), false, collector);
    }
    // An empty token also ends as "?", so word always holds at least one character.
    if (length == 0)
        word[length++] = kNoWord;
    word[length] = '\0';
}

void ScpLimitedLog::write(const char* sourceFile, int32_t line, uint32_t peerNumber, const char* format, ...)
{
    // With a limit of 3, calls 1 to 3 print, call 4 prints the notice, and later calls return here
    // with the counter resting at 4.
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
