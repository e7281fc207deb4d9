#pragma once

#include <QGuiApplication>
#include <QList>
#include <QScreen>

// Qt 5's offscreen platform never frees its screen. Kept reachable from a plain global array
// (which outlives the static destructors that run before the leak check), the sanitizer build
// reports only what the program itself loses.
inline QScreen* g_KeptPlatformScreens[8] = {};

// Call once the application object exists.
inline void keepPlatformScreensReachable()
{
    const QList<QScreen*> current = QGuiApplication::screens();
    for (int i = 0; i < current.size() && i < 8; ++i)
        g_KeptPlatformScreens[i] = current[i];
}
