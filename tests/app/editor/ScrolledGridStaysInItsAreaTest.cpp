// A grid scrolled to show the selected source stays inside its own area on the whole editor: the
// Custom Fader Bank's source grid, scrolled down to a source low in the list, draws nothing over
// the tab keys above it.
#include "MainScreens.h"
#include "RunningEditor.h"
#include "UserInput.h"

#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Setting/view_SettingFaderBank.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientWindow.h"
#include "klib/KVariant.h"

#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

using namespace ZEPHRA;
using namespace EditorTest;

namespace {

const char* const kMixerMainSource = "/ConsoleSetup/FaderBank:0/MasterStrip:0/Source:0";

UIWidgets::PAButton* buttonOf(QWidget& view, const char* name)
{
    auto* button = view.findChild<UIWidgets::PAButton*>(QString::fromLatin1(name));
    EXPECT_NE(button, nullptr) << name;
    return button;
}

// What the screen shows where the widget lies, once the grid stands still.
QImage shownOver(ZephraClientGUI& gui, const View_SettingFaderBank& bank, const QWidget& widget)
{
    EXPECT_TRUE(spinUntil([&] { return !bank.gridArea()->isScrolling(); }));
    // The scene's pending updates reach its cache before the picture is taken.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    const QRect place(placeOf(gui, &widget, QPoint(0, 0)), placeOf(gui, &widget, widget.rect().bottomRight()));
    return screen(gui)->grab().toImage().copy(place);
}

TEST(ScrolledGridStaysInItsArea, TheCustomFaderBankGridScrolledToALowSourceLeavesTheTabKeysWhole)
{
    withRunningEditor([&](ZephraClientGUI& gui) {
        ASSERT_TRUE(screenSettled(gui));
        ASSERT_TRUE(activate(*gui.mainWindow()));
        gui.setParameterValue(kMixerMainSource, KVariant(ZephraChInfo(ZephraChInfo::kInput, 0).toId()));
        ASSERT_TRUE(openMainScreen(gui, { "SETUP", "View_SettingMenu", {} }));
        QWidget* menu = viewOf(gui, "View_SettingMenu");
        ASSERT_NE(menu, nullptr);
        UIWidgets::PAButton* entry = buttonOf(*menu, "CustomFaderBank");
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(spinUntil([&] { return entry->isVisible(); }));
        click(gui, entry);
        View_SettingFaderBank* bank = nullptr;
        ASSERT_TRUE(spinUntil([&] {
            bank = qobject_cast<View_SettingFaderBank*>(viewOf(gui, "View_SettingFaderBank"));
            return bank != nullptr && bank->isVisible() && bank->gridArea() != nullptr;
        }));
        UIWidgets::PAButton* mixer = buttonOf(*bank, "MixerMaster");
        ASSERT_NE(mixer, nullptr);
        // The tab bar, and its CUSTOM1 tab at its left end (a tab without a name of its own).
        QWidget* tabs = mixer->parentWidget();
        UIWidgets::PAButton* custom = nullptr;
        for (auto* tab : tabs->findChildren<UIWidgets::PAButton*>()) {
            if (tab->x() == 0)
                custom = tab;
        }
        ASSERT_NE(custom, nullptr);

        // The source in the first row: the grid stands at its top.
        click(gui, mixer);
        ASSERT_TRUE(spinUntil([&] { return bank->tab() == 0; }));
        const QImage unscrolled = shownOver(gui, *bank, *tabs);
        ASSERT_EQ(bank->gridArea()->offsetValue(), 0);

        // The monitor, in the grid's last rows: the grid scrolls down to it.
        gui.setParameterValue(kMixerMainSource, KVariant(ZephraChInfo(ZephraChInfo::kMonitor, 0).toId()));
        click(gui, custom);
        ASSERT_TRUE(spinUntil([&] { return bank->tab() == 1; }));
        click(gui, mixer);
        ASSERT_TRUE(spinUntil([&] { return bank->tab() == 0 && bank->gridArea()->offsetValue() > 0; }));
        EXPECT_TRUE(shownOver(gui, *bank, *tabs) == unscrolled) << "the grid's rows show over the tab keys";
    });
}

} // namespace
