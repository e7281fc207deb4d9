#pragma once

#include "ZephraGUI/Common/view_AbstractConfirmationSelCh.h"

#include <QString>

namespace ZEPHRA {

// "View_ConfirmEQOneKnob": asks before an EQ goes to the one-knob mode "_Value" and writes that
// mode as text to "_MmsAddress" on OK.
class View_ConfirmEQOneKnob : public View_AbstractConfirmationSelCh {
    Q_OBJECT
public:
    View_ConfirmEQOneKnob(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t executeOk() override;

private:
    QString m_path;
    QString m_value;
};

} // namespace ZEPHRA
