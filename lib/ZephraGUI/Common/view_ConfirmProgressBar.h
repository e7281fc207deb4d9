#pragma once

#include "ZephraGUI/Common/view_AbstractConfirmation.h"

namespace UIWidgets {
class PASlider2;
}

namespace ZEPHRA {

// A confirmation with a progress bar under its message and a Close button.
class View_ConfirmProgressBar : public View_AbstractConfirmation {
    Q_OBJECT
public:
    View_ConfirmProgressBar(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t executeOk() override;

    // Percent of the bar's travel, 100 at most; 0x80000000 without a bar.
    int32_t setProgress(uint32_t percent);
    UIWidgets::PASlider2* progressBar() const { return m_bar; }

private:
    UIWidgets::PASlider2* m_bar = nullptr;
};

} // namespace ZEPHRA
