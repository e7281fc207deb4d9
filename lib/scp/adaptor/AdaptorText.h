#pragma once

#include "scp/ScpTokenText.h"

#include <cstdint>

namespace SCPMMS {

// A request text as single bytes: up to the first NUL character, every character from 128 on
// as a blank, terminated. 0 with the byte count, or 0x80000002 when it has more than
// maxCharacters characters (the buffer must hold maxCharacters + 1 bytes).
int32_t requestTextBytes(const SCP::ScpString& text, char* buffer, uint32_t maxCharacters, uint32_t& length);

// The UTF-8 bytes up to their terminator as the text (cleared first); 0, or 0x80000000 when
// they do not fit its capacity.
int32_t replyTextFromUtf8(SCP::ScpString& text, const char* bytes);

} // namespace SCPMMS
