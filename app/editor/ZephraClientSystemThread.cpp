#include "editor/ZephraClientSystemThread.h"

#include "TMS/AbstractMessage.h"
#include "ZephraCore/ZephraSystemInfoItems.h"
#include "ZephraDeviceControl/ZephraShowRecovery.h"
#include "klib/KVariant.h"

namespace ZEPHRA {

namespace {

    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
    constexpr const char* kProductState = "ProductState";
    constexpr const char* kMMSState = "MMSState";
    constexpr const char* kGUIState = "GUIState";

} // namespace

ZephraClientSystemThread::ZephraClientSystemThread()
    : TMS::SystemThread(kRingLength)
{
}

ZephraClientSystemThread::~ZephraClientSystemThread()
{
    // Before the children go: a root never initialised has nothing to release.
    if (getTaskId() != kNoId)
        release();
}

int32_t ZephraClientSystemThread::initializeRoot()
{
    return initialize(
        kName, kPriority, 0, kStackSize, kHeapSize, kLogLines, kTickMs, TMS::AbstractMessage::emptyParameters());
}

int32_t ZephraClientSystemThread::onInitialize(const TMS::ParameterMap& parameters)
{
    if (declareSystemInfoItems(*this) != 0)
        return kFailed;
    // The main window tells what a start brought back in a box of its own.
    ZephraShowRecovery::setToldByHost(true);
    initializeChildren();
    return TMS::SystemThread::onInitialize(parameters);
}

void ZephraClientSystemThread::initializeChildren()
{
    const Child children[] = {
        { &m_DebugConsole, kDebugConsoleName, kDebugConsoleStage },
        { &m_DeviceControl, ZephraDeviceControlThread::kThreadName, ZephraDeviceControlThread::kStartStage },
        { &m_GUIBridge, ZephraGUIBridgeThread::kName, ZephraGUIBridgeThread::kStartStage },
        { &m_Sync, kSyncName, kSyncStage },
    };
    // A child that fails has logged why; the others start all the same.
    for (const Child& child : children) {
        child.thread->initialize(child.name, kPriority, child.stage, kStackSize, kHeapSize, kLogLines, kTickMs,
            TMS::AbstractMessage::emptyParameters());
    }
    for (const Child& child : children) {
        if (addChildThread(child.thread) != 0)
            log("[E] ZephraClientSystemThread[%s]::onInitialize - Cannot add thread[%s]!\n", getName(), child.name);
    }
}

int32_t ZephraClientSystemThread::readState(const char* name)
{
    KVariant value;
    return getSystemInfo(value, name, 0) == 0 ? value.getInteger() : -1;
}

int32_t ZephraClientSystemThread::onChangeSystemInfo()
{
    const int32_t result = TMS::SystemThread::onChangeSystemInfo();
    // Each flag is cleared as it is asked; asking stops at the first changed one.
    if (!isSystemInfoChanged(kProductState, 0, true) && !isSystemInfoChanged(kMMSState, 0, true)
        && !isSystemInfoChanged(kGUIState, 0, true))
        return result;
    if (readState(kProductState) == 0 && readState(kMMSState) == 1 && readState(kGUIState) == 1) {
        setSystemInfo(kProductState, 0, KVariant(static_cast<uint32_t>(1)));
        commitSystemInfo();
    }
    return result;
}

} // namespace ZEPHRA
