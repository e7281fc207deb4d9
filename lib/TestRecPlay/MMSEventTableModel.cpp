/*
 * Holds the event rows for the list view and drives a player object that lives on its own thread.
 * initialize must run before play, stopPlaying or the mode setters, because it creates the player
 * and the timer they use. A run starts with the playAsync signal; the player then asks for rows
 * and model data through queued signals, so those requests are answered on this object's thread. A
 * recording appends rows through addMMSEvent and is written out by stopRecording. Row changes
 * travel as selectRow to the view, whose selection change comes back into m_currentRow.
 */
#include "TestRecPlay/MMSEventTableModel.h"

#include "MMSExplorer/IExplorerModelData.h"
#include "TestRecPlay/MMSEventAsyncPlayer.h"
#include "TestRecPlay/RecordingFiles.h"
#include "TestRecPlay/TableHeader.h"
#include "TestRecPlay/TestRecPlayModel.h"
#include "klib/Report.h"

#include <QColor>
#include <QCursor>
#include <QDateTime>
#include <QGuiApplication>
#include <QIcon>
#include <QThread>
#include <QTimer>

namespace UI {

namespace {

constexpr int kRecordingTickMs = 100;
const char* const kHeaders[MMSEventTableModel::ColumnCount] = { "", "Time", "Address", "Value" };

} // namespace

MMSEventTableModel::MMSEventTableModel(QObject* parent, TestRecPlayModel* owner)
    : QAbstractTableModel(parent)
    , m_owner(owner)
{
}

MMSEventTableModel::~MMSEventTableModel()
{
    // Null until initialize has run. The player has no parent, so it is deleted by hand, and not
    // before wait returns: until then its thread may still be inside it.
    if (m_playerThread != nullptr) {
        m_player->stop();
        m_playerThread->quit();
        m_playerThread->wait();
        delete m_player;
    }
}

int32_t MMSEventTableModel::initialize()
{
    m_playerThread = new QThread(this);
    // No parent is given, because Qt refuses to move an object that has a parent to another
    // thread.
    m_player = new MMSEventAsyncPlayer();
    m_player->moveToThread(m_playerThread);
    connect(this, &MMSEventTableModel::playAsync, m_player, &MMSEventAsyncPlayer::playAsync);
    connect(m_player, &MMSEventAsyncPlayer::requestMMSEvent, this, &MMSEventTableModel::requestMMSEvent);
    connect(m_player, &MMSEventAsyncPlayer::requestExplorerModel, this, &MMSEventTableModel::requestExplorerModel);
    connect(m_player, &MMSEventAsyncPlayer::setMMSEventError, this, &MMSEventTableModel::setMMSEventError);
    connect(m_player, &MMSEventAsyncPlayer::selectRow, this, &MMSEventTableModel::setSelectRow);
    connect(m_player, &MMSEventAsyncPlayer::playAsyncStopped, this, &MMSEventTableModel::playAsyncStopped);
    m_playerThread->start(QThread::InheritPriority);

    m_recordingTimer = new QTimer(this);
    m_recordingTimer->setInterval(kRecordingTickMs);
    connect(m_recordingTimer, &QTimer::timeout, this, &MMSEventTableModel::timerTimeout);
    emit updateRecordingStatus();
    return 0;
}

bool MMSEventTableModel::isRecording() const
{
    return m_owner->isRecording();
}

int MMSEventTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_events.size();
}

int MMSEventTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

// Needs a valid row, which data checks first. Events at 1000, 1250 and 1900 ms give the third row
// "0:00:00.900" since the beginning and 650 since the previous event; row 0 has no predecessor and
// gives 0.
QVariant MMSEventTableModel::timeText(int row) const
{
    const MMSEvent& event = m_events[row];
    switch (m_owner->timeFormat()) {
    case TestRecPlayModel::Beginning: {
        const int32_t sinceFirst = static_cast<int32_t>(event.time - m_events[0].time);
        return QTime(0, 0).addMSecs(sinceFirst).toString(QStringLiteral("H:mm:ss.zzz"));
    }
    case TestRecPlayModel::PreEvent:
        return QVariant(static_cast<qlonglong>(row == 0 ? 0 : event.time - m_events[row - 1].time));
    default:
        return QDateTime::fromMSecsSinceEpoch(event.time).toString(QStringLiteral("yyyy/MM/dd hh:mm:ss.zzz"));
    }
}

QVariant MMSEventTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !isRow(index.row()))
        return QVariant();
    const MMSEvent& event = m_events[index.row()];
    switch (role) {
    case Qt::ForegroundRole:
        // A mark wins over an error: a row with both flags is red here and, as the current row,
        // gets the mark icon below.
        if (event.isMark)
            return QColor(Qt::red);
        return event.isError ? QVariant(QColor(Qt::magenta)) : QVariant();
    case Qt::DecorationRole:
        if (index.column() != MarkColumn || index.row() != m_currentRow)
            return QVariant();
        if (event.isMark)
            return QIcon(QStringLiteral(":/TestRecPlay/Mark_Error_Log"));
        return QIcon(event.isError ? QStringLiteral(":/TestRecPlay/Mark_Exec_Error") : QStringLiteral(":/TestRecPlay/Mark"));
    case Qt::DisplayRole:
        switch (index.column()) {
        case TimeColumn:
            return timeText(index.row());
        case AddressColumn:
            return event.address;
        case ValueColumn:
            return toDisplayValue(event.value);
        default:
            return QVariant();
        }
    default:
        return QVariant();
    }
}

QVariant MMSEventTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return tableHeaderData(kHeaders, ColumnCount, section, orientation, role);
}

void MMSEventTableModel::loadContentsFile(const QFileInfo& contentsFileInfo)
{
    const RecordingFiles::ContentsNames names = RecordingFiles::readContentsFile(contentsFileInfo.filePath());
    beginResetModel();
    m_snapshotFile = QFileInfo(names.snapshotPath);
    m_eventFile = QFileInfo(names.eventPath);
    m_events = RecordingFiles::readEventFile(names.eventPath);
    // Set directly, because a model reset clears the view's selection without a selectionChanged
    // signal; with no rows, the selectRow(-1) below finds nothing to clear and reports nothing
    // back.
    m_currentRow = firstRowOrNone();
    endResetModel();
    emit selectRow(m_currentRow);
    emit updateUI();
    emit updateRecordingStatus();
}

void MMSEventTableModel::selectionChanged(const QItemSelection& selected, const QItemSelection&)
{
    // selected lists just the newly selected cells. Clearing the selection gives none, which turns
    // the current row into -1.
    m_currentRow = selected.indexes().isEmpty() ? -1 : selected.indexes().first().row();
}

int32_t MMSEventTableModel::addMMSEvent(const MMSEvent& event)
{
    beginInsertRows(QModelIndex(), m_events.size(), m_events.size());
    m_events.append(event);
    endInsertRows();
    bool hasLine = false;
    const QString line = formatMMSEventLine(event, &hasLine);
    // A 30-character line counts as 32 with its CR LF. Events without a line form are not counted,
    // as writeEventFile leaves them out too.
    if (hasLine)
        m_recordingSize += line.size() + 2;
    return 0;
}

int32_t MMSEventTableModel::startRecording()
{
    // Just the counters restart; rows already in m_events stay and are written together with the
    // new ones.
    m_recordingTime = QTime(0, 0);
    m_recordingSize = 0;
    m_recordingTimer->start();
    emit updateRecordingStatus();
    return 0;
}

void MMSEventTableModel::timerTimeout()
{
    m_recordingTime = m_recordingTime.addMSecs(kRecordingTickMs);
    emit updateRecordingStatus();
}

int32_t MMSEventTableModel::stopRecording()
{
    m_recordingTimer->stop();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const int32_t result = RecordingFiles::writeEventFile(m_eventFile.filePath(), m_events);
    QGuiApplication::restoreOverrideCursor();
    m_currentRow = firstRowOrNone();
    emit selectRow(m_currentRow);
    emit updateRecordingStatus();
    return result;
}

int32_t MMSEventTableModel::play()
{
    int start = m_currentRow;
    if (start < 0 || start > m_events.size())
        start = 0;
    // The snapshot is recalled just for a run from row 0; a run from a later row goes on from the
    // present state.
    if (start == 0 && m_snapshotFile.isFile() && m_snapshotFile.isReadable()) {
        const QString path = m_snapshotFile.absoluteFilePath();
        m_owner->recallSnapshot(path);
        reportError("[i] Load Snapshot %s\n", qUtf8Printable(path));
    }
    m_player->setPlayMode(m_owner->playMode());
    m_player->setStopAtMark(m_owner->isOnStopAtMark());
    // Must come before playAsync: a stop request left from an earlier stopPlaying or finishRun
    // would otherwise still stand when the new run begins.
    m_player->clearStopRequest();
    emit playAsync(start, m_events.size() - 1);
    return 0;
}

int32_t MMSEventTableModel::stopPlaying()
{
    m_player->stop();
    return 0;
}

void MMSEventTableModel::finishRun()
{
    if (m_playerThread == nullptr)
        return;
    // The stop has to come first, or the blocking call below would wait for the run to end by
    // itself. Must not be called on the player thread, where a blocking queued call deadlocks.
    m_player->stop();
    // Returns once the player thread is past the run: stop released its waits.
    QMetaObject::invokeMethod(m_player, [] {}, Qt::BlockingQueuedConnection);
    m_player->releasePending();
}

int32_t MMSEventTableModel::setPlayMode(int32_t mode)
{
    return m_player->setPlayMode(mode);
}

int32_t MMSEventTableModel::setStopAtMark(bool on)
{
    m_player->setStopAtMark(on);
    return 0;
}

void MMSEventTableModel::requestMMSEvent(int posPlaying)
{
    // Each request gets an answer, even for a row outside the list: with 5 events, a request for
    // row 5 gets the placeholder.
    if (isRow(posPlaying)) {
        m_player->setMMSEvent(m_events[posPlaying]);
        return;
    }
    MMSEvent placeholder;
    placeholder.isError = true;
    placeholder.address = QStringLiteral("error");
    placeholder.value = KVariant(int32_t(0));
    m_player->setMMSEvent(placeholder);
}

void MMSEventTableModel::requestExplorerModel(const QString& address)
{
    IExplorerModelData* modelData = nullptr;
    if (m_owner->findModelData(address, &modelData) < 0)
        modelData = nullptr;
    m_player->setExplorerModel(modelData);
}

void MMSEventTableModel::setMMSEventError(int posPlaying)
{
    if (isRow(posPlaying))
        m_events[posPlaying].isError = true;
}

void MMSEventTableModel::setSelectRow(int rowIndex)
{
    emit selectRow(rowIndex);
}

void MMSEventTableModel::playAsyncStopped(int reason)
{
    // A run that reached its end goes to playFinished; every other reason goes to stopPlaying. A
    // stop at a mark also moves the focus to the event list, through updateMMSEventListView.
    if (reason == MMSEventAsyncPlayer::Finished) {
        m_owner->playFinished();
        return;
    }
    m_owner->stopPlaying(true);
    if (reason == MMSEventAsyncPlayer::AtMark)
        emit updateMMSEventListView();
}

int32_t MMSEventTableModel::moveMarkDown()
{
    const int last = m_events.size() - 1;
    if (m_currentRow >= last)
        return 0;
    for (int row = m_currentRow <= 0 ? 1 : m_currentRow + 1; row <= last - 1; ++row) {
        if (m_events[row].isMark) {
            emit selectRow(row);
            break;
        }
    }
    return 0;
}

int32_t MMSEventTableModel::moveMarkUp()
{
    if (m_currentRow <= 0)
        return 0;
    // Searches upward from the row above: with marks on 2 and 7 and the current row 7, it starts
    // at 6 and selects 2. Without a mark above, the selection stays.
    for (int row = qMin(m_currentRow, m_events.size()) - 1; row >= 0; --row) {
        if (m_events[row].isMark) {
            emit selectRow(row);
            break;
        }
    }
    return 0;
}

} // namespace UI
