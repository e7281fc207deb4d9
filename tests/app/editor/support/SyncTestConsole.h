#pragma once

#include "lib/comctrl/Core/support/BankFolder.h"
#include "lib/comctrl/Core/support/ShippedModel.h"
#include "lib/comctrl/Core/support/TestConsole.h"

#include "MeterStreamer.h"

#include "comctrl/Core/comctrl_DirectorySynchronizer.h"
#include "comctrl/Core/comctrl_EventMessenger.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class KVariant;
namespace DeviceControl {
class IFacade;
}

// The console end of the "Sync" tests: the shipped model under "Console/", a server unit with
// the editor's component layout on a loopback port, its "Property" set up as a console of
// type "TZ8" with protocol "1.0" and the password digest of "abcd1234", and a task of its own
// that runs its socket events. It answers "SetClientType" with "onSetClientType" unless told
// not to (then it holds the answer until told again), records every event it receives and, when
// told to, streams level meters once asked for them.
namespace SyncTest {

// A bank's files as the console reads them to send: counts the files it starts to send, and can
// stop the console once a read of one file went past its first chunk.
class SendingAccessor : public ComControl::FileAccessor {
public:
    int32_t open(uint32_t handle, const char* relativePath, uint32_t flags) override;
    int32_t read(uint32_t handle, void* buffer, uint32_t* count, uint32_t size) override;

    std::atomic<uint32_t>* filesSent = nullptr;
    std::atomic<bool>* pause = nullptr;
    const std::string* pauseIn = nullptr; // the file whose second chunk pauses the console

private:
    std::string m_file;
    uint32_t m_chunks = 0;
};

// Base64 of the MD5 digest of "abcd1234", as the connect popup sends it.
constexpr const char* kPasswordDigest = "4Z1c1a8DeNoF9j+JHHRnrw==";

class SyncTestConsole : public ComControl::IEventExecutor, public ComControl::IUnitConnectObserver {
public:
    // On the port, or on one of 127.0.0.1 that nothing listens on; another address only with a
    // port. Meters go to the editor's unicast meter port on the same address.
    explicit SyncTestConsole(uint16_t port = 0, const std::string& address = "127.0.0.1");
    ~SyncTestConsole() override;

    bool ready() const { return m_ready; }
    uint16_t port() const { return m_port; }

    // Property texts as the console announces them; false when the shipped "Property" has no such text.
    bool setProperty(const char* path, uint32_t session, const char* text);
    // A value of the console's model, at indexes of the path's three levels.
    bool setValue(int32_t fieldIndex, const char* path, const std::array<uint32_t, 3>& indexes, const KVariant& value);
    std::string property(const char* path, uint32_t session = 0) const;
    DeviceControl::IFacade* writer(int32_t fieldIndex) const { return m_model.writer(fieldIndex); }
    // The console's folder of bank 0..4 (the editor's bank order).
    std::string bankFolder(uint32_t bank) const;

    // While paused, nothing is read or written on its connection.
    void pause(bool paused) { m_paused = paused; }
    bool isPaused() const { return m_paused; }
    // The console's banks go to the editor as a console sends them, after "Synchronized": once its
    // initial pass has begun, every pace it reports its counters with "NotifySyncStatus" (when
    // they changed), then hands its next files over. With files handed over, it stops: its last
    // report stands; a later call with more files goes on. Without a call its banks send nothing.
    static constexpr uint32_t kAllFiles = 0xFFFFFFFFu;
    void sendBanks(uint32_t paceMs, uint32_t files = kAllFiles);
    // Its counters go with "NotifySyncStatus" only once that many files were handed over (kAllFiles:
    // never); before any call, from the start.
    void reportCountersAfter(uint32_t files) { m_countersAfterFiles = files; }
    // The console pauses once it has read that file past its first chunk.
    void pauseInFile(const std::string& name);
    uint32_t filesSent() const { return m_filesSent; }
    // The paths ("Field/Path") the editor wrote into the console's model since the last call.
    std::vector<std::string> changesFromEditor();
    // Off, a "SetClientType" waits unanswered; on again, the one waiting is answered.
    void answerClientType(bool answer) { m_answerClientType = answer; }
    // The console closes the connection.
    void dropLink();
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
    void stepBanks();

    ComctrlTest::ShippedModel m_model;
    std::unique_ptr<ComctrlTest::ScratchFolder> m_banks;
    SendingAccessor m_accessors[5];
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
    bool m_clientTypeHeld = false; // its task only
    std::atomic<uint32_t> m_bankPaceMs { 0 };
    std::atomic<uint32_t> m_filesAllowed { kAllFiles };
    std::atomic<uint32_t> m_filesSent { 0 };
    std::atomic<uint32_t> m_countersAfterFiles { 0 };
    std::string m_pauseIn; // set before the banks are sent
    // The bank pass, its task only.
    std::chrono::steady_clock::time_point m_nextStep;
    bool m_passBegun = false;
    bool m_reported = false;
    std::string m_lastReport;
    std::mutex m_unitMutex; // held while the task runs the unit
    mutable std::mutex m_mutex;
    std::vector<std::pair<std::string, std::string>> m_events;
    std::thread m_task;
};

// A TCP port of 127.0.0.1 that nothing listens on right now; 0 when none was found.
uint16_t freeLoopbackPort(int type);

} // namespace SyncTest
