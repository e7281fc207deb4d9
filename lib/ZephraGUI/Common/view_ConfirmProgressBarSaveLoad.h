#pragma once

#include "ZephraGUI/Common/view_ConfirmProgressBar.h"

namespace ZEPHRA {

// "View_ConfirmProgressBarSaveLoad": the progress of a project save or load with an "Abort"
// button (held off when opened with "_Abortable" false, for an operation that cannot stop); it closes when the operation stops and hands a load that would overflow the libraries
// over to the storage file dialog. Clearing the upper layers never closes it.
class View_ConfirmProgressBarSaveLoad : public View_ConfirmProgressBar {
    Q_OBJECT
public:
    View_ConfirmProgressBarSaveLoad(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventNotify(const QVariantMap& properties) override;
    // The abort: the running save or load is asked to stop.
    int32_t executeOk() override;
    bool isClosable() const override;

    int32_t handleProgress(const QVariantMap& properties);
    int32_t handleLoadPreCheck(const QVariantMap& properties);
};

} // namespace ZEPHRA
