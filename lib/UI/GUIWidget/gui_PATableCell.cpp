/*
 * Holds the highlight flag that a table reads back as its selection, and asks for a repaint when
 * that flag changes.
 */
#include "UI/GUIWidget/gui_PATableCell.h"

#include "UI/GUISystem/gui_Result.h"

namespace UIWidgets {

PATableCell::PATableCell(QWidget* parent)
    : PAWidget(parent)
{
}

int32_t PATableCell::setHighlighted(bool highlighted)
{
    if (highlighted == m_highlighted)
        return kResultOk;
    m_highlighted = highlighted;
    update();
    return kResultOk;
}

bool PATableCell::isHighlighted() const
{
    return m_highlighted;
}

} // namespace UIWidgets
