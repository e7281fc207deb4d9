#pragma once

#include "klib/KVariant.h"

#include <QString>

#include <cstdint>

namespace UIWidgets {
class PAWidget;
}

namespace ZEPHRA {

// One-off reads and writes of a model parameter through a widget's temporary binding: a path
// beginning with "$" is the widget's model node's, any other is absolute.

// Writes with origin 0 when the path binds; 0x80000000 when it does not bind or the write fails.
int32_t writeTempModelValue(UIWidgets::PAWidget& widget, const QString& path, const KVariant& value);
// The value as an integer; 0x80000000 (value untouched) when the path does not bind or the read fails.
int32_t readTempModelInteger(UIWidgets::PAWidget& widget, const QString& path, int32_t& value);

// Writes the parameter's own default as an unsigned 32-bit value; 0x80000001 when the path does
// not bind, 0x80000000 when the read or the write fails.
int32_t resetTempModelValue(UIWidgets::PAWidget& widget, const QString& path);

} // namespace ZEPHRA
