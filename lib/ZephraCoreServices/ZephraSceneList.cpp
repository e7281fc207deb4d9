/*
 * Decides where a scene operation runs before the base list does the work. Outside the editor, and
 * in an editor with no console connected, recalls belong to the "DeviceControl" thread: it runs
 * them directly, while other threads post a "Scene" command to it. An editor synchronised with a
 * console sends recalls to "Sync" instead, and in between they are refused as busy. Stores follow
 * the thread rule outside the editor only. Operations that change the scene files run inside
 * ZephraBankChange::run under the scene group.
 */
#include "ZephraCoreServices/ZephraSceneList.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "TMS/AbstractMessage.h"
#include "TMS/AbstractThread.h"
#include "TMS/ThreadRepository.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraCoreServices/ZephraBankChange.h"
#include "ZephraCoreServices/ZephraDirSyncCounters.h"
#include "klib/KVariant.h"
#include "wmsg/ShowWarning.h"

#include <string>

namespace ZEPHRA {

namespace {

    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
    constexpr const char* kDeviceControl = "DeviceControl";
    constexpr const char* kSync = "Sync";
    constexpr int32_t kNotConnected = 0;
    constexpr int32_t kSynchronized = 6;

    // The running thread of that name, null when there is none.
    TMS::AbstractThread* existingThread(const char* name)
    {
        // A thread object that calls itself null is reported as nullptr too, so callers have one
        // case to test.
        TMS::AbstractThread* thread = TMS::ThreadRepository::findThread(name);
        return thread != nullptr && !thread->isNull() ? thread : nullptr;
    }

    bool isCurrentThread(const TMS::AbstractThread* thread)
    {
        return TMS::getCurrentThread() == thread;
    }

    // A "Scene" command; parameters after "Operation" and "Status" are added by the caller.
    class SceneCommand {
    public:
        // The first failing step sticks in m_result and turns the later ones into no-ops. Callers
        // can therefore chain parameters without checks and learn of a failure from sendTo.
        SceneCommand(const char* operation, const char* status)
        {
            m_result = m_message.prepare(TMS::AbstractMessage::KIND_USER, 0);
            text("CommandName", "Scene");
            text("Operation", operation);
            text("Status", status);
        }
        SceneCommand& text(const char* name, const char* value)
        {
            if (m_result >= 0)
                m_result = m_message.setStringParameter(name, value);
            return *this;
        }
        SceneCommand& number(const char* name, uint32_t value)
        {
            if (m_result >= 0)
                m_result = m_message.setUIntParameter(name, value);
            return *this;
        }
        // Without waiting: a full ring answers busy at once, which shows "WMID_OPERATION_BUSY".
        int32_t sendTo(TMS::AbstractThread* thread) const
        {
            // A command that could not be built is not sent and ends like a busy receiver, with
            // the warning and kFailed.
            const int32_t result = m_result < 0 ? m_result : thread->sendMessage(m_message);
            if (result < 0) {
                showWarning("WMID_OPERATION_BUSY");
                return kFailed;
            }
            return result;
        }

    private:
        TMS::AbstractMessage m_message;
        int32_t m_result = 0;
    };

} // namespace

// Static, so it covers all banks: while one bank recalls, a local recall in another is refused
// too.
std::atomic<uint8_t> ZephraSceneList::s_RecallRunning { 0 };

ZephraSceneList::ZephraSceneList(int32_t bankIndex)
    : m_BankIndex(bankIndex)
{
}

ZephraSceneList::~ZephraSceneList() = default;

// Outside the editor the answer is kLocal without a look at the connection. kBusy has already
// shown its warning, so callers just return kFailed.
ZephraSceneList::Route ZephraSceneList::checkConsoleRoute()
{
    if (ZephraProductInfo::getInstance().getApplicationType() != ZephraProductInfo::kEditor)
        return Route::kLocal;
    KVariant state;
    TMS::ThreadRepository::findThread(kSync)->getSystemInfo(state, "EditorState", 0);
    // 0 stays local and 6 goes to the console; any other value, 3 for example, counts as a
    // transition and is refused.
    switch (state.toInt()) {
    case kNotConnected:
        return Route::kLocal;
    case kSynchronized:
        return Route::kConsole;
    default:
        // Connecting or synchronising: the model is about to be replaced.
        showWarning("WMID_OPERATION_BUSY");
        return Route::kBusy;
    }
}

int32_t ZephraSceneList::store(const char* key, const char* title, const char* comment, const char* ownerName,
    uint32_t origin, int32_t notifyArg, int32_t reserved1, int32_t reserved2)
{
    // The editor stores at once; a linked console gets the file from the directory synchroniser.
    if (ZephraProductInfo::getInstance().getApplicationType() == ZephraProductInfo::kEditor)
        return storeHere(key, title, comment, ownerName, origin, notifyArg, reserved1, reserved2);
    TMS::AbstractThread* deviceControl = existingThread(kDeviceControl);
    if (deviceControl == nullptr)
        return kFailed;
    // On DeviceControl itself the store runs at once and its own result comes back. For other
    // threads the return value only tells whether the command was sent, not whether the scene was
    // stored.
    if (isCurrentThread(deviceControl))
        return storeHere(key, title, comment, ownerName, origin, notifyArg, reserved1, reserved2);
    return SceneCommand("Store", "Do")
        .text("Number", key)
        .text("Title", title)
        .text("Comment", comment)
        .text("Owner", ownerName)
        .number("SubscribedID", origin)
        .number("Factor", static_cast<uint32_t>(notifyArg))
        .number("Category", static_cast<uint32_t>(m_BankIndex))
        .sendTo(deviceControl);
}

int32_t ZephraSceneList::recall(
    const MMSFUNC::ListItemHandle& handle, uint32_t origin, int32_t reserved1, int32_t reserved2)
{
    const Route route = checkConsoleRoute();
    if (route == Route::kBusy)
        return kFailed;
    if (route == Route::kConsole) {
        TMS::AbstractThread* sync = existingThread(kSync);
        if (sync == nullptr)
            return kFailed;
        // The console gets the scene's key, not its position in this editor's list.
        return SceneCommand("Recall", "Start").text("NumberString", getKey(handle).c_str()).sendTo(sync);
    }
    TMS::AbstractThread* deviceControl = existingThread(kDeviceControl);
    // The flag is tested before the thread, so a recall started from within a running one on
    // DeviceControl is refused as well. The console route above does not look at it.
    if (deviceControl == nullptr || s_RecallRunning.load() != 0)
        return kFailed;
    if (isCurrentThread(deviceControl)) {
        // Only DeviceControl reaches this line, so two threads cannot both pass the test above and
        // set the flag, although test and set are separate steps.
        s_RecallRunning.store(1);
        const int32_t result = ExclusiveSceneList::recall(handle, origin, reserved1, reserved2);
        s_RecallRunning.store(0);
        return result;
    }
    // The command carries position and name as values, because the sender does not wait and the
    // caller's handle may be gone when it is handled.
    return SceneCommand("Recall", "Do")
        .number("Factor", origin)
        .number("Category", static_cast<uint32_t>(m_BankIndex))
        .number("ListIndex", static_cast<uint32_t>(handle.position()))
        .text("FileName", handle.name().c_str())
        .sendTo(deviceControl);
}

int32_t ZephraSceneList::recallUndo(bool queryOnly, uint32_t origin)
{
    // A query is answered on the calling thread, with no route check, so it neither shows the busy
    // warning nor posts a command.
    if (queryOnly)
        return ExclusiveSceneList::recallUndo(queryOnly, origin);
    const Route route = checkConsoleRoute();
    if (route == Route::kBusy)
        return kFailed;
    if (route == Route::kConsole) {
        TMS::AbstractThread* sync = existingThread(kSync);
        return sync == nullptr ? kFailed : SceneCommand("RecallUndo", "Start").sendTo(sync);
    }
    TMS::AbstractThread* deviceControl = existingThread(kDeviceControl);
    if (deviceControl == nullptr)
        return kFailed;
    // queryOnly is false from here on, since queries have returned above.
    if (isCurrentThread(deviceControl))
        return ExclusiveSceneList::recallUndo(queryOnly, origin);
    // The list names one value for both: the writer of the restored values and the factor.
    return SceneCommand("RecallUndo", "Do")
        .number("Factor", origin)
        .number("SubscribeId", origin)
        .number("Category", static_cast<uint32_t>(m_BankIndex))
        .sendTo(deviceControl);
}

int32_t ZephraSceneList::storeHere(const char* key, const char* title, const char* comment, const char* ownerName,
    uint32_t origin, int32_t notifyArg, int32_t reserved1, int32_t reserved2)
{
    // A store that does not stand takes its mark of the last scene back: the header and the
    // list's marker go on naming the scene they named before.
    MMSFUNC::FieldCollectionForPZ fields;
    MMSFUNC::MMSAddress lastScene(&fields, MMSFUNC::FieldCollectionForPZ::kSetupRow, nullptr, "Scene/LastScene");
    // Read before the store, which may move the marker; afterwards the earlier value could no
    // longer be found.
    const KVariant before = lastScene.value();
    const int32_t result = ZephraBankChange::run(ZephraBankChange::Banks::kScenes, [&] {
        return ExclusiveSceneList::store(key, title, comment, ownerName, origin, notifyArg, reserved1, reserved2);
    });
    // Three conditions guard the write: the store failed, there was a valid earlier value, and the
    // marker really moved. If it named scene 12 and a failed store of 15 left it at 15, 12 is put
    // back; if the store failed before touching it, nothing is written.
    if (result < 0 && before.isValid() && lastScene.value() != before)
        lastScene.setValue(before, 0);
    return result;
}

int32_t ZephraSceneList::copyItemFrom(
    MMSFUNC::ISceneList* source, const char* sourceKey, const char* targetKey, bool move)
{
    // The bracket is opened for the scene group, not for m_BankIndex alone, and the qualified base
    // call keeps this override from calling itself.
    return ZephraBankChange::run(ZephraBankChange::Banks::kScenes,
        [&] { return ExclusiveSceneList::copyItemFrom(source, sourceKey, targetKey, move); });
}

int32_t ZephraSceneList::removeItem(const MMSFUNC::ListItemHandle& handle)
{
    return ZephraBankChange::run(
        ZephraBankChange::Banks::kScenes, [&] { return ExclusiveSceneList::removeItem(handle); });
}

int32_t ZephraSceneList::storeUndo(bool queryOnly, int32_t notifyArg)
{
    // A query goes straight to the base list and opens no bank change; a real undo is wrapped, and
    // the callable then passes queryOnly as false.
    if (queryOnly)
        return ExclusiveSceneList::storeUndo(queryOnly, notifyArg);
    return ZephraBankChange::run(
        ZephraBankChange::Banks::kScenes, [&] { return ExclusiveSceneList::storeUndo(queryOnly, notifyArg); });
}

int32_t ZephraSceneList::removeUndo(bool queryOnly, int32_t notifyArg)
{
    // Split as in storeUndo: just the call that really removes is run as a bank change.
    if (queryOnly)
        return ExclusiveSceneList::removeUndo(queryOnly, notifyArg);
    return ZephraBankChange::run(
        ZephraBankChange::Banks::kScenes, [&] { return ExclusiveSceneList::removeUndo(queryOnly, notifyArg); });
}

int32_t ZephraSceneList::pasteUndo(bool queryOnly, int32_t notifyArg)
{
    // The early return keeps a mere query, such as one asking whether pasting can be undone, out
    // of the bank change.
    if (queryOnly)
        return ExclusiveSceneList::pasteUndo(queryOnly, notifyArg);
    return ZephraBankChange::run(
        ZephraBankChange::Banks::kScenes, [&] { return ExclusiveSceneList::pasteUndo(queryOnly, notifyArg); });
}

bool ZephraSceneList::isReady()
{
    const MMSFUNC::FieldCollectionForPZ fields;
    // Needs both directions done, and one unfinished direction is enough for the warning. The
    // changing methods above do not call this, so the check is up to their callers.
    if (isSceneInitSyncDone(fields, DirSyncCounters::kToConsole)
        && isSceneInitSyncDone(fields, DirSyncCounters::kFromConsole))
        return true;
    showWarning("WMID_SCENEOPE_REFUSED");
    return false;
}

} // namespace ZEPHRA
