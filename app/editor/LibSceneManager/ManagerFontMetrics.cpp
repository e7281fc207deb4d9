/*
 * Measures with one shared font; the first call needs the QGuiApplication to exist, and later font
 * changes have no effect.
 */
#include "editor/LibSceneManager/ManagerFontMetrics.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>

namespace ZEPHRA {

const QFontMetrics& managerFontMetrics()
{
    static const QFontMetrics metrics(QFont(QGuiApplication::font().family(), 10));
    return metrics;
}

} // namespace ZEPHRA
