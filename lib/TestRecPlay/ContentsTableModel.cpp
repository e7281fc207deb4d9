#include "TestRecPlay/ContentsTableModel.h"

#include "TestRecPlay/RecordingFiles.h"
#include "TestRecPlay/TableHeader.h"
#include "TestRecPlay/TestRecPlayModel.h"

#include <QIcon>

namespace UI {

namespace {

constexpr int32_t kFailed = static_cast<int32_t>(0x80000000);
const char* const kHeaders[ContentsTableModel::ColumnCount] = { "", "Name" };

} // namespace

ContentsTableModel::ContentsTableModel(QObject* parent, TestRecPlayModel* owner)
    : QAbstractTableModel(parent)
    , m_owner(owner)
{
}

int ContentsTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_entries.size();
}

int ContentsTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ContentsTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_entries.size())
        return QVariant();
    if (role == Qt::DecorationRole && index.column() == MarkColumn && index.row() == m_currentRow)
        return QIcon(QStringLiteral(":/TestRecPlay/Mark"));
    if (role == Qt::DisplayRole && index.column() == NameColumn)
        return m_entries[index.row()].baseName();
    return QVariant();
}

QVariant ContentsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return tableHeaderData(kHeaders, ColumnCount, section, orientation, role);
}

int32_t ContentsTableModel::addContents(const QFileInfo& contentsFileInfo)
{
    const QString path = contentsFileInfo.filePath();
    for (int row = 0; row < m_entries.size(); ++row) {
        if (m_entries[row].filePath() == path) {
            emit selectRow(row);
            return 0;
        }
    }
    if (!contentsFileInfo.exists()) {
        QString failedPath;
        const auto storeSnapshot = [this](const QString& snapshotPath) { m_owner->storeSnapshot(snapshotPath); };
        if (RecordingFiles::createContentsFile(path, storeSnapshot, &failedPath) != 0) {
            emit fileError(failedPath);
            return kFailed;
        }
    }
    beginResetModel();
    m_entries.append(contentsFileInfo);
    endResetModel();
    m_isSelectionByPlayback = true;
    emit selectRow(m_entries.size() - 1);
    return 0;
}

void ContentsTableModel::removeAll(int first, int last)
{
    beginResetModel();
    m_entries.erase(m_entries.begin() + first, m_entries.begin() + last + 1);
    m_currentRow = -1;
    endResetModel();
    emit selectRow(-1);
    emit loadContentsFile(QFileInfo());
}

int32_t ContentsTableModel::removeContents()
{
    if (m_currentRow < 0 || m_currentRow >= m_entries.size())
        return kFailed;
    removeAll(m_currentRow, m_currentRow);
    return 0;
}

int32_t ContentsTableModel::clearContentsList()
{
    removeAll(0, m_entries.size() - 1);
    return 0;
}

void ContentsTableModel::selectByProgram(int row, bool byPlayback)
{
    if (byPlayback)
        m_isSelectionByPlayback = true;
    m_currentRow = row;
    emit selectRow(row);
    if (!byPlayback)
        emit updateUI();
}

int32_t ContentsTableModel::moveSelectNext(bool byPlayback)
{
    if (!canMoveSelectNext())
        return kFailed;
    selectByProgram(m_currentRow + 1, byPlayback);
    return 0;
}

int32_t ContentsTableModel::moveSelectPrevious()
{
    if (!canMoveSelectPrevious())
        return kFailed;
    selectByProgram(m_currentRow - 1, false);
    return 0;
}

int32_t ContentsTableModel::moveSelectFirst(bool byPlayback)
{
    if (m_entries.isEmpty())
        return kFailed;
    selectByProgram(0, byPlayback);
    return 0;
}

bool ContentsTableModel::canMoveSelectNext() const
{
    return m_currentRow >= 0 && m_currentRow + 1 < m_entries.size();
}

bool ContentsTableModel::canMoveSelectPrevious() const
{
    return m_currentRow >= 1;
}

void ContentsTableModel::selectionChanged(const QItemSelection& selected, const QItemSelection&)
{
    if (selected.indexes().isEmpty()) {
        m_currentRow = -1;
        return;
    }
    m_currentRow = selected.indexes().first().row();
    if (!m_isSelectionByPlayback)
        m_owner->stop();
    m_isSelectionByPlayback = false;
    if (m_currentRow < m_entries.size())
        emit loadContentsFile(m_entries[m_currentRow]);
}

} // namespace UI
