#pragma once

#include "UI/GUISystem/gui_GUISystem.h"
#include "UI/GUISystem/gui_ViewCourse.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "UI/GUISystem/gui_Window.h"

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

// Runs the event loop until the condition holds; false when it did not within `maxMs`.
bool spinUntil(const std::function<bool()>& condition, int maxMs = 30000);

// Registers the compiled-in pictures once.
void ensureArtwork();

// The 800 x 480 console course of a GUI system, shown in its window, with the main, navigation,
// channel-view, pop-in, system-message and confirmation layers; the GUI system becomes the
// application's "GUISystem" while it lives.
class ConsoleScreen {
public:
    explicit ConsoleScreen(UIWidgets::GUISystem& guiSystem);
    ~ConsoleScreen();
    ConsoleScreen(const ConsoleScreen&) = delete;
    ConsoleScreen& operator=(const ConsoleScreen&) = delete;

    UIWidgets::Window& window() { return *m_window; }
    QWidget& screen() { return m_window->centralPAWidget(); }

private:
    UIWidgets::GUISystem& m_guiSystem;
    std::unique_ptr<UIWidgets::Window> m_window;
    UIWidgets::ViewCourse m_course;
    std::vector<std::unique_ptr<UIWidgets::ViewLayer>> m_layers;
};

// A GUI system that records layer closings and view openings instead of running them.
class ClosingRecorder : public UIWidgets::GUISystem {
public:
    ClosingRecorder();
    int32_t closeView(const QString& layerName, const QString& viewName, bool post) override;
    int32_t openView(const QString& viewName, const QVariantMap& properties, bool post) override;
    int32_t refreshView(const QString& viewName, bool post) override;
    // How many closings named this layer and view, posted or not.
    size_t count(const char* layerName, const char* viewName, bool post) const;

    struct Closing {
        QString layerName;
        QString viewName;
        bool post;
    };
    std::vector<Closing> closings;
    struct Opening {
        QString viewName;
        QVariantMap properties;
        bool post;
    };
    std::vector<Opening> openings;
    struct Refreshing {
        QString viewName;
        bool post;
    };
    std::vector<Refreshing> refreshings;
};
