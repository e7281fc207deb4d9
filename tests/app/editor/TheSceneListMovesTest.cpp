// The scene screen's list on the whole editor, moved as a user moves it: the wheel and Up/Down
// step the selection one row and keep it in sight; a drag on the rows scrolls by its length.
#include "UserInput.h"
#include "MainScreens.h"
#include "RunningEditor.h"

#include "UI/GUISystem/gui_View.h"
#include "UI/GUISystem/gui_ViewHolder.h"
#include "UI/GUIWidget/gui_PATable.h"
#include "ZephraGUI/Service/view_ServiceScene.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientWindow.h"
#include "klib/KVariant.h"


#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace ZEPHRA;
using EditorTest::spinUntil;
using EditorTest::withRunningEditor;

namespace {

const char* const kSelectedScene = "/ConsoleSetup/Scene:0/SelectedScene:0";
constexpr int kRowHeight = 46;

std::string selectedScene(ZephraClientGUI& gui)
{
    const KVariant value = gui.getParameterValue(kSelectedScene);
    return value.getString() != nullptr ? value.getString() : std::string();
}

bool selects(ZephraClientGUI& gui, const char* scene)
{
    return spinUntil([&] { return selectedScene(gui) == scene; });
}

UIWidgets::PATable* sceneTable(ZephraClientGUI& gui)
{
    UIWidgets::ViewHolder* holder = gui.holder(QStringLiteral("View_ServiceScene"));
    QWidget* view = holder != nullptr ? holder->instance() : nullptr;
    return view != nullptr ? view->findChild<UIWidgets::PATable*>() : nullptr;
}

// The row of the scene lies wholly inside the list's window.
bool inSight(UIWidgets::PATable& table, int row)
{
    const int top = row * kRowHeight - table.offsetValue();
    return top >= 0 && top + kRowHeight <= table.height();
}

class TheSceneListMoves : public ::testing::Test {
protected:
    void openSceneScreen(ZephraClientGUI& gui)
    {
        gui.setParameterValue(kSelectedScene, KVariant("A00", 3));
        ASSERT_TRUE(EditorTest::screenSettled(gui));
        ASSERT_TRUE(EditorTest::activate(*gui.mainWindow()));
        ASSERT_TRUE(EditorTest::openMainScreen(gui, { "SCENE", "View_ServiceScene", {} }));
        m_table = sceneTable(gui);
        ASSERT_NE(m_table, nullptr);
        ASSERT_TRUE(selects(gui, "A00"));
        ASSERT_TRUE(spinUntil([&] { return m_table->hasFocus(); })) << "the list does not take the keys";
    }

    UIWidgets::PATable* m_table = nullptr;
};

TEST_F(TheSceneListMoves, TheWheelAndTheArrowKeysStepTheSelectionOneRowAndKeepItInSight)
{
    withRunningEditor([&](ZephraClientGUI& gui) {
        openSceneScreen(gui);
        if (HasFatalFailure())
            return;
        EditorTest::wheel(gui, m_table, -1);
        ASSERT_TRUE(selects(gui, "A01")) << "one notch down selects " << selectedScene(gui);
        EditorTest::key(Qt::Key_Down);
        ASSERT_TRUE(selects(gui, "A02")) << "Down selects " << selectedScene(gui);
        EditorTest::key(Qt::Key_Up);
        ASSERT_TRUE(selects(gui, "A01")) << "Up selects " << selectedScene(gui);
        EditorTest::wheel(gui, m_table, 1);
        ASSERT_TRUE(selects(gui, "A00")) << "one notch up selects " << selectedScene(gui);

        // A15, where a scene list that never moved left the engineer storing into A05.
        for (int notch = 1; notch <= 15; ++notch) {
            EditorTest::wheel(gui, m_table, -1);
            const std::string expected = QStringLiteral("A%1").arg(notch, 2, 10, QLatin1Char('0')).toStdString();
            ASSERT_TRUE(selects(gui, expected.c_str())) << "notch " << notch << " selects " << selectedScene(gui);
        }
        EXPECT_TRUE(spinUntil([&] { return inSight(*m_table, 15); })) << "A15 is selected out of sight";
    });
}

TEST_F(TheSceneListMoves, ADragOnTheRowsScrollsTheListByTheDistanceDragged)
{
    // Rows the pointer moves, up (the list scrolls on) or down (back); in half rows, as a hand
    // moves it, the list following while the button is held.
    const struct {
        const char* name;
        int rows;
    } drags[] = { { "three rows up", -3 }, { "two rows down", 2 } };
    withRunningEditor([&](ZephraClientGUI& gui) {
        openSceneScreen(gui);
        if (HasFatalFailure())
            return;
        for (const auto& each : drags) {
            SCOPED_TRACE(each.name);
            ASSERT_TRUE(spinUntil([&] { return !m_table->isScrolling(); }));
            EditorTest::PointerDrag dragged(gui, m_table, m_table->rect().center());
            const int before = m_table->offsetValue();
            const int step = each.rows < 0 ? -kRowHeight / 2 : kRowHeight / 2;
            for (int half = 0; half < 2 * std::abs(each.rows); ++half)
                dragged.moveBy(QPoint(0, step));
            const int expected = before - each.rows * kRowHeight;
            EXPECT_TRUE(spinUntil([&] { return m_table->offsetValue() == expected; }))
                << "scrolled " << before - m_table->offsetValue() << " pixels for a drag of "
                << each.rows * kRowHeight;
            dragged.release();
        }
    });
}

} // namespace
