#pragma once

#include <QByteArray>

namespace DBGC {

// The console's Japanese texts are written in UTF-8 and shown in Shift-JIS, the code page the
// console window decodes. Without that codec the UTF-8 bytes are kept.
QByteArray toShiftJis(const char* utf8);

} // namespace DBGC
