#pragma once

#include "lib/comctrl/Core/support/BankFolder.h"
#include "lib/comctrl/Core/support/ShippedModel.h"
#include "lib/comctrl/Core/support/TestConsole.h"

#include "MeterStreamer.h"

#include "comctrl/Core/comctrl_DirectorySynchronizer.h"
#include "comctrl/Core/comctrl_EventMessenger.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace DeviceControl {
class IFacade;
}

// The console end of the "Sync" tests: the shipped model under "Console/", a server unit with
// the editor's component layout on a loopback port, its "Property" set up as a console of
// type "TZ8" with protocol "1.0" and the password digest of "abcd1234", and a task of its own
// that runs its socket events. It answers "SetClientType" with "onSetClientType" unless told
// not to, records every event it receives and, when told to, streams level meters once asked for
// them.
namespace SyncTest {

// Base64 of the MD5 digest of "abcd1234", as the connect popup sends it.
constexpr const char* kPasswordDigest = "4Z1c1a8DeNoF9j+JHHRnrw==";

class SyncTestConsole : public ComControl::IEventExecutor, public ComControl::IUnitConnectObserver {
public:
    // On a free port of 127.0.0.1 unless told otherwise; meters go to the editor's unicast meter
    // port on the same address.
    explicit SyncTestConsole(const std::string& address = "127.0.0.1", uint16_t port = 0);
    ~SyncTestConsole() override;

    bool ready() const { return m_ready; }
    uint16_t port() const { return m_port; }

    // Property texts as the console announces them; false when the shipped "Property" has no such text.
    bool setProperty(const char* path, uint32_t session, const char* text);
    std::string property(const char* path, uint32_t session = 0) const;
    DeviceControl::IFacade* writer(int32_t fieldIndex) const { return m_model.writer(fieldIndex); }
    // The console's folder of bank 0..4 (the editor's bank order).
    std::string bankFolder(uint32_t bank) const;

    // While paused, nothing is read or written on its connection.
    void pause(bool paused) { m_paused = paused; }
    void answerClientType(bool answer) { m_answerClientType = answer; }
    bool isConnected();
    void streamMeters(bool on) { m_streamMeters = on; }
    MeterStreamer& meters() { return m_meters; }
    // The names of the events received so far.
    std::vector<std::string> events() const;
    std::vector<std::pair<std::string, std::string>> eventsWithTexts() const;

    int32_t execute(uint32_t originId, const char* name, const char* text) override;
    int32_t onConnected(int32_t) override { return 0; }
    int32_t onConnectFailed(int32_t) override { return 0; }
    int32_t onDisconnected(int32_t) override { return 0; }
    int32_t onUnitEvent(int32_t) override { return 0; }

private:
    void run();

    ComctrlTest::ShippedModel m_model;
    std::unique_ptr<ComctrlTest::ScratchFolder> m_banks;
    ComControl::FileAccessor m_accessors[5];
    ComctrlTest::SuffixFilter m_sceneFilter { "tz8s" };
    ComctrlTest::SuffixFilter m_libraryFilter { "tz8p" };
    ComControl::DirectorySyncOptions m_sceneOptions;
    ComControl::DirectorySyncOptions m_libraryOptions;
    // After everything it is given: destroyed first, while its accessors still exist.
    ComctrlTest::TestConsole m_console;
    uint16_t m_port = 0;
    MeterStreamer m_meters;
    bool m_ready = false;
    std::atomic<bool> m_paused { false };
    std::atomic<bool> m_answerClientType { true };
    std::atomic<bool> m_streamMeters { false };
    std::atomic<bool> m_stop { false };
    bool m_clientTypePending = false; // its task only
    std::mutex m_unitMutex; // held while the task runs the unit
    mutable std::mutex m_mutex;
    std::vector<std::pair<std::string, std::string>> m_events;
    std::thread m_task;
};

// A TCP port of 127.0.0.1 that nothing listens on right now; 0 when none was found.
uint16_t freeLoopbackPort(int type);

} // namespace SyncTest
