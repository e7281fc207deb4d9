#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace ZEPHRA {

// Where a window's frame of frameSize goes: centred over the anchor's frame and moved, as far
// as it fits, into the available area of the anchor's screen.
QPoint placeWithin(const QSize& frameSize, const QRect& anchorFrame, const QRect& available);

// Sizes the tool window down to what the available area of the anchor's screen holds and puts
// it there, centred over the anchor. Before its first show its frame is taken to be the
// anchor's.
void placeOnScreenOf(QWidget& window, const QWidget& anchor);
// The widest the shown window may be on the anchor's screen, its frame included; 0 without a screen.
int widestOnScreenOf(const QWidget& window, const QWidget& anchor);

} // namespace ZEPHRA
