/*
 * Test doubles for views, their holders and the GUI system, which append to one shared event log
 * so that a test can check the order of calls across objects. A holder creates its views and hands
 * them the log and its own script by reference. The views answer their hooks from that script, so
 * a test can change an answer after the view exists. The log must outlive all of these objects,
 * and a holder must outlive its views.
 */
#include "ViewTestSupport.h"

#include "UI/GUISystem/gui_HUIButtonEvent.h"
#include "UI/GUISystem/gui_HUIEncoderEvent.h"
#include "UI/GUISystem/gui_ViewInfo.h"

#include <algorithm>

// An absent entry gives -1, which is smaller than every real position, so a comparison of two
// positions proves an order only if both entries are present.
int indexIn(const EventLog& log, const std::string& entry)
{
    const auto found = std::find(log.begin(), log.end(), entry);
    return found == log.end() ? -1 : static_cast<int>(found - log.begin());
}

TestView::TestView(UIWidgets::ViewInfo* info, QWidget* parent, EventLog& log, const ViewScript& script)
    : UIWidgets::View(info, parent)
    , m_log(log)
    , m_script(script)
{
    setDebuggable(false);
}

std::string TestView::name() const
{
    return viewInfo()->viewName().toStdString();
}

// The rectangle and properties are stored and the geometry is applied even when the scripted
// answer is a failure code, so a test can inspect them in both cases.
int32_t TestView::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    m_log.push_back("eventOpen:" + name());
    openedRect = rect;
    openProperties = properties;
    setGeometry(rect);
    return m_script.eventOpen;
}

int32_t TestView::eventRefresh()
{
    m_log.push_back("eventRefresh:" + name());
    return m_script.eventRefresh;
}

int32_t TestView::eventOpened()
{
    m_log.push_back("eventOpened:" + name());
    return m_script.eventOpened;
}

int32_t TestView::eventClose()
{
    m_log.push_back("eventClose:" + name());
    return m_script.eventClose;
}

int32_t TestView::eventClosed()
{
    m_log.push_back("eventClosed:" + name());
    return m_script.eventClosed;
}

int32_t TestView::eventNotify(const QVariantMap& properties)
{
    m_log.push_back("eventNotify:" + name());
    lastNotification = properties;
    return m_script.eventNotify;
}

bool TestView::panelButtonPressEvent(UIWidgets::HUIButtonEvent*)
{
    m_log.push_back("button:" + name());
    return m_script.takesPanelEvents;
}

bool TestView::panelEncoderEvent(UIWidgets::HUIEncoderEvent*)
{
    m_log.push_back("encoder:" + name());
    return m_script.takesPanelEvents;
}

TestHolder::TestHolder(const char* layerName, const char* viewName, bool keepInstance, EventLog& log, QSize viewSize)
    : UIWidgets::ViewHolder(nullptr, layerName, viewName, keepInstance)
    , size(viewSize)
    , m_log(log)
{
}

bool TestHolder::canOpen(const QVariantMap&)
{
    return allowOpen;
}

bool TestHolder::canClose()
{
    return allowClose;
}

// Returning before the counter keeps `created` equal to the number of views really made.
UIWidgets::View* TestHolder::createView(QWidget* parent)
{
    if (createNothing)
        return nullptr;
    ++created;
    auto* view = new TestView(&viewInfo(), parent, m_log, script);
    view->resize(size);
    return view;
}

// createView makes nothing but TestViews, so the static cast holds; a null instance stays null.
TestView* TestHolder::testView() const
{
    return static_cast<TestView*>(instance());
}

TestGUISystem::TestGUISystem(EventLog& log, ModelFramework::IModelDataCollection* collection)
    : UIWidgets::GUISystem(collection, nullptr)
    , m_log(log)
{
}

int32_t TestGUISystem::onViewOpened(const QString&, const QString& viewName)
{
    m_log.push_back("opened:" + viewName.toStdString());
    return 0;
}

int32_t TestGUISystem::onViewClosed(const QString&, const QString& viewName)
{
    m_log.push_back("closed:" + viewName.toStdString());
    return 0;
}

// Takes every button event, unlike a TestView, whose answer comes from its script.
bool TestGUISystem::panelButtonPressEvent(UIWidgets::HUIButtonEvent*)
{
    m_log.push_back("button:GUISystem");
    return true;
}

int32_t TestGUISystem::canCloseLayers(const QStringList&, const QString&)
{
    return canCloseLayersAnswer;
}
