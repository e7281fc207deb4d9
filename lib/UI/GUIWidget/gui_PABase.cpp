/*
 * Paints a panel's background over its whole rectangle, at the disabled opacity while disabled.
 * Setting the background asks for no repaint, so a new one shows when the panel is next painted.
 */
#include "UI/GUIWidget/gui_PABase.h"

#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_Result.h"

#include <QPainter>

namespace UIWidgets {

PABase::PABase(QWidget* parent)
    : PAWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

int32_t PABase::setBackground(const KVariant& value, int32_t type, const char* source)
{
    m_background.set(value, type, source);
    return kResultOk;
}

void PABase::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!isEnabled())
        painter.setOpacity(kDisabledOpacity);
    m_background.paint(painter, rect());
}

} // namespace UIWidgets
