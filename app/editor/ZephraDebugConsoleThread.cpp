/*
 * Connects a debug console thread to the two places it can be used from. The constructor joins the
 * thread's window channel to the GUI system's window by two signals, output one way and keys the
 * other, if that window exists by then. Later, onChangeSystemInfo() starts or stops the TCP
 * console when the wanted state differs from m_EtherConsoleRunning.
 */
#include "editor/ZephraDebugConsoleThread.h"

#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraGUI/Common/widget_GUISystemLookup.h"
#include "ZephraGUI/ZephraDebugConsoleWindow.h"
#include "ZephraGUI/ZephraGUISystem.h"
#include "dbgc/modules/dbgc_ModuleTable.h"
#include "klib/KVariant.h"

namespace ZEPHRA {

namespace {

    constexpr const char* kDebugState = "DebugState";

} // namespace

ZephraDebugConsoleThread::ZephraDebugConsoleThread()
    : ZephraDebugConsoleThread(DBGC::LowIOEtherServer::kDefaultPort,
        ZephraProductInfo::getInstance().getDebugConsoleAddress().c_str())
{
}

ZephraDebugConsoleThread::ZephraDebugConsoleThread(uint16_t port, const char* address)
    : DBGC::DebugConsoleThread(DBGC::consoleModules(), DBGC::kConsoleModuleCount, port, address)
{
    connectWindow();
}

ZephraDebugConsoleThread::~ZephraDebugConsoleThread()
{
    if (getTaskId() != kNoId)
        release();
}

void ZephraDebugConsoleThread::connectWindow()
{
    auto* guiSystem = dynamic_cast<ZephraGUISystem*>(findGUISystem());
    ZephraDebugConsoleWindow* window = guiSystem != nullptr ? guiSystem->debugConsoleWindow() : nullptr;
    if (window == nullptr)
        return;
    DBGC::LowIOQtGUI& channel = windowChannel();
    QObject::connect(&channel, &DBGC::LowIOQtGUI::sendString, window, &ZephraDebugConsoleWindow::output);
    QObject::connect(window, &ZephraDebugConsoleWindow::keyInput, &channel, &DBGC::LowIOQtGUI::onKeyInput);
}

int32_t ZephraDebugConsoleThread::onChangeSystemInfo()
{
    const int32_t result = DBGC::DebugConsoleThread::onChangeSystemInfo();
    if (!isSystemInfoChanged(kDebugState, 0, true))
        return result;
    KVariant value;
    if (getSystemInfo(value, kDebugState, 0) != 0)
        return result;
    // Any non-zero value counts as on, so a change from 1 to 2 ends at the next test and starts
    // nothing twice.
    const bool running = value.getInteger() != 0;
    if (running == m_EtherConsoleRunning)
        return result;
    // Set whatever the call below returns: after a failed start, a zero must come before another
    // start is tried.
    m_EtherConsoleRunning = running;
    // Each logs its own failure.
    if (running)
        startEtherConsole();
    else
        stopEtherConsole();
    return result;
}

} // namespace ZEPHRA
