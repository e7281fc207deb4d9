#pragma once

#include <QRect>
#include <Qt>

class QWidget;

namespace ZEPHRA {

class Widget_FocusableLabel;

// The analyser-offset label of the selected-channel screens: the offset preference in white
// font 10 on its picture, the focus picture while focused. The console only: the editor shows no
// analyser. GUI thread only.
namespace SelChAnalyserOffset {

    constexpr const char* kParameter = "/ConsoleSetup/Preference:0/RTA:0/Offset:0";

    // Shown at `rect`, both pictures registered and loaded; null when the label cannot be made.
    Widget_FocusableLabel* create(
        QWidget* parent, const QRect& rect, const char* image, const char* focusImage, Qt::Alignment alignment);

} // namespace SelChAnalyserOffset
} // namespace ZEPHRA
