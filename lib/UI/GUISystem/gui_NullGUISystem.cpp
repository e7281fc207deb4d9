/*
 * Answers GUI system calls without a window behind them. Requests report kResultOk and do nothing.
 * Lookups that return a reference give the shared null course or null layer, while those that
 * return a pointer give nullptr, so callers test the first kind with isNull() and the second
 * against nullptr.
 */
#include "UI/GUISystem/gui_NullGUISystem.h"

#include "UI/GUISystem/gui_NullViewCourse.h"
#include "UI/GUISystem/gui_NullViewLayer.h"
#include "UI/GUISystem/gui_Result.h"

namespace UIWidgets {

NullGUISystem& NullGUISystem::instance()
{
    // Built on the first call and shared by all callers from then on.
    static NullGUISystem system;
    return system;
}

ModelFramework::IModelDataCollection* NullGUISystem::modelCollection() const
{
    return nullptr;
}

Expression::IExpressionCollection* NullGUISystem::expressionCollection() const
{
    return nullptr;
}

int32_t NullGUISystem::openView(const QString&, const QVariantMap&, bool)
{
    return kResultOk;
}

int32_t NullGUISystem::refreshView(const QString&, bool)
{
    return kResultOk;
}

int32_t NullGUISystem::closeView(const QString&, const QString&, bool)
{
    return kResultOk;
}

int32_t NullGUISystem::notifyView(const QVariantMap&, const QString&, const QString&, bool)
{
    return kResultOk;
}

int32_t NullGUISystem::lookupId(int32_t& out, const QString&) const
{
    // `out` is written even though no name is known, so the caller never reads an unset id.
    out = 0;
    return kResultOk;
}

QVariant NullGUISystem::property(const QString&) const
{
    return QVariant();
}

ViewCourse& NullGUISystem::course(const QString&) const
{
    return NullViewCourse::instance();
}

ViewCourse& NullGUISystem::course(int) const
{
    return NullViewCourse::instance();
}

ViewLayer& NullGUISystem::layer(const QString&) const
{
    return NullViewLayer::instance();
}

ViewCourse& NullGUISystem::courseOfLayer(const QString&) const
{
    return NullViewCourse::instance();
}

ViewCourse& NullGUISystem::courseOfView(const QString&) const
{
    return NullViewCourse::instance();
}

ViewLayer& NullGUISystem::layerOfView(const QString&) const
{
    return NullViewLayer::instance();
}

ViewHolder* NullGUISystem::holder(const QString&) const
{
    // Callers have to test this pointer, unlike the references above.
    return nullptr;
}

} // namespace UIWidgets
