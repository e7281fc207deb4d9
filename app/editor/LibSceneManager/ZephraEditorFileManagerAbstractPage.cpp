#include "editor/LibSceneManager/ZephraEditorFileManagerAbstractPage.h"

#include "MMSFunc/mmsf_ILibraryList.h"
#include "MMSFunc/mmsf_ISceneList.h"
#include "editor/LibSceneManager/FileManagerClipboard.h"
#include "editor/LibSceneManager/LibraryItemCacheListForManager.h"
#include "editor/LibSceneManager/ManagerConsoleSource.h"
#include "editor/LibSceneManager/ManagerFileHelpers.h"
#include "editor/LibSceneManager/ManagerMessages.h"
#include "editor/LibSceneManager/SceneItemCacheListForManager.h"
#include "editor/LibSceneManager/ZephraEditorAbstractFileModel.h"
#include "editor/LibSceneManager/ZephraEditorExtractProjectFileDlg.h"
#include "editor/LibSceneManager/ZephraEditorFileManagerMimeData.h"
#include "editor/LibSceneManager/ZephraEditorSortFilterModel.h"
#include "editor/LibSceneManager/ZephraEditorTableView.h"
#include "editor/ZephraEditorSetting.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QDirIterator>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSplitter>

#include <algorithm>
#include <new>

namespace ZEPHRA {

namespace {

    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
    constexpr int kMarkColumn = 0;
    constexpr int kNameColumn = 1;
    const QString kNewFolderName = QStringLiteral("New Folder");
    const QString kProjectSuffix = QStringLiteral("tz8f");
    const QStringList kShownSuffixes = { QStringLiteral("tz8f"), QStringLiteral("tz8p"), QStringLiteral("tz8s") };

    bool hasSuffix(const QFileInfo& info, const QString& suffix) { return info.suffix().toLower() == suffix; }

    bool isRealFolder(const QFileInfo& info) { return info.isDir() && !info.isSymLink(); }

    bool entryExists(const QFileInfo& info) { return info.exists() || info.isSymLink(); }

    // Both name the same folder, links resolved.
    bool isSameFolder(const QString& one, const QString& other)
    {
        const QString canonical = QFileInfo(one).canonicalFilePath();
        return !canonical.isEmpty() && canonical == QFileInfo(other).canonicalFilePath();
    }

    QString rowPath(const QAbstractItemModel& model, int row)
    {
        return model.index(row, kMarkColumn).data(ZephraEditorAbstractFileModel::EntryPathRole).toString();
    }

    QList<int> sortedRows(const QModelIndexList& indexes)
    {
        QList<int> rows;
        for (const QModelIndex& index : indexes)
            rows.append(index.row());
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    void selectWholeRow(QItemSelectionModel& selection, int row, QItemSelectionModel::SelectionFlags flags)
    {
        const QAbstractItemModel* model = selection.model();
        selection.select(QItemSelection(model->index(row, 0), model->index(row, model->columnCount() - 1)), flags);
    }

    // The row becomes the current one (selection unchanged) and is scrolled into view.
    void makeCurrent(QAbstractItemView& view, int row, int column)
    {
        const QModelIndex index = view.model()->index(row, column);
        view.selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        view.scrollTo(index);
    }

    // The find text as a case-insensitive fixed string, then the rows filtered anew.
    void applyFind(QAbstractItemModel* model, const QString& text)
    {
        auto* proxy = qobject_cast<QSortFilterProxyModel*>(model);
        if (proxy == nullptr)
            return;
        proxy->setFilterRegExp(QRegExp(text, Qt::CaseInsensitive, QRegExp::FixedString));
        proxy->invalidate();
    }

    // A file the panes do not show: a file of another suffix, or a folder holding one anywhere
    // below it (hidden and system files aside). Links are never followed, so a loop ends.
    bool holdsUnshownFile(const QFileInfo& entry)
    {
        if (!isRealFolder(entry))
            return !kShownSuffixes.contains(entry.suffix().toLower());
        QDirIterator files(entry.absoluteFilePath(), QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            files.next();
            if (!kShownSuffixes.contains(files.fileInfo().suffix().toLower()))
                return true;
        }
        return false;
    }

    bool holdsDriveRoot(const QStringList& paths)
    {
        return std::any_of(paths.begin(), paths.end(), [](const QString& path) { return QFileInfo(path).isRoot(); });
    }

    class WaitCursor {
    public:
        WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
        ~WaitCursor() { QApplication::restoreOverrideCursor(); }
        WaitCursor(const WaitCursor&) = delete;
        WaitCursor& operator=(const WaitCursor&) = delete;
    };

    // The kind the console's own removal knows a clipboard source by.
    int dragKindOf(int clipboardKind)
    {
        switch (clipboardKind) {
        case FileManagerClipboard::kLibraryItems: return ZephraEditorFileManagerMimeData::kLibraryItems;
        case FileManagerClipboard::kSceneItems: return ZephraEditorFileManagerMimeData::kSceneItems;
        default: return ZephraEditorFileManagerMimeData::kPCFiles;
        }
    }

} // namespace

ZephraEditorFileManagerAbstractPage::MenuUpdatePause::MenuUpdatePause(ZephraEditorFileManagerAbstractPage& page)
    : m_page(page)
    , m_wasOn(page.m_menuUpdatesOn)
{
    m_page.m_menuUpdatesOn = false;
}

ZephraEditorFileManagerAbstractPage::MenuUpdatePause::~MenuUpdatePause()
{
    m_page.m_menuUpdatesOn = m_wasOn;
}

ZephraEditorFileManagerAbstractPage::ZephraEditorFileManagerAbstractPage(QWidget* window)
    : QObject(window)
{
    if (qApp != nullptr)
        qApp->installEventFilter(this);
}

ZephraEditorFileManagerAbstractPage::~ZephraEditorFileManagerAbstractPage() = default;

int32_t ZephraEditorFileManagerAbstractPage::initWidgets(const Widgets& widgets)
{
    m_actionNewFolder = widgets.newFolder;
    m_actionCopy = widgets.copy;
    m_actionCut = widgets.cut;
    m_actionPaste = widgets.paste;
    m_actionSelectAll = widgets.selectAll;
    m_actionExtractProjectFile = widgets.extractProjectFile;
    m_actionDelete = widgets.deleteItems;
    m_upButton = widgets.upButton;
    m_backButton = widgets.backButton;
    m_forwardButton = widgets.forwardButton;
    m_pcFindBox = widgets.pcFindBox;
    m_pathBox = widgets.pathBox;
    m_pcView = widgets.pcView;
    m_mixerFindBox = widgets.mixerFindBox;
    m_bankAButton = widgets.bankAButton;
    m_bankBButton = widgets.bankBButton;
    m_mixerView = widgets.mixerView;
    m_splitter = widgets.splitter;

    using Page = ZephraEditorFileManagerAbstractPage;
    if (m_upButton != nullptr)
        connect(m_upButton, &QPushButton::pressed, this, &Page::onButtonDirUpPressed);
    for (QPushButton* button : { m_backButton, m_forwardButton }) {
        if (button == nullptr)
            continue;
        connect(button, &QPushButton::pressed, this, button == m_backButton ? &Page::onButtonDirBack : &Page::onButtonDirForward);
        button->setEnabled(false);
    }
    if (m_pcFindBox != nullptr)
        connect(m_pcFindBox, &QLineEdit::returnPressed, this, &Page::onFindFile);
    if (m_mixerFindBox != nullptr)
        connect(m_mixerFindBox, &QLineEdit::returnPressed, this, &Page::onFindFileMixer);
    if (m_pathBox != nullptr)
        connect(m_pathBox, &QLineEdit::returnPressed, this, &Page::onPressReturnLineEditPath);
    if (auto* table = qobject_cast<ZephraEditorTableView*>(m_pcView)) {
        connect(table, &ZephraEditorTableView::doubleClickedItem, this, &Page::onSelectItem);
        connect(table, &ZephraEditorTableView::pressEnter, this, &Page::onSelectItem);
    }
    if (m_pcView != nullptr) {
        connect(m_pcView, &QWidget::customContextMenuRequested, this, &Page::onCustomMenuRequestedEvent);
        connect(m_pcView, &QAbstractItemView::pressed, this, &Page::onTableViewFilePressed);
    }
    if (m_mixerView != nullptr) {
        connect(m_mixerView, &QAbstractItemView::pressed, this, &Page::onTableViewMixerPressed);
        connect(m_mixerView, &QWidget::customContextMenuRequested, this, &Page::onCustomMenuRequestedEventMixer);
    }

    m_bankGroup = new (std::nothrow) QButtonGroup(this);
    if (m_bankGroup == nullptr)
        return kFailed;
    if (m_bankAButton != nullptr) {
        m_bankGroup->addButton(m_bankAButton, 0);
        m_bankAButton->setChecked(true);
    }
    if (m_bankBButton != nullptr) {
        m_bankGroup->addButton(m_bankBButton, 1);
        m_bankBButton->setChecked(false);
    }
    connect(m_bankGroup, &QButtonGroup::idClicked, this, &Page::onButtonBankGroupClicked);

    const QList<QWidget*> tabOrder = { m_pcFindBox, m_mixerFindBox, m_pathBox, m_pcView, m_mixerView, m_pcFindBox };
    if (!tabOrder.contains(nullptr)) {
        for (int i = 0; i + 1 < tabOrder.size(); ++i)
            QWidget::setTabOrder(tabOrder.at(i), tabOrder.at(i + 1));
    }

    if (m_pcView != nullptr) {
        m_contextMenu = new QMenu(m_pcView);
        const QList<QList<QAction*>> groups = { { m_actionNewFolder }, { m_actionExtractProjectFile },
            { m_actionCopy, m_actionCut, m_actionPaste }, { m_actionDelete }, { m_actionSelectAll } };
        for (const QList<QAction*>& group : groups) {
            if (!m_contextMenu->isEmpty())
                m_contextMenu->addSeparator();
            for (QAction* action : group) {
                if (action != nullptr)
                    m_contextMenu->addAction(action);
            }
        }
    }
    return 0;
}

int32_t ZephraEditorFileManagerAbstractPage::splitEvenly()
{
    if (m_splitter == nullptr)
        return kFailed;
    const int half = m_splitter->width() / 2;
    m_splitter->setSizes({ half, half });
    return 0;
}

void ZephraEditorFileManagerAbstractPage::closePage()
{
    saveCurrentFolder();
    setActive(false);
    if (m_contextMenu != nullptr)
        m_contextMenu->close();
}

bool ZephraEditorFileManagerAbstractPage::isWritableFolder(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

bool ZephraEditorFileManagerAbstractPage::canPasteToCurrentFolder() const
{
    const QString target = m_history.current();
    if (!isWritableFolder(target))
        return false;
    const FileManagerClipboard& clipboard = FileManagerClipboard::instance();
    bool anyPath = false;
    for (const QPair<QString, QString>& entry : clipboard.entries()) {
        if (entry.first.isEmpty())
            continue;
        anyPath = true;
        const QFileInfo source(entry.first);
        if (isRealFolder(source)) {
            if (liesInFolderTree(target, source.absoluteFilePath()))
                return false;
        } else if (clipboard.isCut() && isSameFolder(source.absolutePath(), target)) {
            return false;
        }
    }
    return anyPath;
}

int32_t ZephraEditorFileManagerAbstractPage::setActive(bool active)
{
    if (m_pcProxy == nullptr)
        return kFailed;
    m_active = active;
    if (!active) {
        m_pcProxy->stopWatching();
        return 0;
    }
    const QString before = m_pcProxy->currentFolder();
    openFolder(before, true);
    const QString now = m_pcProxy->currentFolder();
    if (now != before) {
        m_history.clear();
        onFolderChanged(now);
    }
    return 0;
}

int32_t ZephraEditorFileManagerAbstractPage::refreshMixerView()
{
    return 0;
}

int32_t ZephraEditorFileManagerAbstractPage::refreshPCView()
{
    QItemSelectionModel* selection = m_pcView != nullptr ? m_pcView->selectionModel() : nullptr;
    if (m_pcProxy == nullptr || selection == nullptr)
        return kFailed;
    QStringList paths;
    int smallestRow = m_pcProxy->rowCount();
    for (const QModelIndex& index : selection->selectedRows(kMarkColumn)) {
        paths.append(rowPath(*m_pcProxy, index.row()));
        smallestRow = std::min(smallestRow, index.row());
    }
    const QModelIndex current = m_pcView->currentIndex();

    m_pcProxy->reload();
    m_pcView->reset();
    selectPCItems(paths);

    const int rowCount = m_pcProxy->rowCount();
    if (!paths.isEmpty() && selection->selectedRows(kMarkColumn).isEmpty()) {
        // What was selected is gone: its first row, or the row before when that is past the end.
        const int row = std::min(smallestRow, rowCount - 1);
        if (row >= 0)
            selectPCItems({ rowPath(*m_pcProxy, row) });
    } else if (current.isValid() && rowCount > 0) {
        makeCurrent(*m_pcView, std::min(current.row(), rowCount - 1), current.column());
    }
    updateMenus();
    return 0;
}

int32_t ZephraEditorFileManagerAbstractPage::saveCurrentFolder()
{
    if (m_pcProxy == nullptr)
        return kFailed;
    ZephraEditorSetting::getInstance().sceneManagerFolder = m_pcProxy->currentFolder();
    return 0;
}

void ZephraEditorFileManagerAbstractPage::updateMenus()
{
    if (!m_menuUpdatesOn)
        return;
    if (m_pcView != nullptr && m_pcView->hasFocus())
        updateMenusForPC();
    else if (m_mixerView != nullptr && m_mixerView->hasFocus())
        updateMenusForMixer();
    else
        setActionStates(false, false, false, false, false, false, false);
}

void ZephraEditorFileManagerAbstractPage::updateMenusForPC()
{
    const bool writable = isWritableFolder(m_history.current());
    const QStringList paths = selectedPCPaths();
    const bool any = !paths.isEmpty() && !holdsDriveRoot(paths);
    const bool project = std::any_of(
        paths.begin(), paths.end(), [](const QString& path) { return hasSuffix(QFileInfo(path), kProjectSuffix); });
    const bool rows = m_pcProxy != nullptr && m_pcProxy->rowCount() > 0;
    const bool clipboard = !FileManagerClipboard::instance().entries().isEmpty();
    const bool paste = clipboard && canPasteToCurrentFolder() && canPasteItems(false);
    setActionStates(writable, any, any && writable, paste, rows, project && paths.size() == 1, any && writable);
}

void ZephraEditorFileManagerAbstractPage::updateMenusForMixer()
{
    const QItemSelectionModel* selection = m_mixerView->selectionModel();
    const QModelIndexList rows = selection != nullptr ? selection->selectedRows(kMarkColumn) : QModelIndexList();
    const bool anyRow = m_mixerView->model() != nullptr && m_mixerView->model()->rowCount() > 0;
    const bool cut = canCutMixerItems(rows);
    setActionStates(false, canCopyMixerItems(rows), cut, canPasteMixerItems(rows), anyRow, false, cut);
}

void ZephraEditorFileManagerAbstractPage::setActionStates(
    bool newFolder, bool copy, bool cut, bool paste, bool selectAll, bool extract, bool remove)
{
    const std::pair<QAction*, bool> states[] = { { m_actionNewFolder, newFolder }, { m_actionCopy, copy },
        { m_actionCut, cut }, { m_actionPaste, paste }, { m_actionSelectAll, selectAll },
        { m_actionExtractProjectFile, extract }, { m_actionDelete, remove } };
    for (const auto& [action, enabled] : states) {
        if (action != nullptr)
            action->setEnabled(enabled);
    }
}

int32_t ZephraEditorFileManagerAbstractPage::clearFind()
{
    if (m_mixerView == nullptr || m_mixerFindBox == nullptr)
        return kFailed;
    if (m_mixerView->selectionModel() != nullptr)
        m_mixerView->selectionModel()->clearSelection();
    m_mixerFindBox->clear();
    if (qobject_cast<QSortFilterProxyModel*>(m_mixerView->model()) == nullptr)
        return kFailed;
    applyFind(m_mixerView->model(), QString());
    return 0;
}

int32_t ZephraEditorFileManagerAbstractPage::deleteMixerItems()
{
    return 0;
}

int32_t ZephraEditorFileManagerAbstractPage::copyMixerItems(bool)
{
    return 0;
}

int32_t ZephraEditorFileManagerAbstractPage::pasteMixerItems()
{
    return 0;
}

bool ZephraEditorFileManagerAbstractPage::canPasteMixerItems(const QModelIndexList&)
{
    return false;
}

bool ZephraEditorFileManagerAbstractPage::canCopyMixerItems(const QModelIndexList&)
{
    return false;
}

bool ZephraEditorFileManagerAbstractPage::canCutMixerItems(const QModelIndexList&)
{
    return false;
}

bool ZephraEditorFileManagerAbstractPage::canPasteItems(bool)
{
    return false;
}

int32_t ZephraEditorFileManagerAbstractPage::deletePCItems()
{
    if (m_pcView == nullptr || m_pcProxy == nullptr || m_pcView->selectionModel() == nullptr)
        return kFailed;
    const QStringList paths = selectedPCPaths();
    // A drive is never removed, whoever asks.
    if (paths.isEmpty() || holdsDriveRoot(paths))
        return kFailed;
    if (!askManagerQuestion(m_pcView, tr("Delete?")))
        return kFailed;
    const bool unshown = std::any_of(paths.begin(), paths.end(), [](const QString& path) { return holdsUnshownFile(QFileInfo(path)); });
    if (unshown
        && !askManagerQuestion(m_pcView,
            tr("Selected folder includes other types of files that aren't shown.\nAre you sure you want to delete it?")))
        return kFailed;
    bool failed = false;
    m_pcView->setUpdatesEnabled(false);
    for (const QString& path : paths)
        failed = !ZephraEditorAbstractFileModel::removePath(path) || failed;
    refreshPCView();
    m_pcView->setUpdatesEnabled(true);
    return failed ? kFailed : 0;
}

int32_t ZephraEditorFileManagerAbstractPage::copyPCItems(bool cut)
{
    if (m_pcView == nullptr || m_pcProxy == nullptr || m_pcView->selectionModel() == nullptr)
        return kFailed;
    const QStringList paths = selectedPCPaths();
    // A drive whole would be copied without end.
    if (holdsDriveRoot(paths))
        return kFailed;
    FileManagerClipboard::Entries entries;
    for (const QString& path : paths)
        entries.append({ path, QFileInfo(path).fileName() });
    if (!entries.isEmpty()) {
        FileManagerClipboard::instance().assign(entries, cut, FileManagerClipboard::kPCFiles, 0);
        updateMenus();
    }
    return 0;
}

ZephraEditorFileManagerAbstractPage::PasteOutcome ZephraEditorFileManagerAbstractPage::pasteEntry(
    const QString& sourcePath, const QString& name, const QString& targetFolder, QStringList& pasted) const
{
    const FileManagerClipboard& clipboard = FileManagerClipboard::instance();
    const QFileInfo source(sourcePath);
    if (!entryExists(source))
        return PasteOutcome::Failed;
    const bool folder = isRealFolder(source);
    // A folder into itself or below it would copy without end.
    if (folder && liesInFolderTree(targetFolder, source.absoluteFilePath()))
        return PasteOutcome::Failed;
    // A cut entry already where it would go stays.
    if (clipboard.isCut() && source.fileName() == name && isSameFolder(source.absolutePath(), targetFolder))
        return PasteOutcome::Skipped;
    const QString copy = copyToFreeName(
        source.absoluteFilePath(), targetFolder, name, folder ? ManagerEntryKind::Folder : ManagerEntryKind::File);
    if (copy.isEmpty())
        return PasteOutcome::Failed;
    if (!clipboard.isCut()) {
        pasted.append(copy);
        return PasteOutcome::Done;
    }
    // A console item leaves through its bank's list, never by deleting the file behind it.
    const bool removed = clipboard.sourceKind() == FileManagerClipboard::kPCFiles
        ? ZephraEditorAbstractFileModel::removePath(source.absoluteFilePath())
        : removeConsoleSource(dragKindOf(clipboard.sourceKind()), source.absoluteFilePath()) == 0;
    // A file whose source stays (a locked item, say) is not moved: its copy goes again, so a
    // second paste finds the entry as before. A folder may have lost part of its source: its
    // copy is kept whole.
    if (!removed && !folder) {
        ZephraEditorAbstractFileModel::removePath(copy);
        return PasteOutcome::Failed;
    }
    pasted.append(copy);
    return removed ? PasteOutcome::Done : PasteOutcome::Failed;
}

int32_t ZephraEditorFileManagerAbstractPage::pastePCItems()
{
    if (m_pcView == nullptr || m_pcProxy == nullptr)
        return kFailed;
    const QString target = m_history.current();
    if (!isWritableFolder(target))
        return kFailed;
    const FileManagerClipboard::Entries entries = FileManagerClipboard::instance().entries();
    QStringList pasted;
    bool failed = false;
    for (const QPair<QString, QString>& entry : entries) {
        // An empty scene slot has nothing to give a PC folder.
        if (entry.first.isEmpty())
            continue;
        failed = pasteEntry(entry.first, entry.second, target, pasted) == PasteOutcome::Failed || failed;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    {
        const MenuUpdatePause pause(*this);
        refreshPCView();
        selectPCItems(pasted);
    }
    updateMenus();
    return failed ? kFailed : 0;
}

int32_t ZephraEditorFileManagerAbstractPage::pasteItems()
{
    if (m_pcView == nullptr || m_mixerView == nullptr)
        return kFailed;
    int32_t result = 0;
    if (m_pcView->hasFocus())
        result = pastePCItems();
    else if (m_mixerView->hasFocus())
        result = pasteMixerItems();
    else
        return 0;
    FileManagerClipboard& clipboard = FileManagerClipboard::instance();
    if (clipboard.isCut()) {
        refreshCutSource();
        clipboard.dropMovedEntries();
    }
    return result;
}

void ZephraEditorFileManagerAbstractPage::refreshCutSource()
{
    const FileManagerClipboard& clipboard = FileManagerClipboard::instance();
    switch (clipboard.sourceKind()) {
    case FileManagerClipboard::kPCFiles:
        refreshPCView();
        break;
    case FileManagerClipboard::kLibraryItems:
        if (MMSFUNC::ILibraryList* list = managerLibraryList(clipboard.sourceBank()))
            list->reload();
        refreshMixerView();
        break;
    case FileManagerClipboard::kSceneItems:
        if (MMSFUNC::ISceneList* list = managerSceneList(clipboard.sourceBank()))
            list->reload();
        refreshMixerView();
        break;
    default:
        break;
    }
}

int32_t ZephraEditorFileManagerAbstractPage::selectPCItems(const QStringList& paths)
{
    if (m_pcProxy == nullptr || m_pcView == nullptr || m_pcView->selectionModel() == nullptr)
        return kFailed;
    {
        // The action states are decided once, for the selection as it ends.
        const MenuUpdatePause pause(*this);
        m_pcView->setUpdatesEnabled(false);
        markPCRows(paths);
        m_pcView->setUpdatesEnabled(true);
    }
    updateMenus();
    return 0;
}

void ZephraEditorFileManagerAbstractPage::markPCRows(const QStringList& paths)
{
    QItemSelectionModel& selection = *m_pcView->selectionModel();
    selection.clearSelection();
    for (int row = 0; row < m_pcProxy->rowCount(); ++row) {
        const bool wanted = paths.contains(rowPath(*m_pcProxy, row));
        // The mark selects the row (onCheckEvent); a mark set already gives no notice.
        m_pcProxy->setData(m_pcProxy->index(row, kMarkColumn), wanted, Qt::CheckStateRole);
        if (wanted && !selection.isRowSelected(row, QModelIndex()))
            selectWholeRow(selection, row, QItemSelectionModel::Select);
    }
    const QList<int> rows = sortedRows(selection.selectedRows(kMarkColumn));
    if (rows.isEmpty())
        selection.clearCurrentIndex();
    else
        makeCurrent(*m_pcView, rows.first(), kMarkColumn);
}

bool ZephraEditorFileManagerAbstractPage::eventFilter(QObject* watched, QEvent* event)
{
    const bool focusChange = event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut;
    const bool menuOpen = m_contextMenu != nullptr && (m_contextMenu->isVisible() || watched == m_contextMenu);
    if (focusChange && m_active && !menuOpen)
        updateMenus();
    return QObject::eventFilter(watched, event);
}

void ZephraEditorFileManagerAbstractPage::onCustomMenuRequestedEvent(const QPoint& pos)
{
    runContextMenu(m_pcView, pos);
}

void ZephraEditorFileManagerAbstractPage::onCustomMenuRequestedEventMixer(const QPoint& pos)
{
    runContextMenu(m_mixerView, pos);
}

void ZephraEditorFileManagerAbstractPage::runContextMenu(QAbstractItemView* view, const QPoint& pos)
{
    if (view != nullptr && m_contextMenu != nullptr)
        m_contextMenu->exec(view->viewport()->mapToGlobal(pos));
}

void ZephraEditorFileManagerAbstractPage::onSelectItem(const QModelIndex& index)
{
    if (m_pcView != nullptr && m_pcView->hasFocus())
        enterOrOpen(index);
}

void ZephraEditorFileManagerAbstractPage::onMenuDirDown()
{
    if (m_pcView != nullptr && m_pcView->hasFocus())
        enterOrOpen(m_pcView->currentIndex());
}

void ZephraEditorFileManagerAbstractPage::enterOrOpen(const QModelIndex& index)
{
    if (m_pcProxy == nullptr || !index.isValid())
        return;
    const QFileInfo entry(index.sibling(index.row(), kMarkColumn).data(ZephraEditorAbstractFileModel::EntryPathRole).toString());
    if (entry.isDir()) {
        if (openFolder(entry.absoluteFilePath(), false)) {
            onFolderChanged(m_pcProxy->currentFolder());
            selectPCItems({});
        }
    } else if (entry.isFile() && hasSuffix(entry, kProjectSuffix)) {
        onMenuExtractProjectFile();
    }
}

void ZephraEditorFileManagerAbstractPage::onFindFile()
{
    if (m_pcFindBox != nullptr)
        applyFind(m_pcProxy, m_pcFindBox->text());
}

void ZephraEditorFileManagerAbstractPage::onFindFileMixer()
{
    if (m_mixerFindBox != nullptr && m_mixerView != nullptr)
        applyFind(m_mixerView->model(), m_mixerFindBox->text());
}

void ZephraEditorFileManagerAbstractPage::onTableViewFilePressed(const QModelIndex&) { }

void ZephraEditorFileManagerAbstractPage::onTableViewMixerPressed(const QModelIndex&) { }

void ZephraEditorFileManagerAbstractPage::onPressReturnLineEditPath()
{
    if (m_pcProxy == nullptr || m_pathBox == nullptr)
        return;
    const QString left = m_pcProxy->currentFolder();
    const QString typed = m_pathBox->text();
    // A relative path would be taken from the program's working folder, which the user never sees.
    if (!typed.isEmpty() && !QDir::isRelativePath(typed))
        openFolder(typed, false);
    onFolderChanged(m_pcProxy->currentFolder());
    if (left != QDir::toNativeSeparators(QFileInfo(typed).canonicalFilePath()))
        selectPCItems({ left });
}

void ZephraEditorFileManagerAbstractPage::onSelectionChanged(const QItemSelection&, const QItemSelection&) { }

void ZephraEditorFileManagerAbstractPage::onSelectionChangedMixer(const QItemSelection&, const QItemSelection&) { }

void ZephraEditorFileManagerAbstractPage::onDropPCFile(QStringList droppedFileList)
{
    const WaitCursor wait;
    {
        const MenuUpdatePause pause(*this);
        refreshPCView();
        selectPCItems(droppedFileList);
    }
    updateMenus();
}

void ZephraEditorFileManagerAbstractPage::onCheckEvent(const QModelIndex& index)
{
    selectMarkedRow(m_pcView, index);
}

void ZephraEditorFileManagerAbstractPage::onCheckEventMixer(const QModelIndex&) { }

void ZephraEditorFileManagerAbstractPage::onDataChangedFileModel()
{
    reloadPane(m_pcView, &ZephraEditorFileManagerAbstractPage::refreshPCView);
}

void ZephraEditorFileManagerAbstractPage::onDataChangedMixerModel()
{
    reloadPane(m_mixerView, &ZephraEditorFileManagerAbstractPage::refreshMixerView);
}

void ZephraEditorFileManagerAbstractPage::reloadPane(QAbstractItemView* view, int32_t (ZephraEditorFileManagerAbstractPage::*refresh)())
{
    if (view == nullptr)
        return;
    {
        const MenuUpdatePause pause(*this);
        view->setUpdatesEnabled(false);
        (this->*refresh)();
        view->setUpdatesEnabled(true);
    }
    updateMenus();
}

void ZephraEditorFileManagerAbstractPage::onButtonBankGroupClicked(int id)
{
    if (id == m_bank)
        return;
    m_bank = id;
    const WaitCursor wait;
    clearFind();
}

void ZephraEditorFileManagerAbstractPage::onButtonDirBack()
{
    if (m_pcProxy == nullptr)
        return;
    m_history.back();
    // A folder that cannot be opened any more leaves the history where the pane is.
    if (!openHistoryFolder())
        m_history.forward();
}

void ZephraEditorFileManagerAbstractPage::onButtonDirForward()
{
    if (m_pcProxy == nullptr)
        return;
    m_history.forward();
    if (!openHistoryFolder())
        m_history.back();
}

bool ZephraEditorFileManagerAbstractPage::openHistoryFolder()
{
    const QString left = m_pcProxy->currentFolder();
    if (m_pcView != nullptr)
        m_pcView->setFocus();
    if (!openFolder(m_history.current(), false))
        return false;
    onFolderChanged(m_pcProxy->currentFolder());
    selectPCItems({ left });
    return true;
}

void ZephraEditorFileManagerAbstractPage::onButtonDirUpPressed()
{
    if (m_pcProxy == nullptr)
        return;
    const QString left = m_pcProxy->currentFolder();
    if (m_pcView != nullptr)
        m_pcView->setFocus();
    if (m_pcProxy->cdUp()) {
        onFolderChanged(m_pcProxy->currentFolder());
        selectPCItems({ left });
    }
}

void ZephraEditorFileManagerAbstractPage::onMenuNewFolder()
{
    if (m_pcView == nullptr || m_pcProxy == nullptr)
        return;
    const QString folder = m_history.current();
    QString name = kNewFolderName;
    makeUniqueFolderName(folder, name);
    m_pcProxy->stopWatching();
    const bool made = isWritableFolder(folder) && QDir(folder).mkdir(name);
    m_pcProxy->startWatching(false);
    if (made) {
        if (m_pcView->selectionModel() != nullptr)
            m_pcView->selectionModel()->clearSelection();
        m_pcProxy->reload();
        // The row whose name is the new folder's, found through a filter of its own.
        QSortFilterProxyModel byName;
        byName.setSourceModel(m_pcView->model());
        byName.setFilterKeyColumn(kNameColumn);
        byName.setFilterRegExp(QRegExp(name, Qt::CaseSensitive, QRegExp::FixedString));
        for (int row = 0; row < byName.rowCount(); ++row) {
            const QModelIndex found = byName.mapToSource(byName.index(row, kNameColumn));
            if (found.data().toString() == name) {
                selectPCItems({ rowPath(*m_pcProxy, found.row()) });
                break;
            }
        }
    }
    updateMenus();
}

void ZephraEditorFileManagerAbstractPage::onMenuExtractProjectFile()
{
    if (m_pcView == nullptr)
        return;
    const QModelIndex current = m_pcView->currentIndex();
    const QFileInfo project(current.sibling(current.row(), kMarkColumn).data(ZephraEditorAbstractFileModel::EntryPathRole).toString());
    if (!current.isValid() || !hasSuffix(project, kProjectSuffix))
        return;
    ZephraEditorExtractProjectFileDlg dialog(window(), project.absoluteFilePath());
    dialog.exec();
    // The extraction may have written into the shown folder: the project's row, wherever it is now.
    selectPCItems({ project.absoluteFilePath() });
}

void ZephraEditorFileManagerAbstractPage::onMenuDelete()
{
    if (m_pcView == nullptr || m_mixerView == nullptr)
        return;
    if (m_pcView->hasFocus()) {
        if (m_pcProxy != nullptr)
            m_pcProxy->stopWatching();
        deletePCItems();
        if (m_pcProxy != nullptr)
            m_pcProxy->startWatching(false);
    } else if (m_mixerView->hasFocus()) {
        deleteMixerItems();
    }
}

void ZephraEditorFileManagerAbstractPage::onMenuCut()
{
    copyByFocus(true);
}

void ZephraEditorFileManagerAbstractPage::onMenuCopy()
{
    copyByFocus(false);
}

void ZephraEditorFileManagerAbstractPage::copyByFocus(bool cut)
{
    if (m_pcView == nullptr || m_mixerView == nullptr)
        return;
    if (m_pcView->hasFocus())
        copyPCItems(cut);
    else if (m_mixerView->hasFocus())
        copyMixerItems(cut);
}

void ZephraEditorFileManagerAbstractPage::onMenuPaste()
{
    if (m_pcProxy == nullptr)
        return;
    m_pcProxy->stopWatching();
    {
        const WaitCursor wait;
        const MenuUpdatePause pause(*this);
        pasteItems();
    }
    updateMenus();
    m_pcProxy->startWatching(false);
}

void ZephraEditorFileManagerAbstractPage::onMenuSelectAll()
{
    if (m_pcView == nullptr || m_mixerView == nullptr)
        return;
    QAbstractItemView* view = m_pcView->hasFocus() ? m_pcView : (m_mixerView->hasFocus() ? m_mixerView : nullptr);
    if (view == nullptr)
        return;
    {
        const WaitCursor wait;
        const MenuUpdatePause pause(*this);
        view->selectAll();
    }
    updateMenus();
}

void ZephraEditorFileManagerAbstractPage::onMenuFind()
{
    if (m_pcView == nullptr || m_mixerView == nullptr)
        return;
    const bool pcSide = m_pcView->hasFocus() || (m_pathBox != nullptr && m_pathBox->hasFocus());
    QLineEdit* findBox = pcSide ? m_pcFindBox : (m_mixerView->hasFocus() ? m_mixerFindBox : nullptr);
    if (findBox != nullptr)
        findBox->setFocus();
}

int32_t ZephraEditorFileManagerAbstractPage::openInitialFolder(const QString& path)
{
    if (m_pcProxy == nullptr || !openFolder(path, true))
        return kFailed;
    onFolderChanged(m_pcProxy->currentFolder());
    return 0;
}

void ZephraEditorFileManagerAbstractPage::onFolderChanged(const QString& path)
{
    if (m_pcFindBox != nullptr && m_pcProxy != nullptr) {
        m_pcFindBox->clear();
        applyFind(m_pcProxy, m_pcFindBox->text());
    }
    m_history.push(path);
    if (m_backButton != nullptr)
        m_backButton->setEnabled(m_history.canGoBack());
    if (m_forwardButton != nullptr)
        m_forwardButton->setEnabled(m_history.canGoForward());
    if (m_upButton != nullptr)
        m_upButton->setEnabled(!path.isEmpty());
    if (m_pathBox != nullptr)
        m_pathBox->setText(QDir::toNativeSeparators(QFileInfo(path).canonicalFilePath()));
    updateMenus();
}

bool ZephraEditorFileManagerAbstractPage::openFolder(const QString& path, bool resolve)
{
    return m_pcProxy != nullptr && m_pcProxy->setFolder(path, resolve);
}

void ZephraEditorFileManagerAbstractPage::markSelectionChanges(
    QAbstractItemView* view, const QItemSelection& selected, const QItemSelection& deselected)
{
    QAbstractItemModel* model = view != nullptr ? view->model() : nullptr;
    if (model == nullptr)
        return;
    bool changed = false;
    const auto setMarks = [model, &changed](const QItemSelection& range, bool marked) {
        for (const QModelIndex& index : range.indexes()) {
            if (index.column() == kMarkColumn && index.data(Qt::CheckStateRole).toBool() != marked)
                changed = model->setData(index, marked, Qt::CheckStateRole) || changed;
        }
    };
    {
        // Each mark reports back (selectMarkedRow); the states are decided once at the end.
        const MenuUpdatePause pause(*this);
        setMarks(selected, true);
        setMarks(deselected, false);
    }
    if (changed)
        updateMenus();
}

void ZephraEditorFileManagerAbstractPage::selectMarkedRow(QAbstractItemView* view, const QModelIndex& sourceIndex)
{
    QItemSelectionModel* selection = view != nullptr ? view->selectionModel() : nullptr;
    if (selection == nullptr || !sourceIndex.isValid())
        return;
    QModelIndex index = sourceIndex;
    if (sourceIndex.model() != view->model()) {
        auto* proxy = qobject_cast<QAbstractProxyModel*>(view->model());
        // A mark of a model the pane does not show (the other bank) selects nothing.
        if (proxy == nullptr || sourceIndex.model() != proxy->sourceModel())
            return;
        index = proxy->mapFromSource(sourceIndex);
    }
    if (index.isValid()) {
        const bool marked = sourceIndex.data(Qt::CheckStateRole).toBool();
        if (marked != selection->isRowSelected(index.row(), QModelIndex()))
            selectWholeRow(*selection, index.row(), marked ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
    }
    updateMenus();
}

QStringList ZephraEditorFileManagerAbstractPage::selectedPCPaths() const
{
    QStringList paths;
    if (m_pcView == nullptr || m_pcView->selectionModel() == nullptr || m_pcView->model() == nullptr)
        return paths;
    for (int row : sortedRows(m_pcView->selectionModel()->selectedRows(kMarkColumn)))
        paths.append(rowPath(*m_pcView->model(), row));
    return paths;
}

QWidget* ZephraEditorFileManagerAbstractPage::window() const
{
    return qobject_cast<QWidget*>(parent());
}

} // namespace ZEPHRA
