#pragma once

#include "UI/GUISystem/gui_LocalValue.h"
#include "UI/GUISystem/gui_PAWidget.h"

#include <QLineEdit>
#include <QPoint>
#include <QPointer>
#include <QString>

class QRegularExpression;

namespace UIWidgets {

// A text field around an embedded QLineEdit: press, hold and drag signals for the touch screen,
// console-encoder cursor steps, and optionally the typed text bound to slot 0. GUI thread only.
class PALineEdit : public PAWidget {
    Q_OBJECT
    Q_PROPERTY(QString Text READ text WRITE setText)
    Q_PROPERTY(int Alignment READ alignment WRITE setAlignment)
public:
    explicit PALineEdit(QWidget* parent = nullptr);

    QString text() const;
    int alignment() const;
    void setAlignment(int alignment);
    void setEchoMode(QLineEdit::EchoMode mode);
    void setMaxLength(int length);
    void setValidator(const QRegularExpression& pattern);
    int32_t setSelection(int start, int length);
    void selectAll();
    int32_t setEditFocus();
    // Sets the edit's input-method attribute and resets or hides the input method. 0, or
    // 0x80000000 when the edit has no native window yet.
    int32_t setInputMethodEnabled(bool enabled);
    bool bindText() const { return m_bindText; }
    // Typed text goes to slot 0 and slot-0 changes are shown.
    void setBindText(bool bind) { m_bindText = bind; }
    // Encoder steps extend the selection.
    void setEncoderSelects(bool selects) { m_encoderSelects = selects; }
    QLineEdit& edit() { return m_edit; }

    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void pressed(UIWidgets::PALineEdit* pLineEdit);
    void released(UIWidgets::PALineEdit* pLineEdit);
    void holdReleased(UIWidgets::PALineEdit* pLineEdit, QPoint mousePoint);
    void dragReleased(UIWidgets::PALineEdit* pLineEdit, QPoint mousePoint);
    void keyPress(UIWidgets::PALineEdit* pLineEdit, QKeyEvent* pKeyEvent);
    void textChanged(QString text);
    void focusIn(UIWidgets::PALineEdit* pLineEdit);
    void focusOut(UIWidgets::PALineEdit* pLineEdit);

public slots:
    // Bound: the text is also written to slot 0.
    void setText(QString text);
    // Takes the focus and selects all, unless a live return widget is held.
    void editStart(UIWidgets::PAWidget& widget);
    void timerEvent(QTimerEvent* pEvent) override;
    void textChangedEvent(QString text);
    void selectionChangedEvent();
    void onFocusInSelect();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void onMousePress();
    bool onMouseMove(QMouseEvent* event);
    void onMouseRelease(QMouseEvent* event);
    void stepCursor(const HUIEncoderEvent& event);
    // Return or Enter: commits a bound text and hands the focus back.
    void commit();
    void killHoldTimer();

    bool m_bindText = false;
    QPointer<QObject> m_returnWidget;
    LocalValue m_localValue;
    QLineEdit m_edit;
    int m_holdTimer = 0;
    bool m_holdFired = false;
    bool m_pressed = false;
    bool m_moved = false;
    bool m_encoderSelects = false;
};

} // namespace UIWidgets
