#pragma once

#include <QPoint>
#include <QSize>

// What the "Ch Names" window asks of the desktop: how many screens, which one holds a point and
// the desktop's size. Tests play several screens through setScreensSource.
namespace ZEPHRA {
namespace ChNamesScreens {

    struct Desktop {
        bool present = false;
        int screenCount = 0;
        QSize size;
    };

    struct Source {
        Desktop (*desktop)();
        int (*screenNumber)(const QPoint& position); // -1 outside every screen
    };

    Desktop desktop();
    int screenNumber(const QPoint& position);
    // The previous source; a source with a null function falls back to the real screens.
    Source setScreensSource(const Source& source);

} // namespace ChNamesScreens
} // namespace ZEPHRA
