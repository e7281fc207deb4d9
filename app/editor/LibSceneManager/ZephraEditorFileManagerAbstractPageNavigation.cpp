// The manager page's PC folder: opening it (again on activation), its history, the path box and
// the Up, Back and Forward buttons; the find boxes of both panes.
#include "editor/LibSceneManager/ZephraEditorFileManagerAbstractPage.h"
#include "editor/LibSceneManager/ZephraEditorFileManagerAbstractPage_p.h"

#include "editor/LibSceneManager/ZephraEditorSortFilterModel.h"
#include "editor/ZephraEditorSetting.h"

#include <QAbstractItemView>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>

namespace ZEPHRA {

using namespace FileManagerPageDetail;

namespace {

    // The find text as a case-insensitive fixed string, then the rows filtered anew.
    void applyFind(QAbstractItemModel* model, const QString& text)
    {
        // A model that is no filter proxy, or a null one, is left as it is.
        auto* proxy = qobject_cast<QSortFilterProxyModel*>(model);
        if (proxy == nullptr)
            return;
        // Signs such as "*" or "." stand for themselves in a fixed string. An empty text matches
        // every row, which is how a cleared find box brings them all back.
        proxy->setFilterRegExp(QRegExp(text, Qt::CaseInsensitive, QRegExp::FixedString));
        proxy->invalidate();
    }

} // namespace

// Stops the folder watch when the page is left and opens the folder again when it is entered, as
// the folder may have changed or gone meanwhile. If the same folder opens, the history and the
// find text stay.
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
        // Another folder than the remembered one has opened. The old history goes first, so that
        // the push in onFolderChanged makes this folder its first entry.
        m_history.clear();
        onFolderChanged(now);
    }
    return 0;
}

int32_t ZephraEditorFileManagerAbstractPage::saveCurrentFolder()
{
    if (m_pcProxy == nullptr)
        return kFailed;
    ZephraEditorSetting::getInstance().sceneManagerFolder = m_pcProxy->currentFolder();
    return 0;
}

// The selection goes before the filter changes. When the mixer view has no filter proxy, the box
// has already been emptied by the time kFailed is returned.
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

// Goes into a folder or starts the extraction of a project file; other files do nothing. A folder
// that cannot be opened leaves the path box, the history and the selection as they were.
void ZephraEditorFileManagerAbstractPage::enterOrOpen(const QModelIndex& index)
{
    if (m_pcProxy == nullptr || !index.isValid())
        return;
    // The path is kept in the mark column, so a click on another column of the row works as well.
    const QFileInfo entry(index.sibling(index.row(), kMarkColumn).data(ZephraEditorAbstractFileModel::EntryPathRole).toString());
    // isDir() follows links, so a link to a folder is entered like a folder.
    if (entry.isDir()) {
        if (openFolder(entry.absoluteFilePath(), false)) {
            onFolderChanged(m_pcProxy->currentFolder());
            selectPCItems({});
        }
    } else if (entry.isFile() && hasSuffix(entry, kProjectSuffix)) {
        // The extraction works on the view's current row and not on the index given here, so the
        // two have to be the same row.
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

void ZephraEditorFileManagerAbstractPage::onPressReturnLineEditPath()
{
    if (m_pcProxy == nullptr || m_pathBox == nullptr)
        return;
    const QString left = m_pcProxy->currentFolder();
    const QString typed = m_pathBox->text();
    // A relative path would be taken from the program's working folder, which the user never sees.
    if (!typed.isEmpty() && !QDir::isRelativePath(typed))
        openFolder(typed, false);
    // Called even when nothing was opened: it puts the path of the folder still shown back into
    // the box in place of the rejected text.
    onFolderChanged(m_pcProxy->currentFolder());
    // The folder just left is selected if it has a row here: after typing C:\a in C:\a\b, that is
    // the row of b. Typing the path of the folder already open skips this.
    if (left != QDir::toNativeSeparators(QFileInfo(typed).canonicalFilePath()))
        selectPCItems({ left });
}

void ZephraEditorFileManagerAbstractPage::onButtonDirBack()
{
    if (m_pcProxy == nullptr)
        return;
    // The history moves before the folder opens, because openHistoryFolder reads its target from
    // there; when that fails, the step is taken back. onButtonDirForward mirrors this.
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
    // Read before the folder changes, to select its row afterwards: going back from a subfolder to
    // its parent marks that subfolder.
    const QString left = m_pcProxy->currentFolder();
    // The click may have moved the focus to the button. The action states go by the focused pane,
    // so it gets the focus back before onFolderChanged decides them.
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
    // When there is no folder above, nothing is pushed or selected.
    if (m_pcProxy->cdUp()) {
        onFolderChanged(m_pcProxy->currentFolder());
        selectPCItems({ left });
    }
}

void ZephraEditorFileManagerAbstractPage::onMenuFind()
{
    if (m_pcView == nullptr || m_mixerView == nullptr)
        return;
    // The path box counts as part of the PC pane, so Find works from there too. With the focus
    // elsewhere, a find box included, no box is chosen and the focus stays.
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

// The common end of a folder change: find text, history, buttons, path box and action states are
// brought in line with path. The callers pass the folder the proxy really shows, which need not be
// spelled as the one asked for.
void ZephraEditorFileManagerAbstractPage::onFolderChanged(const QString& path)
{
    if (m_pcFindBox != nullptr && m_pcProxy != nullptr) {
        // The find text was meant for the folder just left and could hide everything in the new
        // one. The filter is applied directly and does not depend on a signal from the box.
        m_pcFindBox->clear();
        applyFind(m_pcProxy, m_pcFindBox->text());
    }
    // Comes before the buttons and updateMenus, which read the history: canGoBack and
    // canGoForward, and the current folder that is tested for writing.
    m_history.push(path);
    if (m_backButton != nullptr)
        m_backButton->setEnabled(m_history.canGoBack());
    if (m_forwardButton != nullptr)
        m_forwardButton->setEnabled(m_history.canGoForward());
    // An empty path is the top level, with nothing above it.
    if (m_upButton != nullptr)
        m_upButton->setEnabled(!path.isEmpty());
    if (m_pathBox != nullptr)
        m_pathBox->setText(QDir::toNativeSeparators(QFileInfo(path).canonicalFilePath()));
    updateMenus();
}

// The proxy's setFolder with a test for a missing proxy. Activation and the first opening pass
// true for resolve; folders chosen by the user or taken from the history pass false.
bool ZephraEditorFileManagerAbstractPage::openFolder(const QString& path, bool resolve)
{
    return m_pcProxy != nullptr && m_pcProxy->setFolder(path, resolve);
}

} // namespace ZEPHRA
