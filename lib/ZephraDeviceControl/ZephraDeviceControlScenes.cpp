/*
 * Follows scene recalls and stores and prepares the fader fades that go with a recall. Scene list
 * callbacks are turned into a bank, a number and an event, and onSceneEvent then sends notices to
 * other threads or marks the bank as pending. Outside the editor, prepareFade saves the fader
 * levels when a recall begins, and applyFadeTargets compares them with the recalled levels when it
 * ends, so the pair depends on the two events arriving in that order. Start levels pass between
 * the two through the console status field.
 */
#include "MMSFunc/mmsf_ISceneList.h"
#include "MMSFunc/mmsf_ListItemHandle.h"
#include "TMS/AbstractMessage.h"
#include "ZephraDeviceControl/ZephraDeviceControlMessages.h"
#include "ZephraDeviceControl/ZephraDeviceControlThread.h"
#include "ZephraCoreServices/ZephraSceneList.h"
#include "klib/KVariant.h"
#include "surface/surface_SceneProgramChange.h"
#include "wmsg/ShowWarning.h"

#include <cstring>
#include <string>
#include <vector>

namespace ZEPHRA {

namespace {

    constexpr int32_t kOk = 0;
    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
    constexpr int32_t kSceneInfoRow = MMSFUNC::FieldCollectionForPZ::kSceneInfoRow;

    struct FadeRow {
        const char* family;
        uint32_t count;
    };
    // A count of 0 keeps a family out of fading: prepareFade and applyFadeTargets both skip such a
    // row. Otherwise the count must equal the number of channels in the fields, because readAll
    // refuses a different size.
    constexpr FadeRow kFadeRows[] = { { "InputChannel", 16 }, { "StInChannel", 2 }, { "FxRtnChannel", 4 },
        { "Group", 0 }, { "Mix", 6 }, { "StMix", 0 }, { "Matrix", 2 }, { "FxBus", 2 }, { "Stereo", 2 }, { "Mono", 0 },
        { "DCA", 0 } };

    // The channel level of "Fading/<F>/..." and of "<F>/Fader/Level".
    constexpr uint32_t kFadingChannelLevel = 1;
    constexpr uint32_t kFaderChannelLevel = 0;

    // Every channel of the family at once.
    MMSFUNC::MMSAddress channels(MMS::IField* field, const std::string& path, uint32_t channelLevel)
    {
        // Path levels count from 0: in "Fading/Mix/Level" the channel index belongs to "Mix" at
        // level 1, and in "Mix/Fader/Level" to "Mix" at level 0.
        MMSFUNC::MMSAddress address(field, nullptr, path.c_str());
        address.setWildcard(channelLevel);
        return address;
    }

    std::string flagPath(const FadeRow& row)
    {
        return std::string("Fading/") + row.family + "/On";
    }
    std::string levelPath(const FadeRow& row)
    {
        return std::string("Fading/") + row.family + "/Level";
    }
    std::string targetPath(const FadeRow& row)
    {
        return std::string("Fading/") + row.family + "/Target";
    }
    std::string faderPath(const FadeRow& row)
    {
        return std::string(row.family) + "/Fader/Level";
    }

    // True only when exactly count values came back, which lets the callers index values by
    // channel without a further check.
    bool readAll(const MMSFUNC::MMSAddress& address, uint32_t count, std::vector<KVariant>& values)
    {
        return address.depth() != 0 && address.getValues(MMSFUNC::MMSAddress::kAccessValue, values) >= 0
            && values.size() == count;
    }

    TMS::AbstractMessage sceneNotice(const char* operation, const char* status, uint32_t factor, const std::string& number)
    {
        TMS::AbstractMessage message = DeviceControlMessages::command("Scene");
        message.setStringParameter("Operation", operation);
        if (status) {
            message.setStringParameter("Status", status);
            message.setUIntParameter("Factor", factor);
            message.setStringParameter("NumberString", number.c_str());
        }
        return message;
    }

    using DeviceControlMessages::sendIfRunning;

} // namespace

// Saves the present fader levels as fade start levels in the status field, before the recall
// replaces them. Each family is handled by itself, so one that cannot be read is skipped and the
// others still get their levels.
int32_t ZephraDeviceControlThread::prepareFade()
{
    MMS::IField* mixing = m_Collection.facade(MMSFUNC::FieldCollectionForPZ::kMixingRow);
    MMS::IField* status = m_Collection.facade(MMSFUNC::FieldCollectionForPZ::kConsoleStatusRow);
    MMS::IField* fading = m_Fields[kFadingRow];
    if (!mixing || !status || !fading)
        return kFailed;
    int32_t result = kOk;
    const bool fadingOn = MMSFUNC::MMSAddress(status, nullptr, "Fading/On").value(&result).getInteger() != 0;
    if (result < 0)
        return kFailed;
    for (const FadeRow& row : kFadeRows) {
        std::vector<KVariant> levels;
        if (row.count == 0 || !readAll(channels(mixing, faderPath(row), kFaderChannelLevel), row.count, levels))
            continue;
        MMSFUNC::MMSAddress startLevels = channels(status, levelPath(row), kFadingChannelLevel);
        std::vector<KVariant> flags;
        // With no fade running, or no readable flags, the whole family starts from its present
        // levels in one write.
        if (!fadingOn || !readAll(channels(fading, flagPath(row), kFadingChannelLevel), row.count, flags)) {
            startLevels.setValues(levels, 0);
            continue;
        }
        // Channels still fading keep their start level.
        for (uint32_t channel = 0; channel < row.count; ++channel) {
            if (flags[channel].getInteger() != 0)
                continue;
            startLevels.setIndex(kFadingChannelLevel, static_cast<int32_t>(channel));
            startLevels.setValue(levels[channel], 0);
        }
    }
    return kOk;
}

// Runs after the recall, when the mixing faders already hold the new levels: these become the
// targets, and the levels saved by prepareFade the starts. With flag 1, start 100 and target 300 a
// channel gets level 100 and target 300; with flag 0 both become 300.
int32_t ZephraDeviceControlThread::applyFadeTargets()
{
    MMS::IField* mixing = m_Collection.facade(MMSFUNC::FieldCollectionForPZ::kMixingRow);
    MMS::IField* status = m_Collection.facade(MMSFUNC::FieldCollectionForPZ::kConsoleStatusRow);
    MMS::IField* scene = m_Collection.facade(kSceneInfoRow);
    MMS::IField* fading = m_Fields[kFadingRow];
    if (!mixing || !status || !scene || !fading)
        return kFailed;
    int32_t onResult = kOk;
    int32_t timeResult = kOk;
    bool fadingOn = MMSFUNC::MMSAddress(scene, nullptr, "Fading/On").value(&onResult).getInteger() != 0;
    const KVariant fadeTime = MMSFUNC::MMSAddress(scene, nullptr, "Fading/FadeTime").value(&timeResult);
    if (onResult < 0 || timeResult < 0)
        return kFailed;
    MMSFUNC::MMSAddress(fading, nullptr, "Fading/Time").setValue(fadeTime, 0);
    // A fade time of 0 counts as fading off: the flags of the families in use are cleared below,
    // while their levels and targets stay as they were.
    if (fadeTime.getInteger() == 0)
        fadingOn = false;
    for (const FadeRow& row : kFadeRows) {
        if (row.count == 0)
            continue;
        MMSFUNC::MMSAddress fadingFlags = channels(fading, flagPath(row), kFadingChannelLevel);
        MMSFUNC::MMSAddress statusFlags = channels(status, flagPath(row), kFadingChannelLevel);
        if (!fadingOn) {
            const std::vector<KVariant> off(row.count, KVariant(0));
            fadingFlags.setValues(off, 0);
            statusFlags.setValues(off, 0);
            continue;
        }
        std::vector<KVariant> flags;
        std::vector<KVariant> starts;
        std::vector<KVariant> targets;
        MMSFUNC::MMSAddress statusLevels = channels(status, levelPath(row), kFadingChannelLevel);
        // The three reads must all succeed, or the loop below would index lists of the wrong
        // length; otherwise the family keeps its earlier flags and levels.
        if (!readAll(channels(scene, flagPath(row), kFadingChannelLevel), row.count, flags)
            || !readAll(statusLevels, row.count, starts)
            || !readAll(channels(mixing, faderPath(row), kFaderChannelLevel), row.count, targets))
            continue;
        for (uint32_t channel = 0; channel < row.count; ++channel) {
            // A channel already at its new level has nothing to fade.
            if (flags[channel].getInteger() != 0 && starts[channel].getInteger() == targets[channel].getInteger())
                flags[channel] = KVariant(0);
            if (flags[channel].getInteger() == 0)
                starts[channel] = targets[channel];
        }
        fadingFlags.setValues(flags, 0);
        channels(fading, levelPath(row), kFadingChannelLevel).setValues(starts, 0);
        channels(fading, targetPath(row), kFadingChannelLevel).setValues(targets, 0);
        statusFlags.setValues(flags, 0);
        statusLevels.setValues(starts, 0);
    }
    // prepareFade reads this flag at the next recall to decide whether channels may still be
    // fading.
    MMSFUNC::MMSAddress(status, nullptr, "Fading/On").setValue(KVariant(fadingOn ? 1 : 0), 0);
    return kOk;
}

int32_t ZephraDeviceControlThread::onSceneListChanged(
    MMSFUNC::ISceneList* list, const MMSFUNC::ListItemHandle& handle, int32_t action, int32_t factor)
{
    if (!list)
        return kFailed;
    const auto* bank = dynamic_cast<ZephraSceneList*>(list);
    // A list that is not a ZephraSceneList counts as bank 1, like a bank index other than 0.
    const bool bankA = bank != nullptr && bank->getBankIndex() == 0;
    return onSceneEvent(bankA ? 0 : 1, list->getKey(handle), action, static_cast<uint32_t>(factor));
}

// bank must be a valid index of m_ScenePending; onSceneListChanged passes 0 or 1. An unknown event
// is ignored and still returns kOk.
int32_t ZephraDeviceControlThread::onSceneEvent(int32_t bank, const std::string& number, int32_t event, uint32_t factor)
{
    const bool editor = isEditor();
    switch (event) {
    case MMSFUNC::kListActionChanged:
    case MMSFUNC::kListActionItemsChanged:
        // Bits are merged with OR, so several changes before the marks are read leave one value: 1
        // and then 2 give 3.
        m_ScenePending[bank] |= 1;
        break;
    case MMSFUNC::kListActionFolderChanged:
        m_ScenePending[bank] |= 2;
        break;
    case MMSFUNC::kListActionRecallBegins:
        if (editor)
            break;
        prepareFade();
        for (const char* receiver : { "Sync", "SCPServer", "OSCServer" })
            sendIfRunning(sceneNotice("Recall", "Start", factor, number), receiver);
        // runMode returns 0 also when the mode cannot be read, so the program change is then sent
        // too.
        if (runMode() == 0)
            Surface::sendSceneProgramChange(KVariant(number.c_str(), static_cast<uint32_t>(number.size())),
                static_cast<int32_t>(factor));
        break;
    case MMSFUNC::kListActionRecallEnded:
        onRecallFinished(number, factor);
        break;
    case MMSFUNC::kListActionStoreBegins:
        if (!editor)
            sendIfRunning(sceneNotice("Store", "Start", factor, number), "Sync");
        break;
    case MMSFUNC::kListActionStoreEnded:
        if (!editor)
            sendIfRunning(sceneNotice("Store", "End", factor, number), "Sync");
        m_Addresses[kLastScene].setStringValue(number.c_str(), 0);
        sendIfRunning(sceneNotice("UpdateSelect", nullptr, 0, number), "Sync");
        onSceneEditReset();
        m_ScenePending[bank] |= 1;
        break;
    default:
        break;
    }
    return kOk;
}

// The fade targets are set first, from the levels the recall left in the faders, and kRecalled
// goes out last, when count, status and last scene are up to date.
void ZephraDeviceControlThread::onRecallFinished(const std::string& number, uint32_t factor)
{
    const bool editor = isEditor();
    if (!editor)
        applyFadeTargets();
    const uint32_t count = static_cast<uint32_t>(m_Addresses[kRecallCount].value().getInteger());
    m_Addresses[kRecallCount].setValue(KVariant(count + 1), factor);
    setRecallStatus(2);
    bool lastSceneChanged = false;
    if (!editor || m_EditorState != 6) {
        const KVariant lastScene = m_Addresses[kLastScene].value();
        // Compared before the new number is written, or the two would match each time. A stored
        // value without text counts as changed.
        lastSceneChanged = !lastScene.getString() || number != lastScene.getString();
        m_Addresses[kLastScene].setStringValue(number.c_str(), 0);
        const KVariant argument(number.c_str(), static_cast<uint32_t>(number.size()));
        showWarningWithArgs("WMID_RECALLED_SCENE", &argument);
        sendIfRunning(sceneNotice("UpdateSelect", nullptr, 0, number), "Sync");
    }
    if (!editor) {
        const TMS::AbstractMessage end = sceneNotice("Recall", "End", factor, number);
        sendIfRunning(end, "Sync");
        // A changed "Scene/LastScene" reaches the servers through the change watch.
        if (!lastSceneChanged) {
            // Recalling "5" again leaves "Scene/LastScene" as it was, so the servers are told
            // directly here; on a step from "5" to "6" this is left out.
            sendIfRunning(end, "SCPServer");
            sendIfRunning(end, "OSCServer");
        }
    }
    onSceneEditReset();
    sendNumberedEvent(kRecalled);
}

int32_t ZephraDeviceControlThread::runMode()
{
    KVariant value;
    return getSystemInfo(value, "RunMode", 0) < 0 ? 0 : value.getInteger();
}

} // namespace ZEPHRA
