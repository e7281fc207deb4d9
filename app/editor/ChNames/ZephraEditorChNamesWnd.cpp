/*
 * Builds a window of two tabbed channel tables that share one block of actions, and sends each
 * triggered command to the page of the current tab. The block is filled first, because the pages
 * are handed it while they are being set up. State comes back the other way: a page signals what
 * can be done now, and a tab change asks the newly shown page, both ending in setToolBarIconState.
 * The tool bar and the tabs are placed by hand on each resize. Closing stores geometry and screen
 * data in the settings, which restoreWindowGeometry reads back.
 */
#include "editor/ChNames/ZephraEditorChNamesWnd.h"

#include "editor/ChNames/ChNamesScreens.h"
#include "editor/ChNames/ZephraEditorChNamesInputTablePage.h"
#include "editor/ChNames/ZephraEditorChNamesModel.h"
#include "editor/ChNames/ZephraEditorChNamesOutputTablePage.h"
#include "editor/ChNames/ZephraEditorChNamesTableView.h"
#include "editor/ZephraEditorSetting.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolBar>

#include <algorithm>

namespace ZEPHRA {

namespace {

    // The tabs start at y 56 in resizeEvent, which is this height plus a gap of 20, so a change
    // here has to be made there too.
    constexpr int kToolBarHeight = 36;
    const QPoint kFallbackPosition(80, 50);

    // The commands of the tool bar: text, shortcut, enabled and disabled image.
    struct CommandAction {
        const char* text;
        QKeySequence shortcut;
        const char* enabledImage;
        const char* disabledImage;
    };

    QIcon commandIcon(const CommandAction& command)
    {
        QIcon icon;
        // On and Off get the same pair of images, so the picture depends on whether the action is
        // enabled and not on a checked state.
        for (QIcon::State state : { QIcon::On, QIcon::Off }) {
            icon.addFile(QString::fromLatin1(command.enabledImage), QSize(), QIcon::Normal, state);
            icon.addFile(QString::fromLatin1(command.disabledImage), QSize(), QIcon::Disabled, state);
        }
        return icon;
    }

} // namespace

ZephraEditorChNamesWnd::ZephraEditorChNamesWnd(QWidget* parent)
    : QMainWindow(parent)
{
    // Registered so that the state struct can also travel through a queued signal connection,
    // which has to copy its arguments by type.
    qRegisterMetaType<ChNames::ToolBarActionState>();
    setMinimumSize(512, 400);
    const ChNamesScreens::Desktop desktop = ChNamesScreens::desktop();
    // Without a desktop to measure, a fixed limit stands in, so the maximum is set either way.
    setMaximumSize(desktop.present ? desktop.size : QSize(810, 768));
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    setWindowTitle(QStringLiteral("Ch Names"));
    // Whatever flags the window had, it ends with the customize hint set and the full-screen and
    // context-help hints cleared; other flags stay as they were.
    setWindowFlags((windowFlags() & ~(Qt::WindowFullscreenButtonHint | Qt::CustomizeWindowHint
                                       | Qt::WindowContextHelpButtonHint))
        | Qt::CustomizeWindowHint);

    m_toolBar = new QToolBar(this);
    m_toolBar->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    if (createActions() == 0) {
        // The tool bar gets just these three; the remaining actions are attached to the window
        // itself in createActions.
        for (int slot : { ChNames::kCopyAction, ChNames::kPasteAction, ChNames::kDefaultAction })
            m_toolBar->addAction(m_actions[static_cast<size_t>(slot)]);
        m_toolBar->show();
    } else {
        m_toolBar->hide();
    }
    createPages();
    // What another program put on the clipboard before the window came is not pasted.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->clear(QClipboard::Clipboard);
}

// Nothing is deleted by hand: the tool bar, the tabs and the actions are children of the window,
// and the pages belong to the tabs once added.
ZephraEditorChNamesWnd::~ZephraEditorChNamesWnd() = default;

int32_t ZephraEditorChNamesWnd::createActions()
{
    // One filled slot is enough to leave the block alone, so a second call neither replaces
    // actions the pages may hold nor connects their signals twice.
    for (QAction* each : m_actions) {
        if (each != nullptr)
            return 0;
    }
    // The rows are stored by position in slots 0 to 2, so their order has to agree with
    // kCopyAction, kPasteAction and kDefaultAction.
    const CommandAction commands[] = {
        { "Copy", QKeySequence(QKeySequence::Copy), ":/Editor/ChNames/btn_copy_enable",
            ":/Editor/ChNames/btn_copy_disable" },
        { "Paste", QKeySequence(QKeySequence::Paste), ":/Editor/ChNames/btn_paste_enable",
            ":/Editor/ChNames/btn_paste_disable" },
        { "Default", QKeySequence(Qt::CTRL + Qt::Key_0), ":/Editor/ChNames/btn_dataDefault_enable",
            ":/Editor/ChNames/btn_dataDefault_disable" },
    };
    for (int slot = 0; slot < 3; ++slot) {
        auto* command = new QAction(commandIcon(commands[slot]), QString::fromLatin1(commands[slot].text), this);
        command->setToolTip(command->text());
        command->setShortcut(commands[slot].shortcut);
        // Disabled until a page reports its state, as there is no page yet to act on.
        command->setEnabled(false);
        m_actions[static_cast<size_t>(slot)] = command;
    }
    m_actions[ChNames::kSelectChannelAction] = new QAction(QStringLiteral("Select channel"), this);
    // The two link actions start checked and have no handler in this window; the pages receive
    // them with the rest of the block.
    for (int slot : { ChNames::kLinkPreviousAction, ChNames::kLinkNextAction }) {
        auto* link = new QAction(QStringLiteral("default name"), this);
        link->setCheckable(true);
        link->setChecked(true);
        m_actions[static_cast<size_t>(slot)] = link;
    }
    connect(m_actions[ChNames::kCopyAction], &QAction::triggered, this, &ZephraEditorChNamesWnd::setCopyAction);
    connect(m_actions[ChNames::kPasteAction], &QAction::triggered, this, &ZephraEditorChNamesWnd::setPasteAction);
    connect(m_actions[ChNames::kDefaultAction], &QAction::triggered, this, &ZephraEditorChNamesWnd::setDefaultAction);
    connect(m_actions[ChNames::kSelectChannelAction], &QAction::triggered, this, &ZephraEditorChNamesWnd::setChSelected);
    for (int slot : { ChNames::kLinkPreviousAction, ChNames::kLinkNextAction, ChNames::kSelectChannelAction })
        addAction(m_actions[static_cast<size_t>(slot)]);
    return 0;
}

int32_t ZephraEditorChNamesWnd::createPages()
{
    // Created without a parent; addTab below hands their ownership to the tab widget.
    m_inputPage = new ZephraEditorChNamesInputTablePage;
    m_outputPage = new ZephraEditorChNamesOutputTablePage;
    for (ZephraEditorChNamesPage* page : { static_cast<ZephraEditorChNamesPage*>(m_inputPage),
             static_cast<ZephraEditorChNamesPage*>(m_outputPage) })
        page->fitToContents();
    // createActions must have run by now, or the pages would be given a block of null pointers.
    for (ZephraEditorChNamesPage* page : { static_cast<ZephraEditorChNamesPage*>(m_inputPage),
             static_cast<ZephraEditorChNamesPage*>(m_outputPage) })
        page->setActions(m_actions);
    m_tabs = new QTabWidget(this);
    m_tabs->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_tabs->addTab(m_inputPage, QStringLiteral("Input"));
    m_tabs->addTab(m_outputPage, QStringLiteral("Output"));
    m_tabs->show();
    connect(m_inputPage, &ZephraEditorChNamesPage::toolBarActionStateChanged, this,
        &ZephraEditorChNamesWnd::setToolBarIconState);
    connect(m_outputPage, &ZephraEditorChNamesPage::toolBarActionStateChanged, this,
        &ZephraEditorChNamesWnd::setToolBarIconState);
    // Connected after both addTab calls, so the change of index caused by the first tab does not
    // reach these slots. On a later switch the buttons are updated first and the page is laid out
    // second, in the order of connection.
    connect(m_tabs, &QTabWidget::currentChanged, this, &ZephraEditorChNamesWnd::updateToolBarIconState);
    connect(m_tabs, &QTabWidget::currentChanged, this, &ZephraEditorChNamesWnd::updatePageSize);
    return 0;
}

// Null before the tabs exist, when there is no current tab, or when its widget is not a page; the
// command slots then do nothing.
ZephraEditorChNamesPage* ZephraEditorChNamesWnd::currentPage() const
{
    return m_tabs != nullptr ? qobject_cast<ZephraEditorChNamesPage*>(m_tabs->currentWidget()) : nullptr;
}

void ZephraEditorChNamesWnd::setCopyAction()
{
    if (ZephraEditorChNamesPage* page = currentPage())
        page->copy();
}

void ZephraEditorChNamesWnd::setPasteAction()
{
    if (ZephraEditorChNamesPage* page = currentPage())
        page->paste();
}

void ZephraEditorChNamesWnd::setDefaultAction()
{
    if (ZephraEditorChNamesPage* page = currentPage())
        page->setDefault();
}

void ZephraEditorChNamesWnd::setChSelected()
{
    if (ZephraEditorChNamesPage* page = currentPage())
        page->selectChannel();
}

void ZephraEditorChNamesWnd::setToolBarIconState(ChNames::ToolBarActionState state)
{
    // One slot stands for all three, since createActions fills them together.
    if (m_actions[ChNames::kCopyAction] == nullptr)
        return;
    m_actions[ChNames::kCopyAction]->setEnabled(state.copy);
    m_actions[ChNames::kPasteAction]->setEnabled(state.paste);
    m_actions[ChNames::kDefaultAction]->setEnabled(state.setDefault);
}

// An index without a page, such as -1 when no tab is left, leaves the buttons as they are.
// Otherwise the page is asked directly, because the buttons still show the state of the tab that
// was left.
void ZephraEditorChNamesWnd::updateToolBarIconState(int index)
{
    auto* page = m_tabs != nullptr ? qobject_cast<ZephraEditorChNamesPage*>(m_tabs->widget(index)) : nullptr;
    if (page == nullptr)
        return;
    ChNames::ToolBarActionState state;
    page->toolBarState(state);
    setToolBarIconState(state);
}

void ZephraEditorChNamesWnd::updatePageSize(int index)
{
    auto* page = m_tabs != nullptr ? qobject_cast<ZephraEditorChNamesPage*>(m_tabs->widget(index)) : nullptr;
    if (page == nullptr)
        return;
    // Lays its tables out again.
    const QSize size = page->size();
    // Resizing a widget to the size it already has changes nothing, so the detour through 0 by 0
    // is what makes the second call take effect. The icon and title positions follow once the page
    // has its full size back.
    page->resize(0, 0);
    page->resize(size);
    page->updateStIconPosition();
    page->updateTitleHeaderPosition();
}

void ZephraEditorChNamesWnd::updateView()
{
    if (m_inputPage != nullptr)
        m_inputPage->updateParams();
    update();
}

// Takes the wider of the two pages, then adds the tabs' margins and frame. With columns of 700, a
// frame of 1, a scroll bar of 16 and no visible row header, a page needs 700 + 2 + 16 = 718, and
// the window 718 + 44 = 762. A page without a model or table is skipped; if both are, 44 is
// returned.
int ZephraEditorChNamesWnd::fittingWidth() const
{
    int widest = 0;
    for (ZephraEditorChNamesPage* page : { static_cast<ZephraEditorChNamesPage*>(m_inputPage),
             static_cast<ZephraEditorChNamesPage*>(m_outputPage) }) {
        if (page == nullptr || page->model() == nullptr || page->mainTable() == nullptr)
            continue;
        const ZephraEditorChNamesTableView* table = page->mainTable();
        const int columns = page->columnsWidth(0, page->model()->columnCount() - 1);
        // The scroll bar counts with its size hint, so room is kept for it even while it is
        // hidden.
        widest = std::max(widest,
            columns + 2 * table->frameWidth() + table->verticalScrollBar()->sizeHint().width()
                + (table->verticalHeader()->isVisible() ? table->verticalHeader()->width() : 0));
    }
    // The tabs stand 20 pixels in from either side, in their own frame.
    constexpr int kTabMargins = 40;
    constexpr int kTabFrame = 4;
    return widest + kTabMargins + kTabFrame;
}

void ZephraEditorChNamesWnd::resizeEvent(QResizeEvent* event)
{
    // A resize can arrive before the constructor has made both children, hence the null checks.
    if (event == nullptr || m_toolBar == nullptr || m_tabs == nullptr || !event->size().isValid())
        return;
    const QSize size = event->size();
    m_toolBar->setGeometry(0, 0, size.width(), kToolBarHeight);
    // The height loses 56 above and 20 below: a window of 512 by 400 gives tabs of 472 by 324.
    m_tabs->setGeometry(20, 56, size.width() - 40, size.height() - 76);
}

void ZephraEditorChNamesWnd::closeEvent(QCloseEvent* event)
{
    ZephraEditorSetting& settings = ZephraEditorSetting::getInstance();
    settings.chNamesGeometry = saveGeometry();
    const ChNamesScreens::Desktop desktop = ChNamesScreens::desktop();
    // With no desktop present, the screen number and count stored earlier are kept, while the
    // geometry above is stored regardless.
    if (desktop.present) {
        settings.chNamesScreenNum = ChNamesScreens::screenNumber(pos());
        settings.chNamesScreenCount = desktop.screenCount;
    }
    QMainWindow::closeEvent(event);
}

int32_t ZephraEditorChNamesWnd::restoreWindowGeometry()
{
    const ZephraEditorSetting& settings = ZephraEditorSetting::getInstance();
    const int storedCount = settings.chNamesScreenCount;
    const int storedNumber = settings.chNamesScreenNum;
    // This has to come before the screen checks, since pos() and size() below must already be the
    // restored ones.
    if (!restoreGeometry(settings.chNamesGeometry))
        return kFailed;
    const ChNamesScreens::Desktop desktop = ChNamesScreens::desktop();
    // A single stored screen never moves the window: it is where the user left it.
    if (storedCount != 1
        && (desktop.screenCount != storedCount || ChNamesScreens::screenNumber(pos()) != storedNumber))
        move(kFallbackPosition);
    // The difference is valid while neither side is negative, so a window exactly as large as the
    // desktop is kept. On a 1920 by 1080 desktop, a window of 2000 by 900 gives -80 by 180 and is
    // resized to 1840 by 1030.
    if (desktop.present && !(desktop.size - size()).isValid())
        resize(desktop.size - QSize(80, 50));
    return 0;
}

} // namespace ZEPHRA
