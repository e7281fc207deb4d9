/*
 * Sets up the leveler tile with its object name, its size of 97 by 45 and its module view name.
 */
#include "ZephraGUI/Common/widget_ModuleThumbLeveler.h"

namespace ZEPHRA {

Widget_ModuleThumbLeveler::Widget_ModuleThumbLeveler(QWidget* parent)
    : Widget_AbstractModuleThumb(parent, 0)
{
    setObjectName(QStringLiteral("Leveler"));
    resize(97, 45);
    setModuleViewName(QStringLiteral("View_SelChLeveler"));
}

} // namespace ZEPHRA
