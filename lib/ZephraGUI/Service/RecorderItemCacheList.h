#pragma once

#include "RecPlay/Core/IRecPlayHost.h"
#include "ZephraGUI/Service/RecorderItemCache.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <string>

namespace RecPlay {
class RecPlayData;
}

namespace ZEPHRA {

// Where the list reaches the recorder: the facade's host and data in the editor, a scripted
// recorder in tests. data answers null while no recorder is available.
struct RecorderLink {
    RecPlay::IRecPlayHost* host = nullptr;
    std::function<RecPlay::RecPlayData*()> data;
    // Local time, for the names of new recordings.
    std::function<QDateTime()> now;
    // Asks the GUI system for a view by name; none given: nothing opens.
    std::function<void(const QString&, const QVariantMap&)> openView;

    // The process-wide host and data of the recorder facade, the system clock.
    static RecorderLink facade();
};

// The recorder's current folder as sorted rows, and the transport logic that turns the user's
// commands into host requests and continues playback through the marked files. The host's
// notifications reach the rows on the list's own thread only.
class RecorderItemCacheList : public QObject, public RecorderItemCacheListCore, public RecPlay::IRecPlayCallback {
    Q_OBJECT
public:
    // Device states.
    static constexpr int32_t kNoDevice = 0;
    static constexpr int32_t kUsbStorage = 1;
    static constexpr int32_t kOtherDevice = 2;
    // Record states.
    static constexpr int32_t kRecordIdle = 0;
    static constexpr int32_t kRecordStandby = 1;
    static constexpr int32_t kRecordPreparing = 2;
    static constexpr int32_t kRecordRunning = 3;
    static constexpr int32_t kRecordPaused = 4;

    // The process-wide list, over the recorder facade; made on first use on the GUI thread and
    // destroyed when the application begins to quit.
    static RecorderItemCacheList* getInstance();

    explicit RecorderItemCacheList(RecorderLink link, QObject* parent = nullptr);
    ~RecorderItemCacheList() override;

    // From the host, on any thread: only re-announced.
    int32_t notifyRecPlay(int32_t type) override;

    // 0 none, 1 USB storage connected, 2 another device ready; not 0: a usable medium.
    int32_t deviceState() const { return m_deviceState; }
    bool hasUsableMedium() const { return m_deviceState != kNoDevice; }
    // USB storage whose current folder is listed.
    bool isReady() const;
    // 0 idle, 1 standby, 2 preparing, 3 recording, 4 recording paused.
    int32_t recordState() const { return m_recordState; }
    // Standby: the record-prepare indicator blinks.
    bool isRecordPrepare() const { return m_recordState == kRecordStandby; }
    bool isTransportIdle() const;

    // Asks the host for another folder; ".." is the parent, a name with "/" a whole path.
    int32_t changeDirectory(const QString& name);
    // "/" and the folder names joined by "/" while USB storage is connected, else empty.
    QString currentDirectoryPath() const;
    // Selects the row (and no other), writing the flags back.
    int32_t selectFile(int32_t position);
    int32_t select(int32_t position) override { return selectFile(position); }
    const std::string& currentFileName() const { return m_currentFile; }

Q_SIGNALS:
    void changeConnectDevice();
    void changeTransport(RecPlay::TRANSPORT transport);
    void changeCurDir();
    void updateDirEntry(int selectedIndex, bool cancelAdjust);
    void blinkRecPrepare(bool startBlink);
    void recFileGenerated();
    // A receiver that selects the row itself sets *handled.
    void changeSelectedFile(int index, bool* handled);
    void notifyRecPlay(int type, QPrivateSignal);
    void reqTransportCommand(int command, const QString& fileName, int index);
    void reqSetPlayListMark(bool mark, const QString& fileName, int index);
    void reqSort(int sortMode, bool reverse);
    void reqChangeDirectory(const QString& folderName, int index);

public Q_SLOTS:
    int32_t execTransportCommand(int command, const QString& fileName = QString());
    int32_t execTransportCommandWithIndex(int command, const QString& fileName = QString(), int index = -1);
    int32_t notifyRecPlayEvent(int type);
    int32_t setPlayListMark(bool mark, const QString& fileName, int index = -1);
    int32_t execSort(int sortMode, bool reverse);
    int32_t execChangeDirectory(const QString& folderName, int index = -1);

private:
    enum Pending : int32_t {
        kPendingNone = 0,
        kPendingPlay = 1,
        kPendingPause = 2,
        kPendingStop = 3,
        kPendingPcm = 4,
        kPendingMp3 = 5,
        kPendingFolder = 6
    };

    RecPlay::RecPlayData* data() const;
    bool isListingReady() const;
    int32_t playbackMode() const;
    bool storageConnected() const;

    // Notifications.
    void readDeviceState();
    void folderChanged();
    void fileListChanged();
    void requestFailed();
    void transportChanged();
    void continueAfterStop();
    int32_t refresh(const std::string& folderText);
    void clearRows();
    int32_t writeFlags(const RecorderItemCache& row);
    void setRowPlayState(const std::string& name, uint32_t state, bool orState);

    // Commands.
    int32_t checkCommand(int32_t command) const;
    int32_t runCommand(int32_t command, const std::string& name);
    int32_t playOrPause(int32_t transport, bool fromStop);
    int32_t stopCommand(int32_t transport);
    int32_t stepCommand(int32_t transport, bool next);
    int32_t playNamed(int32_t transport, const std::string& name);
    int32_t recordCommand(int32_t transport, int32_t command);
    int32_t askConfirmation(int32_t command);
    int32_t resolveRow(const QString& name, int32_t index) const;

    // Marked-file search in display order: 0 none, 1 the start row, 2 to the end, 3 wrapping.
    int32_t findMarked(bool next, int32_t mode) const;
    int32_t stepMode(int32_t transport) const;

    // Host requests; each refused while another is pending.
    int32_t requestStop(int32_t continuation);
    int32_t requestPlayFile(const std::string& name, bool play, int32_t command);
    int32_t playSelected(int32_t command);
    int32_t requestResume(int32_t command);
    int32_t requestPause(int32_t command);
    int32_t requestResumeRecording(int32_t command);
    int32_t enterStandby(int32_t command);
    int32_t startRecording();
    std::string recordingName(const QDateTime& when, const char* extension) const;
    std::string recordFormatText() const;
    void endRecording();

    RecorderLink m_link;
    int32_t m_deviceState = kNoDevice;
    int32_t m_recordState = kRecordIdle;
    int32_t m_pending = kPendingNone;
    int32_t m_lastCommand = 0;
    bool m_autoContinue = false;
    bool m_fileGenerated = true;
    std::string m_currentFile;
    std::string m_nextFile;
    QString m_requestedFolder;
    QStringList m_folderPath;
    std::string m_lastFolderText;
    bool m_folderEntered = false;
    bool m_pathReplaced = false;
    bool m_reselect = false;
    QString m_reselectFolder;
    bool m_registered = false;
};

} // namespace ZEPHRA
