#pragma once

#include "ZephraGUI/Common/view_AbstractConfirmation.h"

#include <QString>

namespace ZEPHRA {

// "View_ConfirmWordClock": asks ("_Message") before the word-clock source changes to
// "_WordClock" and writes it on OK.
class View_ConfirmWordClock : public View_AbstractConfirmation {
    Q_OBJECT
public:
    View_ConfirmWordClock(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t executeOk() override;

private:
    QString m_source;
};

} // namespace ZEPHRA
