/*
 * Sends one transport command to the recorder on a press and shows the transport state on the LED.
 * initialize() turns the Parameter2 text into a row of the command table, registers for notices
 * and fetches the recorder, and the other handlers depend on all three. Commands go through
 * RecorderItemCacheList, while the LED combines that list's record-prepare state with the
 * recorder's transport. Notices enter at notifyRecPlay(), are queued to the application's thread
 * and end in onRecorderNotice().
 */
#include "ZephraUDKey/Classes/ZephraUDKeyRecorder.h"

#include "RecPlay/Core/IRecPlayData.h"
#include "RecPlay/Core/RecPlayData.h"
#include "RecPlay/Core/RecPlayHost.h"
#include "ZephraGUI/Service/RecorderItemCacheList.h"
#include "ZephraUDKey/Classes/ZephraUDKeySupport.h"
#include "wmsg/ShowWarning.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QString>

#include <cstring>

namespace ZEPHRA {

using UDKeySupport::kFailed;

namespace {

    struct Command {
        const char* name;
        int32_t code;
        bool lightsWhileHeld;
    };
    // The row position is the command index, and kPlayPause and kFirstRecord refer to it, so
    // moving rows means changing them too. Codes do not follow positions: "Next" is index 2 with
    // code 4.
    const Command kCommands[] = {
        { "Play/Pause", 1, false },
        { "Stop", 2, true },
        { "Next", 4, true },
        { "Previous", 3, true },
        { "Rec", 5, false },
        { "Auto Rec", 10, false },
        { "Rec & Start", 11, false },
    };
    constexpr int32_t kCommandCount = static_cast<int32_t>(sizeof kCommands / sizeof kCommands[0]);
    constexpr int32_t kPlayPause = 0;
    constexpr int32_t kFirstRecord = 4;
    constexpr int32_t kUsable = 2;
    constexpr int32_t kTransportNotice = 3;

} // namespace

ZephraUDKeyRecorder::ZephraUDKeyRecorder(const UIWidgets::PanelId& panelId, int32_t subMode)
    : ZephraUDKey(panelId, subMode)
    , m_self(std::make_shared<ZephraUDKeyRecorder*>(this))
{
}

ZephraUDKeyRecorder::~ZephraUDKeyRecorder()
{
    *m_self = nullptr;
    if (m_host != nullptr)
        m_host->removeCallback(this);
}

int32_t ZephraUDKeyRecorder::commandIndexOf(const char* name)
{
    if (name == nullptr)
        return -1;
    for (int32_t i = 0; i < kCommandCount; ++i) {
        if (std::strcmp(kCommands[i].name, name) == 0)
            return i;
    }
    return -1;
}

int32_t ZephraUDKeyRecorder::commandCode(int32_t index)
{
    return index >= 0 && index < kCommandCount ? kCommands[index].code : 0;
}

bool ZephraUDKeyRecorder::lightsWhileHeld() const
{
    // The test for -1 must come first, as the index goes straight into the table.
    return m_command >= 0 && kCommands[m_command].lightsWhileHeld;
}

int32_t ZephraUDKeyRecorder::initialize()
{
    m_command = commandIndexOf(UDKeySupport::parameter2Text(*this).c_str());
    m_host = m_facade.getHost();
    // A host that refuses the callback is forgotten, so the destructor does not remove what was
    // not added.
    if (m_host != nullptr && m_host->addCallback(this) != 0)
        m_host = nullptr;
    m_recorder = m_facade.getRecPlayData();
    return refreshLED();
}

bool ZephraUDKeyRecorder::isRecorderReady() const
{
    return m_recorder != nullptr && m_recorder->getDeviceKind() == kUsable && m_recorder->getMode() == kUsable
        && m_recorder->getDirectoryFlag(nullptr) != 0;
}

int32_t ZephraUDKeyRecorder::onPress()
{
    RecorderItemCacheList* list = RecorderItemCacheList::getInstance();
    if (list == nullptr || !list->isReady() || m_command < 0)
        return 0;
    // Lit before the readiness test, so a Stop, Next or Previous key answers the finger even when
    // no command is sent.
    if (lightsWhileHeld())
        setLED(4);
    if (!isRecorderReady())
        return 0;
    const int32_t result = list->execTransportCommand(commandCode(m_command), QString());
    // kAutoRecFailed is negative as well, so it must be tested before the general failure.
    if (result == kAutoRecFailed)
        showWarning("WMID_RECORDER_AUTOREC_FAILED");
    else if (result < 0)
        showWarning("WMID_OPERATION_FAILED");
    return result;
}

int32_t ZephraUDKeyRecorder::onRelease()
{
    return lightsWhileHeld() ? setLED(0) : 0;
}

int32_t ZephraUDKeyRecorder::refreshLED()
{
    RecorderItemCacheList* list = RecorderItemCacheList::getInstance();
    if (m_recorder == nullptr || list == nullptr) {
        setLED(0);
        return kFailed;
    }
    if (!isRecorderReady())
        return setLED(0);
    const bool recordPrepare = list->isRecordPrepare();
    // Play/Pause shows the transport outside record prepare, the record commands (index 4 and up)
    // only within it. "Auto Rec" in record prepare with transport 3 gets LED value 2.
    const bool shows = (m_command == kPlayPause && !recordPrepare) || (m_command >= kFirstRecord && recordPrepare);
    if (!shows)
        return setLED(0);
    const int32_t transport = m_recorder->getTransport();
    if (transport == 1 || transport == 2)
        return setLED(1);
    return setLED(transport == 3 ? 2 : 0);
}

int32_t ZephraUDKeyRecorder::notifyRecPlay(int32_t type)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr)
        return 0;
    // The queued call holds only a weak pointer, so it neither keeps the key's marker alive nor
    // touches a destroyed key.
    std::weak_ptr<ZephraUDKeyRecorder*> self = m_self;
    // Queued even when already on the application's thread, so the notifying call returns before
    // the LED is handled.
    QMetaObject::invokeMethod(
        application,
        [self, type] {
            const std::shared_ptr<ZephraUDKeyRecorder*> key = self.lock();
            if (key && *key != nullptr)
                (*key)->onRecorderNotice(type);
        },
        Qt::QueuedConnection);
    return 0;
}

void ZephraUDKeyRecorder::onRecorderNotice(int32_t type)
{
    if (type == kTransportNotice)
        refreshLED();
    else if (type >= 1 && type <= 5 && !isRecorderReady())
        setLED(0);
}

} // namespace ZEPHRA
