#pragma once

#include <gtest/gtest.h>

#include "klib/ConsoleCapture.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>

// The thread layer, the product settings (mixer type 0 until a test sets one) and the offscreen
// application are brought up once per program; each test captures the debug console.
class CommonFixture : public testing::Test {
protected:
    void SetUp() override;

    DBGC::ConsoleCapture m_console;
};

// Sets the current mixer type while it lives.
class MixerTypeScope {
public:
    explicit MixerTypeScope(int32_t type);
    ~MixerTypeScope();
    MixerTypeScope(const MixerTypeScope&) = delete;
    MixerTypeScope& operator=(const MixerTypeScope&) = delete;

private:
    int32_t m_previous;
};

// What the widget paints, as an image of its size.
QImage paintedImage(QWidget& widget);
QColor pixelAt(const QImage& image, int x, int y);
// How many pixels of the rectangle differ from `colour`.
int pixelsOtherThan(const QImage& image, const QRect& area, const QColor& colour);
// A move with the left button held, delivered like a real one (an ignored move reaches the
// parent).
void sendMouseMove(QWidget& widget, const QPoint& to);
