/*
 * Checks the channel link screen, from the look of a single group number up to the switch to
 * another screen, against parameters that the tests write and read by address. Link groups and the
 * selected channel are set first, then open() registers and opens the screen, and presses or menu
 * entries act on it. A press changes the link flag, which can be read back at once, while the
 * buttons follow after deliver() has run. Checks on the screen after such a change therefore wait
 * in spinUntil() with deliver() inside the condition.
 */
#include "ChLinkScreenFixture.h"

#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Setting/util_ChLinkGroup.h"
#include "ZephraGUI/Setting/view_SettingChLink.h"
#include "ZephraGUI/Setting/view_SettingChLinkSet.h"
#include "ZephraGUI/Setting/widget_ChLinkIndicator.h"
#include "ZephraGUI/Setting/widget_ChLinkParamButton.h"
#include "ZephraGUI/Setting/widget_ChLinkSendButton.h"

#include <QApplication>
#include <QImage>
#include <QTest>

namespace ConsoleGUITest {
namespace {

    using ZEPHRA::View_SettingChLink;
    using ZEPHRA::Widget_ChLinkIndicator;
    using ZEPHRA::Widget_ChLinkParamButton;
    using ZEPHRA::Widget_ChLinkSendButton;
    using ZEPHRA::ZephraChInfo;

    // The number after Input is the link group and not a channel: a button built for group 3
    // addresses Input:3, so this is the EQ flag of group 1.
    const char* const kEQFlag = "/Mixing/ChannelLink:0/Input:1/EQ:0";
    const char* const kSelKeyMode = "/Volatile/HUI:0/SelKey:0/Mode:0";

    // Groups 1 to 9 map to the letters A to I, so 5 gives E. Group 0 still has a valid grey
    // colour, while -1 and 10, just outside the range, give an invalid QColor but share its empty
    // letter and off icon. A null colour in the table stands for that invalid result.
    TEST(ChLinkGroupLook, IdsOneToNineAreLettersIconsAndColoursOthersAreOff)
    {
        const struct {
            int32_t group;
            const char* letter;
            const char* icon;
            const char* colour;
        } cases[] = {
            { -1, "", ":/Setting/ChLink/fdr_icon_off", nullptr },
            { 0, "", ":/Setting/ChLink/fdr_icon_off", "#4d4d4d" },
            { 1, "A", ":/Setting/ChLink/fdr_icon_orange", "#ff9a00" },
            { 5, "E", ":/Setting/ChLink/fdr_icon_gray", "#bdebff" },
            { 9, "I", ":/Setting/ChLink/fdr_icon_orange2", "#ff6900" },
            { 10, "", ":/Setting/ChLink/fdr_icon_off", nullptr },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.group);
            EXPECT_EQ(ZEPHRA::ChLinkGroup::letter(c.group), QString::fromLatin1(c.letter));
            EXPECT_EQ(ZEPHRA::chLinkGroupIcon(c.group), QString::fromLatin1(c.icon));
            if (c.colour == nullptr)
                EXPECT_FALSE(ZEPHRA::chLinkGroupColour(c.group).isValid());
            else
                EXPECT_EQ(ZEPHRA::chLinkGroupColour(c.group), QColor(QString::fromLatin1(c.colour)));
        }
    }

    class ChLinkViewTest : public ChLinkScreenFixture {
    protected:
        // Both holders are registered before the screen opens, so that a press on the channel map
        // can open the second one later. The checks are EXPECT because a function that returns a
        // value cannot use ASSERT; a failed opening may return null, which callers test first.
        View_SettingChLink* open()
        {
            EXPECT_EQ(m_gui.registerViewHolder(&m_holder), 0);
            EXPECT_EQ(m_gui.registerViewHolder(&m_setHolder), 0);
            EXPECT_EQ(m_gui.open("View_SettingChLink"), 0);
            View_SettingChLink* view = m_holder.screen();
            if (view != nullptr)
                QApplication::setActiveWindow(view->window());
            return view;
        }
        // Searches by parameter index because the place in the list differs from it: place 12
        // holds index 11. The result is null when no button has the index.
        static Widget_ChLinkParamButton* parameterButton(View_SettingChLink& view, int32_t index)
        {
            for (Widget_ChLinkParamButton* button : view.parameterButtons()) {
                if (button->parameterIndex() == index)
                    return button;
            }
            return nullptr;
        }
        // A missing item counts as disabled, so a false result alone does not prove that the entry
        // exists. The test of the channel map expects true for the same items 1 and 2.
        static bool menuEnabled(View_SettingChLink& view, int index)
        {
            return view.contextMenu().item(index) != nullptr && view.contextMenu().item(index)->enabled != 0;
        }

        ScreenHolder<View_SettingChLink> m_holder { "View_SettingChLink" };
        ScreenHolder<ZEPHRA::View_SettingChLinkSet> m_setHolder { "View_SettingChLinkSet" };
    };

    TEST_F(ChLinkViewTest, FlagAddressesBlanksAndGroupsOutsideTheRange)
    {
        // Declared before the cells that take it as parent, so it is destroyed after them. A
        // QWidget deletes the children it still has, which must not happen to objects on the
        // stack.
        QWidget parent;
        Widget_ChLinkParamButton headAmp(0, 0, &parent, 3);
        EXPECT_EQ(headAmp.parameterName(1), QStringLiteral("/Mixing/ChannelLink:0/Input:3/HeadAmp:0/Gain:0"));
        EXPECT_TRUE(headAmp.isEnabled());
        Widget_ChLinkSendButton toMix(2, 0, 4, ZephraChInfo(ZephraChInfo::kMix, 4), &parent, 3);
        EXPECT_EQ(toMix.parameterName(1), QStringLiteral("/Mixing/ChannelLink:0/Input:3/ToMix/On:4"));
        EXPECT_EQ(toMix.size(), QSize(79, 39));

        Widget_ChLinkParamButton blank(2, 18, &parent, 3);
        Widget_ChLinkSendButton blankSend(2, 4, 0, ZephraChInfo(), &parent, 3);
        // The casts give the braced list one element type, without which the loop could not deduce
        // it. Both kinds of blank cell must have a single state and take no clicks.
        for (UIWidgets::PAButton* cell :
            { static_cast<UIWidgets::PAButton*>(&blank), static_cast<UIWidgets::PAButton*>(&blankSend) }) {
            EXPECT_EQ(cell->stateCount(), 1);
            EXPECT_FALSE(cell->isClickable());
        }
        EXPECT_LT(blank.writeLinkFlag(true), 0);

        // Group 10 lies just past the last group, so the button falls back to group 0, is disabled
        // and refuses the write with a negative result.
        Widget_ChLinkParamButton outside(2, 1, &parent, 10);
        EXPECT_FALSE(outside.isEnabled());
        EXPECT_EQ(outside.state(), 0);
        EXPECT_EQ(outside.linkGroup(), 0);
        EXPECT_LT(outside.writeLinkFlag(true), 0);
    }

    TEST_F(ChLinkViewTest, TheMapHoldsEveryGroupableChannelAndTheRightSideOfAPairHighlightsThePair)
    {
        // The last number in each entry is the group. Only number 0 of the stereo pair is put in
        // group 4, yet number 1 is selected below, so a current group of 4 shows that the pair is
        // treated as one.
        groupOnly({ { 1, 0, 4 }, { 0, 0, 4 } });
        select(ZephraChInfo::kStereoInput, 1);
        View_SettingChLink* view = open();
        ASSERT_NE(view, nullptr);
        QString title;
        view->title(title);
        EXPECT_EQ(title, QStringLiteral("CH LINK"));
        ASSERT_EQ(view->indicators().size(), 19u);
        // Indicators stand 12 pixels apart with 8 more after each eight: number 18 is at 34 + 18 *
        // 12 + 2 * 8 = 266. Number 16 is the stereo pair, which is why it is the one highlighted.
        EXPECT_EQ(view->indicators()[0]->pos(), QPoint(34, 27));
        EXPECT_EQ(view->indicators()[8]->pos(), QPoint(34 + 96 + 8, 27));
        EXPECT_EQ(view->indicators()[16]->pos(), QPoint(34 + 192 + 16, 27));
        EXPECT_EQ(view->indicators()[18]->pos(), QPoint(34 + 216 + 16, 27));
        EXPECT_EQ(view->parameterButtons().size(), 22u);
        EXPECT_EQ(view->parameterButtons()[12]->pos(), QPoint(55 + 63, 189 + 42));
        EXPECT_EQ(view->parameterButtons()[12]->parameterIndex(), 11);

        EXPECT_TRUE(view->indicators()[16]->isSelected());
        EXPECT_FALSE(view->indicators()[0]->isSelected());
        EXPECT_EQ(view->currentGroup(), 4);
        EXPECT_TRUE(parameterButton(*view, 2)->isEnabled());
        EXPECT_TRUE(menuEnabled(*view, 1));
        EXPECT_TRUE(menuEnabled(*view, 2));
        // FX 1-2, MIX 1-6, MATRIX 1-2; the rest are blank cells.
        int32_t live = 0;
        // Counts the cells with a real send behind them: 2 + 6 + 2 gives the expected 10.
        for (Widget_ChLinkSendButton* button : view->sendButtons())
            live += button->sendKeyIndex() != ZEPHRA::ChLinkGroup::kBlankSend ? 1 : 0;
        EXPECT_EQ(live, 10);
    }

    TEST_F(ChLinkViewTest, AMixBusLeavesNoGroupAndAGroupChangeElsewhereReachesTheButtons)
    {
        groupOnly({ { 0, kEQGroupFirst, 1 }, { 0, kEQGroupSecond, 1 } });
        select(ZephraChInfo::kInput, kEQGroupSecond);
        View_SettingChLink* view = open();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->currentGroup(), 1);

        select(ZephraChInfo::kMix, 1);
        EXPECT_EQ(view->currentGroup(), 0);
        for (Widget_ChLinkParamButton* button : view->parameterButtons())
            EXPECT_FALSE(button->isEnabled());
        for (Widget_ChLinkSendButton* button : view->sendButtons())
            EXPECT_FALSE(button->isEnabled());
        EXPECT_FALSE(menuEnabled(*view, 1));
        EXPECT_FALSE(menuEnabled(*view, 2));
        // The group box stands above the backgrounds and shows the off icon without a letter.
        auto* box = view->findChild<QWidget*>(QStringLiteral("GroupBox"));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->geometry(), QRect(668, 332, 76, 75));
        // The grab draws the box with its own children and leaves out siblings lying over it.
        // Column 38 is the middle of the 76 pixel width.
        const QImage shown = box->grab().toImage();
        EXPECT_EQ(shown.pixelColor(38, 60), QColor(Qt::black));

        select(ZephraChInfo::kInput, kEQGroupSecond);
        EXPECT_EQ(view->currentGroup(), 1);
        // A recall or another console moves the selected channel's group.
        groupOnly({ { 0, kEQGroupFirst, 6 }, { 0, kEQGroupSecond, 6 } });
        // Nothing is pressed here, so the new group can reach the screen only through delivery.
        // The button must then address Input:6 instead of Input:1, or a later press would change
        // the flags of the old group.
        EXPECT_TRUE(TestConsoleGUI::spinUntil([&] {
            deliver();
            return view->currentGroup() == 6;
        }));
        EXPECT_EQ(parameterButton(*view, 2)->parameterName(1), QStringLiteral("/Mixing/ChannelLink:0/Input:6/EQ:0"));
    }

    TEST_F(ChLinkViewTest, AParameterPressAsksTheEngineAndTheButtonFollowsTheModel)
    {
        groupOnly({ { 0, kEQGroupFirst, 1 }, { 0, kEQGroupSecond, 1 } });
        write(kEQFlag, KVariant(uint32_t { 1 }));
        select(ZephraChInfo::kInput, kEQGroupFirst);
        View_SettingChLink* view = open();
        ASSERT_NE(view, nullptr);
        Widget_ChLinkParamButton* eq = parameterButton(*view, 2);
        ASSERT_NE(eq, nullptr);
        EXPECT_EQ(eq->state(), 1);
        QTest::mouseClick(eq, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        // The flag is read without waiting because the press writes it directly. The button state
        // comes back through the model, and the wait below lets it reach 0 before the second click
        // turns the flag on again.
        EXPECT_EQ(read(kEQFlag), 0);
        EXPECT_TRUE(TestConsoleGUI::spinUntil([&] {
            deliver();
            return eq->state() == 0;
        }));
        QTest::mouseClick(eq, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        EXPECT_EQ(read(kEQFlag), 1);
    }

    TEST_F(ChLinkViewTest, SetAllAndClearAllSwitchEveryFlagOfTheGroup)
    {
        groupOnly({ { 0, kEQGroupFirst, 1 }, { 0, kEQGroupSecond, 1 } });
        select(ZephraChInfo::kInput, kEQGroupFirst);
        View_SettingChLink* view = open();
        ASSERT_NE(view, nullptr);
        const char* const flags[] = { kEQFlag, "/Mixing/ChannelLink:0/Input:1/Delay:0",
            "/Mixing/ChannelLink:0/Input:1/ToMix/On:5", "/Mixing/ChannelLink:0/Input:1/ToFX/On:1" };
        // Item 2 clears and item 1 sets. Clearing first makes sure that the ones read afterwards
        // come from the set entry and were not there before. The four addresses cover two
        // parameters, a MIX send and an FX send.
        emit view->contextMenu().item(2)->invoke();
        for (const char* flag : flags)
            EXPECT_EQ(read(flag), 0) << flag;
        emit view->contextMenu().item(1)->invoke();
        for (const char* flag : flags)
            EXPECT_EQ(read(flag), 1) << flag;
        EXPECT_TRUE(TestConsoleGUI::spinUntil([&] {
            deliver();
            return view->sendButtons().back()->isEnabled() && parameterButton(*view, 16)->state() == 1;
        }));
        emit view->contextMenu().item(2)->invoke();
        for (const char* flag : flags)
            EXPECT_EQ(read(flag), 0) << flag;
        write(kEQFlag, KVariant(uint32_t { 1 }));
    }

    TEST_F(ChLinkViewTest, TheChannelMapOpensChLinkSetAndTheSelKeyModeFollowsTheOpening)
    {
        // Starting from 0 proves that the 1 read after opening was written by the screen. The mode
        // must return to 0 when the second screen takes over.
        write(kSelKeyMode, KVariant(uint32_t { 0 }));
        View_SettingChLink* view = open();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(read(kSelKeyMode), 1);
        auto* channelMap = view->findChild<UIWidgets::PAButton*>(QStringLiteral("Input Ch Button"));
        ASSERT_NE(channelMap, nullptr);
        QTest::mouseClick(channelMap, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        EXPECT_TRUE(TestConsoleGUI::spinUntil(
            [&] { return m_gui.shown("LayerService") == QStringLiteral("View_SettingChLinkSet"); }));
        ASSERT_NE(m_setHolder.screen(), nullptr);
        // The second screen remembers where it was opened from, so the name stored here has to
        // match the one the first screen is registered under.
        EXPECT_EQ(m_setHolder.screen()->storedReturnPath(), QStringList { QStringLiteral("View_SettingChLink") });
        EXPECT_EQ(read(kSelKeyMode), 0);
    }

} // namespace
} // namespace ConsoleGUITest
