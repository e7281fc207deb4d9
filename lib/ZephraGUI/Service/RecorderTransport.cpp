// The transport commands of the recorder list: what each command asks of the host in each
// transport state, and what follows when the transport stops.
#include "ZephraGUI/Service/RecorderItemCacheList.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "RecPlay/Core/RecPlayCommands.h"
#include "RecPlay/Core/RecPlayData.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "wmsg/ShowWarning.h"

namespace ZEPHRA {

namespace {

    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000);
    constexpr int32_t kBadArgument = static_cast<int32_t>(0x80000001);

    // Transport command types.
    constexpr int32_t kCommandPlayPause = 1;
    constexpr int32_t kCommandStop = 2;
    constexpr int32_t kCommandPrevious = 3;
    constexpr int32_t kCommandNext = 4;
    constexpr int32_t kCommandRecordStandby = 5;
    constexpr int32_t kCommandPlay = 6;
    constexpr int32_t kCommandPlayFile = 7;
    constexpr int32_t kCommandPauseResume = 8;
    constexpr int32_t kCommandPlaySelected = 9;
    constexpr int32_t kCommandRecord = 10;
    constexpr int32_t kCommandRecordFromStandby = 11;

    // Last commands that say what follows a stop. kFollow and kFollowPlay go on through the marked
    // files in the playback mode.
    constexpr int32_t kClearCurrent = 1;
    constexpr int32_t kFollow = 2;
    constexpr int32_t kPlayChosen = 3;
    constexpr int32_t kFollowPlay = 6;
    constexpr int32_t kRecordAfterStop = 11;
    constexpr int32_t kPlaySelectedAfterStop = 12;
    constexpr int32_t kNextPlay = 13;
    constexpr int32_t kNextPaused = 14;
    constexpr int32_t kPreviousPlay = 15;
    constexpr int32_t kPreviousPaused = 16;
    constexpr int32_t kRestart = 17;
    constexpr int32_t kRestartPaused = 18;

    // Playback modes of the marked-file search.
    constexpr int32_t kSearchNone = 0;
    constexpr int32_t kSearchSame = 1;
    constexpr int32_t kSearchToEnd = 2;
    constexpr int32_t kSearchWrapping = 3;

    bool asksConfirmation(int32_t command)
    {
        return command == kCommandRecordStandby || command == kCommandRecord || command == kCommandRecordFromStandby;
    }

    std::string twoDigits(int value)
    {
        return QString::number(value).rightJustified(2, QLatin1Char('0')).toStdString();
    }

} // namespace

int32_t RecorderItemCacheList::execTransportCommand(int32_t command, const QString& fileName)
{
    return execTransportCommandWithIndex(command, fileName, -1);
}

int32_t RecorderItemCacheList::execTransportCommandWithIndex(int32_t command, const QString& fileName, int32_t index)
{
    const int32_t allowed = checkCommand(command);
    if (allowed != 0)
        return allowed;
    std::string name;
    if (command == kCommandPlayFile) {
        const int32_t position = resolveRow(fileName, index);
        if (position < 0 || row(position).isFolder())
            return kBadArgument;
        name = row(position).name();
    }
    return runCommand(command, name);
}

int32_t RecorderItemCacheList::checkCommand(int32_t command) const
{
    RecPlay::RecPlayData* recorder = data();
    if (recorder == nullptr || m_deviceState != kUsbStorage
        || recorder->getTransport() == RecPlay::TransportUnavailable)
        return kFailed;
    // The recording commands answer a folder still being listed with a warning view.
    if (!asksConfirmation(command) && !isListingReady())
        return kFailed;
    const auto items = static_cast<uint32_t>(recorder->getDirectoryCountedEntries(nullptr));
    const uint32_t limit = ZephraProductInfo::getRecorderListLimit();
    if (items > limit)
        return kFailed;
    if (items == limit && command == kCommandRecord)
        return kBadArgument;
    if (items == limit && (command == kCommandRecordStandby || command == kCommandRecordFromStandby))
        return kFailed;
    return 0;
}

int32_t RecorderItemCacheList::runCommand(int32_t command, const std::string& name)
{
    const int32_t transport = data()->getTransport();
    const bool stopped = transport == RecPlay::TransportStopped;
    const bool idle = stopped && m_recordState == kRecordIdle;
    switch (command) {
    case kCommandPlayPause:
        return playOrPause(transport, true);
    case kCommandStop:
        return stopCommand(transport);
    case kCommandPrevious:
    case kCommandNext:
        return m_recordState == kRecordIdle ? stepCommand(transport, command == kCommandNext) : 0;
    case kCommandRecordStandby:
        if (!idle)
            return 0;
        return isListingReady() ? enterStandby(command) : askConfirmation(command);
    case kCommandPlay:
        if (stopped && m_recordState == kRecordStandby)
            return startRecording();
        return idle ? playSelected(command) : 0;
    case kCommandPlayFile:
        return playNamed(transport, name);
    case kCommandPauseResume:
        return playOrPause(transport, false);
    case kCommandPlaySelected:
        return stopped ? playSelected(command) : requestStop(kPlaySelectedAfterStop);
    case kCommandRecord:
    case kCommandRecordFromStandby:
        return recordCommand(transport, command);
    default:
        return kBadArgument;
    }
}

int32_t RecorderItemCacheList::playOrPause(int32_t transport, bool fromStop)
{
    switch (transport) {
    case RecPlay::TransportStopped:
        if (!fromStop)
            return 0;
        if (m_recordState == kRecordIdle)
            return playSelected(kCommandPlayPause);
        return m_recordState == kRecordStandby ? startRecording() : 0;
    case RecPlay::TransportPlaying:
    case RecPlay::TransportRecording:
        return requestPause(fromStop ? kCommandPlayPause : kCommandPauseResume);
    case RecPlay::TransportPaused:
        if (m_recordState != kRecordIdle)
            return requestResumeRecording(fromStop ? kCommandPlayPause : kCommandPauseResume);
        return requestResume(fromStop ? kCommandPlayPause : kCommandPauseResume);
    default:
        return 0;
    }
}

int32_t RecorderItemCacheList::stopCommand(int32_t transport)
{
    if (transport != RecPlay::TransportStopped)
        return requestStop(0);
    m_recordState = kRecordIdle;
    Q_EMIT blinkRecPrepare(false);
    return 0;
}

int32_t RecorderItemCacheList::stepCommand(int32_t transport, bool next)
{
    if (transport == RecPlay::TransportStopped) {
        const int32_t position = findMarked(next, stepMode(transport));
        if (position < 0)
            return 0;
        bool handled = false;
        Q_EMIT changeSelectedFile(position, &handled);
        return handled ? 0 : selectFile(position);
    }
    if (transport != RecPlay::TransportPlaying && transport != RecPlay::TransportPaused)
        return 0;
    const bool paused = transport == RecPlay::TransportPaused;
    if (next)
        return requestStop(paused ? kNextPaused : kNextPlay);
    uint32_t position = 0;
    uint32_t playTime = 0;
    data()->getPosition(&position, &playTime);
    if (position > 0)
        return requestStop(paused ? kRestartPaused : kRestart);
    return requestStop(paused ? kPreviousPaused : kPreviousPlay);
}

int32_t RecorderItemCacheList::playNamed(int32_t transport, const std::string& name)
{
    if (transport == RecPlay::TransportStopped)
        return requestPlayFile(name, true, kFollow);
    if (transport != RecPlay::TransportPlaying && transport != RecPlay::TransportPaused)
        return 0;
    m_nextFile = name;
    return requestStop(kPlayChosen);
}

int32_t RecorderItemCacheList::recordCommand(int32_t transport, int32_t command)
{
    const bool idle = transport == RecPlay::TransportStopped && m_recordState == kRecordIdle;
    if (command == kCommandRecordFromStandby) {
        if (!idle)
            return 0;
        return isListingReady() ? startRecording() : askConfirmation(command);
    }
    if (!isListingReady())
        return askConfirmation(command);
    if (transport == RecPlay::TransportRecording)
        return requestStop(kRecordAfterStop);
    return idle ? startRecording() : 0;
}

int32_t RecorderItemCacheList::askConfirmation(int32_t command)
{
    if (m_link.openView) {
        const QVariantMap parameters { { QStringLiteral("_Mode"), QStringLiteral("warningEditMakingList") },
            { QStringLiteral("_EditMode"), QStringLiteral("recording") }, { QStringLiteral("_RecCommand"), command } };
        m_link.openView(QStringLiteral("View_ConfirmRecorder"), parameters);
    }
    return 0;
}

int32_t RecorderItemCacheList::resolveRow(const QString& name, int32_t index) const
{
    const std::string text = name.toStdString();
    const int32_t exact = findRow(text);
    if (exact >= 0)
        return exact;
    if (index >= 0 && index < rowCount() && row(index).name().compare(0, text.size(), text) == 0)
        return index;
    return -1;
}

int32_t RecorderItemCacheList::setPlayListMark(bool mark, const QString& fileName, int32_t index)
{
    const int32_t position = resolveRow(fileName, index);
    if (position < 0)
        return kBadArgument;
    RecorderItemCache& item = row(position);
    if (item.isFolder())
        return 0;
    if (mark)
        item.entry.userFlag |= RecorderItemCache::kMarked;
    else
        item.entry.userFlag &= ~RecorderItemCache::kMarked;
    return writeFlags(item);
}

int32_t RecorderItemCacheList::execSort(int32_t sortMode, bool reverse)
{
    setSortKey(sortMode, reverse);
    return sort();
}

int32_t RecorderItemCacheList::execChangeDirectory(const QString& folderName, int32_t index)
{
    if (folderName == QLatin1String("..") || folderName.contains(QLatin1Char('/')))
        return changeDirectory(folderName);
    const int32_t position = resolveRow(folderName, index);
    if (position < 0 || !row(position).isFolder())
        return kFailed;
    return changeDirectory(QString::fromStdString(row(position).name()));
}

// ---- Marked files --------------------------------------------------------------------------

int32_t RecorderItemCacheList::stepMode(int32_t transport) const
{
    const bool running = transport == RecPlay::TransportPlaying || transport == RecPlay::TransportPaused;
    return running && playbackMode() == kSearchWrapping ? kSearchWrapping : kSearchToEnd;
}

int32_t RecorderItemCacheList::findMarked(bool next, int32_t mode) const
{
    const int32_t rows = rowCount();
    if (rows == 0 || mode <= kSearchNone || mode > kSearchWrapping)
        return -1;
    int32_t start = -1;
    if (!m_currentFile.empty()) {
        start = findRow(m_currentFile);
    } else {
        for (int32_t i = 0; i < rows && start < 0; ++i)
            start = (row(i).entry.userFlag & RecorderItemCache::kSelectedFile) != 0 ? i : -1;
    }
    if (mode == kSearchSame)
        return start;
    const int32_t step = next ? 1 : -1;
    // Without a start row the search covers every row from the end it walks away from.
    const int32_t from = start >= 0 ? start : (next ? -1 : rows);
    const int32_t steps = start >= 0 ? rows - 1 : rows;
    for (int32_t i = 1; i <= steps; ++i) {
        int32_t position = from + step * i;
        if (mode == kSearchToEnd && (position < 0 || position >= rows))
            return -1;
        position = ((position % rows) + rows) % rows;
        if (row(position).isMarked())
            return position;
    }
    return -1;
}

void RecorderItemCacheList::continueAfterStop()
{
    switch (m_lastCommand) {
    case kRecordAfterStop:
        startRecording();
        return;
    case kClearCurrent:
        m_currentFile.clear();
        return;
    case kPlaySelectedAfterStop:
        playSelected(kCommandPlaySelected);
        return;
    default:
        break;
    }
    if (!m_autoContinue)
        return;
    if (data()->getStopFlag() != 0) {
        m_autoContinue = false;
        return;
    }
    const int32_t wrapping = playbackMode() == kSearchWrapping ? kSearchWrapping : kSearchToEnd;
    int32_t target = -1;
    bool play = true;
    int32_t follow = kFollow;
    switch (m_lastCommand) {
    case kFollow:
    case kFollowPlay:
        target = findMarked(true, playbackMode());
        follow = m_lastCommand;
        break;
    case kPlayChosen:
        target = findRow(m_nextFile);
        break;
    case kNextPlay:
    case kNextPaused:
        target = findMarked(true, wrapping);
        play = m_lastCommand == kNextPlay;
        break;
    case kPreviousPlay:
    case kPreviousPaused:
        target = findMarked(false, wrapping);
        play = m_lastCommand == kPreviousPlay;
        break;
    case kRestart:
    case kRestartPaused:
        target = m_currentFile.empty() ? -1 : findRow(m_currentFile);
        play = m_lastCommand == kRestart;
        break;
    default:
        return;
    }
    if (target < 0) {
        m_autoContinue = false;
        return;
    }
    requestPlayFile(row(target).name(), play, follow);
}

// ---- Host requests -------------------------------------------------------------------------

int32_t RecorderItemCacheList::requestStop(int32_t continuation)
{
    if (m_pending != kPendingNone || m_link.host->requestStop(0) != 0)
        return kFailed;
    m_pending = kPendingStop;
    // A stop the user asks for ends the playback; one that leads on keeps it going.
    m_autoContinue = continuation != 0;
    m_lastCommand = continuation != 0 ? continuation : kCommandStop;
    return 0;
}

int32_t RecorderItemCacheList::requestPlayFile(const std::string& name, bool play, int32_t command)
{
    if (m_pending != kPendingNone || m_link.host->requestPlay(name.c_str(), play ? 1 : 0) != 0)
        return kFailed;
    m_pending = kPendingPlay;
    m_currentFile = name;
    m_lastCommand = command;
    return 0;
}

int32_t RecorderItemCacheList::playSelected(int32_t command)
{
    int32_t position = -1;
    const RecorderItemCache& item = selectedItem(position);
    if (position < 0 || item.isFolder())
        return kFailed;
    return requestPlayFile(item.name(), true, command);
}

int32_t RecorderItemCacheList::requestResume(int32_t command)
{
    if (m_pending != kPendingNone || m_link.host->requestPlay(nullptr, 1) != 0)
        return kFailed;
    m_pending = kPendingPlay;
    m_lastCommand = command;
    return 0;
}

int32_t RecorderItemCacheList::requestPause(int32_t command)
{
    if (m_pending != kPendingNone || m_link.host->requestPause() != 0)
        return kFailed;
    m_pending = kPendingPause;
    m_lastCommand = command;
    return 0;
}

int32_t RecorderItemCacheList::requestResumeRecording(int32_t command)
{
    if (m_pending != kPendingNone)
        return kFailed;
    RecPlay::RecFormat format {};
    const std::string formatText = recordFormatText();
    if (data()->getRecFormat(formatText.c_str(), &format) != 0)
        return kFailed;
    const bool mp3 = format.kind == RecPlay::FileEntry::Mp3;
    if ((mp3 ? m_link.host->requestRecMp3() : m_link.host->requestRecPcm()) != 0)
        return kFailed;
    m_pending = mp3 ? kPendingMp3 : kPendingPcm;
    m_lastCommand = command;
    return 0;
}

int32_t RecorderItemCacheList::enterStandby(int32_t command)
{
    if (m_pending != kPendingNone)
        return kFailed;
    m_autoContinue = false;
    m_recordState = kRecordStandby;
    m_lastCommand = command;
    Q_EMIT blinkRecPrepare(true);
    return 0;
}

std::string RecorderItemCacheList::recordFormatText() const
{
    const MMSFUNC::FieldCollectionForPZ fields;
    const MMSFUNC::MMSAddress address(
        &fields, MMSFUNC::FieldCollectionForPZ::kSetupRow, nullptr, "Recorder/Record/Format");
    KVariant value;
    if (address.depth() == 0 || address.getValue(value) != 0)
        return std::string();
    const char* text = value.getString();
    return text != nullptr ? std::string(text) : std::string();
}

std::string RecorderItemCacheList::recordingName(const QDateTime& when, const char* extension) const
{
    const QDate date = when.date();
    const QTime time = when.time();
    const std::string base = std::to_string(date.year()) + twoDigits(date.month()) + twoDigits(date.day()) + "_"
        + twoDigits(time.hour()) + twoDigits(time.minute()) + twoDigits(time.second());
    const std::string suffix = std::string(".") + (extension != nullptr ? extension : "");
    std::string name = base + suffix;
    // Every row can take one name at most, so a free one turns up within rowCount tries.
    for (int32_t counter = 2; findRow(name) >= 0 && counter <= rowCount() + 2; ++counter)
        name = base + "(" + std::to_string(counter) + ")" + suffix;
    return name;
}

int32_t RecorderItemCacheList::startRecording()
{
    if (m_pending != kPendingNone)
        return kFailed;
    m_recordState = kRecordPreparing;
    RecPlay::RecFormat format {};
    const std::string formatText = recordFormatText();
    if (data()->getRecFormat(formatText.c_str(), &format) != 0) {
        endRecording();
        showWarning("WMID_OPERATION_FAILED");
        return kFailed;
    }
    const QDateTime when = m_link.now();
    const std::string name = recordingName(when, format.extension);
    RecPlay::RecordFormatBlock block {};
    block.channels = 2;
    block.sampleRate = format.sampleRate;
    block.code = format.code;
    const RecPlay::RecordTags tags;
    RecPlay::DateTimeBlock date {};
    date.year = static_cast<uint16_t>(when.date().year());
    date.month = static_cast<uint8_t>(when.date().month());
    date.day = static_cast<uint8_t>(when.date().day());
    date.hour = static_cast<uint8_t>(when.time().hour());
    date.minute = static_cast<uint8_t>(when.time().minute());
    date.second = static_cast<uint8_t>(when.time().second());
    const bool mp3 = format.kind == RecPlay::FileEntry::Mp3;
    const int32_t result = mp3 ? m_link.host->requestRecMp3(name.c_str(), &block, &tags, &date)
                               : m_link.host->requestRecPcm(name.c_str(), &block, &tags, &date);
    if (result != 0) {
        endRecording();
        showWarning("WMID_OPERATION_FAILED");
        return kFailed;
    }
    m_currentFile = name;
    m_fileGenerated = false;
    m_pending = mp3 ? kPendingMp3 : kPendingPcm;
    // What follows a stop of this recording is a plain stop, never another recording.
    m_lastCommand = kCommandRecord;
    return 0;
}

void RecorderItemCacheList::endRecording()
{
    m_recordState = kRecordIdle;
    Q_EMIT blinkRecPrepare(false);
}

} // namespace ZEPHRA
