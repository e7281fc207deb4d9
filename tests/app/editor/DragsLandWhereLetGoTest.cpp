// Every control that follows a drag ends it where the same drag made slowly ends, whatever the
// speed and the size of the pointer's steps: a drag made after the control took the press, one
// of two quick 50-pixel moves and one of three quick moves end on the same value. Drags are made
// with the mouse at the controls' on-screen places in the whole editor.
#include "MainScreens.h"
#include "RunningEditor.h"
#include "UserInput.h"

#include "UI/GUISystem/gui_PAWidget.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Main/SelCh/view_SelChEQ.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientWindow.h"
#include "klib/KVariant.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

using namespace ZEPHRA;
using namespace EditorTest;

namespace {

// A control as the user drags it: the screen it is on, the widget that holds its value and the
// part the pointer takes, the value's slot and one pixel of the drag's way.
struct DragControl {
    const char* name;
    const char* testName;
    ZephraChInfo channel;
    const char* view;
    std::function<UIWidgets::PAWidget*(ZephraClientGUI&)> owner;
    std::function<UIWidgets::PAWidget*(UIWidgets::PAWidget&)> grip;
    uint32_t slot;
    QPoint toward;
};

// ctest names the cases by the control.
void PrintTo(const DragControl& control, std::ostream* out)
{
    *out << control.name;
}

UIWidgets::PAWidget* chEQ(ZephraClientGUI& gui)
{
    return qobject_cast<View_SelChEQ*>(viewOf(gui, "View_SelChEQ"));
}

// A band fader of the graphic EQ holds its own gain.
UIWidgets::PAWidget* geqBand(ZephraClientGUI& gui)
{
    QWidget* view = viewOf(gui, "View_SelChGEQ");
    return view != nullptr ? view->findChild<UIWidgets::PAWidget*>(QStringLiteral("SliderFader05")) : nullptr;
}

const ZephraChInfo kInput1(ZephraChInfo::kInput, 0);
constexpr uint32_t kBandLMFrequency = 17;
constexpr uint32_t kBandLMGain = 18;

const std::vector<DragControl>& controls()
{
    static const std::vector<DragControl> rows {
        { "CH EQ band LM, gain", "ChEqBandGain", kInput1, "View_SelChEQ", chEQ,
            [](UIWidgets::PAWidget& owner) {
                return static_cast<View_SelChEQ&>(owner).handle(View_SelChEQ::HandleLM);
            },
            kBandLMGain, QPoint(0, -1) },
        { "CH EQ band LM, frequency", "ChEqBandFrequency", kInput1, "View_SelChEQ", chEQ,
            [](UIWidgets::PAWidget& owner) {
                return static_cast<View_SelChEQ&>(owner).handle(View_SelChEQ::HandleLM);
            },
            kBandLMFrequency, QPoint(1, 0) },
        { "GEQ band 5 of MIX 1", "GeqBand", ZephraChInfo(ZephraChInfo::kMix, 0), "View_SelChGEQ", geqBand,
            [](UIWidgets::PAWidget& owner) { return &owner; }, 0, QPoint(0, -1) },
    };
    return rows;
}

// Each drag runs 100 pixels.
const struct {
    const char* name;
    bool afterTheTake;
    QVector<int> steps;
} kDrags[] = {
    { "slowly", true, QVector<int>(10, 10) },
    { "in two quick moves", false, { 50, 50 } },
    { "in three quick moves", false, { 34, 33, 33 } },
};

// Each control in an editor of its own: a drag leaves nothing behind for the next.
class DragsLandWhereLetGoTest : public ::testing::TestWithParam<DragControl> {};

TEST_P(DragsLandWhereLetGoTest, AQuickDragEndsWhereASlowOneDoes)
{
    const DragControl& control = GetParam();
    withRunningEditor([&](ZephraClientGUI& gui) {
        ASSERT_TRUE(screenSettled(gui));
        ASSERT_TRUE(activate(*gui.mainWindow()));
        ASSERT_EQ(gui.setParameterValue("/ConsoleSetup/Common:0/SelectedCH:0", KVariant(control.channel.toId())), 0);
        ASSERT_TRUE(openMainScreen(gui, MainScreen { control.name, control.view, {} }));
        UIWidgets::PAWidget* owner = nullptr;
        UIWidgets::PAWidget* grip = nullptr;
        ASSERT_TRUE(spinUntil([&] {
            owner = control.owner(gui);
            grip = owner != nullptr ? control.grip(*owner) : nullptr;
            return grip != nullptr && grip->isVisible() && grip->isEnabled();
        }));
        const KVariant before = owner->parameterValue(control.slot);
        ASSERT_TRUE(before.isValid());
        const QPoint gripAt = grip->pos();
        KVariant slowEnd;
        for (const auto& each : kDrags) {
            SCOPED_TRACE(each.name);
            ASSERT_EQ(owner->setParameterValue(before, control.slot), 0);
            ASSERT_TRUE(spinUntil([&] { return owner->parameterValue(control.slot) == before && grip->pos() == gripAt; }));
            PointerDrag dragged(gui, grip, grip->rect().center());
            if (each.afterTheTake)
                ASSERT_TRUE(spinUntil([&] { return grip->isHandled(); })) << "the press never takes the control";
            for (const int pixels : each.steps)
                dragged.moveBy(control.toward * pixels);
            dragged.release();
            ASSERT_TRUE(spinUntil([&] { return !grip->isHandled(); }));
            const KVariant end = owner->parameterValue(control.slot);
            if (each.afterTheTake) {
                EXPECT_FALSE(end == before) << "a slow drag leaves the value";
                slowEnd = end;
            } else {
                EXPECT_EQ(end, slowEnd) << "ends at " << end.getInteger() << ", a slow drag at "
                                        << slowEnd.getInteger();
            }
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Controls, DragsLandWhereLetGoTest, ::testing::ValuesIn(controls()),
    [](const ::testing::TestParamInfo<DragControl>& info) { return std::string(info.param.testName); });

} // namespace
