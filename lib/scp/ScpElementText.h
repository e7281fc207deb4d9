#pragma once

#include "scp/ScpElement.h"

#include <cstdint>

namespace SCP {

// Shared storage of the two text kinds: a text with room for 64 code points.
class ScpTextElement : public ScpElement
{
public:
    static constexpr uint32_t kTextRoom = 64;
    static constexpr const char* kTextTag = "UnicodeString";

    int32_t clear() override;

    // A copy cut at the element's room; set; 0.
    int32_t setString(const ScpString& text);
    // UTF-16 up to its NUL, surrogate pairs joined; 0x80000004 (element cleared) for null or
    // more than 64 code points.
    int32_t setWideText(const uint16_t* text);
    const ScpString& getText() const { return m_text; }
    // ASCII lower case in place; 0.
    int32_t toLower();

protected:
    ScpTextElement();
    ScpTextElement(const char* name, const ScpString& text);

    ScpString m_text;
};

// A word: the quote rule without escapes; RAW writes it bare, JSON between double quotes.
class ScpElementAlNum : public ScpTextElement
{
public:
    ScpElementAlNum() = default;

    int32_t decode(const ScpTokenStore& tokens) override;
    int32_t encode(int32_t json, int32_t utf8, ScpOutputRing& ring) const override;

    // One code point per byte (bytes from 0x80 on become U+FFFD); 0x80000004 (element cleared)
    // for null or more than 64 characters.
    int32_t setText(const char* text);
};

// A word kept as UTF-8 bytes, room for 64 code points: the quote rule without escapes and the
// written form of ScpElementAlNum, for a word that is looked up and shown back as bytes (a
// parameter address) without a conversion each way.
class ScpElementUtf8Word : public ScpElement
{
public:
    static constexpr uint32_t kRoom = ScpTextElement::kTextRoom;
    static constexpr uint32_t kByteRoom = 4 * kRoom;

    int32_t clear() override;
    int32_t decode(const ScpTokenStore& tokens) override;
    int32_t encode(int32_t json, int32_t utf8, ScpOutputRing& ring) const override;

    // A copy of UTF-8 bytes cut after the 64th code point; set.
    void setUtf8(const char* bytes, uint32_t length);
    const char* utf8() const { return m_bytes; }
    uint32_t utf8Length() const { return m_length; }

private:
    // A word of ASCII without quotes, the usual kind, taken as it is; false (nothing taken)
    // for any other.
    bool takePlainAscii(const ScpSelectedToken& token);

    char m_bytes[kByteRoom + 1] = {};
    uint32_t m_length = 0;
};

// A text: the quote-and-escape rule; written between double quotes with escapes in both forms.
class ScpElementString : public ScpTextElement
{
public:
    ScpElementString() = default;
    // A copy keeping that text's room; set.
    ScpElementString(const char* name, const ScpString& text) : ScpTextElement(name, text) {}

    int32_t decode(const ScpTokenStore& tokens) override;
    int32_t encode(int32_t json, int32_t utf8, ScpOutputRing& ring) const override;
};

} // namespace SCP
