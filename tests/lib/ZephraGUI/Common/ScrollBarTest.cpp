/*
 * Ties a scroll bar to a scroll area, its buddy, and checks both directions: the content's size
 * sets the length of the knob, the area's offset sets its position, and dragging the knob sets the
 * offset. Position runs against offset, greatest at the start of the content and 0 at its end.
 * Replacing the buddy and painting the knob are tested on the same fixture. Drags depend on a
 * manual clock that must advance between mouse events.
 */
#include "CommonTestSupport.h"

#include "lib/UI/GUISystem/GuiTestSupport.h"

#include "ZephraGUI/Common/widget_ScrollBar.h"

#include "UI/GUIWidget/gui_PAScrollArea.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

using ZEPHRA::Widget_ScrollBar;

namespace {

// A vertical 230-pixel bar beside a 230-pixel area.
class ScrollBarTest : public CommonFixture {
protected:
    ScrollBarTest()
    {
        m_area.setGeometry(0, 0, 100, 230);
        m_area.setOrientation(UIWidgets::PAScrollArea::kVertical);
        m_content.resize(100, 690);
        m_area.setContent(&m_content);
        m_bar = std::make_unique<Widget_ScrollBar>(
            nullptr, 0, QRect(0, 0, 10, 230), UIWidgets::PASlider2::kVertical, -1, &m_area);
        m_bar->setDebuggable(false);
    }

    void setContentHeight(int height)
    {
        m_content.resize(100, height);
        // Raised by hand, so the bar learns of the new size without depending on the area to
        // notice the resize.
        emit m_area.contentResized();
    }

    // Moves are thinned to one per 30 ms: the clock moves on between events.
    void drag(int fromY, int toY)
    {
        m_clock.advance(100);
        QTest::mousePress(m_bar.get(), Qt::LeftButton, Qt::NoModifier, QPoint(5, fromY));
        m_clock.advance(100);
        sendMouseMove(*m_bar, QPoint(5, toY));
        m_clock.advance(100);
        QTest::mouseRelease(m_bar.get(), Qt::LeftButton, Qt::NoModifier, QPoint(5, toY));
    }

    ManualClock m_clock { 1000 };

    // Members die in reverse order: the bar goes first, while its buddy still exists, and the
    // content goes before the area, as a widget that is not on the heap must if the area has
    // become its parent.
    UIWidgets::PAScrollArea m_area;
    UIWidgets::PAWidget m_content;
    std::unique_ptr<Widget_ScrollBar> m_bar;
};

TEST_F(ScrollBarTest, TheKnobShowsTheVisiblePartOfTheContent)
{
    struct Row {
        int content;
        bool knob;
        int length;
    };
    // The knob takes the visible share of the bar: 230 * 230 / 690 = 76. For 4000 that would be
    // 13, so the minimum of 30 applies. Content that fits, even exactly, leaves no knob.
    for (const Row& row :
        std::vector<Row> { { 690, true, 76 }, { 4000, true, 30 }, { 230, false, 0 }, { 100, false, 0 } }) {
        SCOPED_TRACE(row.content);
        setContentHeight(row.content);
        EXPECT_EQ(m_bar->isKnobInside(), row.knob);
        EXPECT_EQ(m_bar->knobSize().height(), row.length);
        EXPECT_EQ(m_bar->knobSize().width(), 30);
    }
}

TEST_F(ScrollBarTest, TheBarAndTheBuddyFollowEachOther)
{
    const int range = 690 - 230;
    const int travel = m_bar->travelLength();
    ASSERT_EQ(travel, 230 - 76);
    EXPECT_EQ(m_bar->position(), travel);

    struct Row {
        int offset;
        int position;
    };
    // With a range of 460 and a travel of 154, offset 0 gives position 154, offset 460 gives 0 and
    // offset 230 gives 154 - 77 = 77.
    for (const Row& row : std::vector<Row> { { 0, travel }, { range, 0 }, { range / 2, travel - travel / 2 } }) {
        m_area.setOffsetValue(row.offset);
        EXPECT_EQ(m_bar->position(), row.position);
    }

    // The knob dragged past the top and past the bottom of its travel.
    m_area.setOffsetValue(range / 2);
    // At position 77 the 76-pixel knob starts at y = 77, so a press at 115 lands on it. After this
    // drag it starts at 0, and the next press at 40 lands on it too.
    drag(115, -200);
    EXPECT_EQ(m_area.offsetValue(), 0);
    drag(40, 600);
    EXPECT_EQ(m_area.offsetValue(), range);
}

TEST_F(ScrollBarTest, ANewBuddyReplacesTheOld)
{
    UIWidgets::PAScrollArea other;
    other.setOrientation(UIWidgets::PAScrollArea::kVertical);
    other.setGeometry(0, 0, 100, 230);
    UIWidgets::PAWidget otherContent;
    otherContent.resize(100, 4000);
    other.setContent(&otherContent);
    int oldListener = 0;
    QObject::connect(&m_area, &UIWidgets::PAScrollArea::offsetChanged, [&oldListener] { ++oldListener; });

    ASSERT_EQ(m_bar->setBuddy(&other), 0);
    EXPECT_EQ(m_bar->knobSize().height(), 30);
    const int before = m_bar->position();
    m_area.setOffsetValue(100);
    EXPECT_EQ(m_bar->position(), before);
    // The bar has to drop its own connection alone; disconnecting everything from the old area's
    // signal would silence this listener as well.
    EXPECT_EQ(oldListener, 1);
    other.setOffsetValue(4000 - 230);
    EXPECT_EQ(m_bar->position(), 0);

    // The bar outlives the local area, so the link is cut before the test ends. Were it still in
    // place, offset 0 would raise the position to 230 - 30 = 200.
    ASSERT_EQ(m_bar->setBuddy(nullptr), 0);
    other.setOffsetValue(0);
    EXPECT_EQ(m_bar->position(), 0);
}

// The knob face its owner gives is what shows: a colour, a picture, or the bar's own picture without one.
TEST_F(ScrollBarTest, TheKnobShowsItsFace)
{
    struct Row {
        int32_t type;
        const char* background;
        QColor exact; // invalid: any colour but the bar's below the knob
    };
    // A knob picture of its own, in a colour no other picture of the bar has.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QImage picture(4, 30, QImage::Format_ARGB32);
    picture.fill(QColor(0x20, 0x90, 0x40));
    // The rows below keep pointers into this array, so it has to outlive the loop.
    const QByteArray path = folder.filePath(QStringLiteral("knob.png")).toUtf8();
    ASSERT_TRUE(picture.save(QString::fromUtf8(path)));
    for (const Row& row : std::vector<Row> { { UIWidgets::BackgroundNone, nullptr, QColor() },
             { UIWidgets::BackgroundColour, "#414141", QColor(0x41, 0x41, 0x41) },
             { UIWidgets::BackgroundImage, path.constData(), QColor(0x20, 0x90, 0x40) },
             { UIWidgets::BackgroundNinePatch, path.constData(), QColor(0x20, 0x90, 0x40) } }) {
        SCOPED_TRACE(row.type);
        m_bar->setKnobStyle(0, "white", nullptr, nullptr, row.type, row.background, row.background);
        m_bar->setGroove(UIWidgets::BackgroundColour, "#000000");
        QImage image(m_bar->size(), QImage::Format_ARGB32);
        image.fill(Qt::black);
        m_bar->render(&image);
        // The knob (76 pixels) stands at the top of the 230-pixel bar.
        const QColor knob = image.pixelColor(5, 38);
        EXPECT_NE(knob, image.pixelColor(5, 200)) << "the knob can be seen";
        if (row.exact.isValid()) {
            EXPECT_EQ(knob, row.exact);
        }
    }
}

} // namespace
