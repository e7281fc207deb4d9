#include "UI/GUISystem/gui_GUISystem.h"

#include "UI/GUISystem/gui_GUICloseViewEvent.h"
#include "UI/GUISystem/gui_GUIEventTypes.h"
#include "UI/GUISystem/gui_GUINotificationEvent.h"
#include "UI/GUISystem/gui_GUIOpenViewEvent.h"
#include "UI/GUISystem/gui_GUIRefreshViewEvent.h"
#include "UI/GUISystem/gui_HUIButtonEvent.h"
#include "UI/GUISystem/gui_HUIEncoderEvent.h"
#include "UI/GUISystem/gui_NullViewCourse.h"
#include "UI/GUISystem/gui_NullViewLayer.h"
#include "UI/GUISystem/gui_ParameterPathAccess.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_View.h"
#include "UI/GUISystem/gui_ViewCourse.h"
#include "UI/GUISystem/gui_ViewHolder.h"
#include "UI/GUISystem/gui_ViewLayer.h"

#include "klib/KVariant.h"
#include "klib/Report.h"

#include <QCoreApplication>

namespace UIWidgets {

namespace {
    const QString kOldViewNameKey = QStringLiteral("_OldViewName");
}

GUISystem::GUISystem(
    ModelFramework::IModelDataCollection* modelCollection, Expression::IExpressionCollection* expressionCollection)
    : QObject(QCoreApplication::instance())
    , m_modelCollection(modelCollection)
    , m_expressionCollection(expressionCollection)
{
    setObjectName(QStringLiteral("GUISystem"));
    GUIEventTypes::instance();
}

GUISystem::~GUISystem() = default;

ModelFramework::IModelDataCollection* GUISystem::modelCollection() const
{
    return m_modelCollection;
}

Expression::IExpressionCollection* GUISystem::expressionCollection() const
{
    return m_expressionCollection;
}

// ---- Requests -----------------------------------------------------------------------------

void GUISystem::deliver(QEvent* request, bool post)
{
    if (!post) {
        QCoreApplication::sendEvent(this, request);
        return;
    }
    // The request crosses threads under a lock of ours, not inside a posted event: Qt's event
    // queue locks where the thread checker cannot see, so a request made on another thread would
    // look unordered against its delivery here.
    {
        std::lock_guard<std::mutex> lock(m_postedMutex);
        m_posted.emplace_back(request);
    }
    if (!QMetaObject::invokeMethod(this, "runPostedRequest", Qt::QueuedConnection))
        K_DBGBRK();
}

void GUISystem::runPostedRequest()
{
    std::unique_ptr<QEvent> request;
    {
        std::lock_guard<std::mutex> lock(m_postedMutex);
        if (m_posted.empty())
            return;
        request = std::move(m_posted.front());
        m_posted.pop_front();
    }
    QCoreApplication::sendEvent(this, request.get());
}

bool GUISystem::isOpenPosted(const QString& layerName) const
{
    std::lock_guard<std::mutex> lock(m_postedMutex);
    for (const std::unique_ptr<QEvent>& request : m_posted) {
        const auto* open = dynamic_cast<const GUIOpenViewEvent*>(request.get());
        if (open != nullptr && layerOfView(open->viewName()).name() == layerName)
            return true;
    }
    return false;
}

int32_t GUISystem::openView(const QString& viewName, const QVariantMap& properties, bool post)
{
    if (post) {
        deliver(new GUIOpenViewEvent(viewName, properties), true);
    } else {
        GUIOpenViewEvent request(viewName, properties);
        deliver(&request, false);
    }
    return kResultOk;
}

int32_t GUISystem::refreshView(const QString& viewName, bool post)
{
    if (post) {
        deliver(new GUIRefreshViewEvent(viewName), true);
    } else {
        GUIRefreshViewEvent request(viewName);
        deliver(&request, false);
    }
    return kResultOk;
}

int32_t GUISystem::closeView(const QString& layerName, const QString& viewName, bool post)
{
    if (post) {
        deliver(new GUICloseViewEvent(layerName, viewName), true);
    } else {
        GUICloseViewEvent request(layerName, viewName);
        deliver(&request, false);
    }
    return kResultOk;
}

int32_t GUISystem::notifyView(
    const QVariantMap& properties, const QString& layerName, const QString& viewName, bool post)
{
    if (post) {
        deliver(new GUINotificationEvent(properties, layerName, viewName), true);
    } else {
        GUINotificationEvent request(properties, layerName, viewName);
        deliver(&request, false);
    }
    return kResultOk;
}

// ---- Lookups ------------------------------------------------------------------------------

int32_t GUISystem::lookupId(int32_t& out, const QString& name) const
{
    const auto found = m_ids.constFind(name);
    if (found == m_ids.constEnd()) {
        out = 0;
        return kResultFailed;
    }
    out = found.value();
    return kResultOk;
}

void GUISystem::setId(const QString& name, int32_t value)
{
    m_ids.insert(name, value);
}

QVariant GUISystem::property(const QString&) const
{
    return QVariant();
}

ViewCourse& GUISystem::course(const QString& courseName) const
{
    for (ViewCourse* candidate : m_courses) {
        if (candidate->name() == courseName)
            return *candidate;
    }
    return NullViewCourse::instance();
}

ViewCourse& GUISystem::course(int courseNumber) const
{
    if (courseNumber < 0 || courseNumber >= m_courses.size())
        return NullViewCourse::instance();
    return *m_courses.at(courseNumber);
}

ViewLayer& GUISystem::layer(const QString& layerName) const
{
    ViewCourse& owner = courseOfLayer(layerName);
    return owner.isNull() ? static_cast<ViewLayer&>(NullViewLayer::instance()) : owner.layer(layerName);
}

ViewCourse& GUISystem::courseOfLayer(const QString& layerName) const
{
    for (ViewCourse* candidate : m_courses) {
        for (const ViewLayer* each : candidate->layers()) {
            if (each->name() == layerName)
                return *candidate;
        }
    }
    return NullViewCourse::instance();
}

ViewCourse& GUISystem::courseOfView(const QString& viewName) const
{
    const ViewHolder* found = holder(viewName);
    if (found == nullptr)
        return NullViewCourse::instance();
    return courseOfLayer(found->viewInfo().layerName());
}

ViewLayer& GUISystem::layerOfView(const QString& viewName) const
{
    const ViewHolder* found = holder(viewName);
    if (found == nullptr)
        return NullViewLayer::instance();
    return layer(found->viewInfo().layerName());
}

ViewHolder* GUISystem::holder(const QString& viewName) const
{
    return m_holders.value(viewName, nullptr);
}

// ---- Registration -------------------------------------------------------------------------

int32_t GUISystem::registerCourse(ViewCourse* course)
{
    if (course == nullptr || m_courses.contains(course))
        return kResultFailed;
    m_courses.append(course);
    return kResultOk;
}

int32_t GUISystem::registerViewHolder(ViewHolder* holder)
{
    if (holder == nullptr)
        return kResultFailed;
    m_holders.insert(holder->viewInfo().viewName(), holder);
    holder->setGUISystem(this);
    return kResultOk;
}

int32_t GUISystem::setClosing()
{
    m_closing = true;
    return kResultOk;
}

// ---- Parameters by address ----------------------------------------------------------------

KVariant GUISystem::getParameterValue(const QString& address) const
{
    return ParameterPathAccess::read(m_modelCollection, address);
}

int32_t GUISystem::setParameterValue(const QString& address, const KVariant& value)
{
    return ParameterPathAccess::write(m_modelCollection, address, value);
}

// ---- Executors ----------------------------------------------------------------------------

int32_t GUISystem::doOpenView(const QString& viewName, const QVariantMap& properties)
{
    QVariantMap viewProperties = properties;
    ViewCourse& viewCourse = courseOfView(viewName);
    if (viewCourse.isNull())
        return kResultFailed;
    ViewLayer& viewLayer = layerOfView(viewName);
    if (viewLayer.isNull())
        return kResultFailed;
    ViewHolder* viewHolder = holder(viewName);
    if (viewHolder == nullptr)
        return kResultFailed;

    if (viewLayer.hasView()) {
        viewProperties.insert(kOldViewNameKey, viewLayer.currentView());
        if (doCloseLayer(viewLayer.name(), QString()) < 0)
            return kResultFailed;
    }
    if (!viewHolder->canOpen(viewProperties))
        return kResultFailed;
    if (viewHolder->createInstance() < 0) {
        K_DBGBRK();
        return kResultFailed;
    }
    // Recorded before the view opens: a view that then fails to open stays recorded.
    viewLayer.setCurrentView(viewName);
    QRect rect;
    viewLayer.centeredRect(rect, viewHolder->viewInfo().size());
    raiseCourse(viewCourse);
    if (viewHolder->openInstance(rect, viewProperties) < 0)
        return kResultFailed;
    onViewOpened(viewLayer.name(), viewName);
    return kResultOk;
}

int32_t GUISystem::doCloseLayer(const QString& layerName, const QString& viewName)
{
    ViewLayer& viewLayer = layer(layerName);
    if (viewLayer.isNull())
        return kResultFailed;
    if (!viewLayer.hasView())
        return kResultOk;
    if (!viewName.isEmpty() && viewName != viewLayer.currentView())
        return kResultFailed;
    const QString shownView = viewLayer.currentView();
    ViewHolder* viewHolder = holder(shownView);
    if (viewHolder == nullptr)
        return kResultFailed;
    ViewCourse& viewCourse = courseOfLayer(layerName);
    if (viewCourse.isNull() || !viewHolder->canClose())
        return kResultFailed;

    QStringList children;
    viewCourse.childLayers(children, layerName);
    if (canCloseLayers(children, layerName) >= 0) {
        int32_t childResults = kResultOk;
        for (const QString& child : children)
            childResults |= doCloseLayer(child, QString());
        if (childResults < 0) {
            K_DBGBRK();
            return kResultFailed;
        }
    }
    if (viewHolder->closeInstance() < 0)
        return kResultFailed;
    // Cleared even when the view keeps itself open for a closing animation.
    viewLayer.clearCurrentView();
    onViewClosed(layerName, shownView);
    return kResultOk;
}

template <typename Visitor> int32_t GUISystem::forEachOpenView(Visitor visit)
{
    int32_t results = kResultOk;
    for (const ViewCourse* eachCourse : m_courses) {
        for (const ViewLayer* eachLayer : eachCourse->layers()) {
            if (!eachLayer->hasView())
                continue;
            ViewHolder* viewHolder = holder(eachLayer->currentView());
            if (viewHolder != nullptr)
                results |= visit(*viewHolder);
        }
    }
    return results < 0 ? kResultFailed : kResultOk;
}

int32_t GUISystem::doRefreshView(const QString& viewName)
{
    if (viewName.isNull())
        return forEachOpenView([](ViewHolder& viewHolder) { return viewHolder.refreshInstance(); });
    const ViewLayer& viewLayer = layerOfView(viewName);
    if (viewLayer.isNull())
        return kResultFailed;
    if (viewLayer.currentView() != viewName)
        return kResultOk;
    ViewHolder* viewHolder = holder(viewName);
    if (viewHolder == nullptr)
        return kResultOk;
    return viewHolder->refreshInstance() < 0 ? kResultFailed : kResultOk;
}

int32_t GUISystem::doNotifyView(const QVariantMap& properties, const QString& layerName, const QString& viewName)
{
    const ViewLayer& viewLayer = layer(layerName);
    if (viewLayer.isNull()) {
        return forEachOpenView([&properties](ViewHolder& viewHolder) { return viewHolder.notifyInstance(properties); });
    }
    if (!viewLayer.hasView() || (!viewName.isEmpty() && viewName != viewLayer.currentView()))
        return kResultFailed;
    ViewHolder* viewHolder = holder(viewLayer.currentView());
    if (viewHolder == nullptr || courseOfLayer(layerName).isNull())
        return kResultFailed;
    return viewHolder->notifyInstance(properties) < 0 ? kResultFailed : kResultOk;
}

int32_t GUISystem::raiseCourse(ViewCourse& course)
{
    QWidget* window = course.window();
    if (course.isNull() || window == nullptr) {
        K_DBGBRK();
        return kResultFailed;
    }
    window->setUpdatesEnabled(false);
    for (const ViewLayer* eachLayer : course.layers()) {
        if (!eachLayer->hasView())
            continue;
        const ViewHolder* viewHolder = holder(eachLayer->currentView());
        if (viewHolder != nullptr && viewHolder->instance() != nullptr)
            viewHolder->instance()->raise();
    }
    window->setUpdatesEnabled(true);
    return kResultOk;
}

int32_t GUISystem::canCloseLayers(const QStringList&, const QString&)
{
    return kResultOk;
}

int32_t GUISystem::onViewOpened(const QString&, const QString&)
{
    return kResultOk;
}

int32_t GUISystem::onViewClosed(const QString&, const QString&)
{
    return kResultOk;
}

// ---- Events and panel routing -------------------------------------------------------------

bool GUISystem::event(QEvent* event)
{
    if (event == nullptr)
        return false;
    if (m_closing)
        return QObject::event(event);
    const GUIEventTypes& types = GUIEventTypes::instance();
    const QEvent::Type type = event->type();
    if (type == types.discarded)
        return true;
    if (types.isRoutedPanel(type)) {
        auto* panelEvent = dynamic_cast<HUIEvent*>(event);
        return panelEvent != nullptr ? routePanelEvent(panelEvent) : QObject::event(event);
    }
    if (types.isRequest(type)) {
        executeRequest(event);
        return true;
    }
    return QObject::event(event);
}

void GUISystem::executeRequest(QEvent* event)
{
    if (auto* open = dynamic_cast<GUIOpenViewEvent*>(event))
        doOpenView(open->viewName(), open->properties());
    else if (auto* refresh = dynamic_cast<GUIRefreshViewEvent*>(event))
        doRefreshView(refresh->viewName());
    else if (auto* close = dynamic_cast<GUICloseViewEvent*>(event))
        doCloseLayer(close->layerName(), close->viewName());
    else if (auto* notification = dynamic_cast<GUINotificationEvent*>(event))
        doNotifyView(notification->properties(), notification->layerName(), notification->viewName());
}

bool GUISystem::routePanelEvent(HUIEvent* event)
{
    const PanelId& id = event->panelId();
    const int group = id.group();
    ViewCourse& target = group < m_courses.size() ? *m_courses.at(group) : NullViewCourse::instance();
    switch (id.kind()) {
    case PanelId::kKindSystem:
        return handleOwnPanelEvent(event);
    case PanelId::kKindViews:
        if (!target.isNull() && offerToViews(event, target))
            return true;
        break;
    case PanelId::kKindFocusWidget: {
        QWidget* window = target.window();
        QWidget* focus = window != nullptr ? window->focusWidget() : nullptr;
        if (focus != nullptr)
            return QCoreApplication::sendEvent(focus, event);
        break;
    }
    default:
        break;
    }
    return QObject::event(event);
}

bool GUISystem::offerToViews(HUIEvent* event, const ViewCourse& course)
{
    const QList<ViewLayer*>& layers = course.layers();
    for (int i = layers.size() - 1; i >= 0; --i) {
        const ViewLayer* eachLayer = layers.at(i);
        if (!eachLayer->hasView())
            continue;
        const ViewHolder* viewHolder = holder(eachLayer->currentView());
        if (viewHolder != nullptr && viewHolder->instance() != nullptr
            && QCoreApplication::sendEvent(viewHolder->instance(), event))
            return true;
    }
    return false;
}

bool GUISystem::handleOwnPanelEvent(HUIEvent* event)
{
    const GUIEventTypes& types = GUIEventTypes::instance();
    const QEvent::Type type = event->type();
    if (type == types.encoder) {
        auto* encoder = dynamic_cast<HUIEncoderEvent*>(event);
        return encoder != nullptr && panelEncoderEvent(encoder);
    }
    if (type == types.potentiometer)
        return panelPotentiometerEvent(event);
    if (type == types.touchSensePress)
        return panelTouchSensePressEvent(event);
    if (type == types.touchSenseRelease)
        return panelTouchSenseReleaseEvent(event);
    auto* button = dynamic_cast<HUIButtonEvent*>(event);
    if (button == nullptr)
        return false;
    if (type == types.buttonPress)
        return panelButtonPressEvent(button);
    if (type == types.buttonA)
        return panelButtonEventA(button);
    if (type == types.buttonB)
        return panelButtonEventB(button);
    return panelButtonReleaseEvent(button);
}

bool GUISystem::panelEncoderEvent(HUIEncoderEvent*)
{
    return false;
}

bool GUISystem::panelPotentiometerEvent(HUIEvent*)
{
    return false;
}

bool GUISystem::panelTouchSensePressEvent(HUIEvent*)
{
    return false;
}

bool GUISystem::panelTouchSenseReleaseEvent(HUIEvent*)
{
    return false;
}

bool GUISystem::panelButtonPressEvent(HUIButtonEvent*)
{
    return false;
}

bool GUISystem::panelButtonEventA(HUIButtonEvent*)
{
    return false;
}

bool GUISystem::panelButtonEventB(HUIButtonEvent*)
{
    return false;
}

bool GUISystem::panelButtonReleaseEvent(HUIButtonEvent*)
{
    return false;
}

} // namespace UIWidgets
