#pragma once

class QTimeLine;
class QWidget;

namespace ZEPHRA {

// The pulse's cycle: a time line built with it never holds the zero duration QTimeLine refuses.
constexpr int kFocusPulseDurationMs = 2000;

// The focus pulse of the console's value widgets: 2000 ms, updated every 100 ms, endless, a sine
// curve (0 to 1 and back in each cycle). With a widget to repaint, every step repaints it, in the
// next meter frame while meters run. A time line owned by a widget pauses while that widget is
// hidden and goes on when it shows.
void setUpFocusPulse(QTimeLine& timeLine, QWidget* repainted);

} // namespace ZEPHRA
