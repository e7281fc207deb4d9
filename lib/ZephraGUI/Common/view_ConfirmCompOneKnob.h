#pragma once

#include "ZephraGUI/Common/view_AbstractConfirmationSelCh.h"

#include <QString>

namespace ZEPHRA {

// "View_ConfirmCompOneKnob": asks before a compressor goes to its one-knob mode and writes 1 to
// the mode parameter "_ModelAdrs" on OK.
class View_ConfirmCompOneKnob : public View_AbstractConfirmationSelCh {
    Q_OBJECT
public:
    View_ConfirmCompOneKnob(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t executeOk() override;

private:
    QString m_path;
};

} // namespace ZEPHRA
