#pragma once

#include "editor/LibSceneManager/ZephraEditorFileManagerMimeData.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <cstdint>

class KVariant;

namespace ZEPHRA {

// The rows of one console bank for the "Mixer" pane of the "Manage Library/Scene" window. The
// subclasses read the bank through an item cache and decide the columns; this base holds the
// headers, the lock and title columns and what every bank row shares.
class ZephraEditorAbstractMixerModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role : int { FilePathRole = Qt::UserRole + 2, ChTypeRole = Qt::UserRole + 3, SortRole = Qt::UserRole + 4 };

    // bank: 0 A, 1 B.
    explicit ZephraEditorAbstractMixerModel(int32_t bank, QObject* parent = nullptr);

    int32_t bank() const { return m_bank; }

    // The absolute path of the row's file; empty for a row without one.
    virtual QString filePath(const QModelIndex& index) const;
    virtual bool isLocked(const QModelIndex& index) const;
    // Removes the row's item from the bank; the cache keeps it until the caller reloads.
    virtual int32_t removeItem(int row) = 0;
    // The bank's folder; empty without the bank's list.
    virtual QString folderPath() const = 0;

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;

    int lockColumn() const { return m_lockColumn; }
    int titleColumn() const { return m_titleColumn; }

signals:
    void changeMarking(const QModelIndex& index);
    void tableDataChanged();

protected:
    // The text of a cached value; empty when it holds none.
    static QString textOf(const KVariant& value);
    // Display, edit and sort: the roles a text cell answers alike.
    static bool isTextRole(int role);
    // Every cell: the table model's flags with selectable, enabled, drag and drop.
    Qt::ItemFlags rowFlags(const QModelIndex& index) const;
    // The drag data of the title cells among the indexes: per row its file, the title made a
    // file name with the suffix, and its lock. A row without a file gives an empty entry when
    // keepEmptyRows, else none. Null without entries.
    QMimeData* dragData(const QModelIndexList& indexes, int kind, const QString& suffix, bool keepEmptyRows) const;

    const int32_t m_bank;
    QStringList m_headers;
    int m_lockColumn = -1;
    int m_titleColumn = -1;
};

} // namespace ZEPHRA
