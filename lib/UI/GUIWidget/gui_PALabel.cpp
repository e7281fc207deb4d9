/*
 * Decides at paint time what the label shows: the formatted value of slot 0, an image named by its
 * text, or the text itself. showsImage and shownText hold that choice, and both painting and
 * shownTextRect rely on them, so the reported rectangle matches the current content. Nothing is
 * cached, so a changed parameter appears with the next repaint.
 */
#include "UI/GUIWidget/gui_PALabel.h"

#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_TextPainting.h"

#include <QPainter>

namespace UIWidgets {

PALabel::PALabel(QWidget* parent)
    : PAWidget(parent)
{
    // Keyboard focus passes over labels.
    setFocusPolicy(Qt::NoFocus);
}

int32_t PALabel::setShowParameterValue(bool show)
{
    m_showParameterValue = show;
    return kResultOk;
}

int32_t PALabel::setBackground(const KVariant& value, int32_t type, const char* source)
{
    m_background.set(value, type, source);
    return kResultOk;
}

QString PALabel::text() const
{
    return m_text;
}

int32_t PALabel::setFontKey(int32_t fontKey)
{
    m_fontKey = fontKey;
    return kResultOk;
}

int32_t PALabel::setTextColor(const QColor& colour)
{
    m_textColour = colour;
    return kResultOk;
}

int32_t PALabel::setAlignment(int32_t alignment)
{
    m_alignment = alignment;
    return kResultOk;
}

int32_t PALabel::setText(const QString& text)
{
    m_text = text;
    return kResultOk;
}

int32_t PALabel::setValueTextFlags(uint16_t flags)
{
    m_valueTextFlags = flags;
    return kResultOk;
}

uint16_t PALabel::valueTextFlags() const
{
    return m_valueTextFlags;
}

int32_t PALabel::fontKey() const
{
    return m_fontKey;
}

QColor PALabel::textColor() const
{
    return m_textColour;
}

int32_t PALabel::alignment() const
{
    return m_alignment;
}

void PALabel::paintCaption(QPainter& painter, const QString& text) const
{
    paintText(
        painter, rect(), text, static_cast<uint32_t>(m_fontKey), m_textColour, m_alignment, -1, nullptr, strikeOut());
}

bool PALabel::showsImage() const
{
    // The parameter value takes precedence: while it is shown, a text such as ":/a.png" is kept
    // but not drawn as an image.
    return !m_showParameterValue && m_text.startsWith(QLatin1String(":/"));
}

QString PALabel::shownText() const
{
    if (showsImage())
        return QString();
    if (!m_showParameterValue)
        return m_text;
    QString valueText;
    // Unbound: an empty text (asking for the expression of a missing slot would report).
    if (ModelFramework::IModelData* data = modelData(0))
        m_localValue.valueText(valueText, data, expression(0), m_valueTextFlags);
    return valueText;
}

QRect PALabel::shownTextRect() const
{
    // The rectangle, font key and alignment must stay the same as those in paintCaption, or the
    // result no longer describes the drawn text.
    return textBounds(rect(), shownText(), static_cast<uint32_t>(m_fontKey), m_alignment);
}

void PALabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The opacity is set before anything is drawn, so background, image and text are all dimmed.
    if (!isEnabled())
        painter.setOpacity(kDisabledOpacity);
    m_background.paint(painter, rect());
    if (showsImage()) {
        const QSize size = imageSize(m_text);
        // The image keeps its own size and is centred whatever m_alignment says: 40 pixels wide in
        // a label of 100, it starts at x 30.
        paintImage(painter, QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), m_text);
        return;
    }
    paintCaption(painter, shownText());
}

} // namespace UIWidgets
