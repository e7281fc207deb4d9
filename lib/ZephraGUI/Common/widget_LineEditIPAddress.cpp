/*
 * Builds an address editor from four separate line edits that share one validator and one set of
 * handlers. Text goes in by splitting the address at its dots and checking each part, and comes
 * out by joining the fields again. An empty field is allowed while the user types: it reads as
 * zero in the joined text, and a separate query tells whether any field is still empty. Key
 * presses are looked up by their sender's place in the list, which decides whether the caret moves
 * to a neighbouring field. The dots are not widgets but are painted by the box itself.
 */
#include "ZephraGUI/Common/widget_LineEditIPAddress.h"

#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_TextPainting.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALineEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QRegExpValidator>

namespace ZEPHRA {

namespace {
    constexpr int kOctetWidth = 40;
    constexpr int kOctetHeight = 25;
    constexpr int kOctetTop = 10;
    constexpr int kOctetStep = 45;
    // Three steps of 45 plus one field of 40 make 175, so this value has to change together with
    // the step, the field width or the number of octets.
    constexpr int kOctetsWidth = 175;
    constexpr unsigned kMaxOctet = 255;
    // The alternatives cover 0 to 99, 100 to 199, 200 to 249 and 250 to 255. QRegExpValidator
    // matches the whole input, so "07" and "256" are refused although each begins with an
    // acceptable number.
    const char* const kOctetPattern = "^([1-9]?[0-9]|1[0-9]{2}|2[0-4][0-9]|25[0-5])";
} // namespace

Widget_LineEditIPAddress::Widget_LineEditIPAddress(
    QWidget* parent, const QRect& geometry, int32_t fontKey, bool withClear)
    : Widget_TextBoxBase(parent, geometry, QStringLiteral("Widget_LineEditIPAddress"), withClear ? kClearTag : kNoClear)
    , m_fontKey(fontKey)
{
    if (UIWidgets::PAButton* clear = clearButton()) {
        connect(clear, &UIWidgets::PAButton::released, this, &Widget_LineEditIPAddress::releaseButtonClear);
        connect(clear, &UIWidgets::PAWidget::delegateFocusEvent, this, &Widget_LineEditIPAddress::focusEvent);
    }
    // One validator serves all four fields; the box is its parent and deletes it.
    m_validator = new QRegExpValidator(QRegExp(QString::fromLatin1(kOctetPattern), Qt::CaseSensitive), this);
    const int clearWidth = clearButton() != nullptr ? clearButton()->width() : 0;
    // Centres the row of octets in the space the CLEAR button leaves. For a box 300 wide and a
    // button of 40 this is (300 - 40 - 175) / 2 = 42, so the fields start at 42, 87, 132 and 177.
    const int left = (geometry.width() - clearWidth - kOctetsWidth) / 2;
    for (int index = 0; index < kOctetCount; ++index) {
        auto* octet = new UIWidgets::PALineEdit(this);
        octet->setObjectName(QStringLiteral("LineEdit"));
        // The octets take tags 101 to 104, directly below the CLEAR button's 105, so a fifth octet
        // would collide with it.
        octet->setTag(kFirstOctetTag + index);
        octet->setGeometry(left + kOctetStep * index, kOctetTop, kOctetWidth, kOctetHeight);
        octet->setFocusPolicy(Qt::StrongFocus);
        octet->setClickable(true);
        octet->setDebuggable(false);
        octet->setBindText(false);
        octet->setOpaquePaintEvent(false);
        octet->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        octet->edit().setValidator(m_validator);
        connect(octet, &UIWidgets::PAWidget::delegateFocusEvent, this, &Widget_LineEditIPAddress::focusEvent);
        connect(octet, &UIWidgets::PALineEdit::pressed, this, &Widget_LineEditIPAddress::pressedEvent);
        connect(octet, &UIWidgets::PALineEdit::released, this, &Widget_LineEditIPAddress::releasedEvent);
        connect(octet, &UIWidgets::PALineEdit::holdReleased, this, &Widget_LineEditIPAddress::holdReleasedEvent);
        connect(octet, &UIWidgets::PALineEdit::dragReleased, this, &Widget_LineEditIPAddress::dragReleasedEvent);
        connect(octet, &UIWidgets::PALineEdit::keyPress, this, &Widget_LineEditIPAddress::keyPressLineEditEvent);
        connect(octet, &UIWidgets::PALineEdit::textChanged, this, &Widget_LineEditIPAddress::textChangedEvent);
        connect(octet, &UIWidgets::PALineEdit::focusIn, this, &Widget_LineEditIPAddress::focusInLineEdit);
        connect(octet, &UIWidgets::PALineEdit::focusOut, this, &Widget_LineEditIPAddress::focusOutLineEdit);
        m_octets.append(octet);
    }
    connect(this, &UIWidgets::PAWidget::delegateFocusEvent, this, &Widget_LineEditIPAddress::focusEvent);
    for (UIWidgets::PALineEdit* octet : m_octets)
        applyTextLook(octet->edit(), fontKey);
}

int32_t Widget_LineEditIPAddress::setText(const QString& address)
{
    QStringList parts = address.split(QLatin1Char('.'));
    if (parts.size() != kOctetCount)
        parts = QStringList { QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0") };
    for (int index = 0; index < m_octets.size(); ++index) {
        bool ok = false;
        // Base 10 is given explicitly, so "010" is ten and not eight. The unsigned cast below
        // turns a negative value into a very large one, so a single comparison refuses both -1 and
        // 256.
        const int value = parts.at(index).toInt(&ok, 10);
        // Stored as its decimal value: no leading zero reaches a parser that reads it as octal.
        const bool valid = ok && static_cast<unsigned>(value) <= kMaxOctet;
        m_octets.at(index)->setText(valid ? QString::number(value) : QStringLiteral("0"));
    }
    return UIWidgets::kResultOk;
}

QString Widget_LineEditIPAddress::text() const
{
    QStringList parts;
    for (const UIWidgets::PALineEdit* octet : m_octets)
        parts.append(octet->text().isEmpty() ? QStringLiteral("0") : octet->text());
    return parts.join(QLatin1Char('.'));
}

// Needed beside text(), which cannot show the difference between an octet left empty and one
// holding "0".
bool Widget_LineEditIPAddress::isComplete() const
{
    for (const UIWidgets::PALineEdit* octet : m_octets) {
        if (octet->text().isEmpty())
            return false;
    }
    return true;
}

int32_t Widget_LineEditIPAddress::setSelection(int start, int length)
{
    for (UIWidgets::PALineEdit* octet : m_octets)
        octet->setSelection(start, length);
    return UIWidgets::kResultOk;
}

// The index must lie within the list, since at() does not tolerate any other; the key handler
// checks this before it calls.
void Widget_LineEditIPAddress::moveTo(int index, bool toEnd)
{
    UIWidgets::PALineEdit* octet = m_octets.at(index);
    octet->edit().setCursorPosition(toEnd ? octet->text().size() : 0);
    octet->setEditFocus();
}

void Widget_LineEditIPAddress::focusEvent(UIWidgets::PAWidget&, QFocusEvent& event, bool& returnConsumed)
{
    returnConsumed = false;
    if (event.gotFocus() && !m_octets.isEmpty())
        m_octets.first()->setEditFocus();
    repaintParent();
}

void Widget_LineEditIPAddress::releaseButtonClear(UIWidgets::PAButton*)
{
    for (UIWidgets::PALineEdit* octet : m_octets) {
        octet->setText(QString());
        octet->setSelection(0, 0);
    }
    if (!m_octets.isEmpty())
        m_octets.first()->setEditFocus();
}

void Widget_LineEditIPAddress::pressedEvent(UIWidgets::PALineEdit*)
{
    emit pressed(this);
    repaintParent();
}

void Widget_LineEditIPAddress::releasedEvent(UIWidgets::PALineEdit*)
{
    emit released(this);
}

void Widget_LineEditIPAddress::keyPressLineEditEvent(UIWidgets::PALineEdit* pLineEdit, QKeyEvent* pKeyEvent)
{
    // An unknown or null sender gives -1, which also keeps the code below from dereferencing it.
    const int index = m_octets.indexOf(pLineEdit);
    if (index >= 0 && pKeyEvent != nullptr) {
        const QLineEdit& edit = pLineEdit->edit();
        // The caret leaves an octet only from its edge. In "192" with the caret after the 1, Right
        // and "." do not change the field; after the 2, either one goes to the start of the next
        // octet. Left at position 0 goes to the end of the previous octet, and the outer ends do
        // not wrap round.
        const bool atEnd = edit.cursorPosition() == edit.text().size();
        const bool forward = pKeyEvent->key() == Qt::Key_Period || pKeyEvent->key() == Qt::Key_Right;
        if (forward && atEnd && index + 1 < m_octets.size())
            moveTo(index + 1, false);
        else if (pKeyEvent->key() == Qt::Key_Left && edit.cursorPosition() == 0 && index > 0)
            moveTo(index - 1, true);
    }
    // Sent for every key, including those that have just moved the caret, so a listener may find
    // the focus already in another octet.
    emit keyPress(this, pKeyEvent);
}

void Widget_LineEditIPAddress::textChangedEvent(QString text)
{
    emit textChanged(text);
}

void Widget_LineEditIPAddress::focusInLineEdit(UIWidgets::PALineEdit* pLineEdit)
{
    emit focusIn(this);
    if (pLineEdit != nullptr)
        selectAllOnFocus(*pLineEdit);
    update();
}

void Widget_LineEditIPAddress::paintEvent(QPaintEvent* event)
{
    // The background comes first, or it would cover the dots; it is also finished before a second
    // painter opens on this widget.
    Widget_TextBoxBase::paintEvent(event);
    QPainter painter(this);
    for (int index = 0; index + 1 < m_octets.size(); ++index) {
        const QRect field = m_octets.at(index)->geometry();
        // QRect::right() is the last column inside the field, so the dot starts one further on. A
        // field at 42 and 40 wide ends at 81; its dot starts at 82, in the five pixels before the
        // next octet at 87. The rectangle is wider than that space, but left alignment keeps the
        // dot at its beginning.
        UIWidgets::paintText(painter, QRect(field.right() + 1, field.top(), field.width(), field.height()),
            QStringLiteral("."), static_cast<uint32_t>(m_fontKey), Qt::white, Qt::AlignLeft | Qt::AlignVCenter, -1,
            nullptr, false);
    }
}

} // namespace ZEPHRA
