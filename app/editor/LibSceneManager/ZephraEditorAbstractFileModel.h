#pragma once

#include <QAbstractTableModel>
#include <QFileInfo>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class QFileIconProvider;
class QFileSystemWatcher;

namespace ZEPHRA {

class ZephraEditorFileManagerMimeData;

// The rows of one PC folder for a pane of the "Manage Library/Scene" window: one row per file
// or sub-folder (per drive at the top level), kept current by watching the folder. It makes the
// drag data of dragged rows, carries out drops of PC entries and console items into the folder,
// renames entries and never shows the console's user-data folder. The subclasses decide the
// listed files and the columns.
class ZephraEditorAbstractFileModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role : int { EntryPathRole = Qt::UserRole + 1, ChTypeRole = Qt::UserRole + 3, SortRole = Qt::UserRole + 4 };
    struct FileEntry {
        bool marked = false;
        QFileInfo info;
        int32_t lockValue = 0;
    };

    explicit ZephraEditorAbstractFileModel(QObject* parent = nullptr);
    ~ZephraEditorAbstractFileModel() override;

    virtual int32_t toggleLock(const QModelIndex& index);
    virtual bool refresh();
    virtual bool loadEntries(bool topLevel);
    virtual bool isLocked(const QModelIndex& index) const;

    // Empty at the top level (the drives).
    QString currentFolder() const { return m_currentFolder; }
    // Refuses a missing folder (unless the pane shows the top level) and the user data.
    bool setFolder(const QString& path);
    // Shortens the path to the nearest folder that may be shown (the documents folder when
    // none). True when it had to be shortened or replaced.
    static bool resolveExistingFolder(QString& path);
    bool cdUp();
    bool startWatching(bool notify);
    bool stopWatching();
    // Only a plain name that no entry of the folder has; never replaces an entry.
    bool renameEntry(int row, const QString& newName, const QStringList& allowedSuffixes);

    // The path is the console's user-data folder or lies below it (whole path components,
    // letter case ignored, links resolved).
    static bool isInsideUserData(const QString& path);
    static bool removePath(const QString& path);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
        const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
        const QModelIndex& parent) override;
    Qt::DropActions supportedDropActions() const override;

signals:
    void tableDataChanged();
    void changeMarking(const QModelIndex& index);
    void droppedFile(QStringList fileList);

public slots:
    void onDirectoryUpdated(const QString& path);

protected:
    // The rows of the drives (top level) or of the folder's sub-folders and filtered files
    // (suffix in any case), each with its lock value.
    void rebuildRows(bool topLevel, const std::function<int32_t(const QFileInfo&)>& lockValueOf);
    // The cells every PC folder model shows alike: the entry path, the mark (column 0) and the
    // file name with its icon (column 1). False when the subclass decides.
    bool commonData(const FileEntry& entry, int column, int role, QVariant& value) const;
    // Column 0 (the mark, which emits changeMarking) and column 1 (a rename within the allowed
    // suffixes); handled is false for the other columns.
    bool setCommonData(const QModelIndex& index, const QVariant& value, const QStringList& allowedSuffixes, bool& handled);
    // Every cell takes drags and drops; the mark is checkable and the name of a writable entry
    // that is no drive editable.
    Qt::ItemFlags commonFlags(const QModelIndex& index) const;
    // A write into the watched folder that gives no change notice.
    bool writeUnwatched(const std::function<bool()>& write);
    const FileEntry* entryAt(int row) const;
    FileEntry* entryAt(int row);
    QFileIconProvider& iconProvider() const { return *m_iconProvider; }

    QStringList m_nameFilters;
    QStringList m_columnTitles;
    std::vector<FileEntry> m_entries;
    int m_dragColumn = -1;
    int m_lockColumn = -1;

private:
    enum class DropMode { Refused, Copy, Move };
    struct DropPlan {
        DropMode mode = DropMode::Refused;
        QString targetFolder;
    };
    DropPlan planDrop(const ZephraEditorFileManagerMimeData& data, Qt::DropAction action, int row,
        const QModelIndex& parent) const;
    // One dropped entry copied (its source removed when moving), the copy added to dropped.
    bool dropEntry(int kind, const QString& sourcePath, const QString& fileName, const DropPlan& plan,
        QStringList& dropped);

    QString m_currentFolder;
    QFileIconProvider* m_iconProvider;
    QFileSystemWatcher* m_watcher = nullptr;
};

} // namespace ZEPHRA
