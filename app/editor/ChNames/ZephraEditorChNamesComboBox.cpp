/*
 * Sets the list's minimum width before the base class opens it: the label's width at 15 points
 * plus 60 pixels.
 */
#include "editor/ChNames/ZephraEditorChNamesComboBox.h"

#include <QAbstractItemView>
#include <QFontMetrics>

namespace ZEPHRA {

void ZephraEditorChNamesComboBox::showPopup()
{
    QFont font;
    font.setPointSize(15);
    view()->setMinimumWidth(QFontMetrics(font).horizontalAdvance(QStringLiteral("Exclamation")) + 60);
    QComboBox::showPopup();
}

} // namespace ZEPHRA
