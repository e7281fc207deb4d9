/*
 * Pairs the machine's interface list with the host's readable names and its chosen adapter. The
 * name lookup builds on the list reader, which empties its output first, so a failed read gives an
 * empty name.
 */
#include "editor/NetworkInterfaceChoices.h"

#include "ZephraCore/ZephraNetworkPorts.h"
#include "editor/IEditorConnectionHost.h"
#include "ossupport/NetworkInterfaces.h"

namespace ZEPHRA {

bool readNetworkInterfaceChoices(const IEditorConnectionHost& host, std::vector<NetworkInterfaceChoice>& choices)
{
    choices.clear();
    std::vector<OSSUPPORT::InterfaceName> list;
    if (readHostInterfaces(&list) != 0)
        return false;
    const QString chosen = host.networkInterfaceName();
    // listIndex counts the skipped interfaces too: of three with the second unnamed, the choices
    // carry 0 and 2.
    for (size_t i = 0; i < list.size(); ++i) {
        const QString systemName = QString::fromStdString(list[i].systemName);
        const QString readable = host.getNetworkInterfaceName(systemName);
        if (!readable.isEmpty())
            choices.push_back({ static_cast<uint32_t>(i), systemName, readable, systemName == chosen });
    }
    return true;
}

QString chosenNetworkInterfaceName(const IEditorConnectionHost& host)
{
    std::vector<NetworkInterfaceChoice> choices;
    readNetworkInterfaceChoices(host, choices);
    for (const NetworkInterfaceChoice& choice : choices) {
        if (choice.chosen)
            return choice.readableName;
    }
    return QString();
}

} // namespace ZEPHRA
