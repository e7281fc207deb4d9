#pragma once

#include "ZephraGUI/Main/view_AbstractMain.h"

namespace ZEPHRA {

// The base of the navigation bars: a main view whose widgets bind "#SEL_CH" to the view's own
// channel. Closing it leaves an open context menu in place.
class View_AbstractNavigation : public View_AbstractMain {
    Q_OBJECT
public:
    View_AbstractNavigation(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    // Always handled here, replaced or not, so no ancestor is asked.
    bool evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter) override;
    int32_t eventClose() override;
};

} // namespace ZEPHRA
