#pragma once

#include <QString>

#include <cstdint>

namespace ZEPHRA {

// One line "tz8-editor: <step>" on standard error, so that a run without a screen can be followed.
void writeRunLog(const QString& step);
// A result code as "0x" and eight hexadecimal digits.
QString resultCodeText(int32_t result);

} // namespace ZEPHRA
