/*
 * Sends mouse events to a single library row cell and compares the signals it emits, and the look
 * it takes on, with what the row should give. The cell sits in a shown parent widget as row 5 and
 * works on an item held by the fixture, so changes the cell makes to the item can be read there.
 * Signals are logged as text such as "lock 5", which makes their order testable. Timed behaviour
 * is awaited by spinning the event loop: a press stays pending at first, is then reported, and in
 * the editor later arms a drag.
 */
#include "ConsoleScreen.h"
#include "lib/UI/GUISystem/GuiTestSupport.h"
#include "lib/ZephraCoreServices/support/ConsoleModel.h"

#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraGUI/Common/widget_Label.h"
#include "ZephraGUI/Service/LibraryItemCacheList.h"
#include "ZephraGUI/Service/ListCacheSupport.h"
#include "ZephraGUI/Service/widget_LibraryListCell.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using ZEPHRA::LibraryItemCache;
using ZEPHRA::Widget_LibraryListCell;

namespace {

// The parent widget is a fixture member, so the QApplication has to exist before a fixture is
// built; SetUpTestSuite sees to that. The cell is created as the parent's child and is deleted
// with it.
class LibraryListCellTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureApplication(); }
    void SetUp() override
    {
        ensureArtwork();
        ConsoleThreadsTest::loadApplicationType("editor");
        // Wider than the label by a good margin, because scrolling is tested later and depends on
        // the text not fitting.
        m_item.title = ZEPHRA::textVariant("A title far too long for its label, even in the widest of fonts");
        m_item.icon = ZEPHRA::textVariant("Kick");
        m_item.colour = ZEPHRA::textVariant("Red");
        m_item.category = 2;
        m_item.rating = 2;
        m_cell = new Widget_LibraryListCell(&m_parent, 5, &m_item);
        m_parent.resize(800, 100);
        m_parent.show();
        // The generic first parameter lets one recorder serve both the lock and the rating signal,
        // whatever sender type they pass.
        const auto record = [this](const char* what) {
            return [this, what](auto&, int32_t row) { m_signals.push_back(what + std::to_string(row)); };
        };
        QObject::connect(m_cell, &Widget_LibraryListCell::pressed,
            [this](UIWidgets::PAWidget*, int32_t row) { m_signals.push_back("pressed " + std::to_string(row)); });
        QObject::connect(m_cell, &Widget_LibraryListCell::released,
            [this](UIWidgets::PAWidget*, int32_t row) { m_signals.push_back("released " + std::to_string(row)); });
        QObject::connect(m_cell, &Widget_LibraryListCell::toggledLock, record("lock "));
        QObject::connect(m_cell, &Widget_LibraryListCell::toggledRating, record("rating "));
        QObject::connect(m_cell, &Widget_LibraryListCell::startDrag,
            [this](UIWidgets::PAWidget*, int32_t row) { m_signals.push_back("drag " + std::to_string(row)); });
    }
    // Takes the editor type back, so that it does not carry over into a later test.
    void TearDown() override { ConsoleThreadsTest::loadApplicationType("none"); }
    // Positions are in cell coordinates. The held buttons describe the state after the event, so a
    // release reports none, while a move reports the left button as held. sendEvent returns after
    // delivery, so signals emitted by the handler are already logged.
    void send(QEvent::Type type, const QPoint& position)
    {
        QMouseEvent event(type, position, m_cell->mapToGlobal(position), Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_cell, &event);
    }
    // Moves closer together than the widget's move throttle are dropped: repeat until the state
    // leaves the pending press or could only have stayed.
    void moveWhilePending(const QPoint& position)
    {
        // For a move small enough to remain a tap the state does not change, and running into the
        // limit of 100 is then the normal end.
        spinUntil(
            [&] {
                send(QEvent::MouseMove, position);
                return m_cell->pressState() != Widget_LibraryListCell::Pending;
            },
            100);
    }

    size_t drags() const { return static_cast<size_t>(std::count(m_signals.begin(), m_signals.end(), "drag 5")); }

    QWidget m_parent;
    LibraryItemCache m_item;
    Widget_LibraryListCell* m_cell = nullptr;
    std::vector<std::string> m_signals;
};

TEST_F(LibraryListCellTest, PressesTellATapFromAScrollAndTheLockAndRatingColumns)
{
    const QPoint start(100, 20);
    const QPoint lock(253 + 20, 20);
    const QPoint rating(403 + 30, 20);
    // Horizontal and vertical distance are added: (6, 4) makes 10 and is still a tap, (6, 5) makes
    // 11 and is a scroll, which emits nothing at all, not even on release.
    const struct {
        const char* name;
        QPoint press;
        QPoint move;
        std::vector<std::string> after;
    } rows[] = {
        { "tap", start, start, { "pressed 5", "released 5" } },
        { "10 px", start, start + QPoint(6, 4), { "pressed 5", "released 5" } },
        { "11 px", start, start + QPoint(6, 5), {} },
        { "lock", lock, lock, { "pressed 5", "lock 5", "released 5" } },
        { "rating", rating, rating, { "pressed 5", "rating 5", "released 5" } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        m_signals.clear();
        send(QEvent::MouseButtonPress, row.press);
        EXPECT_EQ(m_cell->pressState(), Widget_LibraryListCell::Pending);
        moveWhilePending(row.move);
        // The press is held back while it is pending and is logged on release, ahead of the lock
        // or rating signal. The limit in moveWhilePending must stay below the delay after which
        // the cell reports a press by itself.
        EXPECT_TRUE(m_signals.empty());
        send(QEvent::MouseButtonRelease, row.move);
        EXPECT_EQ(m_signals, row.after);
        EXPECT_EQ(m_cell->pressState(), Widget_LibraryListCell::Idle);
    }
}

TEST_F(LibraryListCellTest, InTheEditorAHeldRowMovedAsksForADragOncePerMove)
{
    const QPoint start(100, 20);
    // The same cell is used for both types, so the application type has to be looked up after the
    // cell was built. "none" is the counter-check.
    for (const char* type : { "editor", "none" }) {
        SCOPED_TRACE(type);
        ConsoleThreadsTest::loadApplicationType(type);
        const bool editor = std::string(type) == "editor";
        m_signals.clear();
        send(QEvent::MouseButtonPress, start);
        // Nothing is moved or released here, so it is the passing of time alone that turns the
        // pending press into a reported one.
        ASSERT_TRUE(spinUntil([this] { return !m_signals.empty(); }));
        EXPECT_EQ(m_signals, std::vector<std::string>({ "pressed 5" }));
        // Not yet held for the drag start time: a move starts nothing.
        send(QEvent::MouseMove, start + QPoint(0, 30));
        EXPECT_EQ(m_signals.size(), 1u);
        // With a start time of 0 the move above could not have come too early, and its check would
        // mean nothing.
        EXPECT_EQ(QApplication::startDragTime() > 0, true);
        // Armed once the drag start time has run, however late a busy machine runs the timer; the
        // editor's absence is looked for over twice that time.
        if (editor) {
            spinUntil([this] { return m_cell->isDragArmed(); });
        } else {
            spinUntil([this] { return m_cell->isDragArmed(); }, 2 * QApplication::startDragTime() + 200);
        }
        EXPECT_EQ(m_cell->isDragArmed(), editor);
        // Each move that gets through (the widget throttles close ones) asks once.
        int moves = 0;
        const auto twoDrags = [&] {
            // The target moves one pixel further with each try, so that no two moves have the same
            // position.
            send(QEvent::MouseMove, start + QPoint(0, 40 + ++moves));
            return drags() >= 2;
        };
        if (editor) {
            spinUntil(twoDrags);
        } else {
            spinUntil(twoDrags, 300);
        }
        EXPECT_EQ(drags(), editor ? 2 : 0);
        send(QEvent::MouseButtonRelease, start + QPoint(0, 60));
        EXPECT_FALSE(m_cell->isDragArmed());
        // The moves that follow still claim a held left button, so the cell must go by its own
        // state after the release. The lambda returns false to use up the full 100.
        const size_t afterRelease = drags();
        spinUntil(
            [&] {
                send(QEvent::MouseMove, start + QPoint(0, 40 + ++moves));
                return false;
            },
            100);
        EXPECT_EQ(drags(), afterRelease);
    }
}

TEST_F(LibraryListCellTest, TheRowDecidesTileTitleLookAndRatingImage)
{
    ZEPHRA::Widget_Label* title = m_cell->titleLabel();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(m_cell->channelTile()->categoryKey(), QStringLiteral("Drums"));
    EXPECT_EQ(m_cell->channelTile()->icon(), QStringLiteral("Kick"));
    m_cell->setHighlighted(true);
    // The highlight is written into the item itself, so it belongs to the row and not to the cell
    // that happens to show it.
    EXPECT_TRUE(m_item.isSelected());
    EXPECT_TRUE(m_cell->channelTile()->isSelected());
    EXPECT_EQ(title->fontKey(), 13);
    EXPECT_EQ(title->textColor(), QColor(QStringLiteral("#FFFFFF")));
    // Scrolling takes both a highlighted row and a title that does not fit; the short title below
    // does not scroll even when highlighted.
    EXPECT_TRUE(title->isScrolling());

    // The cell keeps working on the item it was given, so this local must stay alive until
    // setRowItem(7, nullptr) lets go of it. It was never selected, hence font key 12 again.
    LibraryItemCache shortTitle;
    shortTitle.title = ZEPHRA::textVariant("Short");
    m_cell->setRowItem(6, &shortTitle);
    EXPECT_EQ(title->text(), QStringLiteral("Short"));
    EXPECT_EQ(title->fontKey(), 12);
    EXPECT_FALSE(title->isScrolling());
    m_cell->setHighlighted(true);
    EXPECT_FALSE(title->isScrolling());

    // Ratings outside 1 to 3 share the "none" image, on both sides: 0 and 7.
    const struct {
        int32_t rating;
        const char* image;
    } ratings[] = { { 1, "lib_rate_low" }, { 2, "lib_rate_mid" }, { 3, "lib_rate_high" }, { 0, "lib_rate_none" },
        { 7, "lib_rate_none" } };
    for (const auto& row : ratings)
        EXPECT_EQ(Widget_LibraryListCell::ratingImage(row.rating),
            QStringLiteral(":/Service/Library/") + QString::fromLatin1(row.image));

    // A cell without a row: the empty key, no title, its background only.
    m_cell->setRowItem(7, nullptr);
    EXPECT_TRUE(title->text().isEmpty());
    EXPECT_EQ(m_cell->channelTile()->categoryKey(), QStringLiteral("----"));
    // Grabbing renders the cell, so this runs the painting code with no item behind it.
    EXPECT_FALSE(m_cell->grab().isNull());
}

} // namespace
