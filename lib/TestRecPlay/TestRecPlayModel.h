#pragma once

#include "FileCache/fcache_IniFile.h"
#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_BackupFile.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QDir;

namespace ModelFramework {
class ModelCore;
}

namespace UI {

class ContentsTableModel;
class ExplorerModelDataCollection;
class ExplorerModelDataObserver;
class IExplorerModelData;
class IExplorerModelDataCollection;
class MMSEventTableModel;

// The recorder's state (idle, recording, playing), its settings in "TestRecPlay.ini", the folder of
// new recordings and the snapshot file. Observes every parameter of every root it is given.
class TestRecPlayModel : public QObject {
    Q_OBJECT
public:
    enum RecPlayState { Idle = 0, Recording = 1, Playing = 2 };
    enum TimeFormat { DateTime = 0, Beginning = 1, PreEvent = 2 };
    enum PlayMode { Step = 0, Sequence = 1, Time = 2 };

    static constexpr const char* kSettingsFileName = "TestRecPlay.ini";

    explicit TestRecPlayModel(QObject* parent);
    // Deletes the roots, then the observers; then writes the settings file.
    ~TestRecPlayModel() override;

    void setContentsTableModel(ContentsTableModel* contents) { m_contents = contents; }
    void setMMSEventTableModel(MMSEventTableModel* events) { m_events = events; }

    int32_t initialize();
    int32_t addModel(ModelFramework::ModelCore* root);
    // Drops every root and observer, before the model cores they bind go away.
    void releaseModels();
    int32_t findModelData(const QString& address, IExplorerModelData** modelData);

    int32_t record();
    int32_t stop();
    int32_t play();
    int32_t stopPlaying(bool finished);
    int32_t playFinished();

    int32_t storeSnapshot(const QString& path);
    int32_t recallSnapshot(const QString& path);

    int32_t setPlayMode(int32_t mode);
    int32_t setTimeFormat(int32_t format);
    int32_t setStopAtMark(bool on);
    int32_t setOutputFolder(const QDir& folder);
    int32_t setRepeat(bool on);

    bool isRecording() const { return m_state == Recording; }
    bool isPlaying() const { return m_state == Playing; }
    int32_t playMode() const { return m_playMode; }
    int32_t timeFormat() const { return m_timeFormat; }
    bool isOnStopAtMark() const { return m_stopAtMark; }
    bool isOnRepeat() const { return m_repeat; }
    QDir outputFolder() const;
    int observerCount() const { return static_cast<int>(m_observers.size()); }

signals:
    void updateUI();
    void selectMMSEventListRow(int rowIndex);
    void loadSnapshot();

private:
    void collectNodePaths(IExplorerModelDataCollection* root, const std::string& path, std::vector<std::string>* paths);
    std::vector<std::vector<std::string>> collectIndexNames(IExplorerModelDataCollection* root, const std::string& path);
    // Observes every address of one parameter path; false when one cannot be resolved.
    bool expandAddresses(IExplorerModelDataCollection* root, const std::string& path, int* made);
    void setSetting(const char* section, const char* key, const QString& value);
    void readSettings();
    void prepareOutputFolder(const QString& folder);
    void setState(RecPlayState state) { m_state = state; }
    // After the end of a run, with the next list loaded: go on, or wait for the user in Step mode.
    void continueRun();

    MMSFUNC::FieldCollectionForPZ m_fields;
    MMSFUNC::BackupFile m_snapshotFile;
    std::map<QString, std::unique_ptr<ExplorerModelDataCollection>> m_roots;
    std::vector<std::unique_ptr<ExplorerModelDataObserver>> m_observers;
    ContentsTableModel* m_contents = nullptr;
    MMSEventTableModel* m_events = nullptr;
    FILECACHE::IniFile m_settings;
    RecPlayState m_state = Idle;
    int32_t m_timeFormat = DateTime;
    int32_t m_playMode = Time;
    bool m_stopAtMark = false;
    bool m_repeat = false;
    // The user asked a playback to stop; a run that ends anyway starts no next one.
    bool m_isStopRequested = false;
    QString m_outputFolder;
};

} // namespace UI
