#pragma once

#include "scp/ScpDispatcherSupport.h"
#include "scp/ScpOutputRing.h"
#include "scp/ScpReplyWriter.h"
#include "scp/ScpServerCommandCache.h"
#include "scp/ScpServerContext.h"
#include "scp/ScpSessionData.h"
#include "scp/ScpUtf8Reader.h"

#include <cstdint>

namespace SCP {

// The server side of one remote client: decodes its bytes into commands of the server table,
// runs each over the given services with the client's own session and answers every command
// with one reply line in the output ring. Commands without tokens are ignored; a command that
// could not be read whole (bad UTF-8, a cut line, a missing element) is refused unexecuted.
class ScpServerDispatcher
{
public:
    static constexpr uint32_t kMaxLoggedRefusals = 10;

    // services: the session field is ignored (the dispatcher's own session is used). The output
    // ring belongs to the caller, who sends and drains it.
    ScpServerDispatcher(uint32_t clientIndex, const ScpServerContext& services, ScpOutputRing& output,
                        uint32_t meterCapacity);
    ScpServerDispatcher(const ScpServerDispatcher&) = delete;
    ScpServerDispatcher& operator=(const ScpServerDispatcher&) = delete;

    // 0, or 0x80000006 when a reply had to be dropped because the output ring was full;
    // 0x80000000 for null bytes.
    int32_t receive(const uint8_t* bytes, uint32_t count);

    ScpSessionData& session() { return m_session; }

private:
    int32_t feed(int32_t codePoint);
    // What the decoder answered for the last code point it took: the command run or refused.
    int32_t afterFeed(int32_t fed);
    int32_t runCommand();
    int32_t execute(const char* word);
    int32_t refuse(const char* word, const char* reason);
    void readWord(char* word);
    void endCommand();
    int32_t json() const { return m_session.getFormat() != ScpSessionData::kFormatRaw ? 1 : 0; }

    const uint32_t m_clientIndex;
    ScpSessionData m_session;
    ScpServerContext m_context;
    ScpReplyWriter m_writer;
    ScpServerCommandCache m_commands;
    ScpUtf8Reader m_utf8;
    bool m_badText = false;
    ScpLimitedLog m_refusalLog;
};

} // namespace SCP
