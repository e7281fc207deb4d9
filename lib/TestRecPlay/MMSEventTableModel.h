#pragma once

#include "TestRecPlay/MMSEvent.h"

#include <QAbstractTableModel>
#include <QFileInfo>
#include <QItemSelection>
#include <QTime>
#include <QVector>

#include <cstdint>

class QThread;
class QTimer;

namespace UI {

class MMSEventAsyncPlayer;
class TestRecPlayModel;

// The events of the loaded contents file: loaded on selection, collected while recording,
// written at its end, handed one by one to the player, marked when their write failed.
class MMSEventTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { MarkColumn = 0, TimeColumn = 1, AddressColumn = 2, ValueColumn = 3, ColumnCount = 4 };

    MMSEventTableModel(QObject* parent, TestRecPlayModel* owner);
    // Stops a run and joins the player thread before anything goes.
    ~MMSEventTableModel() override;

    int32_t initialize();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    int32_t addMMSEvent(const MMSEvent& event);
    int32_t startRecording();
    int32_t stopRecording();
    int32_t play();
    int32_t stopPlaying();
    // Stops a run and waits until it ended and let go of its model data.
    void finishRun();
    int32_t setPlayMode(int32_t mode);
    int32_t setStopAtMark(bool on);
    int32_t moveMarkDown();
    int32_t moveMarkUp();

    QTime recordingTime() const { return m_recordingTime; }
    int recordingSize() const { return m_recordingSize; }
    bool hasContents() const { return !m_eventFile.fileName().isEmpty(); }
    bool isRecording() const;
    int currentRow() const { return m_currentRow; }
    int count() const { return m_events.size(); }
    MMSEventAsyncPlayer* player() const { return m_player; }

signals:
    void selectRow(int rowIndex);
    void playAsync(int posStart, int posEnd);
    void updateUI();
    void updateRecordingStatus();
    void updateMMSEventListView();

public slots:
    void loadContentsFile(const QFileInfo& contentsFileInfo);
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void requestMMSEvent(int posPlaying);
    void requestExplorerModel(const QString& address);
    void setMMSEventError(int posPlaying);
    void setSelectRow(int rowIndex);
    void playAsyncStopped(int reason);
    void timerTimeout();

private:
    QVariant timeText(int row) const;
    bool isRow(int row) const { return row >= 0 && row < m_events.size(); }
    int firstRowOrNone() const { return m_events.isEmpty() ? -1 : 0; }

    TestRecPlayModel* m_owner;
    QFileInfo m_snapshotFile;
    QFileInfo m_eventFile;
    QVector<MMSEvent> m_events;
    QThread* m_playerThread = nullptr;
    MMSEventAsyncPlayer* m_player = nullptr;
    int m_currentRow = -1;
    QTime m_recordingTime { 0, 0 };
    int m_recordingSize = 0;
    QTimer* m_recordingTimer = nullptr;
};

} // namespace UI
