#pragma once

#include "scp/ScpClientCommand.h"
#include "scp/ScpDispatcherSupport.h"
#include "scp/ScpSessionData.h"
#include "scp/ScpUtf8Reader.h"

#include <cstdint>

namespace SCP {

// The client side of one connection to a server: decodes the server's bytes into lines and hands
// each to the client command of its word, over the given services and the connection's own
// session. Lines without tokens are ignored; a line that could not be read whole (bad UTF-8, cut
// by the decoder, broken) or whose word no client command knows is dropped with a warning line,
// at most kMaxLoggedDrops of them per connection.
class ScpClientDispatcher
{
public:
    static constexpr uint32_t kMaxLoggedDrops = 10;

    // services: the session field is ignored (the dispatcher's own session is used).
    ScpClientDispatcher(uint32_t connectionIndex, const ScpClientContext& services, uint32_t meterCapacity);
    ScpClientDispatcher(const ScpClientDispatcher&) = delete;
    ScpClientDispatcher& operator=(const ScpClientDispatcher&) = delete;

    // 0, or 0x80000000 for null bytes.
    int32_t receive(const uint8_t* bytes, uint32_t count);

    ScpSessionData& session() { return m_session; }
    // The result of the last line with tokens: its command's process result, 0x80000003 for a line
    // that could not be read whole, 0x80000005 for an unknown word, 0x80000007 without memory.
    int32_t lastResult() const { return m_lastResult; }

private:
    void feed(int32_t codePoint);
    void handleLine();
    void process(const char* word);
    void drop(const char* word, const char* reason, int32_t result);
    void endLine();

    const uint32_t m_connectionIndex;
    ScpSessionData m_session;
    ScpClientContext m_context;
    ScpUtf8Reader m_utf8;
    bool m_badText = false;
    int32_t m_lastResult = 0;
    ScpLimitedLog m_dropLog;
};

} // namespace SCP
