#pragma once

#include "UI/GUISystem/gui_GUISystem.h"
#include "UI/GUISystem/gui_View.h"
#include "UI/GUISystem/gui_ViewHolder.h"

#include <QRect>
#include <QSize>
#include <QVariantMap>

#include <map>
#include <string>
#include <vector>

// What the views, holders and the GUI system did, in order ("eventOpen:View_A", "closed:View_A").
using EventLog = std::vector<std::string>;

// Position of the first entry equal to `entry`; -1 when absent.
int indexIn(const EventLog& log, const std::string& entry);

// Answers of the hooks of one view name; panel events answer `takesPanelEvents`.
struct ViewScript {
    int32_t eventOpen = 0;
    int32_t eventRefresh = 0;
    int32_t eventOpened = 0;
    int32_t eventClose = 0;
    int32_t eventClosed = 0;
    int32_t eventNotify = 0;
    bool takesPanelEvents = false;
};

class TestView : public UIWidgets::View {
public:
    TestView(UIWidgets::ViewInfo* info, QWidget* parent, EventLog& log, const ViewScript& script);

    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventRefresh() override;
    int32_t eventOpened() override;
    int32_t eventClose() override;
    int32_t eventClosed() override;
    int32_t eventNotify(const QVariantMap& properties) override;
    bool panelButtonPressEvent(UIWidgets::HUIButtonEvent* event) override;
    bool panelEncoderEvent(UIWidgets::HUIEncoderEvent* event) override;

    QRect openedRect;
    QVariantMap openProperties;
    QVariantMap lastNotification;

private:
    std::string name() const;

    EventLog& m_log;
    const ViewScript& m_script;
};

// A holder whose views are TestViews of a fixed size.
class TestHolder : public UIWidgets::ViewHolder {
public:
    TestHolder(
        const char* layerName, const char* viewName, bool keepInstance, EventLog& log, QSize size = QSize(200, 100));

    bool canOpen(const QVariantMap& properties) override;
    bool canClose() override;
    UIWidgets::View* createView(QWidget* parent) override;

    TestView* testView() const;

    ViewScript script;
    bool allowOpen = true;
    bool allowClose = true;
    bool createNothing = false;
    int created = 0;
    QSize size;

private:
    EventLog& m_log;
};

// Logs its hooks and panel handlers.
class TestGUISystem : public UIWidgets::GUISystem {
public:
    TestGUISystem(EventLog& log, ModelFramework::IModelDataCollection* collection = nullptr);

    int32_t onViewOpened(const QString& layerName, const QString& viewName) override;
    int32_t onViewClosed(const QString& layerName, const QString& viewName) override;
    bool panelButtonPressEvent(UIWidgets::HUIButtonEvent* event) override;
    int32_t canCloseLayers(const QStringList& childLayerNames, const QString& layerName) override;

    void defineId(const QString& name, int32_t value) { setId(name, value); }

    int32_t canCloseLayersAnswer = 0;

private:
    EventLog& m_log;
};
