/*
 * Keeps a value, a type and a source text in a button-face record and paints from the type and
 * text only.
 */
#include "UI/GUIWidget/gui_PanelBackground.h"

#include "UI/GUISystem/gui_Painting.h"

#include <QRect>
#include <QString>

namespace UIWidgets {

PanelBackground::PanelBackground()
    : m_record { KVariant(), FaceStyle { 0, QColor(), nullptr, nullptr, BackgroundImage, nullptr, nullptr } }
{
}

void PanelBackground::set(const KVariant& value, int32_t type, const char* source)
{
    m_record.value = value;
    m_record.style.backgroundType = type;
    // Only the pointer is stored, so the text must stay alive as long as this record uses it.
    m_record.style.background = source;
}

int32_t PanelBackground::paint(QPainter& painter, const QRect& rect) const
{
    const char* source = m_record.style.background;
    return paintBackground(
        painter, rect, m_record.style.backgroundType, source != nullptr ? QString::fromUtf8(source) : QString());
}

} // namespace UIWidgets
