/*
 * Exercises one cell of the scene list as a live widget, without the list around it. The fixture
 * shows a cell for row 5, and its signals are written as text into one shared log. The first test
 * sends mouse events straight to the cell and compares the log before and after the release. The
 * second swaps the scene row behind the cell and checks that look, title and scroll position
 * follow.
 */
#include "ConsoleScreen.h"
#include "lib/UI/GUISystem/GuiTestSupport.h"

#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraGUI/Common/widget_Label.h"
#include "ZephraGUI/Service/ListCacheSupport.h"
#include "ZephraGUI/Service/SceneItemCacheList.h"
#include "ZephraGUI/Service/widget_SceneListCell.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using ZEPHRA::SceneItemCache;
using ZEPHRA::Widget_Label;
using ZEPHRA::Widget_SceneListCell;

namespace {

class SceneListCellTest : public ::testing::Test {
protected:
    // Qt needs an application object before any widget is constructed, and the fixture has a
    // QWidget as a member.
    static void SetUpTestSuite() { ensureApplication(); }
    void SetUp() override
    {
        ensureArtwork();
        m_item.sceneKey = KVariant("A05", 3);
        m_item.title = ZEPHRA::textVariant("A title far too long for its label, even in the widest of fonts");
        m_item.protectState = SceneItemCache::kUnprotected;
        m_cell = new Widget_SceneListCell(&m_parent, 5, &m_item);
        m_parent.resize(800, 100);
        m_parent.show();
        // All three signals go into the same vector, so the tests check their order relative to
        // each other as well as their presence.
        QObject::connect(m_cell, &Widget_SceneListCell::pressed,
            [this](UIWidgets::PAWidget*, int32_t row) { m_signals.push_back("pressed " + std::to_string(row)); });
        QObject::connect(m_cell, &Widget_SceneListCell::released,
            [this](UIWidgets::PAWidget*, int32_t row) { m_signals.push_back("released " + std::to_string(row)); });
        QObject::connect(m_cell, &Widget_SceneListCell::toggledLock,
            [this](UIWidgets::PAButton&, int32_t row) { m_signals.push_back("lock " + std::to_string(row)); });
    }
    void send(QEvent::Type type, const QPoint& position)
    {
        // The position is local to the cell. On release the set of buttons still held is empty,
        // although the left button is the one that caused the event.
        QMouseEvent event(type, position, m_cell->mapToGlobal(position), Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        // sendEvent() delivers before it returns, so the press state can be checked directly
        // afterwards.
        QCoreApplication::sendEvent(m_cell, &event);
    }

    QWidget m_parent;
    SceneItemCache m_item;
    Widget_SceneListCell* m_cell = nullptr;
    std::vector<std::string> m_signals;
};

TEST_F(SceneListCellTest, PressesTellATapFromADragAndTheLockArea)
{
    const QPoint start(100, 20);
    const QPoint lock(416 + 20, 20);
    // "before" is the log while the button is still down, "after" the whole log once it is up. A
    // tap is therefore announced only on release, a hold while still pressed, and a drag not at
    // all. In the lock area the toggle comes between pressed and released. The limit is the sum of
    // both axes: 6 + 4 = 10 is still a tap, 6 + 5 = 11 is a drag.
    const struct {
        const char* name;
        QPoint press;
        QPoint move;
        // Only whether this is above zero matters: it makes the test wait for the first signal and
        // does not set a duration.
        int holdMs;
        std::vector<std::string> before;
        std::vector<std::string> after;
    } rows[] = {
        { "tap", start, start, 0, {}, { "pressed 5", "released 5" } },
        { "hold", start, start, 450, { "pressed 5" }, { "pressed 5", "released 5" } },
        { "10 px", start, start + QPoint(6, 4), 0, {}, { "pressed 5", "released 5" } },
        { "11 px", start, start + QPoint(6, 5), 0, {}, {} },
        { "lock", lock, lock, 0, {}, { "pressed 5", "lock 5", "released 5" } },
        { "lock edge", QPoint(416 + 54, 45), QPoint(416 + 54, 45), 0, {}, { "pressed 5", "lock 5", "released 5" } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The cell is reused for every row of the table, so the log starts empty and each round
        // has to end in Idle.
        m_signals.clear();
        send(QEvent::MouseButtonPress, row.press);
        EXPECT_EQ(m_cell->pressState(), Widget_SceneListCell::Pending);
        // Moves closer together than the widget's move throttle are dropped: repeat until one
        // counts or the press state could only have stayed.
        spinUntil(
            [&] {
                // A move within the tap distance leaves the state at Pending, so those rows use up
                // the whole limit; a drag ends the loop early.
                send(QEvent::MouseMove, row.move);
                return m_cell->pressState() != Widget_SceneListCell::Pending;
            },
            100);
        // The held press is told once its timer ran: waited for, however late a busy machine
        // runs it.
        if (row.holdMs > 0)
            spinUntil([this] { return !m_signals.empty(); });
        EXPECT_EQ(m_signals, row.before);
        send(QEvent::MouseButtonRelease, row.move);
        EXPECT_EQ(m_signals, row.after);
        EXPECT_EQ(m_cell->pressState(), Widget_SceneListCell::Idle);
    }
}

TEST_F(SceneListCellTest, ANewRowTakesItsOwnSelectionLookAndRewindsTheTitle)
{
    Widget_Label* title = m_cell->titleLabel();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("A title far too long for its label, even in the widest of fonts"));
    m_cell->setHighlighted(true);
    // Highlighting is stored in the scene row, not just in the cell, which is why a different row
    // brings its own look.
    EXPECT_TRUE(m_item.isSelected());
    EXPECT_EQ(title->fontKey(), 13);
    EXPECT_EQ(title->textColor(), QColor(QStringLiteral("#FFFFFF")));
    EXPECT_TRUE(title->isScrolling());
    m_cell->setTextScrollPosition(0.5);
    // The title is scrolling at this moment, so the position is compared with a tolerance.
    EXPECT_NEAR(m_cell->textScrollPosition(), 0.5, 0.05);

    SceneItemCache other;
    other.sceneKey = KVariant("A06", 3);
    other.title = KVariant("Short", 5);
    // The new row was never selected, so font key 13 and white give way to 12 and grey, even
    // though setHighlighted(false) is not called.
    m_cell->setItem(6, &other);
    EXPECT_EQ(m_cell->row(), 6);
    EXPECT_EQ(title->text(), QStringLiteral("Short"));
    EXPECT_EQ(title->fontKey(), 12);
    EXPECT_EQ(title->textColor(), QColor(QStringLiteral("#808080")));
    EXPECT_FALSE(title->isScrolling());
    EXPECT_DOUBLE_EQ(m_cell->textScrollPosition(), 0.0);

    // A cell without a scene row paints its background only.
    m_cell->setItem(7, nullptr);
    EXPECT_TRUE(title->text().isEmpty());
    // grab() renders the widget, so this runs the painting code with no scene row set.
    EXPECT_FALSE(m_cell->grab().isNull());
}

} // namespace
