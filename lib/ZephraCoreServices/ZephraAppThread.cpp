/*
 * Gives model-using threads their common behaviour: it follows three shared states, opens and
 * closes the facades with the model, and spreads user events over virtual handlers.
 * onChangeSystemInfo compares each state read with the last one seen, so handlers run on real
 * changes only. The remembered states begin at 0, so a first report of 0 triggers nothing. Derived
 * threads override the handlers they need.
 */
#include "ZephraCoreServices/ZephraAppThread.h"

#include "klib/KVariant.h"
#include "klib/Report.h"

namespace ZEPHRA {

namespace {

    constexpr int32_t kOk = 0;
    constexpr const char* kMMSState = "MMSState";
    constexpr const char* kProductState = "ProductState";
    constexpr const char* kRunMode = "RunMode";

} // namespace

ZephraAppThread::ZephraAppThread(uint32_t messageRingLength)
    : TMS::AbstractThread(messageRingLength)
{
}

int32_t ZephraAppThread::onTimer(int32_t, uint32_t)
{
    return kOk;
}

ZephraAppThread::~ZephraAppThread() = default;

int32_t ZephraAppThread::onInitialize(const TMS::ParameterMap& parameters)
{
    // The facades get the thread's name and logger here, before the base class initializes.
    m_Facades.initialize(getName(), &getLogger());
    return TMS::AbstractThread::onInitialize(parameters);
}

// Callers pass the last known value as the fallback, so a failed read looks like no change.
int32_t ZephraAppThread::readState(const char* name, int32_t fallback)
{
    KVariant value;
    return getSystemInfo(value, name, 0) < 0 ? fallback : value.getInteger();
}

int32_t ZephraAppThread::onChangeSystemInfo()
{
    const int32_t result = TMS::AbstractThread::onChangeSystemInfo();
    if (isSystemInfoChanged(kMMSState, 0, true)) {
        const int32_t state = readState(kMMSState, m_MMSState);
        if (state != m_MMSState) {
            // Stored before the handler runs; the handler's result is not used.
            m_MMSState = state;
            onFacadeControl(state);
        }
    }
    // Both questions are asked before they are combined. Written directly into the condition, the
    // second would be skipped whenever the first is true.
    const bool productChanged = isSystemInfoChanged(kProductState, 0, true);
    const bool runModeChanged = isSystemInfoChanged(kRunMode, 0, true);
    if (productChanged || runModeChanged) {
        const int32_t productState = readState(kProductState, m_ProductState);
        const int32_t runMode = readState(kRunMode, m_RunMode);
        if (productState != m_ProductState || runMode != m_RunMode) {
            m_ProductState = productState;
            m_RunMode = runMode;
            // Going from state 0 to 1 with run mode 2 calls onRun(2) once, even if both items
            // changed together. A later run mode of 1 calls onRun(1), and leaving state 1 calls
            // nothing.
            if (productState == 1)
                onRun(runMode);
        }
    }
    return result;
}

int32_t ZephraAppThread::onUserEvent(uint32_t bit)
{
    switch (bit) {
    case kModelChanged:
        return onModelChanged();
    case kRecalled:
        return onRecalled();
    case kSceneListChanged:
        return onSceneListChanged();
    case kLibraryListChanged:
        return onLibraryListChanged();
    case kFileListChanged:
        return onFileListChanged();
    case kProjectChanged:
        return onProjectChanged();
    case kSceneEditReset:
        return onSceneEditReset();
    case kNetworkSettingsChanged:
        return onNetworkSettingsChanged();
    case kUserAccessChanged:
        return onUserAccessChanged();
    case kLibraryListsRefreshed:
        return onLibraryListsRefreshed();
    default:
        break;
    }
    // Numbers 10 to 15 have no handler and fall through to the log below, yet still answer 0.
    if (bit >= kFirstFreeEvent)
        return onOtherEvent(bit);
    K_DBGBRK();
    log("[E] ZephruAppThread::onReceiveEvent - unknown event ID = %d\n", static_cast<int>(bit));
    K_DBGBRK();
    return kOk;
}

int32_t ZephraAppThread::onReceiveMessage(const TMS::AbstractMessage& message)
{
    return TMS::AbstractThread::onReceiveMessage(message);
}

int32_t ZephraAppThread::onFinalize()
{
    const int32_t finalized = TMS::AbstractThread::onFinalize();
    // Runs even if the base class failed, and also covers a thread that ends without having seen
    // the releasing state.
    const int32_t released = m_Facades.releaseFacade();
    if (finalized < 0 || released < 0)
        K_DBGBRK();
    // A negative result keeps its sign bit through the OR, so a failure of either step leaves the
    // sum of both negative.
    return finalized | released;
}

int32_t ZephraAppThread::onRun(int32_t)
{
    return kOk;
}

// An override that still wants the facades opened and closed has to call this one.
int32_t ZephraAppThread::onFacadeControl(int32_t mmsState)
{
    if (mmsState == kModelBuilt)
        m_Facades.buildFacade(1, kSubscriptionKind, 0, false);
    else if (mmsState == kModelReleasing)
        m_Facades.releaseFacade();
    return kOk;
}

// Like the handlers below, it does nothing and answers 0, so a derived thread can leave out events
// it has no use for.
int32_t ZephraAppThread::onModelChanged()
{
    return kOk;
}

int32_t ZephraAppThread::onRecalled()
{
    return kOk;
}

int32_t ZephraAppThread::onSceneListChanged()
{
    return kOk;
}

int32_t ZephraAppThread::onLibraryListChanged()
{
    return kOk;
}

int32_t ZephraAppThread::onLibraryListsRefreshed()
{
    return kOk;
}

int32_t ZephraAppThread::onFileListChanged()
{
    return kOk;
}

int32_t ZephraAppThread::onProjectChanged()
{
    return kOk;
}

int32_t ZephraAppThread::onSceneEditReset()
{
    return kOk;
}

int32_t ZephraAppThread::onNetworkSettingsChanged()
{
    return kOk;
}

int32_t ZephraAppThread::onUserAccessChanged()
{
    return kOk;
}

int32_t ZephraAppThread::onOtherEvent(uint32_t)
{
    return kOk;
}

} // namespace ZEPHRA
