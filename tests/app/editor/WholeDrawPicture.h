#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

class QWidget;

namespace ZEPHRA {
class ZephraClientWindow;
}

namespace EditorTest {

// The pixels where the screen's picture differs from the whole draw white, the others black; how
// many differ and the first. Zoomed, a pixel may round a few steps of 255 away where the whole draw
// has an edge and shows one (the smoothing then depends on where a repaint's clip began), by one
// step at most where either picture is flat.
QImage wholeDrawDifference(const QImage& shown, const QImage& drawn, bool zoomed, int& count, QPoint& first);

// The pixels of the viewport that the main window's view shows of the editor window, against the
// editor window's widget tree drawn whole as the toolkit draws it (children clipped to their
// parents) at the view's scale, over the same pixels. Pixels the window covers only in part (at a
// zoom) blend with the view's ground and are left out.
class WholeDrawPicture {
public:
    explicit WholeDrawPicture(ZEPHRA::ZephraClientWindow& window);

    // Where the view shows the editor window, in the viewport.
    QRect shownPlace() const;
    // What the screen shows there now.
    QImage shown() const;
    // Where the shown picture holds the widget (below the editor window): its whole pixels.
    QRect placeOf(const QWidget& widget) const;
    // The editor window drawn whole there.
    QImage drawnWhole() const;
    // Waits for the partial refreshes under way; false when the screen never came to show the
    // window drawn whole (zoomed, within the smoothing's rounding of a few steps of 255 at edges). Then both
    // pictures and their difference (the differing pixels white) are saved in the temporary folder
    // under the name, and why says where and how much differs.
    bool showsWholeDraw(const QString& name, QString& why) const;

private:
    ZEPHRA::ZephraClientWindow& m_window;
};

} // namespace EditorTest
