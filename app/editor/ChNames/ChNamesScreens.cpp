/*
 * Answers questions about the desktop from a replaceable source, or from Qt's screen list where
 * the source has no function. The source is one global shared by all callers.
 */
#include "editor/ChNames/ChNamesScreens.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

namespace ZEPHRA {
namespace ChNamesScreens {

    namespace {

        // The virtual desktop of every screen.
        Desktop realDesktop()
        {
            Desktop result;
            const QList<QScreen*> screens = QGuiApplication::screens();
            QScreen* primary = QGuiApplication::primaryScreen();
            // Without a primary screen the result keeps its defaults: not present, no screens.
            if (primary == nullptr)
                return result;
            result.present = true;
            result.screenCount = screens.size();
            // The virtual geometry spans all screens joined to the primary one: two of 1920 x 1080
            // side by side give 3840 x 1080.
            result.size = primary->virtualGeometry().size();
            return result;
        }

        int realScreenNumber(const QPoint& position)
        {
            const QList<QScreen*> screens = QGuiApplication::screens();
            for (int i = 0; i < screens.size(); ++i) {
                // Where screens overlap, as when mirrored, the first in the list wins.
                if (screens.at(i)->geometry().contains(position))
                    return i;
            }
            return -1;
        }

        // Null functions mean the real screens.
        Source g_source { nullptr, nullptr };

    } // namespace

    Desktop desktop()
    {
        return g_source.desktop != nullptr ? g_source.desktop() : realDesktop();
    }

    int screenNumber(const QPoint& position)
    {
        return g_source.screenNumber != nullptr ? g_source.screenNumber(position) : realScreenNumber(position);
    }

    // Callers keep the returned source and set it again to undo their change.
    Source setScreensSource(const Source& source)
    {
        const Source previous = g_source;
        g_source = source;
        return previous;
    }

} // namespace ChNamesScreens
} // namespace ZEPHRA
