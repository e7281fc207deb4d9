#pragma once

#include "ZephraGUI/Common/widget_TextBoxBase.h"

#include <QLineEdit>
#include <QPoint>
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

class Widget_ZephraLineEdit;

// The console's text box: a line edit "LINE_EDIT" on the text-box background with an optional
// CLEAR button; it forwards the line edit's signals under its own name and opens the touch edit
// bar after a long press or a drag. GUI thread only.
class Widget_LineEdit : public Widget_TextBoxBase {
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
    bool hasFocusWithin() const override;
    // Nothing (0) while the edit menu is off.
    int32_t showEditPopup(UIWidgets::PALineEdit* lineEdit, const QPoint& pos, int32_t selectionMode) override;

    Widget_ZephraLineEdit* lineEdit() const { return m_lineEdit; }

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
    void pressedEvent(UIWidgets::PALineEdit* pLineEdit);
    void releasedEvent(UIWidgets::PALineEdit* pLineEdit);
    void keyPressLineEditEvent(UIWidgets::PALineEdit* pLineEdit, QKeyEvent* pKeyEvent);
    void textChangedEvent(QString text);
    void focusInLineEdit(UIWidgets::PALineEdit* pLineEdit);

private:
    Widget_ZephraLineEdit* m_lineEdit = nullptr;
};

} // namespace ZEPHRA
