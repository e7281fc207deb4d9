/*
 * Exercises the channel-link setup screen by selecting channel buttons, pressing its commands and
 * reading the resulting group numbers from the model. groupOnly() sets the starting groups,
 * sometimes while the screen is already open, and its deliver() brings them to the buttons before
 * the next click. Selection belongs to the view and grouping to the model, so the tests check both
 * after a command.
 */
#include "ChLinkScreenFixture.h"

#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Setting/view_SettingChLinkSet.h"
#include "ZephraGUI/Setting/widget_ChLinkSetButton.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <vector>

namespace ConsoleGUITest {
namespace {

    using ZEPHRA::View_SettingChLinkSet;
    using ZEPHRA::Widget_ChLinkSetButton;
    using ZEPHRA::ZephraChInfo;

    class ChLinkSetViewTest : public ChLinkScreenFixture {
    protected:
        View_SettingChLinkSet* open()
        {
            EXPECT_EQ(m_gui.registerViewHolder(&m_holder), 0);
            EXPECT_EQ(m_gui.open("View_SettingChLinkSet"), 0);
            View_SettingChLinkSet* view = m_holder.screen();
            if (view != nullptr)
                QApplication::setActiveWindow(view->window());
            return view;
        }
        void click(QWidget* widget)
        {
            // A null widget fails here, so press() with an unknown command name is reported
            // instead of crashing.
            ASSERT_NE(widget, nullptr);
            QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        }
        void press(View_SettingChLinkSet& view, const char* command)
        {
            click(view.findChild<UIWidgets::PAButton*>(QString::fromLatin1(command)));
        }
        // A button that does not exist counts as not enabled.
        static bool enabled(View_SettingChLinkSet& view, const char* command)
        {
            auto* button = view.findChild<UIWidgets::PAButton*>(QString::fromLatin1(command));
            return button != nullptr && button->isEnabled();
        }
        // The input channels' groups from the model.
        std::vector<int32_t> inputGroups(int32_t count)
        {
            std::vector<int32_t> groups;
            for (int32_t i = 0; i < count; ++i)
                groups.push_back(groupOf(ZephraChInfo::kInput, i));
            return groups;
        }

        ScreenHolder<View_SettingChLinkSet> m_holder { "View_SettingChLinkSet" };
    };

    TEST_F(ChLinkSetViewTest, NineteenButtonsInRowsOfEightAndEveryOpeningStartsUnselected)
    {
        groupOnly({});
        View_SettingChLinkSet* view = open();
        ASSERT_NE(view, nullptr);
        const auto& buttons = view->channelButtons();
        ASSERT_EQ(buttons.size(), 19u);
        EXPECT_EQ(buttons[0]->pos(), QPoint(77, 149));
        // Columns are 82 apart and rows 70. Index 15 is row 1, column 7, which gives x = 77 + 574
        // = 651 and y = 219.
        EXPECT_EQ(buttons[15]->pos(), QPoint(77 + 7 * 82, 149 + 70));
        EXPECT_EQ(buttons[16]->pos(), QPoint(77, 149 + 140));
        EXPECT_EQ(buttons[16]->kindIndex(), 1);
        EXPECT_EQ(buttons[18]->pos(), QPoint(77 + 2 * 82, 149 + 140));
        // The channel number counts single channels, so this button stands for the pair whose left
        // channel is 2.
        EXPECT_EQ(buttons[18]->channel().getKind(), ZephraChInfo::kFxReturn);
        EXPECT_EQ(buttons[18]->channel().getNumber(), 2);
        click(buttons[3]);
        EXPECT_EQ(view->selectedCount(), 1);
        // One ungrouped channel can be neither linked nor unlinked, but it can be unselected.
        EXPECT_FALSE(enabled(*view, "Link"));
        EXPECT_FALSE(enabled(*view, "Unlink"));
        EXPECT_TRUE(enabled(*view, "Unselect All"));
        ASSERT_EQ(view->eventRefresh(), 0);
        EXPECT_EQ(view->selectedCount(), 0);
        EXPECT_FALSE(enabled(*view, "Unselect All"));
        // Groups -1 and 10 are refused with a negative result, and the channel's group in the
        // model stays 0.
        EXPECT_LT(buttons[3]->setLinkGroup(-1), 0);
        EXPECT_LT(buttons[3]->setLinkGroup(10), 0);
        EXPECT_EQ(groupOf(ZephraChInfo::kInput, 3), 0);
    }

    TEST_F(ChLinkSetViewTest, LinkAndUnlinkScenarios)
    {
        View_SettingChLinkSet* view = open();
        ASSERT_NE(view, nullptr);
        const auto& buttons = view->channelButtons();

        // Linking CH 1 and CH 2 with no group gives both group 1 (A, orange).
        groupOnly({});
        click(buttons[0]);
        click(buttons[1]);
        EXPECT_TRUE(enabled(*view, "Link"));
        press(*view, "Link");
        EXPECT_EQ(inputGroups(3), (std::vector<int32_t> { 1, 1, 0 }));
        EXPECT_EQ(view->selectedCount(), 0);
        // The button's colour follows the model's change, which has to be delivered before the
        // face is grabbed.
        deliver();
        const QImage face = buttons[0]->grab().toImage();
        EXPECT_EQ(face.pixelColor(10, 46), QColor(QStringLiteral("#ff9a00")));

        // CH 3 joins CH 1's group 2.
        groupOnly({ { 0, 0, 2 }, { 0, 1, 2 } });
        // The ungrouped channel is clicked first, yet the result is group 2: an existing group
        // wins over making a new one.
        click(buttons[2]);
        click(buttons[0]);
        EXPECT_TRUE(buttons[1]->isSelected()) << "a member selects its group";
        press(*view, "Link");
        EXPECT_EQ(inputGroups(3), (std::vector<int32_t> { 2, 2, 2 }));

        // Two groups selected join the first; group 2 is free for the next new group.
        groupOnly({ { 0, 0, 1 }, { 0, 1, 1 }, { 0, 4, 2 }, { 0, 5, 2 } });
        // Each click selects a whole group: channels 0 and 1, then 4 and 5, four in all. Link
        // moves them all to group 1.
        click(buttons[0]);
        click(buttons[4]);
        EXPECT_EQ(view->selectedCount(), 4);
        press(*view, "Link");
        EXPECT_EQ(inputGroups(6), (std::vector<int32_t> { 1, 1, 0, 0, 1, 1 }));
        // Group 1 is in use and 2 has just been emptied, so the new group takes 2.
        click(buttons[8]);
        click(buttons[9]);
        press(*view, "Link");
        EXPECT_EQ(groupOf(ZephraChInfo::kInput, 8), 2);

        // Unselecting one member of a pair dissolves the pair.
        groupOnly({ { 0, 0, 3 }, { 0, 1, 3 } });
        click(buttons[0]);
        EXPECT_EQ(view->selectedCount(), 2);
        EXPECT_TRUE(enabled(*view, "Unlink"));
        // The first click selected both members. Taking channel 1 out would leave a group of one,
        // so both go to 0.
        click(buttons[1]);
        EXPECT_EQ(inputGroups(2), (std::vector<int32_t> { 0, 0 }));
        EXPECT_EQ(view->selectedCount(), 0);

        // Unlink takes the selected group out and leaves the others.
        groupOnly({ { 0, 0, 3 }, { 0, 1, 3 }, { 0, 2, 3 }, { 1, 0, 4 }, { 2, 2, 4 } });
        click(buttons[16]);
        EXPECT_TRUE(buttons[18]->isSelected());
        press(*view, "Unlink");
        EXPECT_EQ(inputGroups(3), (std::vector<int32_t> { 3, 3, 3 }));
        EXPECT_EQ(groupOf(ZephraChInfo::kStereoInput, 0), 0);
        EXPECT_EQ(groupOf(ZephraChInfo::kFxReturn, 2), 0);

        // "Select All" with everything selected unselects everything.
        press(*view, "Select All");
        // All 19 are selected although the inputs in group 3 are still linked.
        EXPECT_EQ(view->selectedCount(), 19);
        press(*view, "Select All");
        EXPECT_EQ(view->selectedCount(), 0);
    }

} // namespace
} // namespace ConsoleGUITest
