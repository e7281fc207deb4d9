// The editor's GUI controller: the network interface of the console link, polled until one is
// chosen, and the switch to another.
#include "editor/ZephraClientGUI.h"

#include "TMS/AbstractMessage.h"
#include "ZephraCore/ZephraNetworkPorts.h"
#include "ZephraCore/devicecontrol/ZephraDeviceControlMessages.h"
#include "editor/ZephraClientSystemThread.h"
#include "klib/KVariant.h"

#include <QNetworkInterface>
#include <QTimerEvent>

#include <string>
#include <vector>

namespace ZEPHRA {

namespace {
    const char* const kEthernetAdapterPath = "/StaticSetup/Editor:0/Synchronize:0/EthernetAdapter:0";

    int32_t sendToSync(const TMS::AbstractMessage& message)
    {
        return message.sendWithWaitingTo(ZephraClientSystemThread::kSyncName);
    }

    // The result points into the caller's list, so it holds only while that list lives and is not
    // changed. Null means no entry has that system name.
    const OSSUPPORT::InterfaceName* findInterface(
        const std::vector<OSSUPPORT::InterfaceName>& list, const std::string& systemName)
    {
        for (const OSSUPPORT::InterfaceName& entry : list) {
            if (entry.systemName == systemName)
                return &entry;
        }
        return nullptr;
    }
} // namespace

// ---- Network interface of the console link --------------------------------------------------

void ZephraClientGUI::timerEvent(QTimerEvent* event)
{
    ZephraGUISystem::timerEvent(event);
    // stopInterfacePoll() sets the id to 0, so a stopped poll matches no event here.
    if (m_interfacePollTimer != 0 && event->timerId() == m_interfacePollTimer)
        pollInterfaces();
}

void ZephraClientGUI::pollInterfaces()
{
    std::vector<OSSUPPORT::InterfaceName> current;
    if (readHostInterfaces(&current) != 0)
        return; // keep the last list: an unreadable one is no change
    // The size check catches an added interface: going from {a} to {a, b}, every old name is still
    // found. The loop catches a swap of equal size: {a, b} to {a, c} misses b. A mere change of
    // order is no change.
    bool changed = current.size() != m_polledInterfaces.size();
    for (const OSSUPPORT::InterfaceName& entry : m_polledInterfaces) {
        if (findInterface(current, entry.systemName) == nullptr)
            changed = true;
    }
    // Stored before the signal, so that the next poll compares with the list just announced.
    m_polledInterfaces = std::move(current);
    if (changed)
        emit changedNetworkInterfaces();
}

void ZephraClientGUI::stopInterfacePoll()
{
    if (m_interfacePollTimer != 0)
        killTimer(m_interfacePollTimer);
    m_interfacePollTimer = 0;
}

void ZephraClientGUI::onChangedNetworkInterfaces()
{
    // Once an interface is chosen there is nothing left to pick, so this change only ends the
    // poll.
    if (!m_networkInterfaceName.isEmpty()) {
        stopInterfacePoll();
        return;
    }
    const KVariant stored = getParameterValue(QString::fromLatin1(kEthernetAdapterPath));
    const std::string storedName = stored.getType() == KVariant::TypeString ? stored.getString() : "";
    std::vector<OSSUPPORT::InterfaceName> list;
    if (readHostInterfaces(&list) != 0)
        return;
    const OSSUPPORT::InterfaceName* selected = nullptr;
    // A stored name that is not listed selects nothing, and the poll goes on until a later change:
    // with "eth1" stored and only "eth0" present, "eth0" is not taken. The first entry serves only
    // when no name is stored, which includes a parameter that is not a string.
    if (!storedName.empty())
        selected = findInterface(list, storedName);
    else if (!list.empty())
        selected = &list.front();
    if (selected == nullptr)
        return;
    const std::string name = selected->systemName;
    bool found = false;
    if (switchInterface(name, found) != 0)
        return;
    setParameterValue(QString::fromLatin1(kEthernetAdapterPath),
        KVariant(name.c_str(), static_cast<uint32_t>(name.size())));
    stopInterfacePoll();
}

int32_t ZephraClientGUI::switchInterface(const std::string& systemName, bool& found)
{
    // Sent before the list is read, so the link is told to drop even when the wanted interface
    // turns out to be gone.
    int32_t result = sendToSync(DeviceControlMessages::command("Disconnect"));
    std::vector<OSSUPPORT::InterfaceName> list;
    found = readHostInterfaces(&list) == 0 && findInterface(list, systemName) != nullptr;
    // The chosen name stays as it was, and the result is that of "Disconnect" alone.
    if (!found)
        return result;
    TMS::AbstractMessage setInterface = DeviceControlMessages::command("SetInterface");
    setInterface.setStringParameter("Interface", systemName.c_str());
    // Or-ing keeps a failure of either send: 0x80000000 from "Disconnect" and 0 here still give
    // 0x80000000.
    result |= sendToSync(setInterface);
    m_networkInterfaceName = QString::fromStdString(systemName);
    return result;
}

int32_t ZephraClientGUI::setNetworkInterface(const QByteArray& systemName)
{
    bool found = false;
    return switchInterface(systemName.toStdString(), found);
}

QString ZephraClientGUI::getNetworkInterfaceName(const QString& systemName) const
{
    if (systemName.isEmpty())
        return QString();
    const QNetworkInterface found = QNetworkInterface::interfaceFromName(systemName);
    return found.isValid() ? found.humanReadableName() : QString();
}

} // namespace ZEPHRA
