/*
 * Gives three module pages their identity: each subclass passes a fixed module number and object
 * name to the shared constructor, which hands them to setModule and setObjectName.
 */
#include "ZephraGUI/Main/SelCh/view_SelChModuleOnly.h"

namespace ZEPHRA {

View_SelChModuleOnly::View_SelChModuleOnly(
    UIWidgets::ViewInfo* viewInfo, QWidget* parent, int32_t module, const char* name)
    : View_AbstractSelCh(viewInfo, parent)
{
    setModule(module);
    // QLatin1String only wraps the pointer; setObjectName receives a QString built from it.
    setObjectName(QLatin1String(name));
}

View_SelChMember::View_SelChMember(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_SelChModuleOnly(viewInfo, parent, 1, "View_SelChMember")
{
}

View_SelChLeveler::View_SelChLeveler(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_SelChModuleOnly(viewInfo, parent, 13, "View_SelChLeveler")
{
}

View_SelChDucker::View_SelChDucker(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_SelChModuleOnly(viewInfo, parent, 14, "View_SelChDucker")
{
}

} // namespace ZEPHRA
