/*
 * Drives the text box widget inside a view on a console screen and checks its layout, clearing,
 * focus handling, floating edit bar and desktop edit menu. The fixture shows one view. Cases build
 * boxes under it, send them synthetic mouse, key and menu input, and read the result from the
 * inner QLineEdit or from signal spies. The edit bar belongs to the view rather than to the box,
 * so its expected position is in view coordinates. Clipboard and application type outlive a single
 * box, so cases that depend on them set them before acting.
 */
#include "TextEntryFixture.h"

#include "UI/GUISystem/gui_View.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraGUI/Common/widget_LineEdit.h"
#include "ZephraGUI/Common/widget_PopupEditMenu.h"
#include "ZephraGUI/Common/widget_ZephraLineEdit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTimer>

#include <memory>

using ZEPHRA::Widget_LineEdit;
using ZEPHRA::Widget_PopupEditMenu;
using ZEPHRA::Widget_ZephraLineEdit;

namespace {

// The literal is unsigned and beyond int32_t's range, so the cast turns it into the negative value
// that the int32_t results are compared with. showEditPopup also returns 0 without opening a bar,
// so cases check the popup pointer as well as the result.
constexpr int32_t kFailed = static_cast<int32_t>(0x80000000);

class TextBoxTest : public TextEntryTest::TextEntryFixture {
protected:
    void SetUp() override
    {
        // The base activates the window first; Qt gives a widget keyboard focus only in an active
        // window, and the focus cases rely on that.
        TextEntryFixture::SetUp();
        // The width of 800 is the right limit in the bar placement case, where a bar 228 wide can
        // start no further right than 572.
        m_view.setGeometry(0, 0, 800, 434);
        m_view.show();
    }
    // The caller owns the box although m_view is its Qt parent. The pointer is released at the end
    // of the case or loop pass, before the view goes, and the QObject destructor then takes the
    // box off the view's child list, so it is not deleted twice.
    std::unique_ptr<Widget_LineEdit> box(const QRect& geometry, bool withClear = true)
    {
        auto made = std::make_unique<Widget_LineEdit>(&m_view, geometry, 13, withClear);
        // Qt does not show a child that is added after its parent became visible, so the box has
        // to be shown by itself.
        made->show();
        return made;
    }
    static QLineEdit& inner(Widget_LineEdit& box) { return box.lineEdit()->edit(); }

    // Must stay declared before m_view: members are built in declaration order and the view is
    // given this object's address.
    UIWidgets::ViewInfo m_info { "LayerIncoming", "View_Test" };
    UIWidgets::View m_view { &m_info, &m_screen.screen() };
};

// Runs `inspect` on the desktop edit menu once it is open; `choose` then triggers that entry (or
// none: the menu is dismissed).
void whenMenuOpens(std::function<void(QMenu&)> inspect, QString choose = QString())
{
    // The menu blocks its caller in its own event loop, so this must be called before
    // showContextMenu; the zero timer then fires inside that loop. Both arguments are captured by
    // copy because this function has returned by then. References captured by `inspect` stay
    // valid, since the case is still waiting in showContextMenu.
    QTimer::singleShot(0, [inspect, choose] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        inspect(*menu);
        for (QAction* action : menu->actions()) {
            // An empty prefix matches any text, so without the first test a menu meant to be
            // dismissed would have its first entry triggered. Matching by prefix also ignores a
            // shortcut after a tab.
            if (!choose.isEmpty() && action->text().startsWith(choose)) {
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                // Return has already triggered the entry and closed the menu, so the close below
                // is for the dismissed menu alone.
                return;
            }
        }
        // Also reached when no entry matches `choose`; a menu left open would keep showContextMenu
        // from returning.
        menu->close();
    });
}

// Labels in menu order, cut at the tab that precedes a shortcut: "&Cut\tCtrl+X" gives "&Cut". The
// ampersand stays, so expected lists must contain it.
QStringList entries(const QMenu& menu, bool enabledOnly)
{
    QStringList texts;
    for (const QAction* action : menu.actions()) {
        if (!action->isSeparator() && (!enabledOnly || action->isEnabled()))
            texts << action->text().section(QLatin1Char('\t'), 0, 0);
    }
    return texts;
}

TEST_F(TextBoxTest, TheLineEditAndClearSitInsideTheBox)
{
    const struct {
        bool withClear;
        // For a box 350 wide the text starts at 20 and is 284 wide beside a clear button, ending
        // at 304; without the button it is 320 wide and ends at 340.
        QRect lineEdit;
    } cases[] = { { true, QRect(20, 10, 350 - 66, 28) }, { false, QRect(20, 10, 320, 28) } };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.withClear);
        auto made = box(QRect(120, 70, 350, 48), row.withClear);
        EXPECT_EQ(made->objectName(), QStringLiteral("Widget_LineEdit"));
        ASSERT_NE(made->lineEdit(), nullptr);
        EXPECT_EQ(made->lineEdit()->objectName(), QStringLiteral("LINE_EDIT"));
        EXPECT_EQ(made->lineEdit()->tag(), 101);
        EXPECT_EQ(made->lineEdit()->geometry(), row.lineEdit);
        // Without the option the button does not exist at all, so callers must expect a null
        // pointer.
        EXPECT_EQ(made->clearButton() != nullptr, row.withClear);
        if (row.withClear) {
            EXPECT_EQ(made->clearButton()->tag(), 102);
            // The left edge is 350 - 1 - 28 - 8 = 313, nine pixels after the end of the text area.
            EXPECT_EQ(made->clearButton()->geometry(), QRect(350 - 1 - 28 - 8, 7, 28, 32));
        }
    }
}

TEST_F(TextBoxTest, ClearEmptiesTheTextAndKeepsTheFocus)
{
    auto made = box(QRect(120, 70, 350, 48));
    made->setText(QStringLiteral("Intro"));
    // Created after setText, so the single change counted below is the one made by the clear
    // button.
    QSignalSpy changed(made.get(), &Widget_LineEdit::textChanged);
    click(made->clearButton());
    EXPECT_EQ(made->text(), QString());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toString(), QString());
    // Focus may arrive through the event loop, hence the wait; it must end on the inner edit, not
    // merely somewhere in the box.
    EXPECT_TRUE(spinUntil([&] { return made->hasFocusWithin(); }));
    EXPECT_TRUE(inner(*made).hasFocus());
}

TEST_F(TextBoxTest, FocusSelectsTheWholeTextAndTheSignalsCarryTheBox)
{
    auto made = box(QRect(120, 70, 350, 48));
    made->setText(QStringLiteral("Verse"));
    QSignalSpy focused(made.get(), &Widget_LineEdit::focusIn);
    QSignalSpy keys(made.get(), &Widget_LineEdit::keyPress);
    made->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(spinUntil([&] { return inner(*made).selectedText() == QStringLiteral("Verse"); }));
    ASSERT_GE(focused.count(), 1);
    EXPECT_EQ(focused.at(0).at(0).value<Widget_LineEdit*>(), made.get());
    // The whole text is selected at this point, so the typed letter replaces "Verse" instead of
    // being added to it.
    QTest::keyClick(&inner(*made), Qt::Key_A);
    EXPECT_EQ(made->text(), QStringLiteral("a"));
    ASSERT_EQ(keys.count(), 1);
    EXPECT_EQ(keys.at(0).at(0).value<Widget_LineEdit*>(), made.get());
}

TEST_F(TextBoxTest, OnlyOutsideConsoleAndEditorTheSelectionWaitsAfterTheFocus)
{
    const struct {
        const char* application;
        bool atOnce;
    } cases[] = { { "editor", true }, { "none", false } };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.application);
        // Set before the box is built and focused, so both steps run under the row's application
        // type.
        ConsoleThreadsTest::loadApplicationType(row.application);
        auto made = box(QRect(120, 70, 350, 48));
        made->setText(QStringLiteral("Verse"));
        QElapsedTimer clock;
        clock.start();
        made->setFocus(Qt::OtherFocusReason);
        // A single pass delivers pending events without waiting, which separates a selection made
        // with the focus from one made later.
        QCoreApplication::processEvents();
        EXPECT_EQ(inner(*made).hasSelectedText(), row.atOnce);
        EXPECT_TRUE(spinUntil([&] { return inner(*made).selectedText() == QStringLiteral("Verse"); }));
        if (!row.atOnce) {
            // A lower bound only: the clock started before the focus was set, and a slow machine
            // can only lengthen the time.
            EXPECT_GE(clock.elapsed(), 140);
        }
    }
}

TEST_F(TextBoxTest, TheBarOffersCopyAndCutOnlyAfterADragAndPasteOnlyWithClipboardText)
{
    auto made = box(QRect(200, 70, 350, 48));
    made->setText(QStringLiteral("Chorus"));
    const struct {
        int32_t mode;
        const char* clipboard;
        bool copyCut;
        bool paste;
    } cases[] = { { Widget_PopupEditMenu::kAfterHold, "", false, false },
        { Widget_PopupEditMenu::kAfterHold, "x", false, true }, { Widget_PopupEditMenu::kAfterDrag, "", true, false },
        { Widget_PopupEditMenu::kAfterDrag, "x", true, true } };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::to_string(row.mode) + row.clipboard);
        // Set before the bar opens, because paste is expected to reflect the clipboard at that
        // moment. The same box serves the four rows, so the buttons must be updated on each
        // opening.
        QGuiApplication::clipboard()->setText(QString::fromLatin1(row.clipboard));
        ASSERT_EQ(made->showEditPopup(made->lineEdit(), QPoint(30, 5), row.mode), 0);
        Widget_PopupEditMenu* popup = made->editPopup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->parentWidget(), &m_view);
        EXPECT_TRUE(popup->isVisible());
        // Nothing is selected in this case, so copy and cut follow the mode passed in and not the
        // actual selection.
        EXPECT_EQ(popup->button(1)->isEnabled(), row.copyCut);
        EXPECT_EQ(popup->button(2)->isEnabled(), row.copyCut);
        EXPECT_EQ(popup->button(3)->isEnabled(), row.paste);
    }
}

TEST_F(TextBoxTest, ADragOverTheTextOpensTheBarWhoseCutTakesTheSelection)
{
    auto made = box(QRect(200, 70, 350, 48));
    made->setText(QStringLiteral("Chorus"));
    QLineEdit& edit = inner(*made);
    QTest::mousePress(&edit, Qt::LeftButton, Qt::NoModifier, QPoint(2, 10));
    const QPoint end(edit.width() - 2, 10);
    // Built by hand so that it reports the left button as held; QLineEdit extends a selection only
    // on such moves. The button that caused the event is NoButton, as for any move.
    QMouseEvent move(QEvent::MouseMove, end, edit.mapToGlobal(end), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&edit, &move);
    QTest::mouseRelease(&edit, Qt::LeftButton, Qt::NoModifier, QPoint(edit.width() - 2, 10));
    Widget_PopupEditMenu* popup = made->editPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->button(2)->isEnabled());
    EXPECT_EQ(edit.selectedText(), QStringLiteral("Chorus"));
    click(popup->button(2));
    EXPECT_EQ(made->text(), QString());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Chorus"));
    // The bar is hidden, not deleted: the pointer taken before the cut is still used here.
    EXPECT_FALSE(popup->isVisible());
}

TEST_F(TextBoxTest, TheBarStaysInsideTheViewWithItsPointerUnderTheNearestButton)
{
    // The bar is centred on the anchor, which is box left + 20 + pressX, with pressX limited to
    // the text width of 284. The first row gives 20 - 114 = -94, moved to 0. The second gives 450
    // + 20 + 284 - 114 = 640, moved back to 572. The third needs no correction and starts at 206.
    // The pointer goes left or right when the anchor is near that end of the bar: 20 from its left
    // edge in the first row, 182 in the second.
    const struct {
        QRect box;
        int pressX;
        int barLeft;
        int32_t pointer;
    } cases[] = {
        { QRect(0, 200, 350, 48), 0, 0, Widget_PopupEditMenu::kPointerLeft },
        { QRect(450, 200, 350, 48), 330, 800 - 228, Widget_PopupEditMenu::kPointerRight },
        { QRect(200, 200, 350, 48), 100, 200 + 20 + 100 - 114, Widget_PopupEditMenu::kPointerCentre },
        // Beyond the line edit's right end the anchor stays at its end.
        { QRect(200, 200, 350, 48), 1000, 200 + 20 + 284 - 114, Widget_PopupEditMenu::kPointerCentre },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.pressX);
        auto made = box(row.box);
        ASSERT_EQ(made->showEditPopup(made->lineEdit(), QPoint(row.pressX, 5), 1), 0);
        Widget_PopupEditMenu* popup = made->editPopup();
        ASSERT_NE(popup, nullptr);
        // With the box top at 200 the bar covers 146 to 208, so it overlaps the upper 8 pixels of
        // the box.
        EXPECT_EQ(popup->base()->geometry(), QRect(row.barLeft, row.box.top() - 54, 228, 62));
        EXPECT_EQ(popup->pointerPosition(), row.pointer);
    }
}

TEST_F(TextBoxTest, NoBarOutsideAViewForAPasswordBoxOrAnInactiveBox)
{
    // Declared before the box it holds, so the box is destroyed first; in the opposite order the
    // parent would delete a child that the unique_ptr still owns. The same holds for `stranger`
    // below.
    UIWidgets::PAWidget container(&m_view);
    auto plain = std::make_unique<Widget_LineEdit>(&container, QRect(0, 0, 350, 48), 13, true);
    // Under a PAWidget that is not a view the request is quietly declined with 0, whereas a plain
    // QWidget parent below counts as a failure.
    EXPECT_EQ(plain->showEditPopup(plain->lineEdit(), QPoint(5, 5), 0), 0);
    EXPECT_EQ(plain->editPopup(), nullptr);
    QWidget stranger;
    auto orphan = std::make_unique<Widget_LineEdit>(&stranger, QRect(0, 0, 350, 48), 13, true);
    EXPECT_EQ(orphan->showEditPopup(orphan->lineEdit(), QPoint(5, 5), 0), kFailed);

    auto password = box(QRect(120, 70, 350, 48));
    password->editMenuEnabled = false;
    // Both flags are off, yet the result is 0: a disabled edit menu takes precedence over an
    // inactive box, which alone yields kFailed.
    password->editActive = false;
    EXPECT_EQ(password->showEditPopup(password->lineEdit(), QPoint(5, 5), 0), 0);
    EXPECT_EQ(password->editPopup(), nullptr);
    auto inactive = box(QRect(120, 70, 350, 48));
    inactive->editActive = false;
    EXPECT_EQ(inactive->showEditPopup(inactive->lineEdit(), QPoint(5, 5), 0), kFailed);
    EXPECT_EQ(inactive->showEditPopup(nullptr, QPoint(5, 5), 0), kFailed);
    // Made active again so that the next failure can come only from the null line edit.
    inactive->editActive = true;
    EXPECT_EQ(inactive->showEditPopup(nullptr, QPoint(5, 5), 0), kFailed);
    EXPECT_EQ(inactive->editPopup(), nullptr);
}

TEST_F(TextBoxTest, TheDesktopMenuFollowsEchoModeSelectionAndReadOnly)
{
    // Paste is enabled only with text to paste, so the expected lists depend on this.
    QGuiApplication::clipboard()->setText(QStringLiteral("clip"));
    const struct {
        QLineEdit::EchoMode echo;
        bool readOnly;
        QStringList all;
        // Undo and redo are listed but disabled because setText clears the history. A password box
        // keeps cut and copy disabled despite the selection, and a read-only box leaves out the
        // editing entries instead of disabling them.
        QStringList enabled;
    } cases[] = {
        { QLineEdit::Normal, false, { "&Undo", "&Redo", "&Cut", "&Copy", "&Paste", "Delete", "Select All" },
            { "&Cut", "&Copy", "&Paste", "Delete", "Select All" } },
        { QLineEdit::Password, false, { "&Undo", "&Redo", "&Cut", "&Copy", "&Paste", "Delete", "Select All" },
            { "&Paste", "Delete", "Select All" } },
        { QLineEdit::Normal, true, { "&Copy", "Select All" }, { "&Copy", "Select All" } },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.all.join(' ').toStdString());
        auto made = box(QRect(120, 70, 350, 48));
        made->setText(QStringLiteral("Bridge"));
        made->setEchoMode(row.echo);
        inner(*made).setReadOnly(row.readOnly);
        made->lineEdit()->setSelection(0, 3);
        QStringList all;
        QStringList enabled;
        whenMenuOpens([&](QMenu& menu) {
            EXPECT_EQ(menu.objectName(), QStringLiteral("qt_edit_menu"));
            // Nothing above focuses the box, so opening the menu has to do it.
            EXPECT_TRUE(made->hasFocusWithin());
            all = entries(menu, false);
            enabled = entries(menu, true);
        });
        EXPECT_TRUE(made->lineEdit()->showContextMenu(&m_view, m_view.mapToGlobal(QPoint(150, 90))));
        EXPECT_EQ(all, row.all);
        EXPECT_EQ(enabled, row.enabled);
    }
}

TEST_F(TextBoxTest, AChosenEntryActsAndADismissedMenuReportsFocusOut)
{
    auto made = box(QRect(120, 70, 350, 48));
    made->setText(QStringLiteral("Bridge"));
    made->lineEdit()->setSelection(0, 3);
    QSignalSpy lost(made->lineEdit(), &UIWidgets::PALineEdit::focusOut);
    whenMenuOpens([](QMenu&) {}, QStringLiteral("Delete"));
    ASSERT_TRUE(made->lineEdit()->showContextMenu(&m_view, m_view.mapToGlobal(QPoint(150, 90))));
    // The selection covers "Bri", the first three characters of "Bridge", which leaves "dge".
    EXPECT_EQ(made->text(), QStringLiteral("dge"));
    EXPECT_FALSE(inner(*made).hasSelectedText());
    // The first menu may have reported focus changes of its own, so only the increase caused by
    // the dismissed one is checked.
    const int lostBefore = lost.count();
    whenMenuOpens([](QMenu&) {});
    ASSERT_TRUE(made->lineEdit()->showContextMenu(&m_view, m_view.mapToGlobal(QPoint(150, 90))));
    EXPECT_EQ(lost.count(), lostBefore + 1);
    EXPECT_EQ(made->text(), QStringLiteral("dge"));
}

TEST_F(TextBoxTest, InTheEditorARightPressLeavesCursorAndSelection)
{
    const struct {
        const char* application;
        bool kept;
    } cases[] = { { "editor", true }, { "none", false } };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.application);
        ConsoleThreadsTest::loadApplicationType(row.application);
        auto made = box(QRect(120, 70, 350, 48));
        made->setText(QStringLiteral("Bridge"));
        made->lineEdit()->setSelection(0, 2);
        // Pressed near the right end, well away from the selected "Br", so a press that moves the
        // cursor also drops the selection.
        QTest::mousePress(&inner(*made), Qt::RightButton, Qt::NoModifier, QPoint(inner(*made).width() - 3, 10));
        EXPECT_EQ(inner(*made).selectedText() == QStringLiteral("Br"), row.kept);
        // Pairs with the press so that no button is still held when the next row starts.
        QTest::mouseRelease(&inner(*made), Qt::RightButton, Qt::NoModifier, QPoint(inner(*made).width() - 3, 10));
    }
}

TEST_F(TextBoxTest, BothBackgroundsLoad)
{
    // A pixmap is null when its resource is absent or cannot be decoded, so this covers both.
    for (const char* path : { ":/Common/TextBox/textbox_bg", ":Common/TextBox/textbox_bg_selected" })
        EXPECT_FALSE(QPixmap(QString::fromLatin1(path)).isNull()) << path;
}

} // namespace
