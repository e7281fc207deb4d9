/*
 * Searches the application's children by object name on each call and caches nothing.
 */
#include "ZephraGUI/Common/widget_GUISystemLookup.h"

#include "UI/GUISystem/gui_IGUISystem.h"

#include <QCoreApplication>
#include <QObject>

namespace ZEPHRA {

UIWidgets::IGUISystem* findGUISystem()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr)
        return nullptr;
    // The cast also gives null when the object found isn't an IGUISystem.
    return dynamic_cast<UIWidgets::IGUISystem*>(application->findChild<QObject*>(QStringLiteral("GUISystem")));
}

} // namespace ZEPHRA
