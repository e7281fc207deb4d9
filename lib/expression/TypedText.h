#pragma once

#include <cstdint>
#include <string>

namespace Expression {

// A text the user typed, copied up to its terminator but never beyond the given length, so
// the C readers below never run past the caller's buffer.
class TypedText {
public:
    TypedText(const char* text, uint32_t length);

    const char* text() const { return m_text.c_str(); }
    bool isEmpty() const { return m_text.empty(); }
    // The text from its first character that is no white space; empty when none.
    const char* afterSpaces() const;
    // Cuts the text at the first occurrence of the character.
    void cutAt(char character);

    // The C rule of atoi (leading spaces, a sign, digits; none gives 0), held to the int32 range.
    int32_t leadingInteger() const;
    // The C rule of atof in the "C" locale.
    double leadingNumber() const;
    // A whole integer ("%d" rule) from the given position; false when no digit was read.
    static bool readInteger(const char* from, int32_t& value);

private:
    std::string m_text;
};

} // namespace Expression
