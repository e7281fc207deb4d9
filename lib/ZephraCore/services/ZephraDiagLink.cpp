/*
 * Maps diagnostic command names to numbers and records what would be sent back to the diagnosis.
 * The device-control side calls diagLink, which gives the installed messenger or else the one
 * process-wide recorder. Results and messages collect in the recorder under its mutex until they
 * are taken.
 */
#include "ZephraCore/services/ZephraDiagLink.h"

#include <atomic>
#include <cstring>

namespace ZEPHRA {

namespace {

    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);

    // The position is the command's index, "RTC" being 12, so inserting a name renumbers those
    // after it.
    constexpr const char* kCommandNames[] = { "VER_PLATFORM", "VER_MAIN", "VER_PCB_TZ", "VER_SUB_PNFD", "VER_FPGA",
        "VER_DSP", "VER_RECORDER", "MAC_ADDRESS", "PRODUCT_TYPE", "USB_CONNECT", "USB_VBUS_OFF", "USB_VBUS_ON", "RTC",
        "BATT", "FAN_OFF", "FAN_ON", "TEMP_SENSOR", "ETHER" };
    constexpr int32_t kCommandCount = static_cast<int32_t>(sizeof kCommandNames / sizeof kCommandNames[0]);

    struct ControlCode {
        const char* name;
        int32_t code;
    };
    constexpr ControlCode kControlCodes[] = { { "DIAG_INIT", IDiagLink::kDiagInit },
        { "DIAG_START", IDiagLink::kDiagStart }, { "ABORT", IDiagLink::kAbort }, { "DIAG_END", IDiagLink::kDiagEnd } };

    std::atomic<IDiagLink*> g_installed { nullptr };

} // namespace

// Names must match exactly, including case. The control codes lie far above the rows, so one
// return value can carry both.
int32_t RecordingDiagLink::diagCommandIndex(const char* commandName)
{
    if (!commandName)
        return -1;
    for (int32_t index = 0; index < kCommandCount; ++index) {
        if (std::strcmp(kCommandNames[index], commandName) == 0)
            return index;
    }
    for (const ControlCode& control : kControlCodes) {
        if (std::strcmp(control.name, commandName) == 0)
            return control.code;
    }
    return -1;
}

int32_t RecordingDiagLink::sendDiagResult(int32_t commandIndex, int32_t sequenceNo, int32_t result, const char* text)
{
    // Control codes are refused here too, since they have no row in the name list.
    if (commandIndex < 0 || commandIndex >= kCommandCount)
        return kFailed;
    std::lock_guard<std::mutex> hold(m_Mutex);
    // A null text is stored as empty, and hasText keeps it apart from a text that really is empty.
    m_Results.push_back({ kCommandNames[commandIndex], sequenceNo, result, text ? text : "", text != nullptr });
    return 0;
}

int32_t RecordingDiagLink::sendDiagMessage(const char* text)
{
    std::lock_guard<std::mutex> hold(m_Mutex);
    m_Messages.emplace_back(text ? text : "");
    return 0;
}

std::vector<RecordingDiagLink::Result> RecordingDiagLink::takeResults()
{
    std::lock_guard<std::mutex> hold(m_Mutex);
    // Moving leaves the member empty, so each result is handed out once. The returned vector is
    // built before the lock is released.
    return std::move(m_Results);
}

std::vector<std::string> RecordingDiagLink::takeMessages()
{
    std::lock_guard<std::mutex> hold(m_Mutex);
    return std::move(m_Messages);
}

RecordingDiagLink& recordingDiagLink()
{
    static RecordingDiagLink standIn;
    return standIn;
}

IDiagLink& diagLink()
{
    // Loaded once, so the pointer tested is the pointer used.
    IDiagLink* installed = g_installed.load();
    return installed ? *installed : recordingDiagLink();
}

// Takes no ownership: the link must outlive its use. The answer is null when no link was installed
// before, not the recorder.
IDiagLink* setDiagLink(IDiagLink* link)
{
    return g_installed.exchange(link);
}

} // namespace ZEPHRA
