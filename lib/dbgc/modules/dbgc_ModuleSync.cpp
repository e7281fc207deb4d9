/*
 * Turns console commands into messages for the "Sync" thread and lists what can be synchronized
 * with. syncModule picks the handler by the first word; interface and discover only read and
 * print, while setinterface, connect, disconnect and libsync build name and text pairs for
 * sendToSync. The numbers shown by interface are the input of setinterface, and the device names
 * shown by discover are the input of connect. No list is kept between commands: each of these
 * handlers reads its list again.
 */
#include "dbgc/modules/dbgc_ModuleSync.h"

#include "TMS/AbstractMessage.h"
#include "ZephraCore/KSDPDeviceInfo.h"
#include "ZephraCore/ZephraKSDPListener.h"
#include "ZephraCore/ZephraNetworkPorts.h"
#include "ossupport/NetworkInterfaces.h"

#include <string>
#include <utility>
#include <vector>

namespace DBGC {

namespace {

    constexpr int32_t kFailure = static_cast<int32_t>(0x80000000);
    constexpr const char* kSyncThread = "Sync";

    // Narrows any result to the two values this module returns: negative becomes kFailure, zero
    // and positive become 0.
    int32_t reduced(int32_t result)
    {
        return result < 0 ? kFailure : 0;
    }

    // One user message with id 0 to "Sync", by the waiting send.
    int32_t sendToSync(std::initializer_list<std::pair<const char*, const char*>> parameters)
    {
        // The parameter results are joined with OR, so one negative result keeps the sign bit set.
        // The check after the loop then stops the send, and "Sync" does not receive a command with
        // a parameter missing.
        TMS::AbstractMessage message;
        int32_t result = message.prepare(TMS::AbstractMessage::KIND_USER, 0);
        for (const auto& parameter : parameters)
            result |= message.setStringParameter(parameter.first, parameter.second);
        if (result < 0)
            return kFailure;
        return reduced(message.sendWithWaitingTo(kSyncThread));
    }

    int32_t printHelp(DebugConsole& console)
    {
        // Held across the whole text so that the help stays in one piece.
        console.lock();
        console.printf("help | ?                 : This help\n");
        console.printf("interface                : List-up all ethernet interfaces.\n");
        console.printf("setinterface [nnn]       : Decide a interface to discover consoles. [nnn]=Interface number\n");
        console.printf("discover                 : Discover consoles.\n");
        console.printf("connect [dev] [to/from]  : Connect to [dev]. [dev]=DeviceName, [to/from]=Sync Direction\n");
        console.printf("disconnect               : Disconnect\n");
        console.printf("libsync [sw]             : Synchronize library. [sw]=\"on\" or \"off\"\n");
        console.printf("\n");
        console.unlock();
        return 0;
    }

    int32_t listInterfaces(DebugConsole& console)
    {
        std::vector<OSSUPPORT::InterfaceName> interfaces;
        if (ZEPHRA::readHostInterfaces(&interfaces) != 0)
            return kFailure;
        console.lock();
        for (size_t i = 0; i < interfaces.size(); ++i) {
            // Numbered from 1 for the user; setInterface subtracts the 1 again.
            console.printf("  [%2d]: %-30s = %s\n", static_cast<int32_t>(i + 1),
                interfaces[i].humanReadableName.c_str(), interfaces[i].systemName.c_str());
        }
        console.unlock();
        return 0;
    }

    int32_t setInterface(int32_t argc, StringElement* argv)
    {
        uint32_t number = 0;
        if (argc < 2 || argv[1].toUInt(10, number) != 0)
            return kFailure;
        std::vector<OSSUPPORT::InterfaceName> interfaces;
        if (ZEPHRA::readHostInterfaces(&interfaces) != 0)
            return kFailure;
        // Must precede the indexing below. Number 0 would wrap around when 1 is subtracted, and
        // with three interfaces number 4 would point past the end.
        if (number < 1 || number > interfaces.size())
            return 0;
        return sendToSync({ { "CommandName", "SetInterface" },
            { "Interface", interfaces[number - 1].systemName.c_str() } });
    }

    // Fills the caller's list with the devices the listener knows for its service type. The list
    // and the result are separate: callers go through the list even when the result is negative.
    int32_t discoverDevices(std::vector<ZEPHRA::KSDPDeviceInfo>& devices)
    {
        return reduced(ZEPHRA::ZephraKSDPListener::getInstance().getServiceList(
            &devices, ZEPHRA::ZephraKSDPListener::kServiceType));
    }

    int32_t listDevices(DebugConsole& console)
    {
        std::vector<ZEPHRA::KSDPDeviceInfo> devices;
        const int32_t result = discoverDevices(devices);
        console.lock();
        for (const ZEPHRA::KSDPDeviceInfo& device : devices) {
            // Six bytes are read from here for the two-digit hex groups.
            const uint8_t* mac = device.hardwareAddress;
            console.printf("  [%-32s]: %-15s [%02X:%02X:%02X:%02X:%02X:%02X] = %s (%s)\n", device.deviceName.c_str(),
                device.address.c_str(), mac[0], mac[1], mac[2], mac[3], mac[4], mac[5], device.modelName.c_str(),
                device.fourthText.c_str());
        }
        console.unlock();
        return result;
    }

    int32_t connectDevice(int32_t argc, StringElement* argv)
    {
        if (argc < 3)
            return kFailure;
        // The direction is settled before the device search, so a wrong word costs no lookup. "to"
        // the device means ClientToServer, "from" it ServerToClient.
        const char* direction = nullptr;
        if (argv[2].equals("to"))
            direction = "ClientToServer";
        else if (argv[2].equals("from"))
            direction = "ServerToClient";
        else
            return kFailure;
        std::vector<ZEPHRA::KSDPDeviceInfo> devices;
        const int32_t result = discoverDevices(devices);
        for (const ZEPHRA::KSDPDeviceInfo& device : devices) {
            // The name must match completely, and the first match ends the search. Its address,
            // not its name, goes into the message.
            if (device.deviceName == argv[1].get()) {
                // OR keeps a failure of either side: a negative discovery result makes the command
                // fail even if the message was sent. The address text belongs to devices, which
                // outlives the call.
                return reduced(result | sendToSync({ { "CommandName", "Connect" },
                    { "TargetIP", device.address.c_str() }, { "Direction", direction } }));
            }
        }
        return result;
    }

} // namespace

int32_t syncModule(DebugConsole& console, int32_t argc, StringElement* argv)
{
    if (argc < 1)
        return kFailure;
    const StringElement& command = argv[0];
    if (command.equals("help") || command.equals("?"))
        return printHelp(console);
    if (command.equals("interface"))
        return listInterfaces(console);
    if (command.equals("setinterface"))
        return setInterface(argc, argv);
    if (command.equals("discover"))
        return listDevices(console);
    if (command.equals("connect"))
        return connectDevice(argc, argv);
    if (command.equals("disconnect"))
        return sendToSync({ { "CommandName", "Disconnect" } });
    if (command.equals("libsync")) {
        // Without this check argv[1] would be read past the arguments given. Only "on" sends "On";
        // any other word sends "Off".
        if (argc < 2)
            return kFailure;
        return sendToSync({ { "CommandName", "LibSync" }, { "Switch", argv[1].equals("on") ? "On" : "Off" } });
    }
    return kFailure;
}

} // namespace DBGC
