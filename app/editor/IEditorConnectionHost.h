#pragma once

#include <QString>

#include <cstdint>

class QSize;

namespace ZEPHRA {

// What the connection views need of the editor's GUI controller (the application's child object
// named "GUISystem"). GUI thread only.
class IEditorConnectionHost {
public:
    virtual ~IEditorConnectionHost() = default;

    // Enables or disables the main window's File, Setup and Help menus. 0; 0x80000000 without a
    // window.
    virtual int32_t setMenuEnabled(bool enabled) = 0;
    // The size of the main window's central widget; 0x80000000 without a window.
    virtual int32_t getMainWindowSize(QSize& size) const = 0;
    // The human-readable name of the interface of that system name; empty when it is none.
    virtual QString getNetworkInterfaceName(const QString& systemName) const = 0;
    // The system name of the adapter chosen for the link.
    virtual QString networkInterfaceName() const = 0;
    // The name of the console the user connected to, shown once the link is synchronised.
    virtual QString connectedDeviceName() const = 0;
    virtual void setConnectedDeviceName(const QString& name) = 0;
    // The connect popup sends "Connect" with the number this gives ("Attempt"): its end is shown
    // once, however fast "Sync" gets there, and a late end of an earlier attempt is no news.
    virtual uint32_t beginConnectAttempt() = 0;
};

// The GUI controller as a connection host; null when there is none.
IEditorConnectionHost* findEditorConnectionHost();

} // namespace ZEPHRA
