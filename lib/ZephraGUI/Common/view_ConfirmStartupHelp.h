#pragma once

#include "ZephraGUI/Common/view_AbstractConfirmation.h"

#include <QPoint>

class QMouseEvent;

namespace ZEPHRA {

// "View_ConfrimStartupHelp": a check box to stop the help at start-up. Closing stores the choice
// and closes the help.
class View_ConfirmStartupHelp : public View_AbstractConfirmation {
    Q_OBJECT
public:
    View_ConfirmStartupHelp(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t executeOk() override;

    UIWidgets::PAButton* checkBox() const { return m_checkBox; }

public Q_SLOTS:
    // A click on the text is a click on the box.
    void mouseMessage(UIWidgets::PAWidget& widget, QMouseEvent& event, bool& returnConsumed);

private:
    UIWidgets::PAButton* m_checkBox = nullptr;
    UIWidgets::PAWidget* m_messageLabel = nullptr;
    QPoint m_messagePlace;
};

} // namespace ZEPHRA
