#pragma once

#include "ZephraGUI/Common/view_AbstractConfirmation.h"

namespace ZEPHRA {

// "View_ConfirmWarning": the console's high warning ("_Message") with the icon of its "_Level";
// one kept instance serves every opening. Once closed, the warning is gone from the warning
// manager, so the GUI system may show the next.
class View_ConfirmWarning : public View_AbstractConfirmation {
    Q_OBJECT
public:
    View_ConfirmWarning(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventClose() override;

private:
    // Until the close of this opening began: it removes one warning, once.
    bool m_showsWarning = false;
};

} // namespace ZEPHRA
