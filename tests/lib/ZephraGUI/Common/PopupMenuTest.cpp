/*
 * Checks the popup menu from outside: how it lays out its list, when a row counts as chosen, how
 * it closes and what it paints. The fixture shows an 800 by 480 screen widget and builds the menus
 * as its children, so they are freed with it. Tests that press or paint call popup first, then
 * work on cells taken from the menu's table and watch its signals, labels and visibility.
 */
#include "CommonTestSupport.h"

#include "ZephraGUI/Common/widget_PopupMenu.h"
#include "ZephraGUI/Common/widget_ScrollBar.h"

#include "UI/GUISystem/gui_Result.h"

#include <QSignalSpy>
#include <QTest>

#include <vector>

using ZEPHRA::Widget_PopupMenu;
using ZEPHRA::Widget_PopupMenuCell;

namespace {

QStringList rows(int count)
{
    QStringList items;
    for (int i = 0; i < count; ++i)
        items.append(QStringLiteral("Item %1").arg(i));
    return items;
}

class PopupMenuTest : public CommonFixture {
protected:
    PopupMenuTest()
    {
        m_screen.resize(800, 480);
        m_screen.show();
        // A fatal gtest assertion cannot be used in a constructor, so a window that is not exposed
        // within 30 seconds is reported and the test body still runs.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_screen, 30000));
    }

    Widget_PopupMenu* makeMenu(const QStringList& items, int height, int32_t selected)
    {
        auto* menu = new Widget_PopupMenu(&m_screen, QRect(100, 50, 200, height), items, selected, 13);
        menu->setDebuggable(false);
        return menu;
    }

    static Widget_PopupMenuCell* cellOf(Widget_PopupMenu& menu, int32_t row)
    {
        return qobject_cast<Widget_PopupMenuCell*>(menu.table()->cell(row));
    }

    QWidget m_screen;
};

TEST_F(PopupMenuTest, HeightsNozzlesAndTheScrollBar)
{
    EXPECT_EQ(Widget_PopupMenu::popupHeight(3), 172);

    Widget_PopupMenu* small = makeMenu(rows(3), Widget_PopupMenu::popupHeight(3), 0);
    // The list is inset by 13 pixels at the sides and 26 at top and bottom: 200 - 26 = 174 wide
    // and 172 - 52 = 120 high, which is 40 for each of the three rows.
    EXPECT_EQ(small->table()->geometry(), QRect(113, 76, 174, 120));
    EXPECT_EQ(small->scrollBar(), nullptr);
    EXPECT_EQ(small->findChild<ZEPHRA::Widget_ScrollBar*>(QStringLiteral("ScrollBar")), nullptr);
    EXPECT_EQ(small->setNozzle(5, 0), UIWidgets::kResultFailed);
    EXPECT_EQ(small->nozzle(), 0);
    EXPECT_EQ(small->setNozzle(1, -1), 0);

    Widget_PopupMenu* tall = makeMenu(rows(12), 300, 0);
    auto* bar = tall->findChild<ZEPHRA::Widget_ScrollBar*>(QStringLiteral("ScrollBar"));
    ASSERT_NE(bar, nullptr);
    const QRect list = tall->table()->geometry();
    EXPECT_EQ(bar->geometry(), QRect(list.x() + list.width() - 10, list.y(), 5, list.height()));
    EXPECT_EQ(bar->buddy(), tall->table());
    EXPECT_TRUE(bar->isKnobInside());
}

TEST_F(PopupMenuTest, AHeldRowIsChosenAndTheMenuHidesAfterwards)
{
    Widget_PopupMenu* menu = makeMenu(rows(3), Widget_PopupMenu::popupHeight(3), -1);
    ASSERT_EQ(menu->popup(false), 0);
    QSignalSpy chosen(menu, &Widget_PopupMenu::selected);
    Widget_PopupMenuCell* row = cellOf(*menu, 1);
    QTest::mousePress(row, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    // The press alone selects nothing. The row becomes current after a delay, and the signal waits
    // for the release.
    EXPECT_EQ(menu->table()->selectedIndex(), -1);
    QTRY_COMPARE_WITH_TIMEOUT(menu->table()->selectedIndex(), 1, 2000);
    EXPECT_EQ(chosen.count(), 0);
    QTest::mouseRelease(row, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 1);
    // Hiding is delayed as well, so the menu is still there right after the release.
    EXPECT_TRUE(menu->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!menu->isVisible(), 2000);
}

TEST_F(PopupMenuTest, AnImageRowShowsItsSelectedImageWhileSelected)
{
    Widget_PopupMenu* menu = makeMenu(
        { QStringLiteral(":/Test/icon"), QStringLiteral(":/Test/other") }, Widget_PopupMenu::popupHeight(2), 0);
    ASSERT_EQ(menu->popup(false), 0);
    (void)paintedImage(*menu);
    // Painting comes first, so whatever the cells settle while painting is done before their
    // labels are read. Moving the selection must also give row 0 its plain name back.
    EXPECT_EQ(cellOf(*menu, 0)->label().text(), QStringLiteral(":/Test/icon_selected"));
    EXPECT_EQ(cellOf(*menu, 1)->label().text(), QStringLiteral(":/Test/other"));
    ASSERT_EQ(menu->setCurrentIndex(1), 0);
    (void)paintedImage(*menu);
    EXPECT_EQ(cellOf(*menu, 0)->label().text(), QStringLiteral(":/Test/icon"));
    EXPECT_EQ(cellOf(*menu, 1)->label().text(), QStringLiteral(":/Test/other_selected"));
}

TEST_F(PopupMenuTest, APressOutsideTheListCancels)
{
    Widget_PopupMenu* menu = makeMenu(rows(3), Widget_PopupMenu::popupHeight(3), 0);
    ASSERT_EQ(menu->popup(true), 0);
    QSignalSpy cancelled(menu, &UIWidgets::LocalPopup::canceled);
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, QPoint(600, 400));
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_FALSE(menu->isVisible());
}

TEST_F(PopupMenuTest, TheSelectedRowShowsItsFaceBehindItsText)
{
    Widget_PopupMenu* menu = makeMenu(rows(3), Widget_PopupMenu::popupHeight(3), 1);
    ASSERT_EQ(menu->popup(true), 0);
    // The grab is taken from the parent, so mapTo has to turn the cell's point into the parent's
    // coordinates.
    const QImage shown = m_screen.grab().toImage();
    Widget_PopupMenuCell* selected = cellOf(*menu, 1);
    ASSERT_NE(selected, nullptr);
    // Left of the centred text only the face is seen.
    EXPECT_EQ(shown.pixel(selected->mapTo(&m_screen, QPoint(5, selected->height() / 2))), qRgb(255, 255, 255));
}

} // namespace
