#pragma once

#include "ZephraGUI/Common/view_AbstractConfirmation.h"

namespace ZEPHRA {

// A confirmation about the selected channel: it goes away as soon as its question no longer
// fits, when the selected channel changes, a scene is recalled, a project loaded or a page below
// it changes.
class View_AbstractConfirmationSelCh : public View_AbstractConfirmation {
    Q_OBJECT
public:
    View_AbstractConfirmationSelCh(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    int32_t eventNotify(const QVariantMap& properties) override;

private:
    // Posts a close of whatever the dialog's layer shows.
    void closeLayer();
};

} // namespace ZEPHRA
