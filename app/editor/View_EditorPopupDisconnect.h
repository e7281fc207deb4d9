#pragma once

#include "editor/View_EditorAbstractPopup.h"

class QKeyEvent;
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
    // Takes the keyboard (the base gives it back at the close): Return confirms, Escape cancels.
    int32_t eventOpened() override;

    UIWidgets::PAWidget* panel() const { return m_base; }
    QString message() const;

public slots:
    void releaseButton(UIWidgets::PAButton* pButton);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Tab stays in the question: nothing behind it takes the keyboard while it is open.
    bool focusNextPrevChild(bool next) override;

private:
    void answer(const QString& buttonName);

    UIWidgets::PAWidget* m_base = nullptr;
    UIWidgets::PALabel* m_messageLabel = nullptr;
};

} // namespace ZEPHRA
