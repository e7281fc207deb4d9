// tz8-devicecontrol-probe: starts the thread tree with "DeviceControl" in the working folder
// (which holds "SystemSetting.ini"), prints every debug-console line, waits for the model to be
// announced and releases the tree again.
//   tz8-devicecontrol-probe [--mixer-type 5|6]
// Exit 0 after "MMSState=0"; 1 when the model is not announced within 30 s or the tree fails;
// 2 for a bad command line.

#include "MMSFunc/config/mmsf_ConsoleStorageBinding.h"
#include "TMS/AbstractMessage.h"
#include "TMS/SystemThread.h"
#include "TMS/tms.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraCore/ZephraSystemInfoItems.h"
#include "ZephraCoreServices/ZephraInitialValues.h"
#include "ZephraDeviceControl/ZephraDeviceControlThread.h"
#include "klib/DebugConsole.h"
#include "klib/KVariant.h"
#include "os/os.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr uint32_t kAnnounceTimeoutMs = 30000;
constexpr uint32_t kPollMs = 10;

class StandardOutput : public DBGC::IConsoleOutput {
public:
    int32_t write(const char* text, uint32_t length) override
    {
        std::fwrite(text, 1, length, stdout);
        std::fflush(stdout);
        return 0;
    }
};

// The root "System": declares the system information and adds "DeviceControl" at its stage.
class ProbeRoot : public TMS::SystemThread {
public:
    explicit ProbeRoot(ZEPHRA::ZephraDeviceControlThread& deviceControl)
        : SystemThread(1)
        , m_DeviceControl(deviceControl)
    {
    }
    ~ProbeRoot() override { release(); }

    // As every thread of the tree hears it.
    int32_t mmsState()
    {
        KVariant value;
        return getOwnSystemInfo().getValue(value, "MMSState", 0) < 0 ? -1 : value.getInteger();
    }

protected:
    int32_t onInitialize(const TMS::ParameterMap& parameters) override
    {
        const int32_t result = SystemThread::onInitialize(parameters);
        ZEPHRA::declareSystemInfoItems(*this);
        if (m_DeviceControl.initializeThread() != 0 || addChildThread(&m_DeviceControl) != 0)
            log("[E] tz8-devicecontrol-probe - Cannot add 'DeviceControl'!\n");
        return result;
    }

private:
    ZEPHRA::ZephraDeviceControlThread& m_DeviceControl;
};

int32_t parseMixerType(int argc, char** argv)
{
    if (argc == 1)
        return 5;
    if (argc == 3 && std::strcmp(argv[1], "--mixer-type") == 0
        && (std::strcmp(argv[2], "5") == 0 || std::strcmp(argv[2], "6") == 0))
        return argv[2][0] - '0';
    return -1;
}

// Every stage runs, then the root itself runs (and so passes system information on), then the
// model is announced; all within the one time limit.
bool waitForModel(ProbeRoot& root)
{
    bool started = false;
    for (uint32_t waited = 0; waited < kAnnounceTimeoutMs; waited += kPollMs) {
        if (!started && root.getPhase() == TMS::SystemThread::PHASE_RUNNING)
            started = root.start(TMS::AbstractMessage::emptyParameters()) == 0;
        if (started && root.mmsState() == 1)
            return true;
        osSleep(kPollMs);
    }
    return false;
}

int run(int32_t mixerType)
{
    StandardOutput output;
    DBGC::ConsoleChannels& console = DBGC::ConsoleChannels::getInstance();
    console.setUp();
    console.setOutputOn(true);
    console.addOutput(&output);

    ZEPHRA::ZephraProductInfo& product = ZEPHRA::ZephraProductInfo::getInstance();
    std::FILE* settings = std::fopen("SystemSetting.ini", "rb");
    if (settings)
        std::fclose(settings);
    // The console's storage implementations, as the program binds them before any list exists.
    MMSFUNC::bindConsoleStorage();
    ZEPHRA::installInitialValues();
    if (!settings || product.initialize() != 0 || product.setMixerType(mixerType) != 0) {
        std::printf("tz8-devicecontrol-probe: cannot read \"SystemSetting.ini\" in the working folder\n");
        return 1;
    }
    int exitCode = 1;
    {
        ZEPHRA::ZephraDeviceControlThread deviceControl;
        ProbeRoot root(deviceControl);
        if (root.initialize("System", 0, 0, 20000, 20000, 100, 100, TMS::AbstractMessage::emptyParameters()) == 0
            && waitForModel(root)) {
            std::printf("MMSState=1\n");
            std::fflush(stdout);
            root.release();
            if (deviceControl.getPublishedModelState() == 0) {
                std::printf("MMSState=0\n");
                exitCode = 0;
            }
        } else {
            std::printf("tz8-devicecontrol-probe: the model was not announced\n");
        }
        root.release();
    }
    std::fflush(stdout);
    console.removeOutput(&output);
    product.finalize();
    return exitCode;
}

} // namespace

int main(int argc, char** argv)
{
    const int32_t mixerType = parseMixerType(argc, argv);
    if (mixerType < 0) {
        std::fprintf(stderr, "usage: tz8-devicecontrol-probe [--mixer-type 5|6]\n");
        return 2;
    }
    if (tmsInitialize() != 0) {
        std::fprintf(stderr, "tz8-devicecontrol-probe: the thread system does not start\n");
        return 1;
    }
    const int exitCode = run(mixerType);
    tmsFinalize();
    return exitCode;
}
