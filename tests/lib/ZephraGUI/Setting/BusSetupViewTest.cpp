/*
 * Runs the bus setup screen over the fixture's model and checks that its buttons and the bus
 * parameters follow each other in both directions. A test writes the starting parameters, opens
 * the screen by name through its holder, then clicks buttons by tag or writes parameters as an
 * outside change would. Every click is followed by deliver(), and a direct write to an open screen
 * needs the same call before the buttons are checked.
 */
#include "ChLinkScreenFixture.h"

#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Setting/view_SettingBus.h"
#include "ZephraGUI/ZephraGUIUtil.h"

#include <QApplication>
#include <QTest>

#include <string>

namespace ConsoleGUITest {
namespace {

    using ZEPHRA::View_SettingBus;

    const char* const kMix0SendPoint = "/Mixing/Mix:0/SendPoint:0/Pre:0";
    const char* const kMix0BusType = "/Mixing/Mix:0/BusType:0";

    class BusSetupViewTest : public ChLinkScreenFixture {
    protected:
        View_SettingBus* open()
        {
            // The holder has to be registered before the open call, because it creates the view
            // asked for by that name.
            EXPECT_EQ(m_gui.registerViewHolder(&m_holder), 0);
            EXPECT_EQ(m_gui.open("View_SettingBus"), 0);
            View_SettingBus* view = m_holder.screen();
            if (view != nullptr)
                QApplication::setActiveWindow(view->window());
            return view;
        }
        static UIWidgets::PAButton* button(View_SettingBus& view, int32_t tag)
        {
            // Null when the tag is not found and also when the widget is not a PAButton.
            return qobject_cast<UIWidgets::PAButton*>(view.findChildByTag(tag, -1));
        }
        // Returns void so that ASSERT_NE can be used; a missing button ends this helper but not
        // the calling test.
        void click(View_SettingBus& view, int32_t tag)
        {
            UIWidgets::PAButton* target = button(view, tag);
            ASSERT_NE(target, nullptr) << tag;
            QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
            deliver();
        }
        std::string text(const char* path)
        {
            return ZEPHRA::ZephraGUIUtil::textOfValue(m_gui.getParameterValue(QString::fromLatin1(path))).toStdString();
        }
        // The left bus of a pair carries 128 and the right one 1, so pairing Mix 0 writes 128 to
        // Mix:0 and 1 to Mix:1. Unpairing writes 0 to both.
        void pairBuses(const char* collection, int32_t left, bool paired)
        {
            const std::string base = std::string("/Mixing/") + collection + ":";
            write(base + std::to_string(left) + "/Signal:0/Relation:0", KVariant(uint32_t(paired ? 128 : 0)));
            write(base + std::to_string(left + 1) + "/Signal:0/Relation:0", KVariant(uint32_t(paired ? 1 : 0)));
            deliver();
        }
        void lit(View_SettingBus& view, std::initializer_list<int32_t> on, std::initializer_list<int32_t> off)
        {
            for (int32_t tag : on)
                EXPECT_EQ(button(view, tag)->state(), 1) << tag;
            for (int32_t tag : off)
                EXPECT_EQ(button(view, tag)->state(), 0) << tag;
        }

        ScreenHolder<View_SettingBus> m_holder { "View_SettingBus" };
    };

    TEST_F(BusSetupViewTest, StereoOfAStereoPairChangesNothingAndTheMatrixRowHasNoFixed)
    {
        pairBuses("Mix", 0, true);
        View_SettingBus* view = open();
        ASSERT_NE(view, nullptr);
        QString title;
        view->title(title);
        EXPECT_EQ(title, QStringLiteral("BUS SETUP"));
        // For the first pair, tag 2 is Stereo, 6 is Mono x2 and 14 is LINK; the second pair uses
        // 3, 7 and 15.
        lit(*view, { 2 }, { 6 });
        EXPECT_TRUE(button(*view, 14)->isEnabled());
        click(*view, 2);
        lit(*view, { 2 }, { 6 });
        EXPECT_NE(read("/Mixing/Mix:0/Signal:0/Relation:0"), 0);
        // The choices of one row lie six tags apart, as in 26, 32, 38. The matrix row has its Pre
        // Fader at 36, so a Fixed button would be tag 42.
        EXPECT_EQ(view->findChildByTag(42, -1), nullptr);
        EXPECT_EQ(button(*view, 36)->geometry(), QRect(457, 304, 102, 42));

        // Mono x2 splits the pair; its LINK goes dark.
        click(*view, 6);
        EXPECT_EQ(read("/Mixing/Mix:0/Signal:0/Relation:0"), 0);
        lit(*view, { 6 }, { 2 });
        EXPECT_FALSE(button(*view, 14)->isEnabled());
    }

    TEST_F(BusSetupViewTest, FixedHidesTheLinkAndPreEQWritesVariAndShowsItAgain)
    {
        pairBuses("Mix", 0, true);
        write(kMix0BusType, KVariant("VARI", 16));
        // Starting from 0 makes a later write visible: the value must still be 0 after Fixed and
        // 50 after Pre EQ.
        write(kMix0SendPoint, KVariant(uint8_t { 0 }));
        View_SettingBus* view = open();
        ASSERT_NE(view, nullptr);
        lit(*view, {}, { 38 });
        EXPECT_TRUE(button(*view, 14)->isVisible());

        click(*view, 38);
        EXPECT_EQ(text(kMix0BusType), "FIXED");
        EXPECT_EQ(read(kMix0SendPoint), 0) << "Fixed writes no send point";
        EXPECT_EQ(view->sendPointState(ZEPHRA::ZephraChInfo::kMix, 0), View_SettingBus::kFixed);
        lit(*view, { 38 }, { 26, 32 });
        EXPECT_FALSE(button(*view, 14)->isVisible());
        // A lit choice refuses a second press.
        click(*view, 38);
        lit(*view, { 38 }, { 26, 32 });

        // Leaving Fixed takes two writes, the bus type back to VARI and then the send point.
        click(*view, 26);
        EXPECT_EQ(text(kMix0BusType), "VARI");
        EXPECT_EQ(read(kMix0SendPoint), 50) << "the send point is written after the bus type";
        lit(*view, { 26 }, { 32, 38 });
        EXPECT_TRUE(button(*view, 14)->isVisible());
    }

    TEST_F(BusSetupViewTest, ABusTypeChangeHidesThePairsLinkAndTheMatrixRowWritesOnlyTheSendPoint)
    {
        write("/Mixing/Mix:2/BusType:0", KVariant("VARI", 16));
        View_SettingBus* view = open();
        ASSERT_NE(view, nullptr);
        click(*view, 7);
        EXPECT_EQ(read("/Mixing/Mix:2/Signal:0/Relation:0"), 0);
        lit(*view, { 7 }, { 3, 39 });
        // The pair's bus type is shared: Fixed hides the pair's LINK.
        write("/Mixing/Mix:2/BusType:0", KVariant("FIXED", 16));
        deliver();
        lit(*view, { 39 }, { 27, 33 });
        EXPECT_FALSE(button(*view, 15)->isVisible());
        write("/Mixing/Mix:2/BusType:0", KVariant("VARI", 16));

        // The send point starts at 0 so that the 100 read below must come from the click.
        write("/Mixing/Matrix:0/SendPoint:0/Pre:0", KVariant(uint8_t { 0 }));
        deliver();
        click(*view, 36);
        EXPECT_EQ(read("/Mixing/Matrix:0/SendPoint:0/Pre:0"), 100);
        EXPECT_EQ(view->sendPointState(ZEPHRA::ZephraChInfo::kMatrix, 0), View_SettingBus::kPreFader)
            << "a matrix has no bus type to make it Fixed";
    }

} // namespace
} // namespace ConsoleGUITest
