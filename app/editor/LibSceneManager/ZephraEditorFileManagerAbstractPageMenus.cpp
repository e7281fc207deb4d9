// The manager page's shared actions: their enabled state from the focused pane, kept up on focus
// changes, and the context menu that shows them.
#include "editor/LibSceneManager/ZephraEditorFileManagerAbstractPage.h"
#include "editor/LibSceneManager/ZephraEditorFileManagerAbstractPage_p.h"

#include "editor/LibSceneManager/FileManagerClipboard.h"
#include "editor/LibSceneManager/ZephraEditorSortFilterModel.h"

#include <QAbstractItemView>
#include <QAction>
#include <QEvent>
#include <QMenu>

#include <algorithm>
#include <utility>

namespace ZEPHRA {

using namespace FileManagerPageDetail;

// Decides the states of all shared actions from the pane that has the focus; with no pane focused
// they all go off. During a MenuUpdatePause it returns at once, so code that pauses must call it
// again afterwards.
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
    // A drive in the selection switches off Copy, Cut and Delete together, the same rule
    // copyPCItems and deletePCItems apply when they run.
    const bool any = !paths.isEmpty() && !holdsDriveRoot(paths);
    const bool project = std::any_of(
        paths.begin(), paths.end(), [](const QString& path) { return hasSuffix(QFileInfo(path), kProjectSuffix); });
    // Counts the rows left by the find text, so Select All goes off when the filter hides
    // everything.
    const bool rows = m_pcProxy != nullptr && m_pcProxy->rowCount() > 0;
    const bool clipboard = !FileManagerClipboard::instance().entries().isEmpty();
    // The clipboard is tested first; the folder checks, which go to the disk, are skipped when it
    // is empty.
    const bool paste = clipboard && canPasteToCurrentFolder() && canPasteItems(false);
    // Cut and Delete need a writable folder, Copy does not: two files selected in a read-only
    // folder give Copy alone of the three. Extract wants exactly one selected entry, so a project
    // file selected along with another file leaves it off.
    setActionStates(writable, any, any && writable, paste, rows, project && paths.size() == 1, any && writable);
}

void ZephraEditorFileManagerAbstractPage::updateMenusForMixer()
{
    const QItemSelectionModel* selection = m_mixerView->selectionModel();
    // Without a selection model the list is empty, and the mixer checks below decide for no rows.
    const QModelIndexList rows = selection != nullptr ? selection->selectedRows(kMarkColumn) : QModelIndexList();
    const bool anyRow = m_mixerView->model() != nullptr && m_mixerView->model()->rowCount() > 0;
    const bool cut = canCutMixerItems(rows);
    // Delete follows the same condition as Cut. New Folder and Extract belong to the PC pane and
    // are off here.
    setActionStates(false, canCopyMixerItems(rows), cut, canPasteMixerItems(rows), anyRow, false, cut);
}

// Seven flags of the same type are easy to swap: callers pass them in the order new folder, copy,
// cut, paste, select all, extract, delete. Actions that were not set are passed over.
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

bool ZephraEditorFileManagerAbstractPage::eventFilter(QObject* watched, QEvent* event)
{
    const bool focusChange = event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut;
    // Opening the context menu takes the focus from the pane. Without this test updateMenus would
    // find no focused pane and switch off the very actions the menu is about to show.
    const bool menuOpen = m_contextMenu != nullptr && (m_contextMenu->isVisible() || watched == m_contextMenu);
    // An inactive page leaves the shared actions alone.
    if (focusChange && m_active && !menuOpen)
        updateMenus();
    // The base filter returns false, so the event still reaches its widget.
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
    // The position is taken relative to the viewport and not to the view, whose frame and headers
    // would shift the menu. The states are not decided again here; the menu shows them as last
    // set.
    if (view != nullptr && m_contextMenu != nullptr)
        m_contextMenu->exec(view->viewport()->mapToGlobal(pos));
}

} // namespace ZEPHRA
