/*
 * Shows a parameter's value as text and lets the user change it by typing or with an encoder. A
 * line edit, created on first use and then kept, lies over the box while typing; its visibility is
 * the editing state that painting and model changes look at. A click or the Enter key leads to
 * startEdit, and the entry is hidden again by closeEdit, by losing the focus or by a change of the
 * model value. An encoder turn steps the value directly, without opening the entry.
 */
#include "editor/Widget_EditorLabelTextBox.h"

#include "UI/GUISystem/gui_HUIEncoderEvent.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_TextPainting.h"
#include "UI/GUIWidget/gui_PALineEdit.h"
#include "ZephraGUI/Common/widget_ZephraLineEdit.h"
#include "expression/EditorLevelExpression.h"
#include "klib/KVariant.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>

#include <new>

namespace ZEPHRA {

namespace {

    constexpr uint32_t kValueSlot = 0;
    constexpr uint32_t kValueTextOption = 1;
    constexpr int kAlignCentred = Qt::AlignHCenter | Qt::AlignVCenter;

    QString textOf(const char* text)
    {
        return text != nullptr ? QString::fromUtf8(text) : QString();
    }

} // namespace

const EditorValueBoxStyle kChStripValueBoxStyle = { 1, 3, "#d8d8d8", kAlignCentred, "#FADER/Level:0",
    UIWidgets::BackgroundImage, ":/Editor/ChStrip/Value/chstrip_bt_value",
    ":/Editor/ChStrip/Value/chstrip_bt_value_handled", ":/Editor/ChStrip/Value/chstrip_bt_value_keyboard",
    ":/Editor/ChStrip/Value/chstrip_value_focus" };

// The static object lives until the program ends, so its address can be handed to
// setEditExpression, which keeps only the pointer.
const Expression::IExpression& editorLevelExpression()
{
    static const Expression::EditorLevelExpression expression;
    return expression;
}

// The parent owns the result; null when the allocation fails.
UIWidgets::PALineEdit* createValueBoxLineEdit(QWidget* parent)
{
    return new (std::nothrow) Widget_ZephraLineEdit(parent);
}

Widget_EditorLabelTextBox::Widget_EditorLabelTextBox(QWidget* parent)
    : PALabel(parent)
{
    setObjectName(QStringLiteral("Widget_EditorLabelTextBox"));
    setShowParameterValue(false);
}

// Call this before the first edit: ensureLineEdit takes over font, colour, alignment and parameter
// once, and a later style does not reach an existing line edit. The style's strings are copied as
// pointers and must outlive the box. A null text colour or parameter name leaves the present one
// in place.
void Widget_EditorLabelTextBox::applyStyle(const EditorValueBoxStyle& style)
{
    m_style = style;
    setShowParameterValue(style.showValue == 1);
    if (style.showValue == 1 && style.parameterName != nullptr)
        setParameterName(QString::fromUtf8(style.parameterName), kValueSlot, true);
    setAlignment(style.alignment);
    setFontKey(style.fontId);
    if (style.textColour != nullptr)
        setTextColor(QColor(QString::fromUtf8(style.textColour)));
}

// Keeps the pointer only, so the expression must live as long as the box can be edited. It takes
// effect at the next startEdit; null leaves the line edit's own expression alone.
int32_t Widget_EditorLabelTextBox::setEditExpression(const Expression::IExpression* expression)
{
    m_editExpression = expression;
    return UIWidgets::kResultOk;
}

bool Widget_EditorLabelTextBox::isEditing() const
{
    return m_lineEdit != nullptr && m_lineEdit->isVisible();
}

// Null only when the line edit cannot be created, in which case the next call tries again.
// m_lineEdit is set last, after the set-up and the connections are complete.
UIWidgets::PALineEdit* Widget_EditorLabelTextBox::ensureLineEdit()
{
    if (m_lineEdit != nullptr)
        return m_lineEdit;
    UIWidgets::PALineEdit* lineEdit = createValueBoxLineEdit(this);
    if (lineEdit == nullptr)
        return nullptr;
    lineEdit->setClickable(true);
    // Keeps clicks and the Tab key from moving the focus into the entry; startEdit gives it the
    // focus explicitly.
    lineEdit->setFocusPolicy(Qt::NoFocus);
    lineEdit->setOpaquePaintEvent(false);
    lineEdit->setAlignment(alignment());
    lineEdit->edit().setFont(UIWidgets::ResourceCache::instance().font(static_cast<uint32_t>(fontKey())));
    QPalette palette = lineEdit->edit().palette();
    // Set for all three groups so that the text keeps its colour when the window is inactive or
    // the entry disabled.
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        palette.setColor(group, QPalette::Text, textColor());
    lineEdit->edit().setPalette(palette);
    lineEdit->setBindText(showsParameterValue());
    if (showsParameterValue())
        lineEdit->setParameterName(parameterName(kValueSlot), kValueSlot, false);
    lineEdit->setGeometry(rect());
    lineEdit->hide();
    connect(lineEdit, &UIWidgets::PALineEdit::focusOut, this, &Widget_EditorLabelTextBox::focusOutLineEdit);
    connect(lineEdit, &UIWidgets::PAWidget::delegatePaintEvent, this, &Widget_EditorLabelTextBox::paintLineEditEvent);
    m_lineEdit = lineEdit;
    return m_lineEdit;
}

int32_t Widget_EditorLabelTextBox::startEdit()
{
    UIWidgets::PALineEdit* lineEdit = ensureLineEdit();
    if (lineEdit == nullptr)
        return UIWidgets::kResultFailed;
    // Must come before the text is made below, which reads the line edit's expression back. The
    // box's own display and the encoder go on using the box's expression.
    if (m_editExpression != nullptr)
        lineEdit->setExpression(m_editExpression, kValueSlot, true);
    ModelFramework::IModelData* data = lineEdit->modelData(kValueSlot);
    const Expression::IExpression* expression = lineEdit->expression(kValueSlot);
    // Only the text: opening the entry writes nothing, so a look never changes the level.
    if (data != nullptr && expression != nullptr) {
        QString text;
        m_localValue.valueText(text, data, expression, kValueTextOption);
        lineEdit->edit().setText(text);
    }
    lineEdit->setGeometry(rect());
    lineEdit->show();
    lineEdit->raise();
    lineEdit->setFocus(Qt::OtherFocusReason);
    lineEdit->editStart(*this);
    return UIWidgets::kResultOk;
}

// Hides the entry without taking over its text. It goes through ensureLineEdit, so a call before
// the first edit creates the entry.
int32_t Widget_EditorLabelTextBox::closeEdit()
{
    UIWidgets::PALineEdit* lineEdit = ensureLineEdit();
    if (lineEdit == nullptr)
        return UIWidgets::kResultFailed;
    lineEdit->hide();
    return UIWidgets::kResultOk;
}

void Widget_EditorLabelTextBox::focusOutLineEdit(UIWidgets::PALineEdit* lineEdit)
{
    if (lineEdit != nullptr)
        lineEdit->hide();
}

// Runs for the line edit's paint signal, so the painter works on that widget and not on this box.
// Without a typing background nothing is drawn here.
void Widget_EditorLabelTextBox::paintLineEditEvent(UIWidgets::PAWidget& widget, QPaintEvent&, bool&)
{
    if (m_style.backgroundWhileTyping == nullptr)
        return;
    QPainter painter(&widget);
    UIWidgets::paintBackground(painter, widget.rect(), m_style.backgroundType, textOf(m_style.backgroundWhileTyping));
}

bool Widget_EditorLabelTextBox::hasValidValue() const
{
    return modelData(kValueSlot) != nullptr && parameterValue(kValueSlot).getType() != KVariant::TypeEmpty;
}

// The first click gives the box the focus and the next one opens the entry. Without a valid value
// a click does neither, but the base class still gets the event.
void Widget_EditorLabelTextBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (hasValidValue()) {
        if (hasFocus())
            startEdit();
        else
            setFocus(Qt::OtherFocusReason);
    }
    PALabel::mouseReleaseEvent(event);
}

// An Enter that Qt passes up from the open entry does not open it again, since the focus is then
// not on the box. Each key is accepted, so none travels on to the parent.
void Widget_EditorLabelTextBox::keyPressEvent(QKeyEvent* event)
{
    if (hasFocus() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter))
        startEdit();
    event->accept();
}

// An acceleration of 0 is passed on as 1. The result of the step is ignored and the event counts
// as handled even when the value stays the same; only a null event returns false.
bool Widget_EditorLabelTextBox::panelEncoderEvent(UIWidgets::HUIEncoderEvent* event)
{
    if (event == nullptr)
        return false;
    const auto acceleration = static_cast<uint32_t>(event->acceleration() == 0 ? 1 : event->acceleration());
    (void)m_localValue.stepValue(
        modelData(kValueSlot), expression(kValueSlot), event->delta(), acceleration, event->stepMode(), 0);
    return true;
}

// A change arriving while the user types closes the entry, drops the unfinished text and brings
// the focus back to the box. This happens for a change in any slot.
int32_t Widget_EditorLabelTextBox::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    const int32_t result = PALabel::modelValueChanged(slot, modelData);
    if (isEditing()) {
        m_lineEdit->hide();
        setFocus(Qt::OtherFocusReason);
    }
    return result;
}

// Falls back to the label's own text, with faded set, when no parameter is shown or no model data
// is there.
QString Widget_EditorLabelTextBox::shownText(bool& faded) const
{
    faded = !(showsParameterValue() && modelData(kValueSlot) != nullptr);
    if (faded)
        return text();
    QString shown;
    m_localValue.valueText(shown, modelData(kValueSlot), expression(kValueSlot), kValueTextOption);
    return shown;
}

void Widget_EditorLabelTextBox::paintEvent(QPaintEvent*)
{
    // The entry covers the whole box while typing, so the old value must not be drawn beneath it.
    if (isEditing())
        return;
    QPainter painter(this);
    if (m_style.background != nullptr) {
        const char* background = isHandled() && m_style.backgroundWhenHandled != nullptr
            ? m_style.backgroundWhenHandled
            : m_style.background;
        UIWidgets::paintBackground(painter, rect(), m_style.backgroundType, textOf(background));
    }
    bool faded = false;
    const QString shown = shownText(faded);
    // Set after the background is drawn, so only the text is dimmed.
    if (faded)
        painter.setOpacity(UIWidgets::kDisabledOpacity);
    UIWidgets::paintText(painter, rect(), shown, static_cast<uint32_t>(fontKey()), textColor(), kAlignCentred, -1,
        nullptr, false);
}

void Widget_EditorLabelTextBox::resizeEvent(QResizeEvent* event)
{
    PALabel::resizeEvent(event);
    // Keeps the entry matched to the box even when the size changes during typing; startEdit sets
    // the geometry only on opening.
    if (m_lineEdit != nullptr)
        m_lineEdit->resize(size());
}

} // namespace ZEPHRA
