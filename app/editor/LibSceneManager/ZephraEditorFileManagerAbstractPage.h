#pragma once

#include "editor/LibSceneManager/ZephraEditorFolderHistory.h"

#include <QItemSelection>
#include <QModelIndex>
#include <QObject>
#include <QPair>
#include <QPoint>
#include <QStringList>

#include <cstdint>

class QAbstractItemView;
class QAction;
class QButtonGroup;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QWidget;

namespace ZEPHRA {

class ZephraEditorSortFilterModelPCFile;

// One tab of the "Manage Library/Scene" window: a PC folder pane beside a console bank pane.
// The base works the PC side (navigation with its history, find, selection kept in step with the
// check marks, new folder, copy, paste and delete of PC entries) and decides the enabled state
// of the seven shared actions for both panes; the pages add the console side by overriding the
// console operations, whose defaults do nothing.
class ZephraEditorFileManagerAbstractPage : public QObject {
    Q_OBJECT
public:
    // The form's widgets and the window's shared actions a page works with; none is owned.
    struct Widgets {
        QAction* newFolder = nullptr;
        QAction* copy = nullptr;
        QAction* cut = nullptr;
        QAction* paste = nullptr;
        QAction* selectAll = nullptr;
        QAction* extractProjectFile = nullptr;
        QAction* deleteItems = nullptr;
        QPushButton* upButton = nullptr;
        QPushButton* backButton = nullptr;
        QPushButton* forwardButton = nullptr;
        QLineEdit* pcFindBox = nullptr;
        QLineEdit* pathBox = nullptr;
        QAbstractItemView* pcView = nullptr;
        QLineEdit* mixerFindBox = nullptr;
        QPushButton* bankAButton = nullptr;
        QPushButton* bankBButton = nullptr;
        QAbstractItemView* mixerView = nullptr;
        // The tab's splitter, for splitEvenly.
        QSplitter* splitter = nullptr;
    };

    // The page watches the focus of the whole application (for the action states).
    explicit ZephraEditorFileManagerAbstractPage(QWidget* window);
    ~ZephraEditorFileManagerAbstractPage() override;

    // Keeps the widgets, wires the navigation, find boxes, views and bank buttons (bank A
    // checked), sets the tab order and builds the context menu. 0; 0x80000000 when the bank
    // group cannot be made.
    int32_t initWidgets(const Widgets& widgets);
    // Both sides of the splitter get half its width. 0; 0x80000000 without a splitter.
    int32_t splitEvenly();
    // The pixels the PC pane and the console pane lack to show all their columns.
    QPair<int, int> columnsShortfall() const;
    // Gives the two panes `pc` and `mixer` more pixels than they have (the window has grown by
    // their sum). 0; 0x80000000 without a splitter.
    int32_t widenPanes(int pc, int mixer);
    // The window closes: the folder is stored, the page goes inactive, its menu closes.
    void closePage();

    // The clipboard may be pasted into the shown PC folder: the folder is writable, no folder
    // entry would land in itself or below it, no cut file would land in its own folder, and at
    // least one entry has a path.
    bool canPasteToCurrentFolder() const;
    // False for the top level (empty path).
    static bool isWritableFolder(const QString& folder);

    const ZephraEditorFolderHistory& history() const { return m_history; }
    bool isActive() const { return m_active; }
    // 0 = bank A, 1 = bank B.
    int bank() const { return m_bank; }

    // Active: the shown folder is opened again (or its nearest existing parent); inactive: the
    // folder is no longer watched. 0; 0x80000000 without a PC proxy.
    virtual int32_t setActive(bool active);
    // The console pane reloads keeping its selection; 0 here.
    virtual int32_t refreshMixerView();
    // The PC pane reloads keeping its selection (or selecting a neighbour of what went). 0;
    // 0x80000000 without the PC view or proxy.
    virtual int32_t refreshPCView();
    // Stores the PC folder as "ManagerScene" of the settings' "Path" group (pages may use
    // another key). 0; 0x80000000 without a PC proxy.
    virtual int32_t saveCurrentFolder();
    // The enabled state of the seven shared actions from the focused pane; nothing while the
    // menu updates are paused.
    virtual void updateMenus();

    // The console pane's operations, done by the pages; the defaults do nothing.
    // Clears the console pane's selection, find box and filter. 0; 0x80000000 without the
    // console view, its find box or its model.
    virtual int32_t clearFind();
    virtual int32_t deleteMixerItems();
    virtual int32_t copyMixerItems(bool cut);
    // A console paste of a cut removes the sources it moved; pasteItems then keeps on the
    // clipboard only the entries whose source is still there (see FileManagerClipboard).
    virtual int32_t pasteMixerItems();
    virtual bool canPasteMixerItems(const QModelIndexList& rows);
    virtual bool canCopyMixerItems(const QModelIndexList& rows);
    virtual bool canCutMixerItems(const QModelIndexList& rows);
    virtual bool canPasteItems(bool toMixer);

    // The PC side's file operations.
    // Asks "Delete?" (and once more for entries of kinds the pane does not show), then removes
    // the selected entries. 0; 0x80000000 without view, proxy or selection, for a drive among
    // them, when declined or when any removal failed.
    virtual int32_t deletePCItems();
    // The selected PC entries replace the clipboard. 0; 0x80000000 without view, proxy or
    // selection model, or for a drive among them.
    virtual int32_t copyPCItems(bool cut);
    // Copies (or, after a cut, moves) the clipboard entries into the shown folder under free
    // names and selects them. 0; 0x80000000 when any entry failed.
    virtual int32_t pastePCItems();
    // Selects the rows of these paths (and only those) through their check marks.
    virtual int32_t selectPCItems(const QStringList& paths);
    // Pastes into the focused pane; after a cut the source side is refreshed and the entries
    // that were moved leave the clipboard. The paste's result; 0 when neither pane has the
    // focus; 0x80000000 without both views.
    virtual int32_t pasteItems();

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void updateTableViewItem();

public slots:
    virtual void onCustomMenuRequestedEvent(const QPoint& pos);
    virtual void onCustomMenuRequestedEventMixer(const QPoint& pos);
    // A double-click or Enter in the focused PC view: a folder is entered, a project file
    // opens the extraction dialog.
    virtual void onSelectItem(const QModelIndex& index);
    virtual void onFindFile();
    virtual void onFindFileMixer();
    virtual void onTableViewFilePressed(const QModelIndex& index);
    virtual void onTableViewMixerPressed(const QModelIndex& index);
    virtual void onPressReturnLineEditPath();
    virtual void onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    virtual void onSelectionChangedMixer(const QItemSelection& selected, const QItemSelection& deselected);
    virtual void onDropPCFile(QStringList droppedFileList);
    // The PC model's check mark of the (source) index changed: the row's selection follows.
    virtual void onCheckEvent(const QModelIndex& index);
    virtual void onCheckEventMixer(const QModelIndex& index);
    virtual void onDataChangedFileModel();
    virtual void onDataChangedMixerModel();
    virtual void onButtonBankGroupClicked(int id);
    virtual void onButtonDirBack();
    virtual void onButtonDirForward();
    virtual void onButtonDirUpPressed();
    // Makes "New Folder" (or "New Folder (n)") in the shown folder and selects it.
    virtual void onMenuNewFolder();
    virtual void onMenuExtractProjectFile();
    virtual void onMenuDelete();
    virtual void onMenuCut();
    virtual void onMenuCopy();
    virtual void onMenuPaste();
    virtual void onMenuSelectAll();
    virtual void onMenuDirDown();
    virtual void onMenuFind();

protected:
    // Pauses updateMenus while it lives, as around a reload; nested pauses keep it paused.
    class MenuUpdatePause {
    public:
        explicit MenuUpdatePause(ZephraEditorFileManagerAbstractPage& page);
        ~MenuUpdatePause();
        MenuUpdatePause(const MenuUpdatePause&) = delete;
        MenuUpdatePause& operator=(const MenuUpdatePause&) = delete;

    private:
        ZephraEditorFileManagerAbstractPage& m_page;
        const bool m_wasOn;
    };

    // For the page constructors: shows the stored folder (or its nearest existing parent) and
    // records it in the history. 0; 0x80000000 without a PC proxy or when nothing can be shown.
    int32_t openInitialFolder(const QString& path);
    // Runs after every successful change of the PC folder: find cleared, history, buttons,
    // path box, action states.
    void onFolderChanged(const QString& path);
    // The selected rows of a pane set their check marks and the deselected ones clear them
    // (through the view's model); the action states follow when a mark changed. For the pages'
    // onSelectionChanged and onSelectionChangedMixer.
    void markSelectionChanges(QAbstractItemView* view, const QItemSelection& selected, const QItemSelection& deselected);
    // The row of the source index is selected or deselected as its check mark says; then the
    // action states. For onCheckEvent and the pages' onCheckEventMixer.
    void selectMarkedRow(QAbstractItemView* view, const QModelIndex& sourceIndex);
    // The absolute paths of the PC view's selected rows, in row order.
    QStringList selectedPCPaths() const;
    // The window, parent of the page's dialogs and message boxes.
    QWidget* window() const;

    ZephraEditorSortFilterModelPCFile* m_pcProxy = nullptr;
    int m_bank = 0;
    QPushButton* m_upButton = nullptr;
    QPushButton* m_backButton = nullptr;
    QPushButton* m_forwardButton = nullptr;
    QLineEdit* m_pcFindBox = nullptr;
    QLineEdit* m_pathBox = nullptr;
    QAbstractItemView* m_pcView = nullptr;
    QLineEdit* m_mixerFindBox = nullptr;
    QPushButton* m_bankAButton = nullptr;
    QPushButton* m_bankBButton = nullptr;
    QAbstractItemView* m_mixerView = nullptr;
    QButtonGroup* m_bankGroup = nullptr;
    QMenu* m_contextMenu = nullptr;
    ZephraEditorFolderHistory m_history;
    QAction* m_actionNewFolder = nullptr;
    QAction* m_actionCopy = nullptr;
    QAction* m_actionCut = nullptr;
    QAction* m_actionPaste = nullptr;
    QAction* m_actionSelectAll = nullptr;
    QAction* m_actionExtractProjectFile = nullptr;
    QAction* m_actionDelete = nullptr;
    bool m_active = false;
    // Off while a pane reloads, so that the check marks set one by one do not each recompute
    // the action states; updateMenus does nothing then.
    bool m_menuUpdatesOn = true;
    QSplitter* m_splitter = nullptr;

private:
    enum class PasteOutcome { Done, Skipped, Failed };

    // Opens the folder (with resolve: its nearest folder that may be shown); true when shown.
    bool openFolder(const QString& path, bool resolve);
    // The history's current entry is opened; the folder left is selected when listed. False
    // when it cannot be opened.
    bool openHistoryFolder();
    // A folder is entered, a project file opens the extraction dialog.
    void enterOrOpen(const QModelIndex& index);
    void runContextMenu(QAbstractItemView* view, const QPoint& pos);
    // Every row's check mark (and so its selection) as the paths say; the first selected row
    // becomes the current one.
    void markPCRows(const QStringList& paths);
    // A pane's model changed: the pane reloads with its updates and the action states paused.
    void reloadPane(QAbstractItemView* view, int32_t (ZephraEditorFileManagerAbstractPage::*refresh)());
    // Copy or cut in the focused pane.
    void copyByFocus(bool cut);
    void updateMenusForPC();
    void updateMenusForMixer();
    void setActionStates(bool newFolder, bool copy, bool cut, bool paste, bool selectAll, bool extract, bool remove);
    // One clipboard entry into the target folder; a pasted copy joins pasted.
    PasteOutcome pasteEntry(const QString& sourcePath, const QString& name, const QString& targetFolder,
        QStringList& pasted) const;
    // After a paste of a cut: the side the sources came from shows what is left.
    void refreshCutSource();
};

} // namespace ZEPHRA
