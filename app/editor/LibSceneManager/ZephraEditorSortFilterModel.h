#pragma once

#include <QList>
#include <QSortFilterProxyModel>
#include <QStringList>

#include <array>
#include <cstdint>

namespace ZEPHRA {

class ZephraEditorAbstractFileModel;
class ZephraEditorAbstractMixerModel;

// The view of one pane of the "Manage Library/Scene" window onto its model: sorted by the
// models' sort values and filtered by the pane's find text, both only when the page asks
// (no dynamic sort or filter). It passes the model's signals on to the page.
class ZephraEditorSortFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit ZephraEditorSortFilterModel(QObject* parent = nullptr);

    // The source columns whose display text the find text is looked for in.
    void setFilterColumns(const QList<int>& columns);
    const QList<int>& filterColumns() const { return m_filterColumns; }

    // Column 0 holds the check marks and never sorts.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // The source re-reads its data. 0; 0x80000000 without a source.
    virtual int32_t reload();
    // The folder the source shows; empty without one.
    virtual QString currentFolder() const;
    // Shows another PC folder, first shortened to one that may be shown when resolve.
    virtual bool setFolder(const QString& path, bool resolve);

signals:
    void tableDataChanged();
    void changeMarking(const QModelIndex& index);
    void droppedFile(QStringList droppedFile);

public slots:
    void onTableDataChanged();
    void onChangeMarking(const QModelIndex& index);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    ZephraEditorAbstractFileModel* fileModel() const;
    // Invalidates when the source's row count is no longer count: the models emit no reset.
    void invalidateIfRowCountChanged(int count);

private:
    QList<int> m_filterColumns;
};

// The PC pane's proxy over a PC folder model: folders first in the name column, whatever the
// order; a drop runs with the folder watch stopped.
class ZephraEditorSortFilterModelPCFile : public ZephraEditorSortFilterModel {
    Q_OBJECT
public:
    ZephraEditorSortFilterModelPCFile(int nameColumn, QObject* page);

    int32_t reload() override;
    bool cdUp();
    bool startWatching(bool notify);
    bool stopWatching();
    int32_t toggleLock(const QModelIndex& index);

    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
        const QModelIndex& parent) override;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    const int m_nameColumn;
};

// The base of the console panes' proxies: it owns the models of banks A and B (children of the
// page, which deletes them) and shows one of them, bank A at first.
class ZephraEditorSortFilterModelMixer : public ZephraEditorSortFilterModel {
    Q_OBJECT
public:
    // The shown bank's folder; empty without one.
    QString currentFolder() const override;
    // 0 A, 1 B: the pane shows that bank, re-read. 0; 0x80000000 for another bank.
    virtual int32_t selectBank(int bank) = 0;
    // Removes the row's item from the shown bank; the caller reloads.
    virtual int32_t removeItem(const QModelIndex& index) = 0;
    // Protects the row's item or releases it.
    virtual int32_t pressItem(const QModelIndex& index) = 0;
    // The shown bank's model; null without one.
    ZephraEditorAbstractMixerModel* shownMixerModel() const;

protected:
    ZephraEditorSortFilterModelMixer(QObject* page, ZephraEditorAbstractMixerModel* bankA,
        ZephraEditorAbstractMixerModel* bankB);
    // 0 A, 1 B; null for another bank.
    ZephraEditorAbstractMixerModel* mixerModel(int bank) const;

private:
    std::array<ZephraEditorAbstractMixerModel*, 2> m_bankModels;
};

} // namespace ZEPHRA
