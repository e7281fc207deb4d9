/*
 * Turns key presses and releases into messages for the "MIDI" thread and lights LEDs from bound
 * status parameters. A key works in one of two roles: setTransportKey ties it to a row of the
 * fixed transport table, while initialize looks up the function named by Parameter2 for a
 * user-assigned key. Both roles share operation(), sendDAWEvent and refreshLED, which branch on
 * m_transportKey. A user-assigned key with a nonzero sub mode sends no message and switches the
 * console to the DAW remote bank or closes its view.
 */
#include "ZephraUDKey/Classes/ZephraUDKeyDAWRemote.h"

#include "FaderBank/faderbank_IChStripCollection.h"
#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "TMS/AbstractMessage.h"
#include "TMS/AbstractThread.h"
#include "TMS/ThreadRepository.h"
#include "ZephraCoreServices/ZephraChStripCollection.h"
#include "ZephraGUI/Common/widget_GUISystemLookup.h"
#include "ZephraGUI/ZephraGUISystem.h"
#include "ZephraUDKey/Classes/ZephraUDKeySupport.h"
#include "klib/KVariant.h"
#include "klib/Report.h"
#include "surface/surface_PanelLEDState.h"

#include <QDebug>
#include <QString>

#include <string>

namespace ZEPHRA {

using UDKeySupport::kFailed;

namespace {

    constexpr int32_t kDAWRemoteBank = 6;
    constexpr const char* kKeyModePath = "DAWRemote/DAWRemoteKeys/KeyMode1_2";
    // Where the report of a send to a thread that is not running names itself.
    constexpr const char* kReportSource = "lib/ZephraUDKey/ZephraUDKeyDAWRemote";
    constexpr int32_t kReportLine = 335;

    struct TransportFunction {
        const char* parameter2;
        const char* operation;
        const char* status;
    };
    // A row is found by comparing Parameter2 with the first column, so the text must match
    // exactly, including case and spaces: "Fast Forward" gives FF, "FF" gives no function.
    const TransportFunction kFunctions[] = {
        { "Play", "PLAY", "/ConsoleStatus/DAWRemote:0/Transport:0/Play:0" },
        { "Stop", "STOP", "/ConsoleStatus/DAWRemote:0/Transport:0/Stop:0" },
        { "Rewind", "REW", "/ConsoleStatus/DAWRemote:0/Transport:0/REW:0" },
        { "Fast Forward", "FF", "/ConsoleStatus/DAWRemote:0/Transport:0/FF:0" },
        { "Rec", "REC", "/ConsoleStatus/DAWRemote:0/Transport:0/Rec:0" },
        { "Return to Zero", "RTZ", "/ConsoleStatus/DAWRemote:0/Transport:0/RTZ:0" },
        { "Loop", "LOOP", "/ConsoleStatus/DAWRemote:0/Transport:0/Loop:0" },
    };

    struct TransportKey {
        const char* operation;
        const char* status; // null: none
        const char* led; // null: none
    };
    // The position in this table is the entry number, so rows must not be reordered:
    // kModeChangeEntry is position 8, and setLED relies on 0 and 1 being the bank keys and 2 and 3
    // the channel keys. Those two pairs share the LEDs of keys A and B.
    const TransportKey kTransportKeys[ZephraUDKeyDAWRemote::kTransportKeyCount] = {
        { "BANK_LEFT", "/ConsoleStatus/DAWRemote:0/Switch:0/BankDown:0", "UserDefinedKeyA" },
        { "BANK_RIGHT", "/ConsoleStatus/DAWRemote:0/Switch:0/BankUp:0", "UserDefinedKeyB" },
        { "CH_LEFT", "/ConsoleStatus/DAWRemote:0/Switch:0/ChannelDown:0", "UserDefinedKeyA" },
        { "CH_RIGHT", "/ConsoleStatus/DAWRemote:0/Switch:0/ChannelUp:0", "UserDefinedKeyB" },
        { "REW", "/ConsoleStatus/DAWRemote:0/Transport:0/REW:0", "UserDefinedKeyC" },
        { "FF", "/ConsoleStatus/DAWRemote:0/Transport:0/FF:0", "UserDefinedKeyD" },
        { "STOP", "/ConsoleStatus/DAWRemote:0/Transport:0/Stop:0", "UserDefinedKeyE" },
        { "PLAY", "/ConsoleStatus/DAWRemote:0/Transport:0/Play:0", "UserDefinedKeyF" },
        { "MODE_CHANGE", nullptr, nullptr },
        { "LOOP", nullptr, nullptr },
        { "REC", nullptr, nullptr },
    };

    MMSFUNC::MMSAddress keyModeAddress()
    {
        return UDKeySupport::fieldAddress(MMSFUNC::FieldCollectionForPZ::kConsoleSetupRow, kKeyModePath);
    }

} // namespace

int32_t ZephraUDKeyDAWRemote::readKeyMode()
{
    return UDKeySupport::integerAt(keyModeAddress(), 0);
}

int32_t ZephraUDKeyDAWRemote::sendDAWEvent(const char* operation, uint32_t state)
{
    if (operation == nullptr)
        return kFailed;
    TMS::AbstractMessage message;
    message.prepare(TMS::AbstractMessage::KIND_USER, 0);
    message.setStringParameter("CommandName", "DAW_EVENT");
    message.setStringParameter("Operation", operation);
    message.setUIntParameter("State", state);
    TMS::AbstractThread* midi = TMS::ThreadRepository::findThread("MIDI");
    // The report does not end the call: the send is still tried, and its result is what the caller
    // gets.
    if (midi == nullptr || midi->getStatus() < TMS::AbstractThread::STOP)
        debugBreakReport(kReportSource, kReportLine);
    const int32_t result = message.sendWithWaitingTo("MIDI");
    if (result < 0)
        qDebug() << "sendMessage Fail"
                 << "DAW_EVENT" << operation;
    return result;
}

const char* ZephraUDKeyDAWRemote::operation() const
{
    // An entry outside the table yields null, which sendDAWEvent turns into kFailed, so no bad
    // index reaches the table.
    if (m_transportKey)
        return m_entry >= 0 && m_entry < kTransportKeyCount ? kTransportKeys[m_entry].operation : nullptr;
    return m_function >= 0 ? kFunctions[m_function].operation : nullptr;
}

void ZephraUDKeyDAWRemote::onModelDataChanged(ModelFramework::IModelData* modelData, int32_t)
{
    // The null test matters for an unbound key, where a null argument could otherwise equal a null
    // binding.
    if (modelData != nullptr && modelData == boundModelData())
        refreshLED();
}

int32_t ZephraUDKeyDAWRemote::initialize()
{
    // Reset first, so that a Parameter2 without a match leaves -1 and the TRANSPORT key then
    // ignores presses and releases.
    m_function = -1;
    const std::string parameter2 = UDKeySupport::parameter2Text(*this);
    for (int32_t i = 0; i < static_cast<int32_t>(sizeof kFunctions / sizeof kFunctions[0]); ++i) {
        if (parameter2 == kFunctions[i].parameter2) {
            m_function = i;
            bindModelData(kFunctions[i].status);
            break;
        }
    }
    return refreshLED();
}

int32_t ZephraUDKeyDAWRemote::setTransportKey(bool transportKey, int32_t entry)
{
    // The entry is stored even when it is out of range; operation() and setLED check it again
    // before they index the table.
    m_transportKey = transportKey;
    m_entry = entry;
    const bool known = transportKey && entry >= 0 && entry < kTransportKeyCount;
    // Entries 8 to 10 have no status path, so they drop the binding just as an unknown entry does.
    if (known && kTransportKeys[entry].status != nullptr)
        bindModelData(kTransportKeys[entry].status);
    else
        unbindModelData();
    return 0;
}

int32_t ZephraUDKeyDAWRemote::onPress()
{
    // The mode change key does its work on release, so its press sends nothing.
    if (m_transportKey)
        return m_entry == kModeChangeEntry ? 0 : sendDAWEvent(operation(), 1);
    if (getSubMode() == 0)
        return m_function >= 0 ? sendDAWEvent(operation(), 1) : 0;
    // The bank key only shows that it is held; the bank is selected on release.
    return ZephraUDKey::setLED(1);
}

int32_t ZephraUDKeyDAWRemote::onRelease()
{
    if (m_transportKey) {
        if (m_entry != kModeChangeEntry)
            return sendDAWEvent(operation(), 0);
        // Toggles the key mode: 0 becomes 1, and 1 or another value becomes 0. If the current mode
        // cannot be read, nothing is written, because the opposite value is not known.
        MMSFUNC::MMSAddress keyMode = keyModeAddress();
        int32_t mode = 0;
        if (isRetired() || !UDKeySupport::readInteger(keyMode, mode))
            return kFailed;
        return keyMode.setValue(KVariant(int32_t(mode == 0 ? 1 : 0)), 0);
    }
    if (getSubMode() == 0)
        return m_function >= 0 ? sendDAWEvent(operation(), 0) : 0;
    const int32_t result = selectDAWRemoteBank();
    if (result < 0)
        return result;
    return ZephraUDKey::setLED(0);
}

int32_t ZephraUDKeyDAWRemote::selectDAWRemoteBank()
{
    auto* system = dynamic_cast<ZephraGUISystem*>(findGUISystem());
    if (system == nullptr || isRetired())
        return kFailed;
    // Makes the key a toggle: when the DAW remote view is already showing it is closed, otherwise
    // bank 6 is selected.
    QString current;
    system->currentViewName(current);
    if (current == QLatin1String("View_DAWRemote")) {
        system->closeView(QStringLiteral("LayerMain"), QStringLiteral("View_DAWRemote"), true);
        return 0;
    }
    ZephraChStripCollection* strips = system->chStripCollection();
    if (strips == nullptr)
        return kFailed;
    return strips->selectBank(kDAWRemoteBank);
}

int32_t ZephraUDKeyDAWRemote::refreshLED()
{
    int32_t status = 0;
    // Without a readable status the LED keeps its last state, and the call still counts as a
    // success.
    if (!readBoundInteger(status))
        return 0;
    // Transport keys drive their LEDs only in DAW mode, which means that bank 6 is selected or DAW
    // remote is enabled. User-assigned keys leave their LED alone while bank 6 is selected, so the
    // two roles do not both write then. Only a status of exactly 1 lights an LED.
    const bool dawMode = readSelectedBank() == kDAWRemoteBank || readDAWRemoteEnable();
    if (m_transportKey)
        return dawMode ? setLED(status == 1 ? 1 : 0) : 0;
    if (readSelectedBank() == kDAWRemoteBank)
        return 0;
    return ZephraUDKey::setLED(status == 1 ? 1 : 0);
}

int32_t ZephraUDKeyDAWRemote::setLED(int32_t state)
{
    if (!m_transportKey)
        return ZephraUDKey::setLED(state);
    // These checks guard the table index below and keep the state within the range passed to
    // ledValue.
    if (isRetired() || getPanelId().index1() != kUserKeyIndex || m_entry < 0 || m_entry >= kTransportKeyCount
        || state < 0 || state >= kLEDStateCount)
        return kFailed;
    const int32_t keyMode = readKeyMode();
    // Lets just one pair write to the shared LEDs A and B. With key mode 1, entries 0 and 1 stop
    // here and 2 and 3 go on; with key mode 0 it is the other way round. Entries from 4 up are not
    // affected by the mode.
    if ((m_entry <= 1 && keyMode == 1) || ((m_entry == 2 || m_entry == 3) && keyMode == 0))
        return 0;
    const char* led = kTransportKeys[m_entry].led;
    if (led != nullptr)
        Surface::setPanelLEDState(led, ledValue(state), 0);
    return 0;
}

} // namespace ZEPHRA
