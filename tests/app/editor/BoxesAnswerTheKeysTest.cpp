// A box of the console screen answers the keyboard as it answers its buttons: Escape is Cancel
// (Close on a box without a question), Return is OK (Close), and the screen behind the box sees
// neither key. Keys go where the toolkit delivers them, buttons are clicked at their places.
#include "RunningEditor.h"
#include "UserInput.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCoreServices/ZephraSceneList.h"
#include "ZephraCoreServices/ZephraSceneListFacade.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientWindow.h"
#include "klib/KVariant.h"
#include "wmsg/ShowWarning.h"

#include <QApplication>

#include <gtest/gtest.h>

using namespace ZEPHRA;
using namespace EditorTest;

namespace {

const char* const kLevel = "/Mixing/InputChannel:0/Fader:0/Level:0";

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
        ZephraSceneList* bank = ZephraSceneListFacade().getSceneList(0);
        ASSERT_NE(bank, nullptr);
        ASSERT_GE(bank->store("A01", "A01", "", "", 0, 0), 0);
        ASSERT_TRUE(spinUntil([&] { return bank->getHandleByKey("A01").isValid(); }));
        ASSERT_EQ(gui.setParameterValue(
                      QStringLiteral("/ConsoleSetup/Preference:0/Confirmation:0/Recall:0"), KVariant(int32_t(1))),
            0);
        // The scene screen asks the console's own setting.
        ASSERT_TRUE(spinUntil([] {
            const MMSFUNC::FieldCollectionForPZ fields;
            MMSFUNC::MMSAddress asks(&fields, MMSFUNC::FieldCollectionForPZ::kConsoleSetupRow, nullptr, "Preference/Confirmation/Recall");
            return asks.value().toInt() == 1;
        }));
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

    static UIWidgets::PAButton* buttonOf(QWidget* view, const char* name)
    {
        return view != nullptr ? view->findChild<UIWidgets::PAButton*>(QString::fromLatin1(name)) : nullptr;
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

} // namespace
