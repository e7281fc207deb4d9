/*
 * Turns UTF-8 strings into the input that SCP tests need and turns results back into strings they
 * can compare. Input passes through codePointsOf, which serves both TokenLine and feedText; output
 * comes back through utf8Of or ringText. A scoped object also captures standard output while a
 * heap flag is set.
 */
#include "ScpTestSupport.h"

#include <gtest/gtest.h>

#include "klib/HeapTable.h"
#include "klib/KUnicode.h"

namespace ScpTest {

std::vector<uint32_t> codePointsOf(const std::string& utf8)
{
    std::vector<uint32_t> codePoints;
    uint32_t position = 0;
    while (position < utf8.size()) {
        KLIB::KUnicode character;
        uint32_t consumed = 0;
        character.decodeUtf8(utf8.data() + position, static_cast<uint32_t>(utf8.size() - position), &consumed);
        // A decode that consumes nothing still moves on by one byte, so the loop always ends, and
        // that step adds a code point too.
        position += consumed > 0 ? consumed : 1;
        codePoints.push_back(character.getCodePoint());
    }
    return codePoints;
}

std::string utf8Of(const SCP::ScpString& text, uint32_t begin, uint32_t end)
{
    std::string bytes;
    for (uint32_t i = begin; i < text.size() && i < end; ++i) {
        char buffer[8];
        uint32_t length = 0;
        EXPECT_EQ(text[i].encodeUtf8(buffer, sizeof(buffer), &length), 0);
        bytes.append(buffer, length);
    }
    return bytes;
}

TokenLine::TokenLine(const std::vector<std::string>& tokens, uint32_t selected)
    : m_store(1564, "UnicodeJointString", 64, "KJointString::m_pTopOffset")
{
    for (const std::string& token : tokens) {
        for (uint32_t codePoint : codePointsOf(token))
            EXPECT_EQ(m_store.appendChar(KLIB::KUnicode(codePoint)), 0);
        EXPECT_EQ(m_store.endToken(), 0);
    }
    m_store.setCurrentIndex(selected);
}

std::vector<int32_t> feedText(SCP::ScpAbstractDecoder& decoder, const std::string& utf8)
{
    std::vector<int32_t> results;
    for (uint32_t codePoint : codePointsOf(utf8))
        results.push_back(decoder.feed(static_cast<int32_t>(codePoint)));
    return results;
}

std::vector<std::string> tokensOf(const SCP::ScpTokenStore& store)
{
    std::vector<std::string> tokens;
    for (uint32_t k = 0; k < store.tokenCount(); ++k) {
        const uint32_t begin = static_cast<uint32_t>(store.tokenOffset(k));
        // For the last token this asks for the offset at tokenCount(), one past the last index.
        // With "ab" at 0, the NUL is at 2 and next is 3, so the copy stops before 2.
        const uint32_t next = static_cast<uint32_t>(store.tokenOffset(k + 1));
        // The NUL that ends the token is not part of it.
        tokens.push_back(utf8Of(store.text(), begin, next - 1));
    }
    return tokens;
}

std::string ringText(const SCP::ScpOutputRing& ring)
{
    std::string text;
    for (uint32_t i = 0; i < ring.count(); ++i)
        text.push_back(static_cast<char>(*ring.at(i)));
    return text;
}

Encoded encodeElement(const SCP::ScpElement& element, int32_t json, int32_t utf8, uint32_t capacity)
{
    SCP::ScpOutputRing ring;
    EXPECT_EQ(ring.allocate(0, capacity), 0);
    const int32_t result = element.encode(json, utf8, ring);
    return {ringText(ring), result};
}

ProcessHeapTrace::ProcessHeapTrace()
{
    EXPECT_EQ(KLIB::setHeapFlags(0, 1), 0);
    testing::internal::CaptureStdout();
}

ProcessHeapTrace::~ProcessHeapTrace()
{
    // Fetching the text also ends the capture, so it is done here only if take() has not already
    // done it.
    if (!m_taken)
        testing::internal::GetCapturedStdout();
    EXPECT_EQ(KLIB::setHeapFlags(0, 0), 0);
}

// Call this at most once. Later output is not collected, though the heap flag stays set until
// destruction.
std::string ProcessHeapTrace::take()
{
    m_taken = true;
    return testing::internal::GetCapturedStdout();
}

} // namespace ScpTest
