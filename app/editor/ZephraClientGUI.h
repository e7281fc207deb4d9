#pragma once

#include "UI/GUISystem/gui_ViewCourse.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "ZephraCore/services/ZephraFacadeCollection.h"
#include "ZephraGUI/ZephraGUISystem.h"
#include "editor/IEditorConnectionHost.h"

#include <array>
#include <cstdint>

namespace ZEPHRA {

class ZephraClientWindow;

// The editor's GUI controller: the console GUI system with the editor's main window, the view
// course "EditorCourse" (course 0) over the 1280 x 782 editor area and "MainCourse" (course 1)
// over the 800 x 480 console screen, their layers and one view holder per view name. Built
// once after the model choice; on return the main window shows the opening splash. GUI thread.
class ZephraClientGUI : public ZephraGUISystem, public IEditorConnectionHost {
    Q_OBJECT
public:
    static constexpr int32_t kLayerCount = 11;

    ZephraClientGUI();
    ~ZephraClientGUI() override;

    // The console GUI system's attach, then the controller's own facades named "GUIEDITOR".
    // 0x80000000 when a thread is attached already.
    int32_t attachSystemThread(TMS::AbstractThread* systemThread, TMS::ThreadLogger* logSink) override;
    // Main window, courses, layers and view holders; 0x80000000 when the window cannot be made.
    int32_t initialise() override;
    // Mode 0 opens the opening splash.
    int32_t setGUIMode(int32_t mode) override;

    // The connection views' host.
    int32_t setMenuEnabled(bool enabled) override;
    int32_t getMainWindowSize(QSize& size) const override;
    QString getNetworkInterfaceName(const QString& systemName) const override;
    QString networkInterfaceName() const override { return m_networkInterfaceName; }
    void setNetworkInterfaceName(const QString& systemName) { m_networkInterfaceName = systemName; }
    QString connectedDeviceName() const override { return m_connectedDeviceName; }
    void setConnectedDeviceName(const QString& name) override { m_connectedDeviceName = name; }

    // A change of "EditorState" is told to the connection views as {"_EditorState": state}.
    void onChangeSystemInfo() override;
    // "Disconnected" with a "Reason" is told to the connection views as {"_DisconnectedReason": reason}.
    void onReceiveMessage(TMS::AbstractMessage message) override;

    ZephraClientWindow* mainWindow() const { return m_mainWindow; }
    ZephraFacadeCollection& editorFacades() { return m_editorFacades; }

public slots:
    // Stores the window geometry and writes the settings file, then the console GUI system's
    // handling, which releases "System".
    int32_t onCloseLastWindow() override;

private:
    void notifyConnectionViews(const QVariantMap& properties);
    void buildConsoleCourse();
    void buildEditorCourse();

    ZephraClientWindow* m_mainWindow = nullptr;
    UIWidgets::ViewCourse m_consoleCourse;
    std::array<UIWidgets::ViewLayer, kLayerCount> m_consoleLayers;
    UIWidgets::ViewCourse m_editorCourse;
    std::array<UIWidgets::ViewLayer, kLayerCount> m_editorLayers;
    ZephraFacadeCollection m_editorFacades;
    QString m_networkInterfaceName;
    QString m_connectedDeviceName;
    int32_t m_editorState = 0;
};

} // namespace ZEPHRA
