#pragma once

#include "TMS/AbstractThread.h"
#include "ZephraCoreServices/ZephraFacadeCollection.h"

#include <cstdint>

namespace ZEPHRA {

// The base of every console-core thread that uses the model: follows "MMSState", "ProductState"
// and "RunMode", opens its facades when the model is built and closes them before it is
// released, and turns the numbered user events into one handler each. Runs on its own thread.
class ZephraAppThread : public TMS::AbstractThread {
public:
    // Numbered user events.
    enum Event : uint32_t {
        kModelChanged = 0,
        kRecalled = 1,
        kSceneListChanged = 2,
        kLibraryListChanged = 3,
        kFileListChanged = 4,
        kProjectChanged = 5,
        kSceneEditReset = 6,
        kNetworkSettingsChanged = 7,
        kUserAccessChanged = 8,
        kLibraryListsRefreshed = 9,
        kFirstFreeEvent = 16,
    };
    // "MMSState" values.
    enum MMSState : int32_t { kNoModel = 0, kModelBuilt = 1, kModelReleasing = 2 };
    static constexpr uint32_t kSubscriptionKind = 6;

    explicit ZephraAppThread(uint32_t messageRingLength);
    int32_t onTimer(int32_t timerId, uint32_t count) override;
    ~ZephraAppThread() override;

    ZephraFacadeCollection& getFacadeCollection() { return m_Facades; }

protected:
    int32_t onInitialize(const TMS::ParameterMap& parameters) override;
    int32_t onChangeSystemInfo() override;
    int32_t onUserEvent(uint32_t bit) override;
    int32_t onReceiveMessage(const TMS::AbstractMessage& message) override;
    int32_t onFinalize() override;

    // The product state is 1 and it or the run mode changed.
    virtual int32_t onRun(int32_t runMode);
    // 1 opens the facades, 2 closes them, anything else does nothing; 0.
    virtual int32_t onFacadeControl(int32_t mmsState);
    virtual int32_t onModelChanged();
    virtual int32_t onRecalled();
    virtual int32_t onSceneListChanged();
    virtual int32_t onLibraryListChanged();
    virtual int32_t onLibraryListsRefreshed();
    virtual int32_t onFileListChanged();
    virtual int32_t onProjectChanged();
    virtual int32_t onSceneEditReset();
    virtual int32_t onNetworkSettingsChanged();
    virtual int32_t onUserAccessChanged();
    // Events 16 to 31.
    virtual int32_t onOtherEvent(uint32_t eventId);

private:
    int32_t readState(const char* name, int32_t fallback);

    int32_t m_ProductState = 0;
    int32_t m_RunMode = 0;
    int32_t m_MMSState = 0;
    ZephraFacadeCollection m_Facades;
};

} // namespace ZEPHRA
