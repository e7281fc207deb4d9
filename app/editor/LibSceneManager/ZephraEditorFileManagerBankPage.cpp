/*
 * Builds the PC table and the console table of a tab, connects them to the page's slots, and
 * carries out the find, delete and lock actions that do not depend on the kind of bank.
 * createPanes has to run first, since it sets both proxies and makes the views that finishPanes
 * takes. A derived constructor sets up its columns between the two calls. Later changes to the
 * bank end in the derived page's refreshMixerView, which re-reads it. Until createPanes has run
 * m_mixerProxy is null, which the actions check before using it.
 */
#include "editor/LibSceneManager/ZephraEditorFileManagerBankPage.h"

#include "editor/LibSceneManager/ManagerMessages.h"
#include "editor/LibSceneManager/ZephraEditorAbstractFileModel.h"
#include "editor/LibSceneManager/ZephraEditorAbstractMixerModel.h"
#include "editor/LibSceneManager/ZephraEditorSortFilterModel.h"
#include "editor/LibSceneManager/ZephraEditorTableView.h"

#include <QApplication>
#include <QItemSelectionModel>

#include <algorithm>

namespace ZEPHRA {

namespace {
    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
    constexpr int kPCNameColumn = 1;
    // The lock column of both PC folder models.
    constexpr int kPCLockColumn = 3;
} // namespace

ZephraEditorFileManagerBankPage::ZephraEditorFileManagerBankPage(QWidget* window)
    : ZephraEditorFileManagerAbstractPage(window)
{
}

ManagerPageViews ZephraEditorFileManagerBankPage::createPanes(const ZephraEditorManagerTabDesign& tab,
    ZephraEditorAbstractFileModel* fileModel, ZephraEditorSortFilterModelMixer* mixerProxy)
{
    m_pcProxy = new ZephraEditorSortFilterModelPCFile(kPCNameColumn, this);
    m_pcProxy->setSourceModel(fileModel);
    m_mixerProxy = mixerProxy;
    const ManagerPageViews views = createManagerPageViews(tab);
    // setModel gives a view a new selection model, so the models must be set before the
    // selectionChanged connections below. Connected earlier, those would listen to an object the
    // view no longer uses.
    views.pcView->setModel(m_pcProxy);
    views.mixerView->setModel(m_mixerProxy);

    using Page = ZephraEditorFileManagerAbstractPage;
    connect(fileModel, &ZephraEditorAbstractFileModel::tableDataChanged, this, &Page::onDataChangedFileModel);
    connect(fileModel, &ZephraEditorAbstractFileModel::changeMarking, this, &Page::onCheckEvent);
    connect(fileModel, &ZephraEditorAbstractFileModel::droppedFile, this, &Page::onDropPCFile);
    connect(views.pcView->selectionModel(), &QItemSelectionModel::selectionChanged, this, &Page::onSelectionChanged);
    connect(m_mixerProxy, &ZephraEditorSortFilterModel::changeMarking, this, &Page::onCheckEventMixer);
    connect(m_mixerProxy, &ZephraEditorSortFilterModel::tableDataChanged, this, &Page::onDataChangedMixerModel);
    connect(views.mixerView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &Page::onSelectionChangedMixer);
    return views;
}

void ZephraEditorFileManagerBankPage::finishPanes(const ZephraEditorLibrarySceneManagerDesign& form,
    const ZephraEditorManagerTabDesign& tab, const ManagerPageViews& views, const QString& storedFolder)
{
    initWidgets(managerPageWidgets(form, tab, views));
    splitEvenly();
    openInitialFolder(storedFolder);
    views.pcView->sortByColumn(kPCNameColumn, Qt::AscendingOrder);
    views.mixerView->sortByColumn(1, Qt::AscendingOrder);
}

void ZephraEditorFileManagerBankPage::showWrittenItems(const std::function<void()>& mark)
{
    {
        // The pause covers the reload and the marking, because refreshMixerView calls updateMenus
        // itself. The inner block ends it before the one call that is meant to count.
        const MenuUpdatePause pause(*this);
        refreshMixerView();
        mark();
    }
    updateMenus();
}

bool ZephraEditorFileManagerBankPage::isFileWithSuffix(const QFileInfo& file, std::initializer_list<const char*> suffixes)
{
    // suffix() is the part after the last dot, so "a.b.TZ8P" gives "tz8p". A folder of that name,
    // a file that has gone and an empty path all give false, because isFile asks the disk.
    const QString suffix = file.suffix().toLower();
    return file.isFile()
        && std::any_of(suffixes.begin(), suffixes.end(), [&](const char* each) { return suffix == QLatin1String(each); });
}

int32_t ZephraEditorFileManagerBankPage::clearFind()
{
    // The base runs first, and if it fails the console pane keeps its bank and filter.
    if (ZephraEditorFileManagerAbstractPage::clearFind() != 0 || m_mixerProxy == nullptr)
        return kFailed;
    m_mixerProxy->selectBank(m_bank);
    m_mixerProxy->invalidate();
    m_mixerView->setFocus();
    updateMenus();
    return 0;
}

int32_t ZephraEditorFileManagerBankPage::deleteMixerItems()
{
    QItemSelectionModel* selection = m_mixerView != nullptr ? m_mixerView->selectionModel() : nullptr;
    const ZephraEditorAbstractMixerModel* model = m_mixerProxy != nullptr ? m_mixerProxy->shownMixerModel() : nullptr;
    if (selection == nullptr || model == nullptr)
        return kFailed;
    // The question comes before anything is touched. A No gives the same code as a missing view,
    // so a caller cannot tell the two apart.
    if (!askManagerQuestion(m_mixerView, tr("Delete?")))
        return kFailed;
    // Painting stays off until the refresh is done. No path may return in between, or the table
    // would stay frozen.
    m_mixerView->setUpdatesEnabled(false);
    QModelIndexList rows = selection->selectedRows(0);
    std::sort(rows.begin(), rows.end());
    // Runs from the highest row down, because a removal can shift the rows after it and these
    // indexes are not persistent. With rows 2, 5 and 7 selected, 7 goes first and 2 and 5 still
    // point at their items.
    for (auto row = rows.crbegin(); row != rows.crend(); ++row) {
        // The lock is asked of the source model and so needs a mapped index, while removeItem
        // takes the proxy's own. A locked item is passed over and the rest still go.
        if (!model->isLocked(m_mixerProxy->mapToSource(*row)))
            m_mixerProxy->removeItem(*row);
    }
    refreshMixerView();
    m_mixerView->setUpdatesEnabled(true);
    return 0;
}

void ZephraEditorFileManagerBankPage::onTableViewFilePressed(const QModelIndex& index)
{
    if (m_pcProxy == nullptr || index.column() != kPCLockColumn)
        return;
    m_pcProxy->toggleLock(index);
    updateMenus();
}

void ZephraEditorFileManagerBankPage::onTableViewMixerPressed(const QModelIndex& index)
{
    const ZephraEditorAbstractMixerModel* model = m_mixerProxy != nullptr ? m_mixerProxy->shownMixerModel() : nullptr;
    // The lock column is asked of the shown model, since each kind of bank has its own column
    // layout. The PC side can use a constant.
    if (model == nullptr || index.column() != model->lockColumn())
        return;
    m_mixerProxy->pressItem(index);
    updateMenus();
}

void ZephraEditorFileManagerBankPage::onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    markSelectionChanges(m_pcView, selected, deselected);
}

void ZephraEditorFileManagerBankPage::onSelectionChangedMixer(
    const QItemSelection& selected, const QItemSelection& deselected)
{
    markSelectionChanges(m_mixerView, selected, deselected);
}

void ZephraEditorFileManagerBankPage::onCheckEventMixer(const QModelIndex& index)
{
    // The way back from onSelectionChangedMixer: there a selection sets the marks, here a mark
    // drives the selection.
    selectMarkedRow(m_mixerView, index);
}

} // namespace ZEPHRA
