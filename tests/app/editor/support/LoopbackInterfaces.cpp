/*
 * Answers interface queries from a fixed list in which each given name becomes a running,
 * multicast-capable loopback interface.
 */
#include "LoopbackInterfaces.h"

namespace SyncTest {

LoopbackQuery::LoopbackQuery(const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        OSSUPPORT::HostInterface interface;
        interface.name = name;
        interface.humanReadableName = name;
        interface.hardwareAddress = "02:00:5E:10:20:30";
        interface.up = interface.running = interface.canMulticast = true;
        interface.entries.push_back({ true, 0x7F000001u, true, 0xFF000000u });
        m_interfaces.push_back(interface);
    }
}

// Returns the first entry with exactly this name, so a duplicate is never reached. On an unknown
// name the result is false and found keeps its content.
bool LoopbackQuery::interfaceFromName(const std::string& name, OSSUPPORT::HostInterface* found) const
{
    for (const OSSUPPORT::HostInterface& interface : m_interfaces) {
        if (interface.name == name) {
            *found = interface;
            return true;
        }
    }
    return false;
}

int32_t editorApplication()
{
    return 3;
}

} // namespace SyncTest
