/*
 * Wires the window's form to its two pages and passes each command to the page whose tab is in
 * front. Menu slots ask currentPage() for the target and do nothing when it returns null. List
 * notices, tab changes and show or close events are the exceptions: they address the pages by
 * member, because they concern a particular page or both. m_widest carries the last width limit
 * from fitColumns to later tab changes. The form must be set up before the pages are made, since
 * both receive a pointer to it.
 */
#include "editor/LibSceneManager/ZephraEditorLibrarySceneManagerWnd.h"

#include "editor/LibSceneManager/ZephraEditorFileManagerLibraryPage.h"
#include "editor/LibSceneManager/ZephraEditorFileManagerScenePage.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QStringList>
#include <QTabWidget>

#include <algorithm>

namespace ZEPHRA {

namespace {

    // These indexes must match the order in which the form adds its tabs; currentPage(), setActive
    // and the list notices rely on them.
    constexpr int kLibraryTab = 0;
    constexpr int kSceneTab = 1;

    // The tab pane drawn with a thin black border over a transparent ground.
    QString tabPaneStyle()
    {
        const QStringList rules { QStringLiteral("QTabWidget:pane { "), QStringLiteral("border-width:1px;"),
            QStringLiteral("border-color:rgb(0, 0, 0);"), QStringLiteral("border-style: double;"),
            QStringLiteral("background-color: transparent;"), QStringLiteral("background: transparent;"),
            QStringLiteral("}") };
        return rules.join(QString(44, QLatin1Char(' ')));
    }

} // namespace

ZephraEditorLibrarySceneManagerWnd::ZephraEditorLibrarySceneManagerWnd(QWidget* parent)
    : QMainWindow(parent)
{
    // Modality and window flags are set before the window is first shown; Qt applies a modality
    // change on a visible window only after it is hidden and shown again.
    setWindowModality(Qt::ApplicationModal);
    m_form.setupUi(this);
    // CustomizeWindowHint turns off Qt's default title bar hints, so just the flags that remain
    // after the mask decide which buttons appear.
    setWindowFlags((windowFlags()
                       & ~(Qt::WindowMinimizeButtonHint | Qt::WindowContextHelpButtonHint
                           | Qt::WindowFullscreenButtonHint))
        | Qt::CustomizeWindowHint);
    m_form.tabLibraryScene->setStyleSheet(tabPaneStyle());

    m_libraryPage = new ZephraEditorFileManagerLibraryPage(this, &m_form);
    connect(m_libraryPage, &ZephraEditorFileManagerAbstractPage::updateTableViewItem, this,
        &ZephraEditorLibrarySceneManagerWnd::onUpdateMenus);
    m_scenePage = new ZephraEditorFileManagerScenePage(this, &m_form);
    connect(m_scenePage, &ZephraEditorFileManagerAbstractPage::updateTableViewItem, this,
        &ZephraEditorLibrarySceneManagerWnd::onUpdateMenus);

    // The start tab is chosen before currentChanged is connected, so onPageChanged does not run
    // during construction; showEvent sets the active page instead.
    m_form.tabLibraryScene->setCurrentIndex(kLibraryTab);
    connect(m_form.tabLibraryScene, &QTabWidget::currentChanged, this, &ZephraEditorLibrarySceneManagerWnd::onPageChanged);
    connectActions();
}

ZephraEditorLibrarySceneManagerWnd::~ZephraEditorLibrarySceneManagerWnd()
{
    // The pages go first, while m_form and the widgets it points to still exist; child widgets are
    // destroyed later, by the base class destructor.
    delete m_libraryPage;
    delete m_scenePage;
}

void ZephraEditorLibrarySceneManagerWnd::connectActions()
{
    using Wnd = ZephraEditorLibrarySceneManagerWnd;
    connect(m_form.actionNewFolder, &QAction::triggered, this, &Wnd::onMenuNewFolder);
    connect(m_form.actionCopy, &QAction::triggered, this, &Wnd::onMenuCopy);
    connect(m_form.actionCut, &QAction::triggered, this, &Wnd::onMenuCut);
    connect(m_form.actionPaste, &QAction::triggered, this, &Wnd::onMenuPaste);
    connect(m_form.actionSelect_All, &QAction::triggered, this, &Wnd::onMenuSelectAll);
    connect(m_form.actionExtract_ProjectFile, &QAction::triggered, this, &Wnd::onMenuExtractProjectFile);
    connect(m_form.actionDelete, &QAction::triggered, this, &Wnd::onMenuDelete);
    // Delete alone deletes and Backspace alone goes up: the form's Ctrl variants are replaced.
    m_form.actionDelete->setShortcut(QKeySequence(Qt::Key_Delete));
    m_form.actionDirUp->setShortcut(QKeySequence(Qt::Key_Backspace));
    connect(m_form.actionFind, &QAction::triggered, this, &Wnd::onMenuFind);
    connect(m_form.actionDirUp, &QAction::triggered, this, &Wnd::onMenuDirup);
    // On no tool bar: their keys work through the window.
    addAction(m_form.actionFind);
    addAction(m_form.actionDirUp);
}

ZephraEditorFileManagerAbstractPage* ZephraEditorLibrarySceneManagerWnd::currentPage() const
{
    // QTabWidget reports -1 when it has no current tab; that ends in the default branch, which is
    // why callers test for null.
    switch (m_form.tabLibraryScene->currentIndex()) {
    case kLibraryTab:
        return m_libraryPage;
    case kSceneTab:
        return m_scenePage;
    default:
        return nullptr;
    }
}

bool ZephraEditorLibrarySceneManagerWnd::takesListNotice(int tab) const
{
    // A refused notice is not stored for later. The hidden tab's page therefore misses it and is
    // refreshed by showEvent the next time the window is shown.
    return QApplication::mouseButtons() != Qt::LeftButton && m_form.tabLibraryScene->currentIndex() == tab;
}

void ZephraEditorLibrarySceneManagerWnd::onLibraryListChanged()
{
    if (m_libraryPage != nullptr && takesListNotice(kLibraryTab))
        m_libraryPage->refreshMixerView();
}

void ZephraEditorLibrarySceneManagerWnd::onSceneListChanged()
{
    if (m_scenePage != nullptr && takesListNotice(kSceneTab))
        m_scenePage->refreshMixerView();
}

void ZephraEditorLibrarySceneManagerWnd::onPageChanged(int index)
{
    if (m_libraryPage == nullptr || m_scenePage == nullptr)
        return;
    // Both pages are told, so the one being left is deactivated in the same step as the new one is
    // activated.
    m_libraryPage->setActive(index == kLibraryTab);
    m_scenePage->setActive(index == kSceneTab);
    if (ZephraEditorFileManagerAbstractPage* page = currentPage())
        page->updateMenus();
    // Applies the remembered limit to the newly chosen tab. Before the first fitColumns call
    // m_widest is 0, the possible growth is negative and the size stays as it is.
    fitColumns(m_widest);
}

void ZephraEditorLibrarySceneManagerWnd::fitColumns(int widest)
{
    // Stored ahead of the visibility test, so a limit given while the window is hidden still takes
    // effect at a later tab change.
    m_widest = widest;
    ZephraEditorFileManagerAbstractPage* page = currentPage();
    if (page == nullptr || !isVisible())
        return;
    const QPair<int, int> lack = page->columnsShortfall();
    const int wanted = lack.first + lack.second;
    // The growth is the smaller of what the panes lack and what the limit leaves. A window already
    // wider than the limit gives a negative number and is not shrunk.
    const int grow = std::min(wanted, widest - width());
    if (grow <= 0)
        return;
    resize(width() + grow, height());
    // Shares the growth in proportion to each pane's lack. With lacks of 30 and 90, a width of
    // 1000 and a limit of 1060, wanted is 120 and grow 60, so the panes get 15 and 45. The second
    // share is taken as the remainder, so rounding loses no pixel, and wanted cannot be zero here
    // because grow is positive.
    const int pc = grow * lack.first / wanted;
    page->widenPanes(pc, grow - pc);
}

void ZephraEditorLibrarySceneManagerWnd::onUpdateMenus()
{
    if (ZephraEditorFileManagerAbstractPage* page = currentPage())
        page->updateMenus();
}

void ZephraEditorLibrarySceneManagerWnd::onMenuNewFolder()
{
    if (ZephraEditorFileManagerAbstractPage* page = currentPage())
        page->onMenuNewFolder();
}

void ZephraEditorLibrarySceneManagerWnd::onMenuExtractProjectFile()
{
    if (ZephraEditorFileManagerAbstractPage* page = currentPage())
        page->onMenuExtractProjectFile();
}

void ZephraEditorLibrarySceneManagerWnd::onMenuDelete()
{
    if (ZephraEditorFileManagerAbstractPage* page = currentPage())
        page->onMenuDelete();
}

void ZephraEditorLibrarySceneManagerWnd::onMenuCut()
{
    if (ZephraEditorFileManagerAbstractPage* page = currentPage())
        page->onMenuCut();
}

void ZephraEditorLibrarySceneManagerWnd::onMenuCopy()
{
    if (ZephraEditorFileManagerAbstractPage* page = currentPage())
        page->onMenuCopy();
}

void ZephraEditorLibrarySceneManagerWnd::onMenuPaste()
{
    if (ZephraEditorFileManagerAbstractPage* page = currentPage())
        page->onMenuPaste();
}

void ZephraEditorLibrarySceneManagerWnd::onMenuSelectAll()
{
    if (ZephraEditorFileManagerAbstractPage* page = currentPage())
        page->onMenuSelectAll();
}

void ZephraEditorLibrarySceneManagerWnd::onMenuFind()
{
    if (ZephraEditorFileManagerAbstractPage* page = currentPage())
        page->onMenuFind();
}

void ZephraEditorLibrarySceneManagerWnd::onMenuDirup()
{
    // Backspace edits the path and find boxes; only the PC table goes up a folder with it.
    const QWidget* focused = focusWidget();
    ZephraEditorFileManagerAbstractPage* page = currentPage();
    if (page != nullptr && focused != nullptr && focused->objectName() == QLatin1String("FileTableView"))
        page->onButtonDirUpPressed();
}

void ZephraEditorLibrarySceneManagerWnd::onMenuDirDown()
{
    if (ZephraEditorFileManagerAbstractPage* page = currentPage())
        page->onMenuDirDown();
}

void ZephraEditorLibrarySceneManagerWnd::keyPressEvent(QKeyEvent* event)
{
    QWidget::keyPressEvent(event);
}

void ZephraEditorLibrarySceneManagerWnd::closeEvent(QCloseEvent* event)
{
    // Both pages are closed, not just the one in front, and windowClosed follows last, so its
    // receivers find the pages already closed.
    if (m_libraryPage != nullptr)
        m_libraryPage->closePage();
    if (m_scenePage != nullptr)
        m_scenePage->closePage();
    QWidget::closeEvent(event);
    emit windowClosed();
}

void ZephraEditorLibrarySceneManagerWnd::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    const int index = m_form.tabLibraryScene->currentIndex();
    if (m_libraryPage != nullptr) {
        m_libraryPage->setActive(index == kLibraryTab);
        // Refreshes directly, without the takesListNotice test, so both tabs start from the
        // current bank contents even if notices were refused earlier.
        m_libraryPage->refreshMixerView();
    }
    if (m_scenePage != nullptr) {
        m_scenePage->setActive(index != kLibraryTab);
        m_scenePage->refreshMixerView();
    }
}

} // namespace ZEPHRA
