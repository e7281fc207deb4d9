/*
 * Builds a trace line in a fixed buffer: the constructor writes the prefix, add() and addText()
 * append, and finish() closes the line. finish() returns the result it was given, so a command can
 * return through it. When kComposed is false, each method leaves before it touches the buffer.
 */
#include "scp/ScpTrace.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>

namespace SCP {
namespace {

// No trace output exists; the lines are composed for a debugging build to route somewhere.
void discardTrace(const char* /*line*/) {}

} // namespace

ScpTraceLine::ScpTraceLine(uint32_t clientIndex, const char* keyword, bool notification)
{
    if (!kComposed)
        return;
    // The index is cut to its low byte before the one is added: 255 prints as 256, and 256 prints
    // as 1.
    add("\t[%u]%s[", static_cast<unsigned>((clientIndex & 0xFF) + 1), notification ? "NOTIFY " : "");
    for (const char* c = keyword; *c != '\0' && m_length + 1 < kRoom; ++c)
        m_text[m_length++] = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    m_text[m_length] = '\0';
    add("] ");
}

void ScpTraceLine::add(const char* format, ...)
{
    if (!kComposed || m_length + 1 >= kRoom)
        return;
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(m_text + m_length, kRoom - m_length, format, args);
    va_end(args);
    // vsnprintf returns the full length wanted, not the length written: at 250 with 20 more, 270
    // is held to 255, the place of the NUL.
    if (written > 0)
        m_length = m_length + static_cast<uint32_t>(written) < kRoom ? m_length + static_cast<uint32_t>(written)
                                                                     : kRoom - 1;
}

void ScpTraceLine::addText(const ScpString& text)
{
    if (!kComposed)
        return;
    char ascii[kRoom];
    static_cast<void>(text.toAscii(ascii, sizeof(ascii), '?'));  // a cut text still traces
    add("%s ", ascii);
}

int32_t ScpTraceLine::finish(int32_t result)
{
    if (!kComposed)
        return result;
    add(result < 0 ? " -- NG\n" : "\n");
    discardTrace(m_text);
    return result;
}

} // namespace SCP
