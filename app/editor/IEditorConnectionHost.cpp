/*
 * Looks up the GUI system and casts it to the host interface; a null lookup stays null through the
 * cast.
 */
#include "editor/IEditorConnectionHost.h"

#include "UI/GUISystem/gui_IGUISystem.h"
#include "ZephraGUI/Common/widget_GUISystemLookup.h"

namespace ZEPHRA {

IEditorConnectionHost* findEditorConnectionHost()
{
    return dynamic_cast<IEditorConnectionHost*>(findGUISystem());
}

} // namespace ZEPHRA
