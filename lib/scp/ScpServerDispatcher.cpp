/*
 * Turns one client's received bytes into commands and answers them through the output ring. Bytes
 * become code points, the session's decoder collects these into tokens, and afterFeed acts once
 * the decoder reports an end: runCommand finds, decodes and executes the command, or refuse
 * answers with an error. Both outcomes pass through endCommand, which resets the decoder for the
 * next line. A command may replace the decoder, so it is fetched from the session anew instead of
 * being kept.
 */
#include "scp/ScpServerDispatcher.h"

#include "klib/Report.h"
#include "scp/ScpAbstractDecoder.h"
#include "scp/ScpResult.h"
#include "scp/ScpServerCommand.h"
#include "scp/ScpServerCommandTable.h"

namespace SCP {
namespace {

constexpr const char* kNoWord = "?";

} // namespace

ScpServerDispatcher::ScpServerDispatcher(uint32_t clientIndex, const ScpServerContext& services,
                                         ScpOutputRing& output, uint32_t meterCapacity)
    : m_clientIndex(clientIndex), m_session(meterCapacity), m_context(services), m_writer(output),
      m_refusalLog(kMaxLoggedRefusals, "SCP client", "refused commands")
{
    // Replaces the session pointer copied from the caller. It points into this object, so a plain
    // copy of the dispatcher would refer to the wrong session.
    m_context.m_pSession = &m_session;
}

int32_t ScpServerDispatcher::receive(const uint8_t* bytes, uint32_t count)
{
    if (bytes == nullptr && count > 0)
        return kScpRefused;
    int32_t result = kScpOk;
    for (uint32_t i = 0; i < count;) {
        ScpAbstractDecoder* decoder = m_session.decoder();
        int32_t fed = kScpOk;
        // An ASCII byte that arrives while a UTF-8 sequence is still open takes the slow path, so
        // that m_utf8 sees the sequence cut short.
        if (decoder != nullptr && m_utf8.isBetweenSequences() && bytes[i] < 0x80) {
            // Most of a line is ASCII: one call for all of it.
            uint32_t used = 0;
            fed = afterFeed(decoder->feedAscii(bytes + i, count - i, &used));
            i += used;
        } else {
            const int32_t codePoint = m_utf8.next(bytes[i++], &m_badText);
            if (codePoint >= 0)
                fed = feed(codePoint);
        }
        // A failed answer does not stop the loop: the remaining bytes are still fed, so the
        // decoder stays in step with the stream.
        if (fed != kScpOk)
            result = kScpRingFull;
    }
    return result;
}

int32_t ScpServerDispatcher::feed(int32_t codePoint)
{
    ScpAbstractDecoder* decoder = m_session.decoder();
    if (decoder == nullptr) {
        // Nothing can be read; every line end answers one refusal.
        if (codePoint != '\n')
            return kScpOk;
        const int32_t result = refuse(kNoWord, ScpReplyWriter::kWrongFormat);
        m_badText = false;
        return result;
    }
    return afterFeed(decoder->feed(codePoint));
}

int32_t ScpServerDispatcher::afterFeed(int32_t fed)
{
    if (fed == ScpAbstractDecoder::kContinue)
        return kScpOk;
    if (fed < 0) {
        // A broken structure ends the command here.
        char word[kScpCommandWordRoom + 1];
        // The word must be read before endCommand resets the decoder that holds it.
        readWord(word);
        const int32_t result = refuse(word, ScpReplyWriter::kWrongFormat);
        endCommand();
        return result;
    }
    const int32_t result = runCommand();
    endCommand();
    return result;
}

int32_t ScpServerDispatcher::runCommand()
{
    ScpAbstractDecoder& decoder = *m_session.decoder();
    // An end without tokens, such as an empty line, gets neither a reply nor a refusal.
    if (decoder.tokens().tokenCount() == 0)
        return kScpOk;
    char word[kScpCommandWordRoom + 1];
    readWord(word);
    if (m_badText || decoder.hasOverflow())
        return refuse(word, ScpReplyWriter::kWrongFormat);
    return execute(word);
}

int32_t ScpServerDispatcher::execute(const char* word)
{
    ScpServerCommand* command = m_commands.find(word);
    if (command == nullptr) {
        IScpServerCommandFactory* factory = findServerCommandFactory(word);
        if (factory == nullptr)
            return refuse(word, ScpReplyWriter::kUnknownCommand);
        command = m_commands.commandOf(*factory);
        if (command == nullptr)
            return refuse(word, ScpReplyWriter::kFailed);
    }
    ScpAbstractDecoder& decoder = *m_session.decoder();
    if (command->decode(decoder.keyTable(), decoder.tokens()) != kScpOk || !command->isComplete(ScpElementList::kRequest))
        return refuse(word, ScpReplyWriter::kWrongFormat);
    // The local decoder reference must not be used after this call, since the command may have
    // replaced the session's decoder.
    const int32_t executed = command->execute(m_clientIndex, m_context);
    // The format and encoding in force now: "scpmode" may just have changed them.
    return m_writer.writeReply(*command, executed, json(), m_session.getEncoding());
}

int32_t ScpServerDispatcher::refuse(const char* word, const char* reason)
{
    // Client index 0 is logged as client 1. The error reply below is written whatever the log
    // does.
    m_refusalLog.write(KLIB::sourceBaseName(__FILE__), __LINE__, m_clientIndex + 1,
                       "[W] SCP client %u: refused command \"%s\": %s\n", m_clientIndex + 1, word, reason);
    return m_writer.writeError(word, reason, json());
}

void ScpServerDispatcher::readWord(char* word)
{
    word[0] = '\0';
    if (ScpAbstractDecoder* decoder = m_session.decoder())
        readCommandWord(*decoder, json() != 0, 0, word);
}

void ScpServerDispatcher::endCommand()
{
    m_badText = false;
    // Read again: the command may have replaced the session's decoder.
    if (ScpAbstractDecoder* decoder = m_session.decoder())
        decoder->reset();
}

} // namespace SCP
