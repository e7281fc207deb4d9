#pragma once

#include "editor/LibSceneManager/ZephraEditorLibrarySceneManagerDesign.h"

#include <QMainWindow>

namespace ZEPHRA {

class ZephraEditorFileManagerAbstractPage;
class ZephraEditorFileManagerLibraryPage;
class ZephraEditorFileManagerScenePage;

// "Manage Library/Scene": library presets and scenes between folders of the computer and the
// console's banks, in the tabs "Library" and "Scene". The window owns the form and the two
// pages and hands every command to the page of the current tab; the pages do the work. It is
// made once by the main window and hidden, not deleted, when closed.
class ZephraEditorLibrarySceneManagerWnd : public QMainWindow {
    Q_OBJECT
public:
    explicit ZephraEditorLibrarySceneManagerWnd(QWidget* parent = nullptr);
    ~ZephraEditorLibrarySceneManagerWnd() override;

    const ZephraEditorLibrarySceneManagerDesign& form() const { return m_form; }
    ZephraEditorFileManagerLibraryPage* libraryPage() const { return m_libraryPage; }
    ZephraEditorFileManagerScenePage* scenePage() const { return m_scenePage; }
    // Grows the shown window, up to `widest` pixels, by what the panes of the current tab lack to
    // show all their columns; the other tab follows when it is chosen.
    void fitColumns(int widest);

signals:
    void windowClosed();

public slots:
    void onLibraryListChanged();
    void onSceneListChanged();
    void onPageChanged(int index);
    void onUpdateMenus();
    void onMenuNewFolder();
    void onMenuExtractProjectFile();
    void onMenuDelete();
    void onMenuCut();
    void onMenuCopy();
    void onMenuPaste();
    void onMenuSelectAll();
    void onMenuFind();
    void onMenuDirup();
    void onMenuDirDown();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void connectActions();
    // The page of the current tab; null for another index or a page that was not made.
    ZephraEditorFileManagerAbstractPage* currentPage() const;
    // A list change notice is for the page of that tab, and not while a left-button press or
    // drag is going on.
    bool takesListNotice(int tab) const;

    ZephraEditorLibrarySceneManagerDesign m_form;
    ZephraEditorFileManagerLibraryPage* m_libraryPage = nullptr;
    ZephraEditorFileManagerScenePage* m_scenePage = nullptr;
    int m_widest = 0;
};

} // namespace ZEPHRA
