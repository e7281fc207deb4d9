#pragma once

#include "ZephraGUI/Common/view_AbstractConfirmation.h"

namespace ZEPHRA {

// "View_ConfirmPhantomMaster": asks before the console's +48V master switch changes and toggles
// it on OK.
class View_ConfirmPhantomMaster : public View_AbstractConfirmation {
    Q_OBJECT
public:
    View_ConfirmPhantomMaster(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t executeOk() override;
};

} // namespace ZEPHRA
