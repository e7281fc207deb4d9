/*
 * Passes each widget's address through replaceChannelAddress, which edits the string in place, and
 * answers eventClose itself with kResultOk, so the close step of View_AbstractMain is not reached
 * from here.
 */
#include "ZephraGUI/Main/view_AbstractNavigation.h"

#include "UI/GUISystem/gui_Result.h"

namespace ZEPHRA {

View_AbstractNavigation::View_AbstractNavigation(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractMain(viewInfo, parent)
{
    setObjectName(QStringLiteral("View_AbstractNavigation"));
}

bool View_AbstractNavigation::evaluateParameterAddress(UIWidgets::PAWidget&, QString& parameter)
{
    replaceChannelAddress(parameter);
    return true;
}

int32_t View_AbstractNavigation::eventClose()
{
    // A context menu opened from the bar stays open.
    return UIWidgets::kResultOk;
}

} // namespace ZEPHRA
