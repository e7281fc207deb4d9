/*
 * Finds channel strips and CH VIEW in the running editor and clicks them for the tests. The
 * lookups and state checks read the GUI or its parameters anew on each call, so spinUntil can poll
 * them. The click sequence waits first for the opened view, then for a usable close button, and
 * last for an empty layer.
 */
#include "ChViewSteps.h"

#include "RunningEditor.h"
#include "UserInput.h"

#include "UI/GUISystem/gui_ViewLayer.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Common/widget_ChNamePlate.h"
#include "editor/Widget_EditorChStrip.h"
#include "editor/ZephraClientGUI.h"
#include "klib/KVariant.h"

#include <QApplication>

#include <gtest/gtest.h>

using namespace ZEPHRA;

namespace EditorTest {

const char* const kSelectedChannel = "/ConsoleSetup/Common:0/SelectedCH:0";

QString onPath(int32_t number)
{
    return QStringLiteral("/Mixing/InputChannel:%1/Fader:0/On:0").arg(number);
}

Widget_EditorChStrip* editorStrip(int32_t channel)
{
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* each = qobject_cast<Widget_EditorChStrip*>(widget);
        if (each != nullptr && each->isVisible() && each->channel() == ZephraChInfo(ZephraChInfo::kInput, channel))
            return each;
    }
    return nullptr;
}

ZephraChInfo selectedChannel(ZephraClientGUI& gui)
{
    return ZephraChInfo(static_cast<uint32_t>(gui.getParameterValue(kSelectedChannel).getInteger()));
}

// Needs both the layer's current view and a visible widget, so it is not the opposite of
// chViewClosed: with the view current but hidden, both return false.
bool chViewShown(ZephraClientGUI& gui)
{
    QWidget* chView = viewOf(gui, "View_ChView");
    return gui.layer("LayerChView").currentView() == "View_ChView" && chView != nullptr && chView->isVisible();
}

bool chViewClosed(ZephraClientGUI& gui)
{
    return gui.layer("LayerChView").currentView().isEmpty();
}

UIWidgets::PAButton* chViewClose(ZephraClientGUI& gui)
{
    QWidget* chView = viewOf(gui, "View_ChView");
    return chView != nullptr ? chView->findChild<UIWidgets::PAButton*>(QStringLiteral("Close")) : nullptr;
}

// A failed ASSERT returns from this function alone, so a caller has to check HasFatalFailure
// before going on.
void clickOpensChViewThenClose(ZephraClientGUI& gui, Widget_ChNamePlate& plate)
{
    click(gui, &plate);
    ASSERT_TRUE(spinUntil([&] { return chViewShown(gui); }))
        << "a click on the selected channel's name plate opens no CH VIEW";
    UIWidgets::PAButton* close = chViewClose(gui);
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(spinUntil([&] { return close->isVisible() && close->isEnabled(); }));
    click(gui, close);
    ASSERT_TRUE(spinUntil([&] { return chViewClosed(gui); })) << "the × leaves CH VIEW open";
}

} // namespace EditorTest
