#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace ZEPHRA {

class IEditorConnectionHost;

// An interface the console link can go over, as the Setup menu and the connect popup name it.
struct NetworkInterfaceChoice {
    uint32_t listIndex; // its place in the machine's interface list
    QString systemName;
    QString readableName;
    bool chosen; // the adapter the link is bound to
};

// The machine's interfaces that have a readable name, in list order, each marked whether the
// host chose it; false when the list cannot be read. The one list both places show.
bool readNetworkInterfaceChoices(const IEditorConnectionHost& host, std::vector<NetworkInterfaceChoice>& choices);

// The readable name of the chosen interface among those choices; empty when none of them is.
QString chosenNetworkInterfaceName(const IEditorConnectionHost& host);

} // namespace ZEPHRA
