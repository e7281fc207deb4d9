// The GUI controller's side of the console link: the editor state the connection views hear
// (one failure notice per attempt), and the network interface "Sync" works on.
#include "editor/ZephraClientGUI.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "TMS/AbstractMessage.h"
#include "TMS/ThreadRepository.h"
#include "ZephraDeviceControl/ZephraDeviceControlMessages.h"
#include "ZephraCore/ZephraNetworkPorts.h"
#include "ZephraGUI/ZephraGUIBridgeThread.h"
#include "editor/ZephraClientSystemThread.h"
#include "editor/ZephraClientWindow.h"

#include <QNetworkInterface>
#include <QTimerEvent>

namespace ZEPHRA {

namespace {

    const char* const kEthernetAdapterPath = "/StaticSetup/Editor:0/Synchronize:0/EthernetAdapter:0";

    int32_t sendToSync(const TMS::AbstractMessage& message)
    {
        return message.sendWithWaitingTo(ZephraClientSystemThread::kSyncName);
    }

    // The result points into the caller's list, so it is valid only while that list lives and is
    // not changed.
    const OSSUPPORT::InterfaceName* findInterface(
        const std::vector<OSSUPPORT::InterfaceName>& list, const std::string& systemName)
    {
        for (const OSSUPPORT::InterfaceName& entry : list) {
            if (entry.systemName == systemName)
                return &entry;
        }
        return nullptr;
    }

    // The bridge's copy of "EditorState": false without a bridge or a value.
    bool readBridgeEditorState(int32_t& state)
    {
        TMS::AbstractThread* bridge = TMS::ThreadRepository::findThread(ZephraGUIBridgeThread::kName);
        KVariant value;
        // The value is written to the caller only when the read succeeds, so a failed call leaves
        // the caller's variable as it was.
        if (bridge == nullptr || bridge->isNull() || bridge->getSystemInfo(value, "EditorState", 0) < 0)
            return false;
        state = value.toInt();
        return true;
    }

} // namespace

// Turns a changed "EditorState" of the bridge into one takeEditorState call. The base class and
// logProductReady run on each call that finds a bridge, even when the editor state has not moved.
void ZephraClientGUI::onChangeSystemInfo()
{
    TMS::AbstractThread* bridge = TMS::ThreadRepository::findThread(ZephraGUIBridgeThread::kName);
    if (bridge == nullptr || bridge->isNull())
        return;
    ZephraGUISystem::onChangeSystemInfo();
    logProductReady();
    int32_t state = 0;
    if (!bridge->isSystemInfoChanged("EditorState", 0, true) || !readBridgeEditorState(state))
        return;
    if (m_stateCatchingUp) {
        // While catching up, the views have already been told 0 by endConnectAttempt. Non-zero
        // states are leftovers of the ended attempt and are dropped; the first 0 ends the catching
        // up and is swallowed too, so it is not announced twice.
        m_stateCatchingUp = state != 0;
        return;
    }
    if (state != m_editorState)
        takeEditorState(state);
}

// The one place where a new state reaches the window, the virtual ports and the views. The fields
// are updated before notifyConnectionViews, because a view may run events and re-enter this class.
void ZephraClientGUI::takeEditorState(int32_t state)
{
    m_editorState = state;
    if (m_mainWindow != nullptr)
        m_mainWindow->setConsoleSynchronized(m_editorState > 5);
    // States 1 to 5 are steps of a running attempt and leave it pending. With 3 the flag stays;
    // with 0 or 6 the attempt is decided, and a later endConnectAttempt does nothing.
    if (m_editorState == 0 || m_editorState > 5)
        m_connectAttemptPending = false;
    if (m_editorState == 0)
        markVirtualPortsDisconnected();
    notifyConnectionViews({ { QStringLiteral("_EditorState"), m_editorState } });
}

// Handles the notice that an attempt ended. It acts only if an attempt is still pending and the
// notice carries its number as text: with m_connectAttempt at 4, a late "3" is ignored and the
// running attempt goes on.
void ZephraClientGUI::endConnectAttempt(const KVariant& attempt)
{
    // "EditorState" went to 0 unseen, or has not been seen yet: the views hear of it now.
    bool isText = false;
    const char* number = attempt.getString(&isText);
    if (!m_connectAttemptPending || !isText || number == nullptr
        || QByteArray(number) != QByteArray::number(m_connectAttempt))
        return;
    // Set before the views hear: the box they open runs events, and a state the bridge still
    // holds from the attempt must not count as a new one.
    int32_t state = 0;
    m_stateCatchingUp = readBridgeEditorState(state) && state != 0;
    takeEditorState(0);
}

// Without a console every virtual input port reads as present. Written at indexes 0 to
// (max - min) of level 1, whatever the minimum; a refused element does not stop the loop.
void ZephraClientGUI::markVirtualPortsDisconnected()
{
    const MMSFUNC::FieldCollectionForPZ fields;
    MMSFUNC::MMSAddress ports(&fields, MMSFUNC::FieldCollectionForPZ::kStatusRow, "Status", "Slot/InputPort/Virtual");
    // Level 1 is addressed below, so the address needs at least two levels.
    if (ports.depth() <= 1)
        return;
    // For example, a minimum of 1 and a maximum of 4 give 4 elements, written at 0 to 3.
    const int32_t count = ports.getMaxIndex(1) - ports.getMinIndex(1) + 1;
    for (int32_t i = 0; i < count; ++i) {
        ports.setIndex(1, i);
        ports.setValue(KVariant(static_cast<int32_t>(1)), 0);
    }
}

void ZephraClientGUI::notifyConnectionViews(const QVariantMap& properties)
{
    notifyView(properties, QStringLiteral("LayerEditorPopup"), QStringLiteral("View_EditorPopupConnect"), true);
    notifyView(properties, QStringLiteral("LayerEditorConnect"), QStringLiteral("View_EditorConnect"), true);
}

void ZephraClientGUI::timerEvent(QTimerEvent* event)
{
    ZephraGUISystem::timerEvent(event);
    // A timer id of 0 means that no poll is running.
    if (m_interfacePollTimer != 0 && event->timerId() == m_interfacePollTimer)
        pollInterfaces();
}

// Compares the host's interfaces with those of the previous poll and signals only a difference.
void ZephraClientGUI::pollInterfaces()
{
    std::vector<OSSUPPORT::InterfaceName> current;
    if (readHostInterfaces(&current) != 0)
        return; // keep the last list: an unreadable one is no change
    // Equal sizes alone prove nothing: from {eth0, eth1} to {eth0, wlan0} the size stays 2, but
    // eth1 is no longer found. With distinct names, equal size and no missing entry mean the same
    // set, so new names need no search of their own.
    bool changed = current.size() != m_polledInterfaces.size();
    for (const OSSUPPORT::InterfaceName& entry : m_polledInterfaces) {
        if (findInterface(current, entry.systemName) == nullptr)
            changed = true;
    }
    m_polledInterfaces = std::move(current);
    if (changed)
        emit changedNetworkInterfaces();
}

void ZephraClientGUI::stopInterfacePoll()
{
    if (m_interfacePollTimer != 0)
        killTimer(m_interfacePollTimer);
    // Cleared so that a second call does not kill a timer id that may since belong to another
    // timer.
    m_interfacePollTimer = 0;
}

void ZephraClientGUI::onChangedNetworkInterfaces()
{
    // An interface has already been chosen, so there is nothing left to poll for.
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
    // A stored name is matched exactly or not at all: if that adapter is absent, nothing is
    // selected and the poll goes on until it appears. Only without a stored name is the first
    // interface taken.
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

// Disconnects first, whatever the name, because the interface must not change under a live link.
// "SetInterface" is sent only if the host lists the name now. For an unknown name the result is
// that of "Disconnect" alone, so a caller needs found to tell the two cases apart.
int32_t ZephraClientGUI::switchInterface(const std::string& systemName, bool& found)
{
    int32_t result = sendToSync(DeviceControlMessages::command("Disconnect"));
    std::vector<OSSUPPORT::InterfaceName> list;
    found = readHostInterfaces(&list) == 0 && findInterface(list, systemName) != nullptr;
    if (!found)
        return result;
    TMS::AbstractMessage setInterface = DeviceControlMessages::command("SetInterface");
    setInterface.setStringParameter("Interface", systemName.c_str());
    // Results are joined bit by bit, so 0 means that both messages returned 0; other values are no
    // longer a single error code.
    result |= sendToSync(setInterface);
    m_networkInterfaceName = QString::fromStdString(systemName);
    return result;
}

int32_t ZephraClientGUI::setNetworkInterface(const QByteArray& systemName)
{
    bool found = false;
    return switchInterface(systemName.toStdString(), found);
}

// Gives the name a user would recognise for a system name. An empty or unknown name gives an empty
// string.
QString ZephraClientGUI::getNetworkInterfaceName(const QString& systemName) const
{
    if (systemName.isEmpty())
        return QString();
    const QNetworkInterface found = QNetworkInterface::interfaceFromName(systemName);
    return found.isValid() ? found.humanReadableName() : QString();
}

} // namespace ZEPHRA
