/*
 * Wires one inner line edit into the text-box base. The inner edit does the editing, and the
 * handlers here send its signals on with the box as sender, so listeners need to know only the
 * box. Its hold, drag and focus-out signals go to slots inherited from the base instead. Focus
 * events delegated by the box, the CLEAR button and the inner edit all meet in one handler, which
 * puts the editing focus on the inner edit. The setters pass straight through to that edit.
 */
#include "ZephraGUI/Common/widget_LineEdit.h"

#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraGUI/Common/widget_ZephraLineEdit.h"

#include <QFocusEvent>

namespace ZEPHRA {

namespace {
    constexpr int kEditLeft = 20;
    constexpr int kEditTop = 10;
    constexpr int kClearGap = 38;
    constexpr int kPlainGap = 30;
} // namespace

Widget_LineEdit::Widget_LineEdit(QWidget* parent, const QRect& geometry, int32_t fontKey, bool withClear)
    : Widget_TextBoxBase(parent, geometry, QStringLiteral("Widget_LineEdit"), withClear ? kClearTag : kNoClear)
{
    if (UIWidgets::PAButton* clear = clearButton()) {
        connect(clear, &UIWidgets::PAWidget::delegateFocusEvent, this, &Widget_LineEdit::focusEvent);
        connect(clear, &UIWidgets::PAButton::released, this, &Widget_LineEdit::releaseButtonClear);
    }
    m_lineEdit = new Widget_ZephraLineEdit(this);
    m_lineEdit->setObjectName(QStringLiteral("LINE_EDIT"));
    m_lineEdit->setTag(kLineEditTag);
    m_lineEdit->setOpaquePaintEvent(false);
    // The gap is the width the edit gives up, and the left margin of 20 is part of it. With a
    // CLEAR button 40 wide the gap is 78, so a box 300 wide gets an edit of 222 from x 20 to 242,
    // which leaves 58 on the right for the button. Without a button the gap is 30, which leaves
    // 10.
    const int gap = clearButton() != nullptr ? clearButton()->width() + kClearGap : kPlainGap;
    m_lineEdit->setGeometry(kEditLeft, kEditTop, geometry.width() - gap, geometry.height() - 2 * kEditTop);
    m_lineEdit->setFocusPolicy(Qt::StrongFocus);
    m_lineEdit->setClickable(true);
    connect(m_lineEdit, &UIWidgets::PAWidget::delegateFocusEvent, this, &Widget_LineEdit::focusEvent);
    connect(m_lineEdit, &UIWidgets::PALineEdit::pressed, this, &Widget_LineEdit::pressedEvent);
    connect(m_lineEdit, &UIWidgets::PALineEdit::released, this, &Widget_LineEdit::releasedEvent);
    connect(m_lineEdit, &UIWidgets::PALineEdit::holdReleased, this, &Widget_LineEdit::holdReleasedEvent);
    connect(m_lineEdit, &UIWidgets::PALineEdit::dragReleased, this, &Widget_LineEdit::dragReleasedEvent);
    connect(m_lineEdit, &UIWidgets::PALineEdit::keyPress, this, &Widget_LineEdit::keyPressLineEditEvent);
    connect(m_lineEdit, &UIWidgets::PALineEdit::textChanged, this, &Widget_LineEdit::textChangedEvent);
    connect(m_lineEdit, &UIWidgets::PALineEdit::focusIn, this, &Widget_LineEdit::focusInLineEdit);
    connect(m_lineEdit, &UIWidgets::PALineEdit::focusOut, this, &Widget_LineEdit::focusOutLineEdit);
    connect(this, &UIWidgets::PAWidget::delegateFocusEvent, this, &Widget_LineEdit::focusEvent);
    applyTextLook(m_lineEdit->edit(), fontKey);
}

int32_t Widget_LineEdit::setText(const QString& text)
{
    if (m_lineEdit != nullptr)
        m_lineEdit->setText(text);
    return UIWidgets::kResultOk;
}

QString Widget_LineEdit::text() const
{
    return m_lineEdit != nullptr ? m_lineEdit->text() : QString();
}

void Widget_LineEdit::setMaxLength(int length)
{
    if (m_lineEdit != nullptr)
        m_lineEdit->setMaxLength(length);
}

void Widget_LineEdit::setEchoMode(QLineEdit::EchoMode mode)
{
    if (m_lineEdit != nullptr)
        m_lineEdit->setEchoMode(mode);
}

void Widget_LineEdit::setValidator(const QValidator* validator)
{
    if (m_lineEdit != nullptr)
        m_lineEdit->edit().setValidator(validator);
}

int32_t Widget_LineEdit::setInputMethodEnabled(bool enabled)
{
    return m_lineEdit != nullptr ? m_lineEdit->setInputMethodEnabled(enabled) : UIWidgets::kResultOk;
}

bool Widget_LineEdit::hasFocusWithin() const
{
    return Widget_TextBoxBase::hasFocusWithin() || (m_lineEdit != nullptr && m_lineEdit->isMenuVisible());
}

int32_t Widget_LineEdit::showEditPopup(UIWidgets::PALineEdit* lineEdit, const QPoint& pos, int32_t selectionMode)
{
    // A disabled menu counts as success, so the caller sees no failure when nothing opens.
    if (!editMenuEnabled)
        return UIWidgets::kResultOk;
    return Widget_TextBoxBase::showEditPopup(lineEdit, pos, selectionMode);
}

// The event stays unconsumed. Gaining focus moves the editing focus to the inner edit, while
// losing it only repaints that edit; the parent is repainted in both cases.
void Widget_LineEdit::focusEvent(UIWidgets::PAWidget&, QFocusEvent& event, bool& returnConsumed)
{
    returnConsumed = false;
    if (m_lineEdit != nullptr) {
        if (event.gotFocus())
            m_lineEdit->setEditFocus();
        else
            m_lineEdit->update();
    }
    repaintParent();
}

// Once the text is empty and the selection reset, the editing focus goes back to the inner edit,
// so the user can type on without touching the box again.
void Widget_LineEdit::releaseButtonClear(UIWidgets::PAButton*)
{
    if (m_lineEdit == nullptr)
        return;
    m_lineEdit->setText(QString());
    m_lineEdit->setSelection(0, 0);
    m_lineEdit->setEditFocus();
}

void Widget_LineEdit::pressedEvent(UIWidgets::PALineEdit*)
{
    emit pressed(this);
    repaintParent();
}

void Widget_LineEdit::releasedEvent(UIWidgets::PALineEdit*)
{
    emit released(this);
}

void Widget_LineEdit::keyPressLineEditEvent(UIWidgets::PALineEdit*, QKeyEvent* pKeyEvent)
{
    emit keyPress(this, pKeyEvent);
}

void Widget_LineEdit::textChangedEvent(QString text)
{
    emit textChanged(text);
}

// The signal goes out before the selection is made, so text set by a directly connected listener
// is already in place when selectAllOnFocus runs.
void Widget_LineEdit::focusInLineEdit(UIWidgets::PALineEdit*)
{
    emit focusIn(this);
    if (m_lineEdit != nullptr)
        selectAllOnFocus(*m_lineEdit);
    update();
}

} // namespace ZEPHRA
