/*
 * Turns the bytes of one server connection into command calls. Each byte goes through the UTF-8
 * reader, and each resulting code point goes to the session's decoder. When the decoder reports a
 * finished line, the line's command word selects a factory, whose command processes the tokens and
 * is destroyed again. Reader, decoder and bad-text flag live between calls, so a line may arrive
 * in several pieces; endLine() readies flag and decoder for the next one.
 */
#include "scp/ScpClientDispatcher.h"

#include "klib/Report.h"
#include "scp/ScpAbstractDecoder.h"
#include "scp/ScpClientCommandTable.h"
#include "scp/ScpResult.h"

namespace SCP {
namespace {

// The command word's place in a RAW line: after the result word.
constexpr uint32_t kRawWordPlace = 1;
constexpr const char* kNoWord = "?";

} // namespace

ScpClientDispatcher::ScpClientDispatcher(uint32_t connectionIndex, const ScpClientContext& services,
                                         uint32_t meterCapacity)
    : m_connectionIndex(connectionIndex), m_session(meterCapacity), m_context(services),
      m_dropLog(kMaxLoggedDrops, "SCP server", "dropped lines")
{
    // m_context is this object's own copy, so the caller's services stay unchanged. A copied
    // dispatcher would still point at the first one's session.
    m_context.m_pSession = &m_session;
}

int32_t ScpClientDispatcher::receive(const uint8_t* bytes, uint32_t count)
{
    if (bytes == nullptr && count > 0)
        return kScpRefused;
    for (uint32_t i = 0; i < count; ++i) {
        // A negative value means that this byte gave no character to feed.
        const int32_t codePoint = m_utf8.next(bytes[i], &m_badText);
        if (codePoint >= 0)
            feed(codePoint);
    }
    return kScpOk;
}

void ScpClientDispatcher::feed(int32_t codePoint)
{
    ScpAbstractDecoder* decoder = m_session.decoder();
    if (decoder == nullptr) {
        // Nothing can be read; every line end drops one line.
        if (codePoint == '\n') {
            drop(kNoWord, "no decoder", kScpNoMemory);
            m_badText = false;
        }
        return;
    }
    const int32_t fed = decoder->feed(codePoint);
    if (fed == ScpAbstractDecoder::kContinue)
        return;
    if (fed < 0) {
        drop(kNoWord, "broken line", kScpUndecodable);
    } else {
        handleLine();
    }
    endLine();
}

void ScpClientDispatcher::handleLine()
{
    ScpAbstractDecoder& decoder = *m_session.decoder();
    if (decoder.tokens().tokenCount() == 0)
        return;
    const bool json = decoder.keyTable().count() > 0;
    char word[kScpCommandWordRoom + 1];
    readCommandWord(decoder, json, kRawWordPlace, word);
    // Tested after the word is read, so that the warning can name the dropped line.
    if (m_badText)
        return drop(word, "bad UTF-8", kScpUndecodable);
    if (decoder.hasOverflow())
        return drop(word, "line cut", kScpUndecodable);
    process(word);
}

void ScpClientDispatcher::process(const char* word)
{
    IScpClientCommandFactory* factory = findClientCommandFactory(word);
    if (factory == nullptr)
        return drop(word, "unknown word", kScpNoSuchItem);
    ScpClientCommand* command = factory->create();
    if (command == nullptr)
        return drop(word, "no memory", kScpNoMemory);
    ScpAbstractDecoder& decoder = *m_session.decoder();
    // An "scpmode format" line replaces the decoder during process; it is not touched after.
    m_lastResult = command->process(m_connectionIndex, decoder.keyTable(), decoder.tokens(), m_context);
    static_cast<void>(factory->destroy(command));  // a block this factory made
}

void ScpClientDispatcher::drop(const char* word, const char* reason, int32_t result)
{
    // Recorded for each drop, even when the log has reached its limit.
    m_lastResult = result;
    m_dropLog.write(KLIB::sourceBaseName(__FILE__), __LINE__, m_connectionIndex + 1,
                    "[W] SCP server %u: dropped line \"%s\": %s\n", m_connectionIndex + 1, word, reason);
}

void ScpClientDispatcher::endLine()
{
    // Without this, one bad byte would cause the following lines to be dropped as well.
    m_badText = false;
    // Read again: the line may have replaced the session's decoder.
    if (ScpAbstractDecoder* decoder = m_session.decoder())
        decoder->reset();
}

} // namespace SCP
