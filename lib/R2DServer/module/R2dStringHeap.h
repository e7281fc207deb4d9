#pragma once

namespace R2D {

// The heap tag of the temporary code-point strings the store builds from item names (heap 0).
inline const char* scpStringDefault()
{
    return "UnicodeString";
}

} // namespace R2D
