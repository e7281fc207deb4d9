#pragma once

#include <QAbstractTableModel>
#include <QFileInfo>
#include <QItemSelection>
#include <QList>

#include <cstdint>

namespace UI {

class TestRecPlayModel;

// The contents files in the "Contents List": one recording per entry, in memory only (removing
// an entry deletes no file). Selecting an entry loads its events.
class ContentsTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { MarkColumn = 0, NameColumn = 1, ColumnCount = 2 };

    ContentsTableModel(QObject* parent, TestRecPlayModel* owner);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Lists (and when missing, creates) a contents file; an entry already listed is only selected.
    int32_t addContents(const QFileInfo& contentsFileInfo);
    int32_t removeContents();
    int32_t clearContentsList();
    int32_t moveSelectNext(bool byPlayback);
    int32_t moveSelectPrevious();
    int32_t moveSelectFirst(bool byPlayback);
    bool canMoveSelectNext() const;
    bool canMoveSelectPrevious() const;
    int count() const { return m_entries.size(); }
    int currentRow() const { return m_currentRow; }

signals:
    void selectRow(int rowIndex);
    void loadContentsFile(QFileInfo contentsFileInfo);
    void updateUI();
    void fileError(QString filePath);

public slots:
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected);

private:
    void selectByProgram(int row, bool byPlayback);
    void removeAll(int first, int last);

    TestRecPlayModel* m_owner;
    QList<QFileInfo> m_entries;
    int m_currentRow = -1;
    bool m_isSelectionByPlayback = false;
};

} // namespace UI
