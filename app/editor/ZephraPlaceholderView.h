#pragma once

#include "ZephraGUI/ZephraView.h"

#include <QString>

class QPaintEvent;

namespace ZEPHRA {

// Stands in for a registered view whose class the editor does not have yet: it opens, closes
// and is kept like the real one, fills its layer and shows the name of the class it stands for.
class ZephraPlaceholderView : public ZephraView {
    Q_OBJECT
public:
    ZephraPlaceholderView(UIWidgets::ViewInfo* viewInfo, QWidget* parent, const QString& className);
    ~ZephraPlaceholderView() override;

    const QString& className() const { return m_className; }
    // Takes the rectangle it is opened at.
    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_className;
};

} // namespace ZEPHRA
