#include "UI/GUISystem/gui_ViewHolder.h"

#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_NullGUISystem.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_View.h"
#include "UI/GUISystem/gui_ViewCourse.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "UI/GUISystem/gui_Window.h"

#include <QPointer>

namespace UIWidgets {

namespace {
    // The parking of the GUI window the course window lies in; null outside one.
    PAWidget* parkingOf(QWidget* courseWindow)
    {
        auto* guiWindow = courseWindow != nullptr ? qobject_cast<Window*>(courseWindow->window()) : nullptr;
        return guiWindow != nullptr ? &guiWindow->parking() : nullptr;
    }

    // Shown by a call, not merely never hidden (a widget never shown counts as not hidden in a
    // hidden window).
    bool isShownOnItsOwn(const QWidget& widget)
    {
        return widget.testAttribute(Qt::WA_WState_ExplicitShowHide) && !widget.isHidden();
    }
} // namespace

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
    if (m_instance != nullptr && m_keepInstance) {
        unpark();
        return kResultOk;
    }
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
    // Queued: the close request's own hooks (the focus it remembers among them) see the view
    // where it was.
    if (m_keepInstance)
        connect(view, &View::closingEnded, this, &ViewHolder::parkClosedInstance, Qt::QueuedConnection);
    m_viewInfo.setSize(view->size());
    view->setAttribute(Qt::WA_DeleteOnClose, !m_keepInstance);
    return kResultOk;
}

int32_t ViewHolder::openInstance(const QRect& rect, const QVariantMap& properties)
{
    if (m_instance == nullptr)
        return kResultFailed;
    const int32_t result = m_instance->open(rect, properties);
    // Hidden under an upper layer by a hook of its own open (a view it opened), then shown by the
    // open: it shows where it opened.
    if (m_instance != nullptr && isShownOnItsOwn(*m_instance))
        unpark();
    return result;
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

void ViewHolder::hideInstance()
{
    if (m_instance == nullptr)
        return;
    if (m_instance->isVisible())
        m_instance->hide();
    if (m_instance->isHidden())
        park();
}

bool ViewHolder::showInstance()
{
    if (m_instance == nullptr || !m_instance->isHidden())
        return false;
    unpark();
    m_instance->show();
    return true;
}

void ViewHolder::parkClosedInstance()
{
    const QString& name = m_viewInfo.viewName();
    if (m_instance != nullptr && m_instance->isHidden() && guiSystem().layerOfView(name).currentView() != name)
        park();
}

PAWidget* ViewHolder::parking() const
{
    return parkingOf(guiSystem().courseOfView(m_viewInfo.viewName()).window());
}

void ViewHolder::park()
{
    QWidget* courseWindow = guiSystem().courseOfView(m_viewInfo.viewName()).window();
    if (!m_keepInstance || courseWindow == nullptr || m_instance->parentWidget() != courseWindow)
        return;
    if (PAWidget* waiting = parking())
        m_instance->setParent(waiting);
}

void ViewHolder::unpark()
{
    const ViewCourse& course = guiSystem().courseOfView(m_viewInfo.viewName());
    QWidget* courseWindow = course.window();
    if (courseWindow == nullptr || m_instance->parentWidget() == courseWindow)
        return;
    const PAWidget* waiting = parking();
    if (waiting == nullptr || m_instance->parentWidget() != waiting)
        return;
    // A move hides the widget and takes the focus from inside it: the focus given while it waited
    // comes along.
    const bool shown = isShownOnItsOwn(*m_instance);
    QPointer<QWidget> focused = m_instance->focusWidget();
    m_instance->setParent(courseWindow);
    stackUnderUpperLayers(course);
    if (shown)
        m_instance->show();
    if (focused != nullptr && m_instance->isAncestorOf(focused))
        focused->setFocus(Qt::OtherFocusReason);
}

void ViewHolder::stackUnderUpperLayers(const ViewCourse& course)
{
    bool above = false;
    for (const ViewLayer* each : course.layers()) {
        if (!above) {
            above = each->name() == m_viewInfo.layerName();
            continue;
        }
        const ViewHolder* upper = each->hasView() ? guiSystem().holder(each->currentView()) : nullptr;
        QWidget* view = upper != nullptr ? upper->instance() : nullptr;
        if (view != nullptr && view != m_instance && view->parentWidget() == m_instance->parentWidget()) {
            m_instance->stackUnder(view);
            return;
        }
    }
}

void ViewHolder::instanceDestroyed(QObject* pDestroyedWidget)
{
    if (pDestroyedWidget == m_instance)
        m_instance = nullptr;
}

} // namespace UIWidgets
