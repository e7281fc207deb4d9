#include "ZephraGUI/Service/RecorderItemCacheList.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "RecPlay/Core/RecPlayData.h"
#include "RecPlay/Core/RecPlayHost.h"
#include "RecPlay/Core/ZephraRecPlayFacade.h"
#include "wmsg/ShowWarning.h"

#include <QCoreApplication>

#include <unordered_set>
#include <utility>

namespace ZEPHRA {

namespace {

    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000);

    // The recorder data's unit state, device kinds and other-device state.
    constexpr int32_t kUnitOperating = 2;
    constexpr int32_t kKindNone = 1;
    constexpr int32_t kKindUsbStorage = 2;
    constexpr int32_t kKindOtherDevice = 3;
    constexpr int32_t kOtherDeviceReady = 2;

    // Notification types of the host.
    constexpr int32_t kNotifyTransport = 3;
    constexpr int32_t kNotifyFolder = 7;
    constexpr int32_t kNotifyFolderListed = 10;
    constexpr int32_t kNotifyListChanged = 11;
    constexpr int32_t kNotifyFailed = 12;

    bool isDeviceNotification(int32_t type)
    {
        return type == 1 || type == 2 || type == 4 || type == 5;
    }

    int32_t readNumber(int32_t field, const char* path)
    {
        const MMSFUNC::FieldCollectionForPZ fields;
        const MMSFUNC::MMSAddress address(&fields, field, nullptr, path);
        KVariant value;
        return address.depth() != 0 && address.getValue(value) == 0 ? value.toInt() : 0;
    }

} // namespace

RecorderLink RecorderLink::facade()
{
    RecorderLink link;
    link.host = ZephraRecPlayFacade().getHost();
    link.data = [] { return ZephraRecPlayFacade().getRecPlayData(); };
    link.now = [] { return QDateTime::currentDateTime(); };
    // No view answers "View_ConfirmRecorder" in this system, so the request has nowhere to go.
    return link;
}

RecorderItemCacheList* RecorderItemCacheList::getInstance()
{
    static RecorderItemCacheList* instance = nullptr;
    if (instance == nullptr) {
        instance = new RecorderItemCacheList(RecorderLink::facade());
        // Gone before the application and the host, so the host never calls a dead list.
        if (QCoreApplication* application = QCoreApplication::instance()) {
            QObject::connect(application, &QCoreApplication::aboutToQuit, application, [] {
                delete instance;
                instance = nullptr;
            });
        }
    }
    return instance;
}

RecorderItemCacheList::RecorderItemCacheList(RecorderLink link, QObject* parent)
    : QObject(parent)
    , RecorderItemCacheListCore(0, kDateMonthDayYear, 0)
    , m_link(std::move(link))
{
    qRegisterMetaType<RecPlay::TRANSPORT>("RecPlay::TRANSPORT");
    if (!m_link.now)
        m_link.now = [] { return QDateTime::currentDateTime(); };
    m_registered = m_link.host != nullptr && m_link.host->addCallback(this) == 0;
    connect(this, &RecorderItemCacheList::reqTransportCommand, this,
        &RecorderItemCacheList::execTransportCommandWithIndex, Qt::QueuedConnection);
    connect(this, &RecorderItemCacheList::reqSetPlayListMark, this, &RecorderItemCacheList::setPlayListMark,
        Qt::QueuedConnection);
    connect(this, &RecorderItemCacheList::reqSort, this, &RecorderItemCacheList::execSort, Qt::QueuedConnection);
    connect(this, &RecorderItemCacheList::reqChangeDirectory, this, &RecorderItemCacheList::execChangeDirectory,
        Qt::QueuedConnection);
    // Automatic: the host's own thread gets queued, the list's thread runs at once.
    connect(this,
        static_cast<void (RecorderItemCacheList::*)(int32_t, QPrivateSignal)>(&RecorderItemCacheList::notifyRecPlay),
        this, &RecorderItemCacheList::notifyRecPlayEvent);
    readDeviceState();
    if (refresh(currentDirectoryPath().toStdString()) == 0)
        sort();
}

RecorderItemCacheList::~RecorderItemCacheList()
{
    if (m_registered)
        m_link.host->removeCallback(this);
}

int32_t RecorderItemCacheList::notifyRecPlay(int32_t type)
{
    Q_EMIT notifyRecPlay(type, QPrivateSignal());
    return 0;
}

RecPlay::RecPlayData* RecorderItemCacheList::data() const
{
    return m_link.data ? m_link.data() : nullptr;
}

bool RecorderItemCacheList::isListingReady() const
{
    RecPlay::RecPlayData* recorder = data();
    return recorder != nullptr && recorder->getDirectoryFlag(nullptr) != 0;
}

bool RecorderItemCacheList::isReady() const
{
    return m_deviceState == kUsbStorage && isListingReady();
}

int32_t RecorderItemCacheList::playbackMode() const
{
    return readNumber(MMSFUNC::FieldCollectionForPZ::kSetupRow, "Recorder/Playback/Mode");
}

bool RecorderItemCacheList::storageConnected() const
{
    return readNumber(MMSFUNC::FieldCollectionForPZ::kStatusRow, "USBStorage/ConnectStatus") != 0;
}

bool RecorderItemCacheList::isTransportIdle() const
{
    RecPlay::RecPlayData* recorder = data();
    if (recorder == nullptr)
        return true;
    const int32_t transport = recorder->getTransport();
    if (transport == RecPlay::TransportUnavailable)
        return true;
    return transport == RecPlay::TransportStopped && m_recordState == kRecordIdle && !m_autoContinue;
}

QString RecorderItemCacheList::currentDirectoryPath() const
{
    return m_deviceState == kUsbStorage ? QStringLiteral("/") + m_folderPath.join(QLatin1Char('/')) : QString();
}

int32_t RecorderItemCacheList::changeDirectory(const QString& name)
{
    if (m_pending != kPendingNone || !isTransportIdle() || !isListingReady() || name.isEmpty())
        return kFailed;
    if (name.contains(QLatin1Char('/'))) {
        // A path may not climb or stand still inside itself: only a lone ".." means the parent.
        for (const QString& part : name.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            if (part == QLatin1String(".") || part == QLatin1String(".."))
                return kFailed;
        }
    }
    if (m_link.host->requestChangeCurrentDirectory(name.toUtf8().constData()) != 0)
        return kFailed;
    m_requestedFolder = name;
    m_pending = kPendingFolder;
    return 0;
}

int32_t RecorderItemCacheList::selectFile(int32_t position)
{
    for (int32_t i = 0; i < rowCount(); ++i) {
        RecorderItemCache& item = row(i);
        const uint32_t before = item.entry.userFlag;
        if (i == position)
            item.entry.userFlag |= RecorderItemCache::kSelectedFile;
        else
            item.entry.userFlag &= ~RecorderItemCache::kSelectedFile;
        item.setSelected(i == position);
        if (item.entry.userFlag != before)
            writeFlags(item);
    }
    return 0;
}

int32_t RecorderItemCacheList::writeFlags(const RecorderItemCache& item)
{
    return m_link.host != nullptr ? m_link.host->setUserFlag(item.name().c_str(), item.entry.userFlag) : kFailed;
}

void RecorderItemCacheList::setRowPlayState(const std::string& name, uint32_t state, bool orState)
{
    const int32_t position = name.empty() ? -1 : findRow(name);
    if (position < 0)
        return;
    RecorderItemCache& item = row(position);
    item.setPlayState(orState ? item.playState() | state : state);
    writeFlags(item);
}

// ---- Notifications -------------------------------------------------------------------------

int32_t RecorderItemCacheList::notifyRecPlayEvent(int32_t type)
{
    if (isDeviceNotification(type)) {
        m_pending = kPendingNone;
        readDeviceState();
    } else if (type == kNotifyTransport) {
        m_pending = kPendingNone;
        transportChanged();
    } else if (type == kNotifyFolder) {
        m_pending = kPendingNone;
        folderChanged();
    } else if (type == kNotifyFolderListed || type == kNotifyListChanged) {
        if (m_pending < kPendingPlay || m_pending > kPendingMp3)
            m_pending = kPendingNone;
        if (type == kNotifyFolderListed && m_folderEntered) {
            m_folderEntered = false;
            m_reselect = true;
        }
        fileListChanged();
    } else if (type == kNotifyFailed) {
        requestFailed();
    }
    return 0;
}

void RecorderItemCacheList::readDeviceState()
{
    int32_t state = kNoDevice;
    RecPlay::RecPlayData* recorder = data();
    if (recorder != nullptr && recorder->getDeviceKind() == kUnitOperating) {
        const int32_t kind = recorder->getMode();
        if (kind == kKindUsbStorage && recorder->getStorageConnectStatus() != 0 && storageConnected())
            state = kUsbStorage;
        else if (kind == kKindOtherDevice && recorder->getiOSConnectStatus() == kOtherDeviceReady)
            state = kOtherDevice;
    }
    if (state != m_deviceState) {
        m_deviceState = state;
        m_folderPath.clear();
        m_requestedFolder.clear();
        m_currentFile.clear();
        m_autoContinue = false;
        m_pending = kPendingNone;
        m_lastCommand = 0;
        setSortKey(kColumnType, true);
        m_recordState = kRecordIdle;
        Q_EMIT blinkRecPrepare(false);
    }
    refresh(std::string());
    Q_EMIT changeConnectDevice();
}

void RecorderItemCacheList::folderChanged()
{
    if (m_requestedFolder == QLatin1String("..")) {
        if (!m_folderPath.isEmpty())
            m_reselectFolder = m_folderPath.takeLast();
    } else if (m_requestedFolder.contains(QLatin1Char('/'))) {
        m_folderPath = m_requestedFolder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        m_pathReplaced = true;
        m_reselectFolder.clear();
    } else if (!m_requestedFolder.isEmpty()) {
        m_folderPath.append(m_requestedFolder);
        m_reselectFolder.clear();
    }
    m_requestedFolder.clear();
    m_currentFile.clear();
    m_folderEntered = true;
    Q_EMIT changeCurDir();
}

void RecorderItemCacheList::fileListChanged()
{
    const bool replaced = m_pathReplaced;
    refresh(currentDirectoryPath().toStdString());
    sort();
    if (m_reselect) {
        const int32_t position = findRow(m_reselectFolder.toStdString());
        if (position >= 0)
            selectFile(position);
        m_reselect = false;
    }
    Q_EMIT updateDirEntry(replaced ? 0 : -1, m_folderEntered);
}

void RecorderItemCacheList::requestFailed()
{
    if (m_pending == kPendingFolder) {
        m_requestedFolder.clear();
        folderChanged();
    }
    // A recording the host refused never starts: leave the preparing state with it.
    if (m_pending == kPendingPcm || m_pending == kPendingMp3)
        endRecording();
    m_pending = kPendingNone;
    m_autoContinue = false;
    m_folderEntered = false;
    m_reselect = false;
    m_currentFile.clear();
    m_lastCommand = 0;
    showWarning("WMID_OPERATION_FAILED");
}

void RecorderItemCacheList::clearRows()
{
    mutableRows().clear();
}

int32_t RecorderItemCacheList::refresh(const std::string& folderText)
{
    RecPlay::RecPlayData* recorder = data();
    if (recorder == nullptr)
        return kFailed;
    const int32_t kind = recorder->getMode();
    if (!isListingReady() || kind == kKindNone || (kind == kKindUsbStorage && !storageConnected())) {
        clearRows();
        return 0;
    }
    const bool allNew = m_pathReplaced || folderText != m_lastFolderText;
    if (allNew)
        clearRows();
    m_pathReplaced = false;
    m_lastFolderText = folderText;

    std::unordered_set<std::string> listed;
    const int32_t count = recorder->getDirectoryEntryCount(nullptr);
    for (int32_t i = 0; i < count; ++i) {
        RecPlay::FileEntry entry;
        if (recorder->getEntry(&entry, static_cast<uint32_t>(i), nullptr) != 0)
            continue;
        const bool audio = entry.kind == RecPlay::FileEntry::Wav || entry.kind == RecPlay::FileEntry::Mp3;
        if ((!audio && entry.kind != RecPlay::FileEntry::Directory) || entry.longName.empty()
            || entry.longName.front() == '.')
            continue;
        listed.insert(entry.longName);
        const int32_t position = findRow(entry.longName);
        if (allNew || (entry.userFlag & RecorderItemCache::kSeen) == 0) {
            entry.userFlag |= RecorderItemCache::kSeen | (audio ? RecorderItemCache::kMarked : 0);
            RecorderItemCache item(entry);
            item.setOwner(this);
            writeFlags(item);
            if (position >= 0)
                row(position) = item;
            else
                mutableRows().push_back(item);
        } else if (position >= 0) {
            row(position).entry.playTime = entry.playTime;
        } else {
            // Seen before but not shown (the rows were emptied meanwhile): show it as it is.
            RecorderItemCache item(entry);
            item.setOwner(this);
            mutableRows().push_back(item);
        }
    }
    // Entries the folder no longer holds leave the list.
    auto& items = mutableRows();
    items.erase(std::remove_if(items.begin(), items.end(),
                    [&listed](const RecorderItemCache& item) { return listed.count(item.name()) == 0; }),
        items.end());
    int32_t selected = -1;
    selectedItem(selected);
    if (selected < 0 && rowCount() > 0)
        selectFile(0);
    return 0;
}

void RecorderItemCacheList::transportChanged()
{
    RecPlay::RecPlayData* recorder = data();
    if (recorder == nullptr)
        return;
    const int32_t transport = recorder->getTransport();
    if (transport == RecPlay::TransportRecording && !m_fileGenerated) {
        refresh(currentDirectoryPath().toStdString());
        sort();
        setRowPlayState(m_currentFile, RecorderItemCache::kPlayRecording, false);
        Q_EMIT recFileGenerated();
        m_fileGenerated = true;
    }
    switch (transport) {
    case RecPlay::TransportStopped:
        setRowPlayState(m_currentFile, RecorderItemCache::kPlayStopped, false);
        m_recordState = kRecordIdle;
        Q_EMIT blinkRecPrepare(false);
        continueAfterStop();
        break;
    case RecPlay::TransportPlaying:
        setRowPlayState(m_currentFile, RecorderItemCache::kPlayPlaying, false);
        m_autoContinue = true;
        break;
    case RecPlay::TransportRecording:
        setRowPlayState(m_currentFile, RecorderItemCache::kPlayRecording, false);
        m_recordState = kRecordRunning;
        Q_EMIT blinkRecPrepare(false);
        break;
    case RecPlay::TransportPaused:
        setRowPlayState(m_currentFile, RecorderItemCache::kPlayPaused, true);
        if (m_recordState == kRecordRunning)
            m_recordState = kRecordPaused;
        break;
    default:
        break;
    }
    Q_EMIT changeTransport(static_cast<RecPlay::TRANSPORT>(transport));
}

} // namespace ZEPHRA
