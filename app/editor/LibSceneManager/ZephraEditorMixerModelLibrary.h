#pragma once

#include "editor/LibSceneManager/LibraryItemCacheListForManager.h"
#include "editor/LibSceneManager/ZephraEditorAbstractMixerModel.h"

#include <QList>

namespace ZEPHRA {

// The presets of one library bank (0 A, 1 B), one row per preset in list order. Values come from
// the cache filled at construction and by reload; edits go to the bank's list and the row is
// read back from it. Changes of the bank's files leave the rows alone until the caller reloads.
class ZephraEditorMixerModelLibrary : public ZephraEditorAbstractMixerModel {
    Q_OBJECT
public:
    enum Column : int { kMark = 0, kTitle, kLock, kCategory, kIcon, kColor, kRate, kComment, kDate, kColumnCount };

    explicit ZephraEditorMixerModelLibrary(int32_t bank, QObject* parent = nullptr);

    bool isLocked(const QModelIndex& index) const override;
    // The list's result; 0x80000000 for a row outside the rows, without a handle or a list.
    int32_t removeItem(int row) override;
    QString folderPath() const override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // False when the value is the one shown (nothing is written) or the write failed.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;

    // The list re-reads the bank folder. 0; 0x80000000 without the list or when it fails.
    int32_t rescan();
    // Rebuilds the rows from the list; every check mark goes.
    int32_t reload();
    // The bank takes count more presets (at most 1000).
    bool canAccept(int count) const;
    int32_t copyFile(const QString& sourcePath, const QString& destinationPath);
    // Stores every ".tz8p" entry (suffix in any case) in the bank under a new name, moved when
    // move; storedPaths gets one path per such entry, empty for a failed one. Then the list
    // re-reads the folder. 0; 0x80000000 when any entry failed.
    int32_t dropFiles(
        const QList<ZephraEditorFileManagerMimeData::Entry>& entries, bool move, QStringList& storedPaths);
    // 0 whatever the list answers; 0x80000000 for a row outside the rows.
    int32_t toggleLock(const QModelIndex& index);

private:
    const LibraryItemCache* itemAt(int row) const;
    // Writes the cell's new value to the bank; the result code.
    int32_t writeCell(int row, int column, const QVariant& value);
    // The shown value already equals the new one.
    bool isShown(const QModelIndex& index, const QVariant& value) const;

    LibraryItemCacheListForManager m_cache;
};

// Default widths of the library bank pane's columns in pixels.
int libraryColumnWidth(int column);

} // namespace ZEPHRA
