#pragma once

#include "TMS/SystemThread.h"
#include "ZephraDeviceControl/ZephraDeviceControlThread.h"
#include "ZephraGUI/ZephraGUIBridgeThread.h"
#include "editor/ZephraClientSyncThread.h"
#include "editor/ZephraDebugConsoleThread.h"

#include <cstdint>

namespace ZEPHRA {

// "System": the root of the editor's message threads. It declares the shared system
// information, brings up its four children stage by stage ("DebugConsole" 1, "DeviceControl" 2,
// "GUIBridge" 3, "Sync" 4) and raises "ProductState" to 1 once the model ("MMSState") and the
// GUI ("GUIState") are both up. Built on the GUI thread after the GUI system, which the bridge
// looks up when it is made; its hooks run on its own task.
class ZephraClientSystemThread : public TMS::SystemThread {
public:
    static constexpr const char* kName = "System";
    static constexpr uint32_t kRingLength = 1;
    // Every thread of the tree, the root included, is made with these.
    static constexpr uint16_t kPriority = 0;
    static constexpr uint32_t kStackSize = 20000;
    static constexpr uint32_t kHeapSize = 20000;
    static constexpr uint32_t kLogLines = 100;
    static constexpr uint32_t kTickMs = 100;

    static constexpr const char* kDebugConsoleName = "DebugConsole";
    static constexpr uint8_t kDebugConsoleStage = 1;
    static constexpr const char* kSyncName = "Sync";
    static constexpr uint8_t kSyncStage = 4;

    ZephraClientSystemThread();
    // Releases the tree unless the GUI system has done so, then the children go, "Sync" first.
    ~ZephraClientSystemThread() override;

    // Creates and starts the root's task (start stage 0); the result of initialize. The task
    // then declares the items and initialises the children while the caller goes on.
    int32_t initializeRoot();

protected:
    // 0x80000000 when the items cannot be declared: then no child is initialised.
    int32_t onInitialize(const TMS::ParameterMap& parameters) override;
    int32_t onChangeSystemInfo() override;

private:
    struct Child {
        TMS::AbstractThread* thread;
        const char* name;
        uint8_t stage;
    };

    void initializeChildren();
    int32_t readState(const char* name);

    // Constructed in start order, destroyed the other way round.
    ZephraDebugConsoleThread m_DebugConsole;
    ZephraDeviceControlThread m_DeviceControl;
    ZephraGUIBridgeThread m_GUIBridge;
    ZephraClientSyncThread m_Sync;
};

} // namespace ZEPHRA
