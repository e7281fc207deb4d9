#pragma once

#include <QString>

#include <cstdint>

namespace UIWidgets {

// The font a name is drawn in to fit `width` pixels: `fontKey` when it fits there, else the first
// registered font of the same face up to `smaller` pixels smaller in which it fits (a pixel at a
// time); `fontKey` when it fits in none, so that the name is then cut as before.
uint32_t fittingFont(const QString& text, uint32_t fontKey, int32_t width, int smaller = 2);

} // namespace UIWidgets
