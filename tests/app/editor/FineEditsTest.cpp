// Fine edits on the whole editor: one wheel notch or one Up/Down is one encoder step of the
// focused parameter as its expression defines it, and the delay page's entry page takes a typed
// time.
#include "DialogScript.h"
#include "UserInput.h"
#include "MainScreens.h"
#include "RunningEditor.h"

#include "UI/GUISystem/gui_View.h"
#include "UI/GUISystem/gui_ViewHolder.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Common/view_KeyboardDelayTime.h"
#include "ZephraGUI/Common/widget_FocusableLabel.h"
#include "ZephraGUI/Common/widget_LineEdit.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientWindow.h"
#include "klib/KVariant.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

using namespace ZEPHRA;
using EditorTest::spinUntil;
using EditorTest::withRunningEditor;

namespace {

const char* const kSelectedChannel = "/ConsoleSetup/Common:0/SelectedCH:0";
const char* const kDelay = "/Mixing/InputChannel:0/Delay:0/Time:0";

Widget_FocusableLabel* delayField(ZephraClientGUI& gui, const char* unit)
{
    QWidget* page = EditorTest::viewOf(gui, "View_SelChDelay");
    return page != nullptr
        ? page->findChild<Widget_FocusableLabel*>(QStringLiteral("FLabel0") + QString::fromLatin1(unit))
        : nullptr;
}

bool openDelayPage(ZephraClientGUI& gui)
{
    gui.setParameterValue(kSelectedChannel, KVariant(ZephraChInfo(ZephraChInfo::kInput, 0).toId()));
    return EditorTest::screenSettled(gui) && EditorTest::activate(*gui.mainWindow())
        && EditorTest::openMainScreen(gui, { "DELAY", "View_SelChDelay", {} });
}

// One wheel notch or one arrow key on a focused delay field: one step of that field's unit as its
// expression defines it (Shift the other kind of step), from 12.345 ms (592.56 samples at 48 kHz,
// 0.37 frames at 30 fps, 4.24 m, 13.9 ft).
struct FineStep {
    const char* field;
    const char* input;
    int notches; // wheel notches, or +1 Up / -1 Down
    bool shift;
    int32_t expected;
};

const FineStep kFineSteps[] = {
    { "DelayMS", "wheel", 1, false, 13000 }, // to the next whole millisecond
    { "DelayMS", "wheel", -1, false, 12000 },
    { "DelayMS", "wheel", 1, true, 12346 }, // one microsecond, the parameter's own step
    { "DelayMS", "key", 1, false, 13000 },
    { "DelayMS", "key", -1, false, 12000 },
    { "DelaySample", "wheel", 1, false, 12375 }, // 594 samples
    { "DelaySample", "key", -1, false, 12333 }, // 592 samples
    { "DelaySample", "wheel", 1, true, 14583 }, // 600 + 100 samples
    { "DelayFrame", "wheel", 1, false, 33340 }, // the first whole frame
    { "DelayMeter", "wheel", 1, false, 14552 }, // 5 m
    { "DelayFeet", "key", 1, false, 13306 }, // 15 ft
};

TEST(FineEdits, OneNotchOrArrowKeyIsOneStepOfTheFocusedDelayUnit)
{
    withRunningEditor([&](ZephraClientGUI& gui) {
        gui.setParameterValue("/ConsoleSetup/Preference:0/Delay:0/Frame:0", KVariant(int32_t(0)));
        ASSERT_TRUE(openDelayPage(gui));
        for (const FineStep& row : kFineSteps) {
            Widget_FocusableLabel* field = delayField(gui, row.field);
            ASSERT_NE(field, nullptr) << row.field;
            gui.setParameterValue(kDelay, KVariant(uint32_t(12345)));
            if (!field->hasFocus())
                EditorTest::click(gui, field);
            ASSERT_TRUE(spinUntil([&] { return field->hasFocus(); })) << row.field << " takes no focus";
            ASSERT_TRUE(spinUntil([&] { return gui.getParameterValue(kDelay).getInteger() == 12345; }));
            const Qt::KeyboardModifiers modifiers = row.shift ? Qt::ShiftModifier : Qt::NoModifier;
            if (std::string(row.input) == "wheel")
                EditorTest::wheel(gui, field, row.notches, modifiers);
            else
                EditorTest::key(row.notches > 0 ? Qt::Key_Up : Qt::Key_Down, modifiers);
            EXPECT_TRUE(spinUntil([&] { return gui.getParameterValue(kDelay).getInteger() == row.expected; }))
                << row.field << ", " << row.input << " " << row.notches << (row.shift ? " with Shift" : "")
                << ": " << gui.getParameterValue(kDelay).getInteger() << " us, not " << row.expected;
        }
    });
}

// The second tap on a focused field opens the delay-time entry page in the field's unit; a
// typed 1.5 ms is 1.5 ms.
TEST(FineEdits, ATypedTimeOnTheEntryPageOfTheDelayPageSetsItExactly)
{
    withRunningEditor([&](ZephraClientGUI& gui) {
        ASSERT_TRUE(openDelayPage(gui));
        Widget_FocusableLabel* field = delayField(gui, "DelayMS");
        ASSERT_NE(field, nullptr);
        gui.setParameterValue(kDelay, KVariant(uint32_t(12345)));
        EditorTest::click(gui, field);
        ASSERT_TRUE(spinUntil([&] { return field->hasFocus(); }));
        EditorTest::click(gui, field);
        ASSERT_TRUE(spinUntil([&] { return gui.layer("LayerIncoming").currentView() == "View_KeyboardDelayTime"; }))
            << "the second tap opened no entry page";
        auto* page = qobject_cast<View_KeyboardDelayTime*>(EditorTest::viewOf(gui, "View_KeyboardDelayTime"));
        ASSERT_NE(page, nullptr);
        Widget_LineEdit* text = page->textBox();
        ASSERT_NE(text, nullptr);
        ASSERT_TRUE(spinUntil([&] { return text->hasFocusWithin(); })) << "the entry page's text box takes no keys";
        EXPECT_EQ(text->text(), QStringLiteral("12.34"));
        EditorTest::key(Qt::Key_A, Qt::ControlModifier);
        for (Qt::Key key : { Qt::Key_1, Qt::Key_Period, Qt::Key_5 })
            EditorTest::key(key);
        EXPECT_EQ(text->text(), QStringLiteral("1.5"));
        EditorTest::key(Qt::Key_Return);
        EXPECT_TRUE(spinUntil([&] { return gui.getParameterValue(kDelay).getInteger() == 1500; }))
            << "typed 1.5 ms set " << gui.getParameterValue(kDelay).getInteger() << " us";
        EXPECT_TRUE(spinUntil([&] { return gui.layer("LayerIncoming").currentView().isEmpty(); }));
    });
}

} // namespace
