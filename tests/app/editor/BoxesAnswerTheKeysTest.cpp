// A box of the console screen answers the keyboard as it answers its buttons: Escape is Cancel
// (Close on a box without a question), Return is OK (Close), and the screen behind the box sees
// neither key. A page with Cancel and OK takes Escape as its Cancel. Keys go where the toolkit
// delivers them, buttons are clicked at their places.
#include "MainScreens.h"
#include "RunningEditor.h"
#include "UserInput.h"

#include "UI/GUISystem/gui_ViewLayer.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCoreServices/ZephraSceneList.h"
#include "ZephraCoreServices/ZephraSceneListFacade.h"
#include "ZephraGUI/Common/view_AbstractConfirmation.h"
#include "ZephraGUI/Common/view_KeyboardLibrary.h"
#include "ZephraGUI/Common/widget_LineEdit.h"
#include "ZephraGUI/Common/widget_Picker.h"
#include "ZephraGUI/Main/view_Overview.h"
#include "ZephraGUI/Service/view_ServiceLibrary.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientWindow.h"
#include "klib/KVariant.h"
#include "wmsg/ShowWarning.h"

#include <QApplication>
#include <QPropertyAnimation>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace ZEPHRA;
using namespace EditorTest;

namespace {

const char* const kLevel = "/Mixing/InputChannel:0/Fader:0/Level:0";

UIWidgets::PAButton* buttonOf(QWidget* view, const char* name)
{
    return view != nullptr ? view->findChild<UIWidgets::PAButton*>(QString::fromLatin1(name)) : nullptr;
}

// The scene list open with A01 selected, A01 holding CH1's fader as it was, the fader moved
// since: a recall shows in the fader.
class BoxesAnswerTheKeysTest : public ::testing::Test {
protected:
    void openSceneList(ZephraClientGUI& gui)
    {
        ASSERT_TRUE(screenSettled(gui));
        ASSERT_TRUE(activate(*gui.mainWindow()));
        m_stored = gui.getParameterValue(kLevel);
        ASSERT_TRUE(m_stored.isValid());
        ASSERT_TRUE(sceneA01AskedBeforeRecall(gui));
        gui.setParameterValue("/ConsoleSetup/Scene:0/SelectedScene:0", KVariant("A01", 3));
        ASSERT_EQ(gui.doOpenView("View_ServiceScene", QVariantMap()), 0);
        ASSERT_TRUE(spinUntil([&] { return sceneListShown(gui); }));
    }

    // A fader level the scene does not hold.
    void moveFader(ZephraClientGUI& gui)
    {
        m_moved = KVariant(int32_t(m_stored.getInteger() == -3000 ? -2000 : -3000));
        ASSERT_EQ(gui.setParameterValue(kLevel, m_moved), 0);
        ASSERT_TRUE(spinUntil([&] { return gui.getParameterValue(kLevel) == m_moved; }));
    }

    static bool sceneListShown(ZephraClientGUI& gui)
    {
        QWidget* scenes = viewOf(gui, "View_ServiceScene");
        return gui.layer("LayerService").currentView() == "View_ServiceScene" && scenes != nullptr
            && scenes->isVisible();
    }

    // The box's buttons shown and free to press: the box takes its keys.
    static bool boxReady(QWidget* box, const char* button)
    {
        UIWidgets::PAButton* shown = buttonOf(box, button);
        return box != nullptr && box->isVisible() && shown != nullptr && shown->isVisible() && shown->isEnabled();
    }

    KVariant m_stored;
    KVariant m_moved;
};

TEST_F(BoxesAnswerTheKeysTest, EscapeCancelsARecallQuestionAndReturnRecalls)
{
    const struct {
        const char* name;
        Qt::Key pressed;
        bool recalls;
    } rows[] = {
        // The recall last: its message then stands over the Recall button.
        { "Escape", Qt::Key_Escape, false },
        { "Return", Qt::Key_Return, true },
    };
    withRunningEditor([&](ZephraClientGUI& gui) {
        openSceneList(gui);
        if (HasFatalFailure())
            return;
        for (const auto& row : rows) {
            SCOPED_TRACE(row.name);
            moveFader(gui);
            if (HasFatalFailure())
                return;
            UIWidgets::PAButton* recall = buttonOf(viewOf(gui, "View_ServiceScene"), "BaseButtonRecall");
            ASSERT_NE(recall, nullptr);
            ASSERT_TRUE(spinUntil([&] { return recall->isVisible() && recall->isEnabled(); }));
            click(gui, recall);
            ASSERT_TRUE(spinUntil([&] {
                return gui.layer("LayerConfirmation").currentView() == "View_ConfirmScene"
                    && boxReady(viewOf(gui, "View_ConfirmScene"), "OKButton");
            })) << "Recall asks nothing";

            key(row.pressed);
            // The box slides away before it is gone: until then it still takes the clicks.
            EXPECT_TRUE(spinUntil([&] {
                QWidget* box = viewOf(gui, "View_ConfirmScene");
                return gui.layer("LayerConfirmation").currentView().isEmpty() && (box == nullptr || !box->isVisible());
            })) << row.name << " leaves the question up";
            if (row.recalls) {
                EXPECT_TRUE(spinUntil([&] { return gui.getParameterValue(kLevel) == m_stored; }))
                    << row.name << " does not recall";
            } else {
                EditorTest::settle(200);
                EXPECT_EQ(gui.getParameterValue(kLevel), m_moved) << row.name << " recalled";
            }
            EXPECT_TRUE(sceneListShown(gui)) << row.name << " reached the scene list behind the box";
        }
    });
}

TEST_F(BoxesAnswerTheKeysTest, TheFailureBoxClosesFromTheKeyboardAndTheScreenBehindStays)
{
    const struct {
        const char* name;
        Qt::Key pressed;
    } rows[] = { { "Escape", Qt::Key_Escape }, { "Return", Qt::Key_Return } };
    withRunningEditor([&](ZephraClientGUI& gui) {
        openSceneList(gui);
        if (HasFatalFailure())
            return;
        for (const auto& row : rows) {
            SCOPED_TRACE(row.name);
            ASSERT_EQ(showWarning("WMID_FILE_FORMAT_ERROR"), 0);
            ASSERT_TRUE(spinUntil([&] {
                return gui.isWarningBoxShown() && boxReady(viewOf(gui, "View_ConfirmWarning"), "CloseButton");
            }));
            // Anything else the keyboard does stays with the box.
            key(Qt::Key_Up);
            key(Qt::Key_Space);
            EXPECT_TRUE(gui.isWarningBoxShown());

            key(row.pressed);
            EXPECT_TRUE(spinUntil([&] { return !gui.isWarningBoxShown(); })) << row.name << " leaves the box up";
            EXPECT_TRUE(sceneListShown(gui)) << row.name << " reached the scene list behind the box";
        }
        // With no box up, Escape is HOME again.
        key(Qt::Key_Escape);
        EXPECT_TRUE(spinUntil([&] { return !sceneListShown(gui); })) << "Escape no longer acts as HOME";
    });
}

// ---- pages with Cancel and OK -------------------------------------------------------------

const char* const kFadeTime = "/ConsoleStatus/GUI:0/View_ServiceScene:0/Fading:0/FadeTime:0";
const char* const kKeyFunction = "/ConsoleSetup/UserDefinedKeys:0/Bank:0/Key:0/Function:0";
// A scene number the test editor holds no scene under.
const char* const kFreeScene = "A02";

bool shownIn(ZephraClientGUI& gui, const char* view)
{
    QWidget* instance = viewOf(gui, view);
    return gui.layerOfView(QString::fromLatin1(view)).currentView() == QLatin1String(view) && instance != nullptr
        && instance->isVisible();
}

// A button of a screen pressed once it shows and takes clicks.
void press(ZephraClientGUI& gui, const char* view, const char* button)
{
    UIWidgets::PAButton* shown = buttonOf(viewOf(gui, view), button);
    ASSERT_NE(shown, nullptr) << button;
    ASSERT_TRUE(spinUntil([&] { return shown->isVisible() && shown->isEnabled(); })) << button;
    click(gui, shown);
}

// A text box of the page clicked as the user clicks it, then typed into from the keyboard.
void typeInto(ZephraClientGUI& gui, Widget_LineEdit* box, const char* text)
{
    ASSERT_NE(box, nullptr);
    click(gui, box);
    ASSERT_TRUE(spinUntil([&] { return box->hasFocusWithin(); })) << "a click does not focus the text box";
    QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(text));
    ASSERT_EQ(box->text(), QString::fromLatin1(text));
}

int libraryRows(ZephraClientGUI& gui)
{
    auto* library = qobject_cast<View_ServiceLibrary*>(viewOf(gui, "View_ServiceLibrary"));
    return library != nullptr ? library->list().rowCount() : -1;
}

// A page with Cancel and OK over a screen: how the user reaches it and enters something there,
// and what the model holds of what the page edits (read before the page opens and after it
// closed).
struct CancelledPage {
    const char* name;
    MainScreen behind;
    const char* page;
    std::function<void(ZephraClientGUI&)> open;
    std::function<void(ZephraClientGUI&, QWidget& page)> enter;
    std::function<KVariant(ZephraClientGUI&)> held;
};

// Escape on the page is its Cancel: the page closes, the screen behind stays, and nothing typed
// or chosen there is written.
TEST_F(BoxesAnswerTheKeysTest, EscapeCancelsAPageAndTheScreenBehindStays)
{
    const auto openStore = [](ZephraClientGUI& gui) { press(gui, "View_ServiceScene", "BaseButtonStore"); };
    const CancelledPage rows[] = {
        { "scene title typed", { "SCENE", "View_ServiceScene", {} }, "View_KeyboardScene", openStore,
            [](ZephraClientGUI& gui, QWidget& page) {
                typeInto(gui, page.findChild<Widget_LineEdit*>(QStringLiteral("Title")), "kick");
            },
            [](ZephraClientGUI&) {
                ZephraSceneList* bank = ZephraSceneListFacade().getSceneList(0);
                return KVariant(int32_t(bank != nullptr && bank->getHandleByKey(kFreeScene).isValid() ? 1 : 0));
            } },
        { "fade time typed", { "SCENE", "View_ServiceScene", {} }, "View_KeyboardScene", openStore,
            [](ZephraClientGUI& gui, QWidget& page) {
                QWidget* label = page.findChild<QWidget*>(QStringLiteral("FadeTimeLabel"));
                auto* edit = page.findChild<Widget_LineEdit*>(QStringLiteral("FadeTimeLineEdit"));
                ASSERT_NE(label, nullptr);
                ASSERT_NE(edit, nullptr);
                click(gui, label);
                ASSERT_TRUE(spinUntil([&] { return label->hasFocus() || edit->hasFocusWithin(); }));
                key(Qt::Key_7);
                ASSERT_TRUE(spinUntil([&] { return edit->isVisible() && edit->text().contains('7'); }))
                    << "the fade time field takes no digit";
            },
            [](ZephraClientGUI& gui) { return gui.getParameterValue(kFadeTime); } },
        { "key assignment chosen", { "KEYS", "View_SettingUserDefined", {} }, "View_SettingUserDefinedKey",
            [](ZephraClientGUI& gui) {
                ASSERT_TRUE(openMainScreen(
                    gui, MainScreen { "KEY 1", "View_SettingUserDefinedKey", { { QStringLiteral("_Index"), 0u } } }));
            },
            [](ZephraClientGUI& gui, QWidget& page) {
                auto* functions = page.findChild<Widget_Picker*>(QStringLiteral("PickerFunc"));
                ASSERT_NE(functions, nullptr);
                click(gui, functions);
                ASSERT_TRUE(spinUntil([&] { return functions->hasFocus(); }));
                const int32_t chosen = functions->currentIndex();
                wheel(gui, functions, -1);
                ASSERT_TRUE(spinUntil([&] { return functions->currentIndex() != chosen; }))
                    << "the function list takes no choice";
            },
            [](ZephraClientGUI& gui) { return gui.getParameterValue(kKeyFunction); } },
        { "library title typed", { "LIBRARY", "View_ServiceLibrary", {} }, "View_KeyboardLibrary",
            [](ZephraClientGUI& gui) { press(gui, "View_ServiceLibrary", "ButtonUpdate"); },
            [](ZephraClientGUI& gui, QWidget& page) {
                auto* library = qobject_cast<View_KeyboardLibrary*>(&page);
                ASSERT_NE(library, nullptr);
                typeInto(gui, library->titleEdit(), "kick");
            },
            [](ZephraClientGUI& gui) { return KVariant(int32_t(libraryRows(gui))); } },
    };
    withRunningEditor([&](ZephraClientGUI& gui) {
        ASSERT_TRUE(screenSettled(gui));
        ASSERT_TRUE(activate(*gui.mainWindow()));
        gui.setParameterValue("/ConsoleSetup/Scene:0/SelectedScene:0", KVariant(kFreeScene, 3));
        gui.setParameterValue("/ConsoleSetup/UserDefinedKeys:0/BankSelect:0", KVariant(int32_t(0)));
        gui.setParameterValue(
            "/ConsoleSetup/Common:0/SelectedCH:0", KVariant(ZephraChInfo(ZephraChInfo::kInput, 0).toId()));
        for (const CancelledPage& row : rows) {
            SCOPED_TRACE(row.name);
            // Opened again, a screen would close the page it is about to open.
            if (!shownIn(gui, row.behind.view))
                ASSERT_TRUE(openMainScreen(gui, row.behind));
            ASSERT_TRUE(spinUntil([&] { return shownIn(gui, row.behind.view); }));
            const KVariant before = row.held(gui);
            row.open(gui);
            if (HasFatalFailure())
                return;
            // The page slides in from below: the user works it once it stands in its layer.
            QWidget* page = nullptr;
            ASSERT_TRUE(spinUntil([&] {
                page = viewOf(gui, row.page);
                return shownIn(gui, row.page)
                    && page->pos() == gui.layerOfView(QString::fromLatin1(row.page)).rect().topLeft();
            })) << "the page does not open";
            row.enter(gui, *page);
            if (HasFatalFailure())
                return;

            key(Qt::Key_Escape);
            EXPECT_TRUE(spinUntil([&] {
                return gui.layerOfView(QString::fromLatin1(row.page)).currentView().isEmpty() && !page->isVisible();
            })) << "Escape leaves the page up";
            EXPECT_TRUE(shownIn(gui, row.behind.view)) << "Escape closed the screen behind the page";
            EditorTest::settle(200);
            EXPECT_EQ(row.held(gui), before) << "what was entered on the page was written";
        }
        // With no page up, Escape is HOME again.
        key(Qt::Key_Escape);
        EXPECT_TRUE(spinUntil([&] { return !shownIn(gui, "View_ServiceLibrary"); })) << "Escape no longer acts as HOME";
    });
}

} // namespace

// ---- a held key -------------------------------------------------------------------------------

bool overviewIn(ZephraClientGUI& gui, View_Overview::OverviewMode half)
{
    auto* overview = qobject_cast<View_Overview*>(viewOf(gui, "View_Overview"));
    return shownIn(gui, "View_Overview") && overview->overviewMode() == half;
}

// Escape held down acts once, as a tap does: the keyboard's repeats after the first press never
// reach what lay behind what it closed (the scene list behind a page or a box; the overview's
// halves, which HOME on the overview toggles, behind the scene list).
TEST_F(BoxesAnswerTheKeysTest, AHeldEscapeActsOnceAndWhatLayBehindStays)
{
    const struct {
        const char* name;
        std::function<void(ZephraClientGUI&)> open;
        // What Escape closes.
        const char* view;
        bool homesToOverview;
    } rows[] = {
        { "a recall question", [](ZephraClientGUI& gui) { press(gui, "View_ServiceScene", "BaseButtonRecall"); },
            "View_ConfirmScene", false },
        { "a page", [](ZephraClientGUI& gui) { press(gui, "View_ServiceScene", "BaseButtonStore"); },
            "View_KeyboardScene", false },
        { "the failure box", [](ZephraClientGUI&) { ASSERT_EQ(showWarning("WMID_FILE_FORMAT_ERROR"), 0); },
            "View_ConfirmWarning", false },
        // HOME last: it leaves the overview.
        { "the scene list, HOME", [](ZephraClientGUI&) {}, "View_ServiceScene", true },
    };
    withRunningEditor([&](ZephraClientGUI& gui) {
        const auto* overview = qobject_cast<View_Overview*>(viewOf(gui, "View_Overview"));
        ASSERT_NE(overview, nullptr);
        const View_Overview::OverviewMode half = overview->overviewMode();
        openSceneList(gui);
        if (HasFatalFailure())
            return;
        for (const auto& row : rows) {
            SCOPED_TRACE(row.name);
            moveFader(gui);
            if (HasFatalFailure())
                return;
            row.open(gui);
            if (HasFatalFailure())
                return;
            // Escape once it stands in front and takes its keys.
            const UIWidgets::ViewLayer& layer = gui.layerOfView(QString::fromLatin1(row.view));
            ASSERT_TRUE(spinUntil([&] {
                auto* confirmation = qobject_cast<View_AbstractConfirmation*>(viewOf(gui, row.view));
                return shownIn(gui, row.view) && viewOf(gui, row.view)->pos() == layer.rect().topLeft()
                    && (confirmation == nullptr
                        || confirmation->slideAnimation().state() == QAbstractAnimation::Stopped);
            })) << row.view << " does not open";

            holdKey(Qt::Key_Escape, 5, [&] { return layer.currentView() != QLatin1String(row.view); });
            EXPECT_NE(layer.currentView(), QLatin1String(row.view)) << "the held Escape leaves it open";
            // It slides away before it is gone: until then it still takes the clicks.
            ASSERT_TRUE(spinUntil([&] {
                QWidget* view = viewOf(gui, row.view);
                return view == nullptr || !view->isVisible();
            }));
            if (row.homesToOverview) {
                EXPECT_TRUE(spinUntil([&] { return overviewIn(gui, half); }))
                    << "the held Escape toggled the overview's halves after HOME";
            } else {
                EXPECT_TRUE(sceneListShown(gui)) << "the held Escape closed the scene list behind";
                EXPECT_EQ(gui.getParameterValue(kLevel), m_moved) << "the held Escape recalled";
            }
        }
    });
}
