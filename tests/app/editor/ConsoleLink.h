#pragma once

#include "support/LoopbackInterfaces.h"

#include "ZephraCore/ZephraNetworkPorts.h"
#include "ossupport/NetworkInterfaces.h"

#include <QProcess>
#include <QStringList>

#include <cstdint>

namespace ZEPHRA {
class ZephraClientGUI;
}

// The whole editor (RunningEditor) linked to a test console on 127.0.0.1 as a user links it.
namespace EditorTest {

// Made before the editor starts and kept while it runs: the editor (its interface choice and
// "Sync") sees one network interface "lan" on the loopback network, whatever adapters the machine
// has, and discovery and meters use ports of their own, so that programs running side by side
// never meet.
class ConsoleLinkSetup {
public:
    ConsoleLinkSetup();
    ~ConsoleLinkSetup();
    ConsoleLinkSetup(const ConsoleLinkSetup&) = delete;
    ConsoleLinkSetup& operator=(const ConsoleLinkSetup&) = delete;

    uint16_t meterPort() const { return m_meterPort; }

private:
    SyncTest::LoopbackQuery m_query { { "lan" } };
    OSSUPPORT::NetworkInterfaces m_interfaces;
    ZEPHRA::InterfaceListSource m_previousSource = nullptr;
    uint16_t m_meterPort = 0;
};

// The test console as a program of its own, so that its work is not counted as the editor's: on a
// free port of 127.0.0.1, streaming level meters to the meter port once asked (with the program's
// further options); stopped when this goes.
class ConsoleProgram {
public:
    explicit ConsoleProgram(uint16_t meterPort, const QStringList& options = {});
    ~ConsoleProgram();
    ConsoleProgram(const ConsoleProgram&) = delete;
    ConsoleProgram& operator=(const ConsoleProgram&) = delete;

    // 0 when it did not start.
    uint16_t port() const { return m_port; }
    // Killed, as a console switched off: no word to the editor.
    void kill();

private:
    QProcess m_process;
    uint16_t m_port = 0;
};

// Which show the first synchronisation keeps.
enum class FirstSync { kEditorToConsole, kConsoleToEditor };

// Waits until the editor chose "lan" for its link, then connects to the console on that port of
// 127.0.0.1 by the connection panel and its popup: the editor's data to the console (or the
// console's to the editor), unicast meters on, the password "abcd1234". True once the editor is
// synchronised and the popup closed.
bool linkToConsole(
    ZEPHRA::ZephraClientGUI& gui, uint16_t consolePort, FirstSync direction = FirstSync::kEditorToConsole);

} // namespace EditorTest
