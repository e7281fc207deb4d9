/*
 * Runs a single-shot timer from open to close that reports the GUI ready and rearms itself for as
 * long as the report returns non-zero. Closing stops the timer, so no further report comes from a
 * closed view. The holder class creates this view for its layer.
 */
#include "editor/View_OpeningSplashPlaceholder.h"

#include "ZephraGUI/ZephraGUIReadyReport.h"

#include <new>

namespace ZEPHRA {

View_OpeningSplashPlaceholder::View_OpeningSplashPlaceholder(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : ZephraPlaceholderView(viewInfo, parent, QStringLiteral("View_OpeningSplash"))
{
    m_reportTimer.setSingleShot(true);
    m_reportTimer.setInterval(kReportDelayMs);
    connect(&m_reportTimer, &QTimer::timeout, this, &View_OpeningSplashPlaceholder::report);
}

View_OpeningSplashPlaceholder::~View_OpeningSplashPlaceholder() = default;

int32_t View_OpeningSplashPlaceholder::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    // Starting a timer that is already running restarts it, so opening again begins a full new
    // delay.
    m_reportTimer.start();
    return ZephraPlaceholderView::eventOpen(rect, properties);
}

int32_t View_OpeningSplashPlaceholder::eventClose()
{
    m_reportTimer.stop();
    return ZephraPlaceholderView::eventClose();
}

void View_OpeningSplashPlaceholder::report()
{
    // Zero ends the cycle; because the timer is single-shot, any other result needs this explicit
    // restart.
    if (reportGUIReady() != 0)
        m_reportTimer.start();
}

ViewHolder_OpeningSplash::ViewHolder_OpeningSplash(
    QObject* parent, const char* layerName, const char* viewName, bool keepInstance)
    : ZephraPlaceholderViewHolder(parent, layerName, viewName, keepInstance, "View_OpeningSplash")
{
}

UIWidgets::View* ViewHolder_OpeningSplash::createView(QWidget* parent)
{
    return sizedToLayer(new (std::nothrow) View_OpeningSplashPlaceholder(&viewInfo(), parent));
}

} // namespace ZEPHRA
