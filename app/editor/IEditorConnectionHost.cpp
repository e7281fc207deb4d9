#include "editor/IEditorConnectionHost.h"

#include <QCoreApplication>
#include <QObject>

namespace ZEPHRA {

IEditorConnectionHost* findEditorConnectionHost()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr)
        return nullptr;
    return dynamic_cast<IEditorConnectionHost*>(application->findChild<QObject*>(QStringLiteral("GUISystem")));
}

} // namespace ZEPHRA
