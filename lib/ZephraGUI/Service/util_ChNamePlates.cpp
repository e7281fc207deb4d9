/*
 * Invalidates the given name plates in list order, skipping null entries, and returns kResultOk
 * even for an empty list.
 */
#include "ZephraGUI/Service/util_ChNamePlates.h"

#include "UI/GUISystem/gui_Result.h"
#include "ZephraGUI/Common/widget_ChNamePlate.h"

namespace ZEPHRA {

int32_t invalidateChNamePlates(const QList<Widget_ChNamePlate*>& plates)
{
    for (Widget_ChNamePlate* plate : plates) {
        if (plate != nullptr)
            plate->invalidate();
    }
    return UIWidgets::kResultOk;
}

} // namespace ZEPHRA
