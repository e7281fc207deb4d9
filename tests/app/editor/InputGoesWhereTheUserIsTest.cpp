// The mouse, the keys and the wheel as a user works them, on the whole editor: every event is
// synthesized at its on-screen place on the main window's graphics view (or sent where the
// toolkit delivers a key), never by calling a slot. Keys and the wheel change nothing behind a
// menu, a box or another window; the encoder turns only a control the user sees focused; a box
// holds the whole console; buttons act on the first click, also under a system message.
#include "ChViewSteps.h"
#include "ConsoleLink.h"
#include "DialogScript.h"
#include "MainScreens.h"
#include "RunningEditor.h"
#include "UserInput.h"

#include "support/SyncTestConsole.h"

#include "UI/GUISystem/gui_View.h"
#include "UI/GUISystem/gui_ViewHolder.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PATable.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCoreServices/ZephraSceneList.h"
#include "ZephraCoreServices/ZephraSceneListFacade.h"
#include "ZephraGUI/Common/view_SystemMessage.h"
#include "ZephraGUI/Common/widget_ChBar.h"
#include "ZephraGUI/Common/widget_ChNamePlate.h"
#include "ZephraGUI/Common/widget_FaderOnButton.h"
#include "ZephraGUI/Common/widget_LineEdit.h"
#include "ZephraGUI/Common/widget_LineEditIPAddress.h"
#include "ZephraGUI/Common/widget_ModuleThumbDelay.h"
#include "ZephraGUI/Common/widget_ModuleThumbFader.h"
#include "ZephraGUI/Common/widget_Picker.h"
#include "ZephraGUI/Common/widget_Slider.h"
#include "ZephraGUI/Common/widget_ZephraLineEdit.h"
#include "ZephraGUI/Main/view_Overview.h"
#include "ZephraGUI/Service/LibraryItemCacheList.h"
#include "ZephraGUI/Service/view_ServiceLibrary.h"
#include "editor/LibSceneManager/ZephraEditorLibrarySceneManagerWnd.h"
#include "editor/View_EditorPopupConnect.h"
#include "editor/Widget_EditorChStrip.h"
#include "editor/Widget_EditorChStripSlider.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientSyncThread.h"
#include "editor/ZephraClientWindow.h"
#include "editor/ZephraEditorWindow.h"
#include "editor/ZephraGraphicsView.h"
#include "klib/KVariant.h"
#include "wmsg/ShowWarning.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVector>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <sys/socket.h>

#include <functional>
#include <string>

using namespace ZEPHRA;
using namespace EditorTest;

namespace {

// The overview in front, the main window active, a pan focused as the user focuses it (CH2's
// unless said): a click on the name plate of a strip not selected yet selects the strip and
// focuses its pan (a click on the selected strip's plate opens its CH VIEW); the pan's value
// before anything else.
class InputGoesWhereTheUserIsTest : public ::testing::Test {
protected:
    void focusPan(ZephraClientGUI& gui, int32_t channel = 1)
    {
        ASSERT_TRUE(screenSettled(gui));
        ASSERT_TRUE(activate(*gui.mainWindow()));
        Widget_ChBar* tile = overviewTile(gui, channel);
        ASSERT_NE(tile, nullptr);
        Widget_ChNamePlate* plate = tile->namePlate();
        ASSERT_NE(plate, nullptr);
        m_pan = plate->panSlider();
        ASSERT_NE(m_pan, nullptr);
        ASSERT_TRUE(spinUntil([&] { return !plate->visibleRegion().isEmpty() && !m_pan->visibleRegion().isEmpty(); }));
        click(gui, plate);
        ASSERT_TRUE(spinUntil([&] { return m_pan->hasFocus(); }))
            << "a click on the name plate of CH" << channel + 1 << " does not focus its pan";
        m_panPath = m_pan->parameterName(0);
        ASSERT_FALSE(m_panPath.isEmpty());
        m_panBefore = gui.getParameterValue(m_panPath);
        ASSERT_TRUE(m_panBefore.isValid());
    }

    bool panMoved(ZephraClientGUI& gui) const { return !(gui.getParameterValue(m_panPath) == m_panBefore); }

    // The overview settled and the main window active, then CH VIEW of the channel in front.
    void openChView(ZephraClientGUI& gui, const ZephraChInfo& channel)
    {
        ASSERT_TRUE(screenSettled(gui));
        ASSERT_TRUE(activate(*gui.mainWindow()));
        ASSERT_EQ(gui.setParameterValue(kSelectedChannel, KVariant(channel.toId())), 0);
        ASSERT_EQ(gui.doOpenView("View_ChView", QVariantMap()), 0);
        ASSERT_TRUE(spinUntil([&] { return chViewShown(gui); }));
    }

    Widget_Slider* m_pan = nullptr;
    QString m_panPath;
    KVariant m_panBefore;
};

// ---- keys and the wheel -----------------------------------------------------------------------

TEST_F(InputGoesWhereTheUserIsTest, AnOpenMenuTakesItsArrowKeysAndThePanBehindStays)
{
    const struct {
        const char* name;
        std::function<void(ZephraClientGUI&)> open;
    } rows[] = {
        { "Alt+F", [](ZephraClientGUI&) { key(Qt::Key_F, Qt::AltModifier); } },
        { "a click on File",
            [](ZephraClientGUI& gui) {
                QMenuBar* bar = gui.mainWindow()->menuBar();
                const QRect file = bar->actionGeometry(gui.mainWindow()->fileMenu()->menuAction());
                QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, file.center());
            } },
    };
    withRunningEditor([&](ZephraClientGUI& gui) {
        focusPan(gui);
        if (HasFatalFailure())
            return;
        for (const auto& row : rows) {
            SCOPED_TRACE(row.name);
            row.open(gui);
            QMenu* menu = gui.mainWindow()->fileMenu();
            ASSERT_TRUE(spinUntil([&] { return QApplication::activePopupWidget() == menu; }));
            key(Qt::Key_Down);
            const QAction* first = menu->activeAction();
            ASSERT_NE(first, nullptr) << "Down highlights no entry of the open menu";
            key(Qt::Key_Down);
            EXPECT_NE(menu->activeAction(), first) << "the menu's highlight stays";
            EXPECT_FALSE(panMoved(gui)) << "Down moved CH2's pan behind the menu";
            key(Qt::Key_Escape);
            ASSERT_TRUE(spinUntil([&] { return QApplication::activePopupWidget() == nullptr; }));
            // A window manager gives the activation back once the menu is gone; the offscreen
            // platform leaves it with the closed menu.
            ASSERT_TRUE(activate(*gui.mainWindow()));
            // A menu bar left in keyboard mode takes the next Escape as well.
            if (QApplication::focusWidget() == gui.mainWindow()->menuBar())
                key(Qt::Key_Escape);
            EXPECT_FALSE(panMoved(gui));
        }
        // Back at the console, the arrows turn the pan the user focuses.
        focusPan(gui, 2);
        if (HasFatalFailure())
            return;
        key(Qt::Key_Up);
        EXPECT_TRUE(spinUntil([&] { return panMoved(gui); })) << "Up does not turn the focused pan";
    });
}

TEST_F(InputGoesWhereTheUserIsTest, TheWheelTurnsOnlyAFocusTheUserSees)
{
    withRunningEditor([&](ZephraClientGUI& gui) {
        focusPan(gui);
        if (HasFatalFailure())
            return;
        Widget_ChBar* other = overviewTile(gui, 5);
        ASSERT_NE(other, nullptr);
        auto* fader = other->findChild<Widget_ModuleThumbFader*>();
        ASSERT_NE(fader, nullptr);
        const QString faderPath = fader->slider()->parameterName(0);
        const KVariant faderBefore = gui.getParameterValue(faderPath);

        // The focus frame shows: the wheel over CH6's fader turns CH2's pan, the console's encoder.
        wheel(gui, other, 1);
        ASSERT_TRUE(spinUntil([&] { return panMoved(gui); })) << "the wheel does not turn the focused pan";
        m_panBefore = gui.getParameterValue(m_panPath);

        // Another window is active: CH2's pan shows no focus and stays.
        QWidget tool;
        tool.setWindowTitle(QStringLiteral("Another window"));
        tool.resize(200, 100);
        ASSERT_TRUE(activate(tool));
        EXPECT_FALSE(m_pan->hasFocus());
        wheel(gui, other, 1);
        key(Qt::Key_Down);
        EditorTest::settle(100);
        EXPECT_FALSE(panMoved(gui)) << "the wheel or Down moved CH2's pan from behind another window";
        tool.hide();
        ASSERT_TRUE(activate(*gui.mainWindow()));

        // A menu is open over the console: the pan shows no focus and stays.
        QMenuBar* bar = gui.mainWindow()->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
            bar->actionGeometry(gui.mainWindow()->fileMenu()->menuAction()).center());
        ASSERT_TRUE(spinUntil([&] { return QApplication::activePopupWidget() != nullptr; }));
        wheel(gui, other, -1);
        EditorTest::settle(100);
        EXPECT_FALSE(panMoved(gui)) << "the wheel moved CH2's pan behind an open menu";
        key(Qt::Key_Escape);
        ASSERT_TRUE(spinUntil([&] { return QApplication::activePopupWidget() == nullptr; }));
        EXPECT_EQ(gui.getParameterValue(faderPath), faderBefore);
    });
}

// ---- drags ----------------------------------------------------------------------------------

// A slow drag ends where one quick move of the same length ends, on every drag of the evening:
// the first, a second on the same fader and one on another fader; also when its moves come
// faster than a widget takes them.
TEST_F(InputGoesWhereTheUserIsTest, EveryDragOnAFaderFollowsThePointerStepByStep)
{
    // CH2's fader first, then CH3's after it.
    const int32_t channels[] = { 1, 2 };
    withRunningEditor([&](ZephraClientGUI& gui) {
        ASSERT_TRUE(screenSettled(gui));
        ASSERT_TRUE(activate(*gui.mainWindow()));
        for (const int32_t channel : channels) {
            SCOPED_TRACE(channel);
            Widget_EditorChStrip* strip = editorStrip(channel);
            ASSERT_NE(strip, nullptr);
            Widget_Slider* slider = strip->fader();
            ASSERT_NE(slider, nullptr);
            const QString path = QStringLiteral("/Mixing/InputChannel:%1/Fader:0/Level:0").arg(channel);
            const KVariant before = gui.getParameterValue(path);
            ASSERT_TRUE(before.isValid());
            // Up the fader, away from the bottom it rests at.
            const QPoint toward = slider->orientation() == Widget_Slider::kVertical ? QPoint(0, -3) : QPoint(3, 0);
            const QVector<QPoint> quick { toward * 10 };
            const QVector<QPoint> slow(10, toward);
            const auto dragFromBefore = [&](const QVector<QPoint>& steps) {
                EXPECT_EQ(gui.setParameterValue(path, before), 0);
                EXPECT_TRUE(spinUntil([&] { return gui.getParameterValue(path) == before; }));
                drag(gui, slider, slider->rect().center(), steps);
            };
            dragFromBefore(quick);
            ASSERT_TRUE(spinUntil([&] { return !(gui.getParameterValue(path) == before); }))
                << "a 30-px drag leaves the value";
            const KVariant once = gui.getParameterValue(path);
            const struct {
                const char* name;
                const QVector<QPoint>& steps;
            } drags[] = { { "a slow drag", slow }, { "a second slow drag", slow }, { "a quick drag again", quick } };
            for (const auto& each : drags) {
                dragFromBefore(each.steps);
                EXPECT_TRUE(spinUntil([&] { return gui.getParameterValue(path) == once; }))
                    << each.name << " ends at " << gui.getParameterValue(path).getInteger() << ", one quick move at "
                    << once.getInteger();
            }
            EXPECT_EQ(gui.setParameterValue(path, before), 0);
        }
    });
}

// ---- a box holds the console ------------------------------------------------------------------

TEST_F(InputGoesWhereTheUserIsTest, AFailureBoxHoldsEveryClickKeyAndWheelOfTheConsole)
{
    withRunningEditor([&](ZephraClientGUI& gui) {
        focusPan(gui);
        if (HasFatalFailure())
            return;
        ASSERT_EQ(showWarning("WMID_FILE_FORMAT_ERROR"), 0);
        ASSERT_TRUE(spinUntil([&] { return gui.isWarningBoxShown(); }));
        QWidget* box = viewOf(gui, "View_ConfirmWarning");
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(spinUntil([&] { return box->isVisible(); }));
        const int32_t channel = 2;
        Widget_EditorChStrip* strip = editorStrip(channel);
        ASSERT_NE(strip, nullptr);
        QWidget* on = strip->onKey();
        ASSERT_NE(on, nullptr);
        QWidget* editor = gui.mainWindow()->editorWindow();
        ASSERT_FALSE(QRect(box->mapTo(editor, QPoint()), box->size())
                         .intersects(QRect(on->mapTo(editor, QPoint()), on->size())));
        const KVariant onBefore = gui.getParameterValue(onPath(channel));
        click(gui, on);
        wheel(gui, on, 1);
        key(Qt::Key_Up);
        EditorTest::settle(200);
        EXPECT_EQ(gui.getParameterValue(onPath(channel)), onBefore) << "an ON key switched behind the box";
        EXPECT_FALSE(panMoved(gui)) << "CH2's pan turned behind the box";

        // The box's own button still works; afterwards the console takes the click again.
        auto* close = box->findChild<UIWidgets::PAButton*>(QStringLiteral("CloseButton"));
        ASSERT_NE(close, nullptr);
        // The box slides up from below the screen: the user clicks its key where the key shows,
        // which may be before the slide ends but not before the key is inside the box.
        ASSERT_TRUE(spinUntil([&] {
            return close->isEnabled() && close->visibleRegion().contains(close->rect().center());
        }));
        click(gui, close);
        ASSERT_TRUE(spinUntil([&] { return !gui.isWarningBoxShown(); }));
        click(gui, on);
        EXPECT_TRUE(spinUntil([&] { return !(gui.getParameterValue(onPath(channel)) == onBefore); }))
            << "the ON key does not take a click after the box closed";
    });
}

// ---- clicks act the first time ----------------------------------------------------------------

TEST_F(InputGoesWhereTheUserIsTest, ALibraryButtonActsOnTheFirstClickAfterAClickInTheList)
{
    const struct {
        const char* button;
    } rows[] = { { "ButtonEdit" }, { "ButtonUpdate" } };
    withRunningEditor([&](ZephraClientGUI& gui) {
        ASSERT_TRUE(activate(*gui.mainWindow()));
        gui.setParameterValue(kSelectedChannel, KVariant(ZephraChInfo(ZephraChInfo::kInput, 0).toId()));
        ASSERT_EQ(createLibraryItem(LibraryItemCacheList::kBankA, 0, 0, "Kick", "", ""), 0);
        ASSERT_EQ(gui.doOpenView("View_ServiceLibrary", QVariantMap()), 0);
        auto* library = qobject_cast<View_ServiceLibrary*>(viewOf(gui, "View_ServiceLibrary"));
        ASSERT_NE(library, nullptr);
        ASSERT_TRUE(spinUntil([&] { return library->isVisible() && library->list().rowCount() > 0; }));
        for (const auto& row : rows) {
            SCOPED_TRACE(row.button);
            auto* table = library->findChild<UIWidgets::PATable*>();
            ASSERT_NE(table, nullptr);
            QWidget* first = table->cell(0);
            ASSERT_NE(first, nullptr);
            click(gui, first, QPoint(200, first->height() / 2));
            ASSERT_TRUE(spinUntil([&] { return table->selectedIndex() == 0; })) << "the row is not selected";
            auto* button = library->findChild<UIWidgets::PAButton*>(QString::fromLatin1(row.button));
            ASSERT_NE(button, nullptr);
            ASSERT_TRUE(spinUntil([&] { return button->isEnabled(); }));
            click(gui, button);
            EXPECT_TRUE(spinUntil([&] { return gui.layer("LayerLibrarySub").currentView() == "View_KeyboardLibrary"; }))
                << "the first click on " << row.button << " opens no keyboard";
            gui.closeView("LayerLibrarySub", QString(), false);
            ASSERT_TRUE(spinUntil([&] { return gui.layer("LayerLibrarySub").currentView().isEmpty(); }));
        }
    });
}

TEST_F(InputGoesWhereTheUserIsTest, ASystemMessageLetsTheClickThroughToTheButtonUnderIt)
{
    withRunningEditor([&](ZephraClientGUI& gui) {
        ASSERT_TRUE(activate(*gui.mainWindow()));
        ZephraSceneList* bank = ZephraSceneListFacade().getSceneList(0);
        ASSERT_NE(bank, nullptr);
        ASSERT_GE(bank->store("A01", "A01", "", "", 0, 0), 0);
        ASSERT_TRUE(spinUntil([&] { return bank->getHandleByKey("A01").isValid(); }));
        const QString confirmRecall = QStringLiteral("/ConsoleSetup/Preference:0/Confirmation:0/Recall:0");
        ASSERT_EQ(gui.setParameterValue(confirmRecall, KVariant(int32_t(0))), 0);
        gui.setParameterValue("/ConsoleSetup/Scene:0/SelectedScene:0", KVariant("A01", 3));
        ASSERT_EQ(gui.doOpenView("View_ServiceScene", QVariantMap()), 0);
        QWidget* scenes = viewOf(gui, "View_ServiceScene");
        ASSERT_NE(scenes, nullptr);
        auto* recall = scenes->findChild<UIWidgets::PAButton*>(QStringLiteral("BaseButtonRecall"));
        ASSERT_NE(recall, nullptr);
        ASSERT_TRUE(spinUntil([&] { return recall->isVisible() && recall->isEnabled(); }));

        // A recall leaves its message over the Recall button.
        ASSERT_TRUE(screenSettled(gui));
        auto* banner = qobject_cast<View_SystemMessage*>(viewOf(gui, "View_SystemMessage"));
        ASSERT_NE(banner, nullptr);
        click(gui, recall);
        ASSERT_TRUE(spinUntil([&] { return banner->opacity() == 1.0; })) << "the recall leaves no message";
        ASSERT_EQ(gui.setParameterValue(confirmRecall, KVariant(int32_t(1))), 0);
        QWidget* editor = gui.mainWindow()->editorWindow();
        const QRect bannerPlace(banner->mapTo(editor, QPoint()), banner->size());
        const QPoint recallPlace = recall->mapTo(editor, QPoint(recall->width() / 2, recall->height() - 4));
        ASSERT_TRUE(bannerPlace.contains(recallPlace)) << "the message does not cover the Recall button";

        click(gui, recall, QPoint(recall->width() / 2, recall->height() - 4));
        EXPECT_TRUE(spinUntil([&] { return gui.layer("LayerConfirmation").currentView() == "View_ConfirmScene"; }))
            << "the message took the click meant for Recall";
    });
}

TEST_F(InputGoesWhereTheUserIsTest, AClickOnTheLowerHalfOfAStripsDelayReachesIt)
{
    withRunningEditor([&](ZephraClientGUI& gui) {
        ASSERT_TRUE(spinUntil([&] { return gui.layer("LayerMain").currentView() == "View_Overview"; }));
        ASSERT_TRUE(activate(*gui.mainWindow()));
        ASSERT_TRUE(screenSettled(gui));
        Widget_ChBar* tile = overviewTile(gui, 0);
        ASSERT_NE(tile, nullptr);
        auto* delay = tile->findChild<Widget_ModuleThumbDelay*>();
        ASSERT_NE(delay, nullptr);
        ASSERT_TRUE(spinUntil([&] { return !delay->visibleRegion().isEmpty(); }));
        // The strip as it opens: DELAY's key stands just above the name plate and its shade.
        QWidget* editor = gui.mainWindow()->editorWindow();
        ASSERT_NE(tile->namePlate(), nullptr);
        const int plateTop
            = delay->mapFrom(editor, tile->namePlate()->parentWidget()->mapTo(editor, QPoint())).y();
        ASSERT_GT(plateTop, 13);
        ASSERT_LE(plateTop, delay->height());
        // Above the shade, and on the shade drawn over the key's lower edge.
        for (const int y : { plateTop - 13, plateTop - 3 }) {
            SCOPED_TRACE(y);
            QWidget* hit = editor->childAt(delay->mapTo(editor, QPoint(delay->width() / 2, y)));
            EXPECT_TRUE(hit == delay || delay->isAncestorOf(hit))
                << "a click there reaches " << (hit != nullptr ? hit->metaObject()->className() : "nothing") << " "
                << (hit != nullptr ? hit->objectName().toStdString() : "");
        }
    });
}

// ---- a click after a screen closed -------------------------------------------------------------

// CH3's name plate twice opens its CH VIEW; after its × the plate acts on the next click again.
TEST_F(InputGoesWhereTheUserIsTest, TheNamePlateActsOnTheFirstClickAfterChViewClosed)
{
    withRunningEditor([&](ZephraClientGUI& gui) {
        ASSERT_TRUE(screenSettled(gui));
        ASSERT_TRUE(activate(*gui.mainWindow()));
        const ZephraChInfo channel(ZephraChInfo::kInput, 2);
        for (const char* round : { "first", "after CH VIEW closed once", "after CH VIEW closed twice" }) {
            SCOPED_TRACE(round);
            Widget_ChBar* tile = overviewTile(gui, 2);
            ASSERT_NE(tile, nullptr);
            Widget_ChNamePlate* plate = tile->namePlate();
            ASSERT_NE(plate, nullptr);
            ASSERT_TRUE(spinUntil([&] { return !plate->visibleRegion().isEmpty(); }));
            // The first click selects the strip and focuses its pan.
            if (!(selectedChannel(gui) == channel)) {
                click(gui, plate);
                ASSERT_TRUE(spinUntil([&] { return selectedChannel(gui) == channel && plate->panSlider()->hasFocus(); }));
            }
            // The user clicks on the plate once it shows its focus again: after CH VIEW closed the
            // mark follows the focus event, which may still be on its way when the layer is empty.
            ASSERT_TRUE(spinUntil([&] { return plate->focusFlag(); })) << "the selected plate shows no focus";
            clickOpensChViewThenClose(gui, *plate);
            if (HasFatalFailure())
                return;
        }
    });
}

// A popup, a box or another window over the overview, opened and closed as the user does, or
// HOME pressed on it: once it is gone (or the strips stand), the selected channel's name plate
// shows its focus again and one click on it opens its CH VIEW.
TEST_F(InputGoesWhereTheUserIsTest, TheNamePlateActsOnTheFirstClickAfterAPopupOrWindowClosedOverIt)
{
    const auto popupShown = [](ZephraClientGUI& gui, const char* view) {
        QWidget* popup = viewOf(gui, view);
        return gui.layer("LayerEditorPopup").currentView() == QLatin1String(view) && popup != nullptr
            && popup->isVisible();
    };
    // The popup's Cancel pressed once it takes clicks; the popup gone.
    const auto cancelPopup = [](ZephraClientGUI& gui, const char* view) {
        QWidget* popup = viewOf(gui, view);
        ASSERT_NE(popup, nullptr);
        auto* cancel = popup->findChild<UIWidgets::PAButton*>(QStringLiteral("Cancel"));
        ASSERT_NE(cancel, nullptr);
        ASSERT_TRUE(spinUntil([&] { return cancel->isVisible() && cancel->isEnabled(); }));
        click(gui, cancel);
        ASSERT_TRUE(spinUntil([&] { return gui.layer("LayerEditorPopup").currentView().isEmpty(); }))
            << "Cancel leaves the popup up";
    };
    // OFFLINE clicked on the connection panel; the popup up.
    const auto openConnectionPopup = [&](ZephraClientGUI& gui) {
        QWidget* panel = viewOf(gui, "View_EditorConnect");
        auto* offline
            = panel != nullptr ? panel->findChild<UIWidgets::PAButton*>(QStringLiteral("ButtonConnect")) : nullptr;
        ASSERT_NE(offline, nullptr);
        click(gui, offline);
        ASSERT_TRUE(spinUntil([&] { return popupShown(gui, "View_EditorPopupConnect"); }))
            << "OFFLINE opens no connection popup";
    };
    // HOME (Escape) on the overview at that zoom: its strips scroll to the other half of the
    // module area; the user clicks once they stand.
    const auto pressHome = [](ZephraClientGUI& gui, int32_t zoom) {
        (void)gui.mainWindow()->setZoom(zoom);
        auto* overview = qobject_cast<View_Overview*>(viewOf(gui, "View_Overview"));
        Widget_ChBar* tile = overviewTile(gui, 2);
        ASSERT_NE(overview, nullptr);
        ASSERT_NE(tile, nullptr);
        const int32_t before = tile->scrollArea().offsetValue();
        key(Qt::Key_Escape);
        ASSERT_TRUE(spinUntil([&] {
            return tile->scrollArea().offsetValue() != before && !tile->scrollArea().isScrolling()
                && !overview->isAnimating();
        })) << "HOME does not scroll the overview's strips";
    };
    const struct {
        const char* name;
        std::function<void(ZephraClientGUI&)> openAndClose;
    } rows[] = {
        { "the connection popup",
            [&](ZephraClientGUI& gui) {
                openConnectionPopup(gui);
                if (!::testing::Test::HasFatalFailure())
                    cancelPopup(gui, "View_EditorPopupConnect");
            } },
        // As ONLINE opens it while a console is connected.
        { "the disconnect popup",
            [&](ZephraClientGUI& gui) {
                gui.openView(QStringLiteral("View_EditorPopupDisconnect"),
                    { { QStringLiteral("_MixerName"), QStringLiteral("TZ8") } }, true);
                ASSERT_TRUE(spinUntil([&] { return popupShown(gui, "View_EditorPopupDisconnect"); }));
                cancelPopup(gui, "View_EditorPopupDisconnect");
            } },
        { "the manager window",
            [](ZephraClientGUI& gui) {
                ZephraClientWindow& window = *gui.mainWindow();
                QMenuBar* bar = window.menuBar();
                QMenu* file = window.fileMenu();
                QTest::mouseClick(
                    bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(file->menuAction()).center());
                ASSERT_TRUE(spinUntil([&] { return QApplication::activePopupWidget() == file; }));
                QAction* manage = nullptr;
                for (QAction* action : file->actions()) {
                    if (action->text().remove(QLatin1Char('&')) == QLatin1String("Manage Library/Scene"))
                        manage = action;
                }
                ASSERT_NE(manage, nullptr);
                QTest::mouseClick(file, Qt::LeftButton, Qt::NoModifier, file->actionGeometry(manage).center());
                QWidget* manager = nullptr;
                ASSERT_TRUE(spinUntil([&] {
                    manager = window.libSceneManager();
                    return manager != nullptr && manager->isVisible();
                })) << "the manager window does not open";
                ASSERT_TRUE(activate(*manager));
                // Its × as the window system sends it; the window system then activates the main
                // window again, which the offscreen platform leaves to the user.
                manager->close();
                ASSERT_TRUE(spinUntil([&] { return !manager->isVisible(); }));
                ASSERT_TRUE(activate(window));
            } },
        // Nothing listens on the console's port: "Connection Failed!" in a window of its own,
        // closed by its OK; then Cancel.
        { "a failed connection's box and Cancel",
            [&](ZephraClientGUI& gui) {
                ZephraClientSyncThread::setConsolePortForTests(SyncTest::freeLoopbackPort(SOCK_STREAM));
                openConnectionPopup(gui);
                if (::testing::Test::HasFatalFailure())
                    return;
                auto* popup = qobject_cast<View_EditorPopupConnect*>(viewOf(gui, "View_EditorPopupConnect"));
                ASSERT_NE(popup, nullptr);
                const auto button = [popup](const char* name) {
                    return popup->findChild<UIWidgets::PAButton*>(QString::fromLatin1(name));
                };
                ASSERT_TRUE(spinUntil([&] { return button("Direct IP")->isVisible(); }));
                if (!popup->isDirectIP())
                    click(gui, button("Direct IP"));
                popup->addressBox()->setText(QStringLiteral("127.0.0.1"));
                QTest::keyClicks(&popup->passwordBox()->lineEdit()->edit(), QStringLiteral("abcd1234"));
                ASSERT_TRUE(spinUntil([&] { return button("Connect")->isEnabled(); }));
                // The box runs its own loop: the user answers it from there.
                int answered = 0;
                QTimer user;
                QObject::connect(&user, &QTimer::timeout, [&] {
                    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                    if (box == nullptr || !box->isVisible())
                        return;
                    box->activateWindow();
                    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
                    ++answered;
                });
                user.start(50);
                click(gui, button("Connect"));
                ASSERT_TRUE(spinUntil([&] { return answered > 0 && QApplication::activeModalWidget() == nullptr; }))
                    << "no \"Connection Failed!\" box";
                user.stop();
                ASSERT_TRUE(spinUntil([&] { return !popup->isConnecting() && button("Connect")->isEnabled(); }));
                // The window system gives the activation back to the main window.
                ASSERT_TRUE(activate(*gui.mainWindow()));
                cancelPopup(gui, "View_EditorPopupConnect");
                ZephraClientSyncThread::setConsolePortForTests(0);
            } },
        { "a failure box",
            [](ZephraClientGUI& gui) {
                ASSERT_EQ(showWarning("WMID_FILE_FORMAT_ERROR"), 0);
                UIWidgets::PAButton* close = nullptr;
                // The user clicks once the box's panel has slid up into its place.
                ASSERT_TRUE(spinUntil([&] {
                    QWidget* box = viewOf(gui, "View_ConfirmWarning");
                    QWidget* panel = box != nullptr ? box->findChild<QWidget*>(QStringLiteral("Base")) : nullptr;
                    close = box != nullptr ? box->findChild<UIWidgets::PAButton*>(QStringLiteral("CloseButton"))
                                           : nullptr;
                    return gui.isWarningBoxShown() && panel != nullptr
                        && panel->y() == (box->height() - panel->height()) / 2 && close != nullptr && close->isVisible()
                        && close->isEnabled();
                }));
                click(gui, close);
                // It slides away before it is gone.
                ASSERT_TRUE(spinUntil([&] {
                    QWidget* box = viewOf(gui, "View_ConfirmWarning");
                    return !gui.isWarningBoxShown() && (box == nullptr || !box->isVisible());
                })) << "Close leaves the box up";
            } },
        { "HOME at 100 %", [&](ZephraClientGUI& gui) { pressHome(gui, 0); } },
        { "HOME at 200 %", [&](ZephraClientGUI& gui) { pressHome(gui, 2); } },
    };
    const ConsoleLinkSetup link;
    withRunningEditor([&](ZephraClientGUI& gui) {
        ASSERT_TRUE(screenSettled(gui));
        ASSERT_TRUE(activate(*gui.mainWindow()));
        const ZephraChInfo channel(ZephraChInfo::kInput, 2);
        for (const auto& row : rows) {
            SCOPED_TRACE(row.name);
            Widget_ChBar* tile = overviewTile(gui, 2);
            ASSERT_NE(tile, nullptr);
            Widget_ChNamePlate* plate = tile->namePlate();
            ASSERT_NE(plate, nullptr);
            ASSERT_TRUE(spinUntil([&] { return !plate->visibleRegion().isEmpty(); }));
            // The strip selected and its plate focused, as a first click leaves them.
            if (!(selectedChannel(gui) == channel) || !plate->focusFlag()) {
                click(gui, plate);
                ASSERT_TRUE(spinUntil([&] { return selectedChannel(gui) == channel && plate->focusFlag(); }));
            }
            row.openAndClose(gui);
            if (HasFatalFailure())
                return;
            ASSERT_TRUE(spinUntil([&] { return plate->focusFlag(); }))
                << "the selected plate shows no focus once " << row.name << " is gone";
            clickOpensChViewThenClose(gui, *plate);
            if (HasFatalFailure())
                return;
        }
    });
}

// A double click on CH VIEW's ×: the first click closes it, the second lands where the × was and
// must not act on the overview beneath (there, IN16's gain cell).
TEST_F(InputGoesWhereTheUserIsTest, ADoubleClickOnChViewsCloseLeavesTheOverviewBeneath)
{
    withRunningEditor([&](ZephraClientGUI& gui) {
        const ZephraChInfo first(ZephraChInfo::kInput, 0);
        openChView(gui, first);
        if (HasFatalFailure())
            return;
        UIWidgets::PAButton* close = chViewClose(gui);
        ASSERT_NE(close, nullptr);
        ASSERT_TRUE(spinUntil([&] { return close->isVisible() && close->isEnabled(); }));
        QWidget* focusBefore = QApplication::focusWidget();

        doubleClick(gui, close, [&] { return chViewClosed(gui); });
        EditorTest::settle(200);
        EXPECT_EQ(selectedChannel(gui), first) << "the second click selected a channel of the overview";
        EXPECT_EQ(QApplication::focusWidget(), focusBefore) << "the second click moved the focus";
        EXPECT_TRUE(chViewClosed(gui));
    });
}

// HOME brings the overview back with its fade from black; a click meanwhile reaches the name
// plate it is aimed at.
TEST_F(InputGoesWhereTheUserIsTest, AClickDuringTheOverviewsFadeReachesItsControl)
{
    withRunningEditor([&](ZephraClientGUI& gui) {
        ASSERT_TRUE(screenSettled(gui));
        ASSERT_TRUE(activate(*gui.mainWindow()));
        ASSERT_EQ(gui.setParameterValue(kSelectedChannel, KVariant(ZephraChInfo(ZephraChInfo::kInput, 0).toId())), 0);
        ASSERT_TRUE(openMainScreen(gui, MainScreen { "EQ", "View_SelChEQ", {} }));
        key(Qt::Key_Escape);
        auto* overview = qobject_cast<View_Overview*>(viewOf(gui, "View_Overview"));
        ASSERT_NE(overview, nullptr);
        Widget_ChBar* tile = nullptr;
        ASSERT_TRUE(spinUntil([&] {
            tile = overviewTile(gui, 3);
            return overview->isFading() && tile != nullptr && tile->namePlate() != nullptr
                && !tile->namePlate()->visibleRegion().isEmpty();
        })) << "HOME brings no fading overview";
        click(gui, tile->namePlate());
        EXPECT_TRUE(spinUntil([&] { return selectedChannel(gui) == ZephraChInfo(ZephraChInfo::kInput, 3); }))
            << "the fade took the click meant for CH4's name plate";
    });
}

// ---- the focus shows where the wheel turns -----------------------------------------------------

// Whether some pixel of the band `depth` wide along each edge (the sides above `sideEnd`) differs
// between the two pictures.
bool everyEdgeDiffers(const QImage& one, const QImage& other, int depth, int sideEnd)
{
    const auto differs = [&](const QRect& band) {
        for (int y = band.top(); y <= band.bottom(); ++y) {
            for (int x = band.left(); x <= band.right(); ++x) {
                if (one.pixel(x, y) != other.pixel(x, y))
                    return true;
            }
        }
        return false;
    };
    const int width = one.width();
    const int height = one.height();
    return one.size() == other.size() && differs(QRect(0, 0, width, depth))
        && differs(QRect(0, height - depth, width, depth)) && differs(QRect(0, 0, depth, sideEnd))
        && differs(QRect(width - depth, 0, depth, sideEnd));
}

// On CH VIEW the wheel turns the focused block (here DELAY); its focus frame stands around the
// whole block, not only under it.
TEST_F(InputGoesWhereTheUserIsTest, TheFocusFrameStandsAroundTheBlockTheWheelTurns)
{
    withRunningEditor([&](ZephraClientGUI& gui) {
        const ZephraChInfo channel(ZephraChInfo::kInput, 0);
        openChView(gui, channel);
        if (HasFatalFailure())
            return;
        QWidget* chView = viewOf(gui, "View_ChView");
        auto* delay = chView->findChild<Widget_ModuleThumbDelay*>();
        ASSERT_NE(delay, nullptr);
        ASSERT_TRUE(spinUntil([&] { return delay->isVisible() && !delay->hasFocus(); }));
        const QImage unfocused = delay->grab().toImage();

        click(gui, delay);
        ASSERT_TRUE(spinUntil([&] { return delay->hasFocus(); })) << "a click does not focus DELAY";
        const QString time = QString::fromStdString(channel.getName(ZephraChInfo::kNameAddress)) + "/Delay:0/Time:0";
        const KVariant before = gui.getParameterValue(time);
        wheel(gui, delay, 1);
        ASSERT_TRUE(spinUntil([&] { return !(gui.getParameterValue(time) == before); }))
            << "the wheel does not turn the focused DELAY";
        // Back to the value DELAY showed unfocused: only the frame differs.
        ASSERT_EQ(gui.setParameterValue(time, before), 0);
        ASSERT_TRUE(spinUntil([&] { return gui.getParameterValue(time) == before; }));
        const QImage focused = delay->grab().toImage();
        EXPECT_TRUE(everyEdgeDiffers(focused, unfocused, 3, 60)) << "DELAY's focus frame does not stand around it";
    });
}

// The User Defined Key editor's lists scroll by drag, and by the wheel and Up/Down as well once
// the user focused one.
TEST_F(InputGoesWhereTheUserIsTest, TheKeyEditorsListsFollowTheWheelAndTheArrows)
{
    withRunningEditor([&](ZephraClientGUI& gui) {
        ASSERT_TRUE(screenSettled(gui));
        ASSERT_TRUE(activate(*gui.mainWindow()));
        // Over the user-defined keys page, as its SETUP key opens it.
        ASSERT_TRUE(openMainScreen(gui, MainScreen { "KEYS", "View_SettingUserDefined", {} }));
        ASSERT_TRUE(openMainScreen(
            gui, MainScreen { "KEY 1", "View_SettingUserDefinedKey", { { QStringLiteral("_Index"), 0u } } }));
        // The page slides in from below: the user works it once it stands in its layer.
        Widget_Picker* functions = nullptr;
        const QPoint inPlace = gui.layer("LayerIncoming").rect().topLeft();
        ASSERT_TRUE(spinUntil([&] {
            QWidget* page = viewOf(gui, "View_SettingUserDefinedKey");
            functions = page != nullptr ? page->findChild<Widget_Picker*>(QStringLiteral("PickerFunc")) : nullptr;
            return functions != nullptr && functions->isVisible() && page->pos() == inPlace;
        })) << "the key editor shows no function list";
        // A click on the chosen row, in the middle of the list, focuses the list.
        click(gui, functions);
        ASSERT_TRUE(spinUntil([&] { return functions->hasFocus(); })) << "a click does not focus the function list";
        const int32_t first = functions->currentIndex();
        wheel(gui, functions, -1);
        ASSERT_TRUE(spinUntil([&] { return functions->currentIndex() == first + 1; }))
            << "a wheel notch down does not move the list a row";
        key(Qt::Key_Down);
        EXPECT_TRUE(spinUntil([&] { return functions->currentIndex() == first + 2; }))
            << "Down does not move the list a row";
    });
}

} // namespace
