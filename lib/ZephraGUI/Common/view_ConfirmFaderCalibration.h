#pragma once

#include "ZephraGUI/Common/view_AbstractConfirmation.h"

namespace ZEPHRA {

// "View_ConfirmFaderCalibration": asks before the fader calibration starts, or reports faders
// that need it again. Lives in "LayerDiagUpper".
class View_ConfirmFaderCalibration : public View_AbstractConfirmation {
    Q_OBJECT
public:
    static constexpr int32_t kNone = 0;
    static constexpr int32_t kStart = 1;
    static constexpr int32_t kError = 2;

    View_ConfirmFaderCalibration(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t executeCancel() override;
    int32_t executeOk() override;

    int32_t confirmType() const { return m_type; }

private:
    int32_t m_type = kNone;
};

} // namespace ZEPHRA
