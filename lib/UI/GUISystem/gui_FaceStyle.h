#pragma once

#include <QColor>

#include <cstdint>

namespace UIWidgets {

// Kinds of background a face or widget paints.
enum BackgroundType : int32_t {
    BackgroundNone = 0,
    BackgroundColour = 1,
    // The image with its top-left corner at the rectangle's.
    BackgroundImage = 2,
    // The image as a nine-patch with all margins 25.
    BackgroundNinePatch = 3,
};

// The static look of one face (one state of a button, a knob face): caption font and colour,
// an image, a background, and replacements of image and background while the widget is
// handled (null: no replacement). The texts are static and not owned.
struct FaceStyle {
    int32_t fontKey;
    QColor textColour;
    const char* image;
    const char* imageWhenHandled;
    int32_t backgroundType;
    // A colour name such as "#1A2B3C", or an image resource path.
    const char* background;
    const char* backgroundWhenHandled;
};

} // namespace UIWidgets
