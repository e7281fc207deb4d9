#pragma once

#include <cstdarg>
#include <cstdint>

namespace SCP {

class ScpAbstractDecoder;

// Room of a command word as the dispatchers read it, without its terminator.
constexpr uint32_t kScpCommandWordRoom = 64;

// The command word of the decoded line: the value of the "command" member for a JSON line, else
// the token at rawPosition; quotes aside, printable ASCII (anything else "?"), at most
// kScpCommandWordRoom characters; "?" when there is none. word holds kScpCommandWordRoom + 1 bytes.
void readCommandWord(ScpAbstractDecoder& decoder, bool json, uint32_t rawPosition, char* word);

// Warning lines about one peer, at most a limit of them, then one line saying that further ones
// are not logged: a peer cannot fill the log.
class ScpLimitedLog
{
public:
    // peer names the other side ("SCP client"), what the kind of line ("refused commands").
    ScpLimitedLog(uint32_t limit, const char* peer, const char* what) : m_limit(limit), m_peer(peer), m_what(what) {}

    void write(const char* sourceFile, int32_t line, uint32_t peerNumber, const char* format, ...)
        __attribute__((format(printf, 5, 6)));

private:
    const uint32_t m_limit;
    const char* const m_peer;
    const char* const m_what;
    uint32_t m_written = 0;
};

} // namespace SCP
