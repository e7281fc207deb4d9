#pragma once

#include "UI/GUISystem/gui_PAWidget.h"

#include <QLineEdit>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>

#include <cstdint>

class QKeyEvent;
class QValidator;

namespace UIWidgets {
class PAButton;
class PALineEdit;
} // namespace UIWidgets

namespace ZEPHRA {

class Widget_PopupEditMenu;
class Widget_ZephraLineEdit;

// The console's text box: a line edit "LINE_EDIT" on the text-box background with an optional
// CLEAR button; it forwards the line edit's signals under its own name and opens the touch edit
// bar after a long press or a drag. GUI thread only.
class Widget_LineEdit : public UIWidgets::PAWidget {
    Q_OBJECT
public:
    static constexpr int32_t kLineEditTag = 101;
    static constexpr int32_t kClearTag = 102;

    Widget_LineEdit(QWidget* parent, const QRect& geometry, int32_t fontKey, bool withClear);

    // 0; the box is not bound, so nothing reaches the model.
    int32_t setText(const QString& text);
    QString text() const;
    void setMaxLength(int length);
    void setEchoMode(QLineEdit::EchoMode mode);
    // Not owned by the box.
    void setValidator(const QValidator* validator);
    int32_t setInputMethodEnabled(bool enabled);
    // The box, a widget below it or its line edit has the keyboard focus, or its edit menu is open.
    bool hasFocusWithin() const;
    // 0 when shown or when nothing is to be shown; 0x80000000 when the box is not active, the line
    // edit is missing or the box has no PAWidget parent.
    int32_t showEditPopup(UIWidgets::PALineEdit* lineEdit, const QPoint& pos, int32_t selectionMode);

    Widget_ZephraLineEdit* lineEdit() const { return m_lineEdit; }
    UIWidgets::PAButton* clearButton() const { return m_clearButton; }
    // The touch edit bar last opened; null when none.
    Widget_PopupEditMenu* editPopup() const;

    // The box accepts the touch edit bar (pages clear it while the box is not their input).
    bool editActive = true;
    // False: the touch edit bar never opens (password boxes).
    bool editMenuEnabled = true;

signals:
    void pressed(Widget_LineEdit* pLineEdit);
    void released(Widget_LineEdit* pLineEdit);
    void keyPress(Widget_LineEdit* pLineEdit, QKeyEvent* pKeyEvent);
    void textChanged(QString text);
    void focusIn(Widget_LineEdit* pLineEdit);

public slots:
    void focusEvent(UIWidgets::PAWidget& widget, QFocusEvent& event, bool& returnConsumed);
    void releaseButtonClear(UIWidgets::PAButton* pButton);
    void pressedLineEdit(UIWidgets::PALineEdit* pLineEdit);
    void holdReleasedEvent(UIWidgets::PALineEdit* pLineEdit, QPoint pos);
    void dragReleasedEvent(UIWidgets::PALineEdit* pLineEdit, QPoint pos);
    void pressedEvent(UIWidgets::PALineEdit* pLineEdit);
    void releasedEvent(UIWidgets::PALineEdit* pLineEdit);
    void keyPressLineEditEvent(UIWidgets::PALineEdit* pLineEdit, QKeyEvent* pKeyEvent);
    void textChangedEvent(QString text);
    void focusInLineEdit(UIWidgets::PALineEdit* pLineEdit);
    void focusOutLineEdit(UIWidgets::PALineEdit* pLineEdit);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void repaintParent();

    Widget_ZephraLineEdit* m_lineEdit = nullptr;
    UIWidgets::PAButton* m_clearButton = nullptr;
    QPointer<Widget_PopupEditMenu> m_editPopup;
};

} // namespace ZEPHRA
