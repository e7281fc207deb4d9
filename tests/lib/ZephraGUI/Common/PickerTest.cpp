/*
 * Checks a picker that scrolls a list of items under a fixed centre band. Choices come from
 * setCurrentIndex(), a flick, a tap or an encoder event, and the last three are reported through
 * selected(). Table rows include the blank rows above the items, so row 2 holds item 0, and the
 * tests take 2 off a row to get the item index.
 */
#include "CommonTestSupport.h"

#include "lib/UI/GUISystem/GuiTestSupport.h"

#include "ZephraGUI/Common/widget_Picker.h"

#include "UI/GUISystem/gui_HUIEncoderEvent.h"
#include "UI/GUISystem/gui_PanelId.h"
#include "UI/GUISystem/gui_Result.h"

#include <QSignalSpy>
#include <QTest>

using ZEPHRA::Widget_Picker;
using ZEPHRA::Widget_PickerCell;

namespace {

const QStringList kItems = { "A", "B", "C", "D", "E" };

// A picker 200 pixels high with 40-pixel rows: two blank rows above and below the items.
class PickerTest : public CommonFixture {
protected:
    PickerTest()
    {
        m_window.resize(300, 300);
        m_picker = new Widget_Picker(&m_window);
        EXPECT_EQ(m_picker->setup(QRect(10, 10, 100, 200), QSize(100, 40), kItems, 0), 0);
        m_window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_window, 30000));
    }

    Widget_PickerCell* cell(int32_t row) const
    {
        return qobject_cast<Widget_PickerCell*>(m_picker->table()->cell(row));
    }
    // The row whose cell lies in the centre band.
    int32_t rowInBand() const { return (m_picker->table()->offsetValue() + 100) / 40; }

    ManualClock m_clock { 1000 };
    QWidget m_window;
    Widget_Picker* m_picker = nullptr;
};

TEST_F(PickerTest, TheChosenItemSitsInTheCentreBand)
{
    EXPECT_EQ(m_picker->blankRows(), 2);
    // Five items plus two blank rows at each end.
    EXPECT_EQ(m_picker->table()->cellCount(), 9);
    EXPECT_EQ(rowInBand(), 2);
    EXPECT_EQ(cell(2)->label().text(), QStringLiteral("A"));
    EXPECT_EQ(cell(2)->label().textColor(), QColor(Qt::white));
    EXPECT_EQ(cell(2)->label().fontKey(), 13);
    EXPECT_EQ(cell(3)->label().textColor(), QColor(QStringLiteral("#cccccc")));
    EXPECT_TRUE(cell(0)->label().text().isEmpty());
    EXPECT_EQ(m_picker->currentIndex(), 0);

    // 10 is past the end and becomes the last item, 4, which sits in row 4 + 2 = 6.
    m_picker->setCurrentIndex(10, false);
    EXPECT_EQ(m_picker->currentIndex(), 4);
    EXPECT_EQ(rowInBand(), 6);
}

TEST_F(PickerTest, SetupRefusesANegativeIndexAndAnEmptyRowHeight)
{
    Widget_Picker picker;
    EXPECT_EQ(picker.setup(QRect(0, 0, 100, 200), QSize(100, 40), kItems, -1), UIWidgets::kResultFailed);
    EXPECT_EQ(picker.setup(QRect(0, 0, 100, 200), QSize(100, 0), kItems, 0), UIWidgets::kResultFailed);
    // A refused setup leaves no table, so setItems() and installTableEventFilter() fail as well.
    EXPECT_EQ(picker.table(), nullptr);
    EXPECT_EQ(picker.setItems(kItems, 0), UIWidgets::kResultFailed);
    EXPECT_EQ(picker.setupFromStrings(QRect(0, 0, 100, 200), QSize(100, 40), nullptr, 3, 0), UIWidgets::kResultFailed);
    EXPECT_EQ(picker.installTableEventFilter(&picker), UIWidgets::kResultFailed);
}

TEST_F(PickerTest, AFlickSnapsToARowAndReportsItOnce)
{
    QSignalSpy chosen(m_picker, &Widget_Picker::selected);
    UIWidgets::PATable* table = m_picker->table();
    Widget_PickerCell* start = cell(3);
    // Pressed on a row and dragged up by a row and a half, released quickly.
    QTest::mousePress(start, Qt::LeftButton, Qt::NoModifier, QPoint(50, 20));
    // The drag from y = 20 to y = -40 covers 60 pixels, 1.5 rows of 40, in 120 ms of the test's
    // own clock.
    m_clock.advance(40);
    sendMouseMove(*start, QPoint(50, 0));
    m_clock.advance(40);
    sendMouseMove(*start, QPoint(50, -40));
    m_clock.advance(40);
    QTest::mouseRelease(start, Qt::LeftButton, Qt::NoModifier, QPoint(50, -40));
    // The release alone reports nothing; the signal comes later, when the table has settled.
    EXPECT_EQ(chosen.count(), 0);
    ASSERT_TRUE(chosen.wait(3000));
    // Leaves time for a second, unwanted report to arrive.
    QTest::qWait(300);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(table->offsetValue() % 40, 0);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), rowInBand() - 2);
    EXPECT_EQ(m_picker->currentIndex(), rowInBand() - 2);
    EXPECT_EQ(cell(rowInBand())->label().textColor(), QColor(Qt::white));
}

TEST_F(PickerTest, ATapOnARowBringsItToTheCentre)
{
    QSignalSpy chosen(m_picker, &Widget_Picker::selected);
    QTest::mouseClick(cell(4), Qt::LeftButton, Qt::NoModifier, QPoint(50, 20));
    // wait() sees only signals sent after it starts, so one that came during the click is looked
    // for first.
    ASSERT_TRUE(chosen.count() == 1 || chosen.wait(1000));
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 2);
    EXPECT_EQ(rowInBand(), 4);
}

TEST_F(PickerTest, TheEncoderStepsTheChoice)
{
    QSignalSpy chosen(m_picker, &Widget_Picker::selected);
    UIWidgets::HUIEncoderEvent event(UIWidgets::PanelId(0x80000), 2, 1, 0);
    // One event takes the choice from item 0 to item 2.
    EXPECT_TRUE(m_picker->panelEncoderEvent(&event));
    ASSERT_TRUE(chosen.count() == 1 || chosen.wait(1000));
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 2);
}

} // namespace
