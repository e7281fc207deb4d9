#pragma once

#include "editor/View_EditorAbstractPopup.h"

class QResizeEvent;

namespace UIWidgets {
class PAButton;
class PALabel;
class PAWidget;
}

namespace ZEPHRA {

// "Disconnect %1?": asks before the link to the console ends. Opened by the connection panel
// with "_MixerName".
class View_EditorPopupDisconnect : public View_EditorAbstractPopup {
    Q_OBJECT
public:
    View_EditorPopupDisconnect(UIWidgets::ViewInfo* viewInfo, QWidget* parent);
    ~View_EditorPopupDisconnect() override;

    // Shows the question.
    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;

    UIWidgets::PAWidget* panel() const { return m_base; }
    QString message() const;

public slots:
    void releaseButton(UIWidgets::PAButton* pButton);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    UIWidgets::PAWidget* m_base = nullptr;
    UIWidgets::PALabel* m_messageLabel = nullptr;
};

} // namespace ZEPHRA
