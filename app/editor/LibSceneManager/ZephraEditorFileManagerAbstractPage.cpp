// The manager page's set-up: its widgets, signals, bank buttons, tab order and context menu, the
// bank choice, and the defaults of the console pane's operations.
#include "editor/LibSceneManager/ZephraEditorFileManagerAbstractPage.h"
#include "editor/LibSceneManager/ZephraEditorFileManagerAbstractPage_p.h"

#include "editor/LibSceneManager/ManagerPageViews.h"
#include "editor/LibSceneManager/ZephraEditorTableView.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>

#include <new>

namespace ZEPHRA {

using namespace FileManagerPageDetail;

// Keeps the earlier state instead of assuming it was on. With two nested pauses the outer one
// stores true and the inner one false; the inner destructor writes false back, and only the outer
// one turns the updates on again.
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
    // Events of the whole application reach eventFilter from here on, while the widget pointers
    // are still null until initWidgets has run.
    if (qApp != nullptr)
        qApp->installEventFilter(this);
}

ZephraEditorFileManagerAbstractPage::~ZephraEditorFileManagerAbstractPage() = default;

// Any widget may be null; its wiring is then skipped. Meant to run once per page: a second call
// would connect the signals again and make another bank group and menu.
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
        // One loop serves both buttons, and the pointer comparison picks the slot. Both are then
        // disabled, whatever state the form gave them.
        connect(button, &QPushButton::pressed, this, button == m_backButton ? &Page::onButtonDirBack : &Page::onButtonDirForward);
        button->setEnabled(false);
    }
    if (m_pcFindBox != nullptr)
        connect(m_pcFindBox, &QLineEdit::returnPressed, this, &Page::onFindFile);
    if (m_mixerFindBox != nullptr)
        connect(m_mixerFindBox, &QLineEdit::returnPressed, this, &Page::onFindFileMixer);
    if (m_pathBox != nullptr)
        connect(m_pathBox, &QLineEdit::returnPressed, this, &Page::onPressReturnLineEditPath);
    // These two signals belong to ZephraEditorTableView, so another kind of view gets no open by
    // double-click or Enter but still gets the connections below.
    if (auto* table = qobject_cast<ZephraEditorTableView*>(m_pcView)) {
        connect(table, &ZephraEditorTableView::doubleClickedItem, this, &Page::onSelectItem);
        connect(table, &ZephraEditorTableView::pressEnter, this, &Page::onSelectItem);
    }
    if (m_pcView != nullptr) {
        // Qt sends this signal only for the CustomContextMenu policy, so the view has to come with
        // that policy set.
        connect(m_pcView, &QWidget::customContextMenuRequested, this, &Page::onCustomMenuRequestedEvent);
        connect(m_pcView, &QAbstractItemView::pressed, this, &Page::onTableViewFilePressed);
    }
    if (m_mixerView != nullptr) {
        connect(m_mixerView, &QAbstractItemView::pressed, this, &Page::onTableViewMixerPressed);
        connect(m_mixerView, &QWidget::customContextMenuRequested, this, &Page::onCustomMenuRequestedEventMixer);
    }

    // On failure the connections made above stay in place.
    m_bankGroup = new (std::nothrow) QButtonGroup(this);
    if (m_bankGroup == nullptr)
        return kFailed;
    if (m_bankAButton != nullptr) {
        // The group ids are the values of m_bank, and idClicked passes them on unchanged.
        m_bankGroup->addButton(m_bankAButton, 0);
        // Matches the initial m_bank of 0. Checking a button in code does not send idClicked, so
        // the bank handler does not run during set-up.
        m_bankAButton->setChecked(true);
    }
    if (m_bankBButton != nullptr) {
        m_bankGroup->addButton(m_bankBButton, 1);
        m_bankBButton->setChecked(false);
    }
    connect(m_bankGroup, &QButtonGroup::idClicked, this, &Page::onButtonBankGroupClicked);

    // The first box is repeated at the end so that it follows the console view: six entries give
    // five linked pairs. With a null among them the form's own tab order is kept.
    const QList<QWidget*> tabOrder = { m_pcFindBox, m_mixerFindBox, m_pathBox, m_pcView, m_mixerView, m_pcFindBox };
    if (!tabOrder.contains(nullptr)) {
        for (int i = 0; i + 1 < tabOrder.size(); ++i)
            QWidget::setTabOrder(tabOrder.at(i), tabOrder.at(i + 1));
    }

    if (m_pcView != nullptr) {
        // The view owns the menu, but adding the shared actions does not give the menu ownership
        // of them.
        m_contextMenu = new QMenu(m_pcView);
        const QList<QList<QAction*>> groups = { { m_actionNewFolder }, { m_actionExtractProjectFile },
            { m_actionCopy, m_actionCut, m_actionPaste }, { m_actionDelete }, { m_actionSelectAll } };
        for (const QList<QAction*>& group : groups) {
            // The separator goes before a group, and only when something is already shown, so a
            // missing first action leaves no line at the top.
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
    // The width includes the handle, so the two halves act as equal weights: setSizes fits them to
    // the space there is. A width of 801 gives 400 and 400.
    const int half = m_splitter->width() / 2;
    m_splitter->setSizes({ half, half });
    return 0;
}

QPair<int, int> ZephraEditorFileManagerAbstractPage::columnsShortfall() const
{
    // The order is that of widenPanes' arguments: PC first, console second.
    return { managerColumnsShortfall(m_pcView), managerColumnsShortfall(m_mixerView) };
}

int32_t ZephraEditorFileManagerAbstractPage::widenPanes(int pc, int mixer)
{
    if (m_splitter == nullptr)
        return kFailed;
    const QList<int> sizes = m_splitter->sizes();
    // The sums below need exactly two panes.
    if (sizes.size() != 2)
        return kFailed;
    // Sizes of 300 and 400 with 50 and 0 to add become 350 and 400. If the splitter has not grown
    // by that sum first, setSizes fits the numbers to the old width and the panes gain less.
    m_splitter->setSizes({ sizes[0] + pc, sizes[1] + mixer });
    return 0;
}

void ZephraEditorFileManagerAbstractPage::closePage()
{
    // The results of both calls are ignored, so a folder that could not be stored does not keep
    // the page from going inactive. Both are virtual, so a page's own versions run here.
    saveCurrentFolder();
    setActive(false);
    if (m_contextMenu != nullptr)
        m_contextMenu->close();
}

int32_t ZephraEditorFileManagerAbstractPage::refreshMixerView()
{
    // Zero reads as success, here and in the next three defaults, so a caller cannot tell from it
    // that nothing was done.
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
    // The permission defaults refuse, so a page has to override them to allow an operation on its
    // console pane.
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

void ZephraEditorFileManagerAbstractPage::onTableViewFilePressed(const QModelIndex&) { }

void ZephraEditorFileManagerAbstractPage::onTableViewMixerPressed(const QModelIndex&) { }

void ZephraEditorFileManagerAbstractPage::onButtonBankGroupClicked(int id)
{
    // A click on the bank already shown must not clear the find text and the selection.
    if (id == m_bank)
        return;
    // Stored before clearFind, which is virtual, so that an override already sees the new bank.
    m_bank = id;
    const WaitCursor wait;
    clearFind();
}

QWidget* ZephraEditorFileManagerAbstractPage::window() const
{
    // Null when the page was made without a window.
    return qobject_cast<QWidget*>(parent());
}

} // namespace ZEPHRA
