#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scp/ScpAbstractDecoder.h"
#include "scp/ScpElement.h"
#include "scp/ScpOutputRing.h"
#include "scp/ScpResult.h"
#include "scp/ScpTokenText.h"

namespace ScpTest {

// The code points of a UTF-8 text.
std::vector<uint32_t> codePointsOf(const std::string& utf8);
// The code points as UTF-8.
std::string utf8Of(const SCP::ScpString& text, uint32_t begin = 0, uint32_t end = 0xFFFFFFFF);

// A token store holding the given tokens exactly (an empty string is an empty token).
class TokenLine
{
public:
    explicit TokenLine(const std::vector<std::string>& tokens, uint32_t selected = 0);
    SCP::ScpTokenStore& store() { return m_store; }

private:
    SCP::ScpTokenStore m_store;
};

// Feeds a UTF-8 text code point by code point; the results in order.
std::vector<int32_t> feedText(SCP::ScpAbstractDecoder& decoder, const std::string& utf8);
// The stored tokens as UTF-8.
std::vector<std::string> tokensOf(const SCP::ScpTokenStore& store);

// A ring of that capacity after an encode.
struct Encoded
{
    std::string text;
    int32_t result;
};
Encoded encodeElement(const SCP::ScpElement& element, int32_t json, int32_t utf8, uint32_t capacity = 1024);
std::string ringText(const SCP::ScpOutputRing& ring);

// Switches the trace lines of heap 0 on and collects the standard output while it lives.
class ProcessHeapTrace
{
public:
    ProcessHeapTrace();
    ~ProcessHeapTrace();
    std::string take();

private:
    bool m_taken = false;
};

} // namespace ScpTest
