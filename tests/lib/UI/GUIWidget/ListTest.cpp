/*
 * Checks the list and menu widgets, which show their rows through an inner Qt list reached by
 * listCore(). Each test fills a fresh widget with the same ten labels, then resizes it, presses a
 * row or moves the current row of the inner list, and compares what the outer widget reports with
 * the state of the inner one.
 */
#include "lib/UI/GUISystem/GuiTestSupport.h"

#include "UI/GUIWidget/gui_PAList.h"
#include "UI/GUIWidget/gui_PAListCore.h"
#include "UI/GUIWidget/gui_PAMenu.h"

#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace UIWidgets;

namespace {

class ListTest : public GuiFixture {
protected:
    // Ten rows 30 high in a list 100 high.
    static void fill(PAList& list)
    {
        list.setDebuggable(false);
        list.resize(120, 100);
        for (int row = 0; row < 10; ++row) {
            auto* label = new QLabel(QStringLiteral("Row %1").arg(row));
            label->setFixedSize(100, 30);
            EXPECT_EQ(list.addItemWidget(label), 0);
        }
        list.show();
    }
};

TEST_F(ListTest, RowsAreWidgetsAndTheInnerListFillsTheList)
{
    PAList list;
    fill(list);
    ASSERT_NE(list.listCore(), nullptr);
    EXPECT_EQ(list.listCore()->count(), 10);
    EXPECT_EQ(list.listCore()->item(4)->sizeHint(), QSize(100, 30));
    EXPECT_EQ(list.listCore()->geometry(), QRect(0, 0, 120, 100));
    EXPECT_EQ(list.listCore()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(list.focusPolicy(), Qt::NoFocus);
    // A second size shows that the inner list follows later resizes, not just the first.
    list.resize(80, 60);
    EXPECT_EQ(list.listCore()->geometry(), QRect(0, 0, 80, 60));
}

TEST_F(ListTest, SelectionAndPressesAreForwarded)
{
    PAList list;
    fill(list);
    QSignalSpy selection(&list, &PAList::itemSelectionChanged);
    QListWidgetItem* pressed = nullptr;
    QObject::connect(&list, &PAList::itemPressed, [&](QListWidgetItem* item) { pressed = item; });
    PAListCore& core = *list.listCore();
    // visualItemRect() answers in viewport coordinates, so the press below goes to the viewport,
    // not to the list itself.
    const QRect second = core.visualItemRect(core.item(1));
    QTest::mousePress(core.viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
    EXPECT_EQ(pressed, core.item(1));
    EXPECT_EQ(selection.count(), 1);
    EXPECT_EQ(list.currentRow(), 1);
}

TEST_F(ListTest, MenuKeepsTheCurrentRowInView)
{
    PAMenu menu;
    fill(menu);
    PAListCore& core = *menu.listCore();
    core.setCurrentRow(9);
    EXPECT_EQ(menu.currentRow(), 9);
    // Nine rows of 30 lie above row 9, so it starts at least 270 down and is visible in a view 100
    // high only after scrolling.
    EXPECT_TRUE(core.viewport()->rect().contains(core.visualItemRect(core.item(9))));
    EXPECT_NE(m_console.text().find("PAMenu::current row: 9"), std::string::npos);
    core.setCurrentRow(0);
    EXPECT_TRUE(core.viewport()->rect().contains(core.visualItemRect(core.item(0))));
}

} // namespace
