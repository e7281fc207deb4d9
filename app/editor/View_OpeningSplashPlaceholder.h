#pragma once

#include "editor/ZephraPlaceholderView.h"
#include "editor/ZephraPlaceholderViewHolder.h"

#include <QTimer>

namespace ZEPHRA {

// Stands in for the opening splash until the editor has its own: once it has been shown for
// 200 ms it reports the GUI ready, again every 200 ms while "GUIBridge" does not run yet.
class View_OpeningSplashPlaceholder : public ZephraPlaceholderView {
    Q_OBJECT
public:
    static constexpr int kReportDelayMs = 200;

    View_OpeningSplashPlaceholder(UIWidgets::ViewInfo* viewInfo, QWidget* parent);
    ~View_OpeningSplashPlaceholder() override;

    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventClose() override;

private slots:
    void report();

private:
    QTimer m_reportTimer;
};

class ViewHolder_OpeningSplash : public ZephraPlaceholderViewHolder {
    Q_OBJECT
public:
    ViewHolder_OpeningSplash(QObject* parent, const char* layerName, const char* viewName, bool keepInstance);
    UIWidgets::View* createView(QWidget* parent) override;
};

} // namespace ZEPHRA
