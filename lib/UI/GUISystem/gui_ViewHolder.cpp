#include "UI/GUISystem/gui_ViewHolder.h"

#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_NullGUISystem.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_View.h"
#include "UI/GUISystem/gui_ViewCourse.h"

namespace UIWidgets {

ViewHolder::ViewHolder(QObject* parent, const char* layerName, const char* viewName, bool keepInstance)
    : QObject(parent)
    , m_viewInfo(layerName, viewName)
    , m_keepInstance(keepInstance)
{
}

ViewHolder::~ViewHolder()
{
    if (m_instance != nullptr) {
        View* instance = m_instance;
        m_instance = nullptr;
        disconnect(instance, nullptr, this, nullptr);
        delete instance;
    }
}

bool ViewHolder::canOpen(const QVariantMap&)
{
    return true;
}

bool ViewHolder::canClose()
{
    return true;
}

View* ViewHolder::createView(QWidget*)
{
    return nullptr;
}

int32_t ViewHolder::createInstance()
{
    if (m_guiSystem == nullptr)
        return kResultFailed;
    if (m_instance != nullptr && m_keepInstance)
        return kResultOk;
    ViewCourse& course = m_guiSystem->courseOfView(m_viewInfo.viewName());
    if (course.isNull())
        return kResultFailed;
    View* view = createView(course.window());
    if (view == nullptr)
        return kResultFailed;
    // A view not kept that was closed but not yet deleted is replaced; its later destruction
    // is ignored since it is no longer the instance.
    m_instance = view;
    connect(view, &QObject::destroyed, this, &ViewHolder::instanceDestroyed);
    m_viewInfo.setSize(view->size());
    view->setAttribute(Qt::WA_DeleteOnClose, !m_keepInstance);
    return kResultOk;
}

int32_t ViewHolder::openInstance(const QRect& rect, const QVariantMap& properties)
{
    return m_instance != nullptr ? m_instance->open(rect, properties) : kResultFailed;
}

int32_t ViewHolder::refreshInstance()
{
    return m_instance != nullptr ? m_instance->refresh() : kResultFailed;
}

int32_t ViewHolder::closeInstance()
{
    return m_instance != nullptr ? m_instance->close() : kResultFailed;
}

int32_t ViewHolder::notifyInstance(const QVariantMap& properties)
{
    return m_instance != nullptr ? m_instance->notify(properties) : kResultFailed;
}

int32_t ViewHolder::setGUISystem(IGUISystem* guiSystem)
{
    m_guiSystem = guiSystem;
    return kResultOk;
}

IGUISystem& ViewHolder::guiSystem() const
{
    if (m_guiSystem == nullptr)
        return NullGUISystem::instance();
    return *m_guiSystem;
}

void ViewHolder::instanceDestroyed(QObject* pDestroyedWidget)
{
    if (pDestroyedWidget == m_instance)
        m_instance = nullptr;
}

} // namespace UIWidgets
