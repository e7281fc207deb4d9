#pragma once

// The checks the text-fit tests run over whole screens: what a view shows of its texts, keys and
// panels, measured as the widgets paint them.
#include "EditorTestSupport.h"

#include <QPair>
#include <QRect>
#include <QVariantMap>

#include <string>
#include <vector>

class KVariant;
class QWidget;

namespace UIWidgets {
class PAButton;
class PAWidget;
class View;
} // namespace UIWidgets

namespace EditorTest {
namespace TextFit {

    constexpr const char* kSelected = "/ConsoleSetup/Common:0/SelectedCH:0";

    // The part of `widget` its ancestors up to `view` leave visible, in the view's coordinates.
    QRect visibleIn(const QWidget& widget, const QWidget& view, const QRect& area);
    std::string show(const QRect& rect);
    // A label's shown text, or another widget's object name, with its class.
    std::string describe(const QWidget& widget);
    // The span across the slider's axis in which `image` has visible pixels, with the image
    // `thickness` pixels across and placed `offset` pixels in; empty without image.
    QPair<int, int> visibleSpan(const char* image, bool vertical, int offset, int thickness);
    // Where a control paints in its own coordinates (a slider's groove and knob, a dial); empty
    // for other widgets.
    QRect controlFootprint(const UIWidgets::PAWidget& widget);

    // Texts two widgets of a view may share on purpose, by the texts (or object names) involved.
    struct IntendedOverlap {
        const char* first;
        const char* second;
    };

    // Every text label the view shows: its text fits its own rectangle in its font, lies where the
    // ancestors show it, and neither another text nor a control stands over it.
    std::vector<std::string> textFaults(const UIWidgets::View& view, const std::vector<IntendedOverlap>& intended);
    // A key's caption as its face lays it out, in the key's coordinates; empty without a caption.
    QRect captionRect(const UIWidgets::PAButton& key);
    // Where a key's face shows: the drawn pixels of a face picture, else the whole key.
    QRect keyFootprint(const UIWidgets::PAButton& key);
    // Captions of keys that run under another key's face.
    std::vector<std::string> captionFaults(const UIWidgets::View& view);
    // Text panels of the view that show an empty box.
    std::vector<std::string> blankBoxes(const UIWidgets::View& view);
    // Plain pictures (PABase) of the view that lie over one of its keys.
    std::vector<std::string> coveredKeys(const UIWidgets::View& view);
    // Strips a scrolling row shows only in part that show through instead of the view's black.
    std::vector<std::string> peekingStrips(UIWidgets::View& view, const QWidget& row, const QWidget& area);
    std::string joined(const std::vector<std::string>& lines);

} // namespace TextFit

class TextFitTest : public ModelRunningFixture {
protected:
    // Measured in the faces the editor ships, not in the machine's fallback font.
    static void SetUpTestSuite();
    void write(const char* path, const KVariant& value);
    UIWidgets::View* open(const char* name, const QVariantMap& properties = {});
};

} // namespace EditorTest
