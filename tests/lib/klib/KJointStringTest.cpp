/*
 * Tests a store that keeps tokens one after another in a single text, each closed by a NUL, with a
 * table of their offsets. Characters are appended, endToken() closes the token, and
 * setCurrentIndex() then selects the one the comparisons work on. Text room and table size are
 * fixed at construction, and running out of either is reported with the same code.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "klib/KJointString.h"

namespace {

using KLIB::KUnicode;
using TokenStore = KLIB::KJointString<KUnicode>;

constexpr int32_t kFull = static_cast<int32_t>(0x80000002);

// Feeds words separated by blanks the way a line decoder does.
void feedWords(TokenStore& store, const std::string& line)
{
    for (char c : line) {
        if (c == ' ') {
            // In a run of blanks the second one finds no open token, so no empty token is stored.
            if (store.hasOpenToken()) {
                EXPECT_EQ(store.endToken(), 0);
            }
        } else {
            // The cast keeps a char above 0x7F from turning into a huge code point where char is
            // signed.
            store.appendChar(KUnicode(static_cast<uint8_t>(c)));
        }
    }
    // The last word has no blank behind it and must be closed here.
    if (store.hasOpenToken())
        store.endToken();
}

class KJointStringTest : public testing::Test
{
protected:
    TokenStore m_store{1564, "UnicodeJointString", 64, "UnicodeJointString"};
};

TEST_F(KJointStringTest, TokensAndTheirOffsets)
{
    ASSERT_TRUE(m_store.hasOffsetTable());
    feedWords(m_store, "scpmode  keepalive 2000");
    EXPECT_EQ(m_store.tokenCount(), 3u);
    // Each token takes its length plus one for the NUL: 7 + 1 = 8, 8 + 9 + 1 = 18, 18 + 4 + 1 =
    // 23. The entry after the last token marks the end.
    EXPECT_EQ(m_store.tokenOffset(0), 0);
    EXPECT_EQ(m_store.tokenOffset(1), 8);
    EXPECT_EQ(m_store.tokenOffset(2), 18);
    EXPECT_EQ(m_store.tokenOffset(3), 23);
    EXPECT_EQ(m_store.tokenOffset(64), -1);
    EXPECT_EQ(m_store.text().size(), 23u);
    EXPECT_EQ(m_store.text()[7].getCodePoint(), 0u);
}

TEST_F(KJointStringTest, ComparisonsWorkOnTheSelectedToken)
{
    feedWords(m_store, "OKm OK");
    m_store.setCurrentIndex(0);
    // A token that merely begins with the text is no match.
    EXPECT_FALSE(m_store.equalsAscii("OK", 0));
    EXPECT_TRUE(m_store.equalsAscii("okm", 1));
    m_store.setCurrentIndex(1);
    EXPECT_TRUE(m_store.equalsAscii("OK", 0));
    const uint16_t wide[] = {'o', 'k', 0};
    EXPECT_TRUE(m_store.equalsWide(wide, 1));
    EXPECT_FALSE(m_store.equalsWide(wide, 0));
    KLIB::KString<KUnicode> other(4, "UnicodeString");
    EXPECT_EQ(other.copyFromAscii("OK"), 0);
    EXPECT_TRUE(m_store.equalsString(other, 0));
    m_store.setCurrentIndex(2);  // past the count: no token
    EXPECT_FALSE(m_store.equalsAscii("", 0));
}

TEST_F(KJointStringTest, AtMost63Tokens)
{
    // 64 table entries hold 63 tokens, since one entry is needed for the end. Each token here
    // takes 2 places, so the end lies at 63 * 2 = 126, and the refused token must not move it.
    for (int i = 0; i < 63; ++i) {
        EXPECT_EQ(m_store.appendChar(KUnicode('a')), 0);
        EXPECT_EQ(m_store.endToken(), 0);
    }
    EXPECT_EQ(m_store.appendChar(KUnicode('b')), 0);
    EXPECT_EQ(m_store.endToken(), kFull);
    EXPECT_EQ(m_store.tokenCount(), 63u);
    EXPECT_EQ(m_store.tokenOffset(63), 126);
}

TEST(KJointStringRoomTest, CodePointsPastTheTextRoomAreDropped)
{
    TokenStore store(3, "UnicodeJointString", 4, "UnicodeJointString");
    feedWords(store, "abcdef");
    EXPECT_EQ(store.appendChar(KUnicode('z')), kFull);
    EXPECT_EQ(store.tokenCount(), 1u);
    EXPECT_EQ(store.tokenOffset(1), 3);  // no room for the NUL; the offset still marks the end
    store.setCurrentIndex(0);
    // Without a closing NUL, the comparison has to stop at the end of the text.
    EXPECT_TRUE(store.equalsAscii("abc", 0));
}

TEST_F(KJointStringTest, ResetEmptiesEverythingButKeepsTheRooms)
{
    feedWords(m_store, "a b c");
    m_store.setCurrentIndex(2);
    m_store.reset();
    EXPECT_EQ(m_store.tokenCount(), 0u);
    EXPECT_EQ(m_store.currentIndex(), 0u);
    EXPECT_TRUE(m_store.text().isEmpty());
    EXPECT_EQ(m_store.text().room(), 1564u);
    // The whole table is cleared, not just the entries that were in use.
    for (uint32_t k = 0; k < 64; ++k)
        EXPECT_EQ(m_store.tokenOffset(k), 0);
    EXPECT_FALSE(m_store.hasOpenToken());
}

TEST(KJointStringRoomTest, WithoutAnOffsetTableNoTokenIsStored)
{
    // The table size is above the largest block count, so no table is allocated, while the text
    // part still accepts characters.
    TokenStore store(8, "UnicodeJointString", 0x1000000, "UnicodeJointString");
    EXPECT_FALSE(store.hasOffsetTable());
    EXPECT_EQ(store.appendChar(KUnicode('a')), 0);
    EXPECT_EQ(store.endToken(), static_cast<int32_t>(0x80000001));
    EXPECT_EQ(store.tokenCount(), 0u);
    store.reset();
}

} // namespace
