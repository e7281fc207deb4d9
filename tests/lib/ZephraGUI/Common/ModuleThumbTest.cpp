/*
 * Paints and opens a small concrete thumbnail to check what Widget_AbstractModuleThumb does around
 * it: caching the content, drawing overlay and frames, and opening its module's view. TestThumb
 * fills flat colours and counts each paint step, so a test can tell a fresh paint from a blitted
 * one by the counters and see the result in single pixels. Keyboard focus is a plain flag in the
 * frame tests and real Qt focus in the last one. A recording GUI system stands in for the real one
 * and keeps the open requests.
 */
#include "CommonTestSupport.h"
#include "RecordingGUISystem.h"

#include "lib/UI/GUISystem/FakeModel.h"

#include "ZephraGUI/Common/widget_AbstractModuleThumb.h"

#include "UI/GUISystem/gui_GUISystem.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_ViewHolder.h"
#include "UI/GUISystem/gui_ViewInfo.h"

#include <QApplication>
#include <QPainter>
#include <QTest>

#include <memory>
#include <vector>

using ZEPHRA::Widget_AbstractModuleThumb;

namespace {

const QColor kContent(0, 0, 200);
const QColor kOverlay(200, 0, 0);
const QColor kFocusFrame(0, 255, 255);
const QColor kSelectedFrame(255, 0, 255);
const QColor kCorner(255, 128, 0);
const QRect kOverlayRect(40, 25, 10, 10);

// Paints its content blue and its overlay red in the top-left corner; counts the calls.
class TestThumb : public Widget_AbstractModuleThumb {
public:
    // At 97 by 60, the pixels at x = 94 and y = 57 used below mirror those at 2 from the left and
    // top edges, and x = 48 is the middle column.
    TestThumb()
        : Widget_AbstractModuleThumb(nullptr, 7)
    {
        setDebuggable(false);
        resize(97, 60);
    }
    using Widget_AbstractModuleThumb::setModuleViewName;

    int32_t paintContent(QPainter& painter) override
    {
        ++contentPaints;
        painter.fillRect(rect(), kContent);
        return 0;
    }
    int32_t paintOverlay(QPainter& painter) override
    {
        ++overlayPaints;
        painter.fillRect(kOverlayRect, kOverlay);
        return 0;
    }
    // Counts, then lets the base class draw, so the frame colours in the image are the real ones.
    int32_t paintFrame(QPainter& painter) override
    {
        ++framePaints;
        return Widget_AbstractModuleThumb::paintFrame(painter);
    }
    // Demands an exact match: a region even one pixel larger counts as a normal paint with content
    // and frame.
    bool isOverlayRegion(const QRegion& region) override { return region == QRegion(kOverlayRect); }
    // Lets a test switch the focus frame on without an active window.
    bool hasThumbFocus() override { return focused; }

    int contentPaints = 0;
    int overlayPaints = 0;
    int framePaints = 0;
    bool focused = false;
};

class ModuleThumbTest : public CommonFixture {
protected:
    // The thumbnail leaves its bound parameters when it goes: the model outlives it.
    FakeCollection m_model;
    TestThumb m_thumb;
};

TEST_F(ModuleThumbTest, TheCachedPictureIsPaintedOnceThenBlitted)
{
    // Without a cache there is nothing to mark stale, so the call fails; the same call succeeds
    // once the cache is on.
    EXPECT_EQ(m_thumb.invalidate(), UIWidgets::kResultFailed);
    ASSERT_EQ(m_thumb.setPixmapCache(true), 0);
    (void)paintedImage(m_thumb);
    (void)paintedImage(m_thumb);
    EXPECT_EQ(m_thumb.contentPaints, 1);
    EXPECT_EQ(m_thumb.invalidate(), 0);
    const QImage image = paintedImage(m_thumb);
    EXPECT_EQ(m_thumb.contentPaints, 2);
    // The overlay covers columns 40 to 49, so x = 50 is the first one to its right and shows the
    // content.
    EXPECT_EQ(pixelAt(image, 50, 30), kContent);
    // The overlay is not part of the cached picture: it was drawn in each of the three paints,
    // while the content was drawn in two.
    EXPECT_EQ(m_thumb.overlayPaints, 3);

    // A bound value change marks the picture stale.
    m_model.addParameter("/Mixing/Ch:0/On:0");
    m_thumb.setModelCollection(&m_model, nullptr);
    m_thumb.setParameterName(QStringLiteral("/Mixing/Ch:0/On:0"), 0, false);
    // Called directly in place of a change in the model; the next paint must then draw the content
    // a third time.
    m_thumb.modelValueChanged(0, m_thumb.modelData(0));
    (void)paintedImage(m_thumb);
    EXPECT_EQ(m_thumb.contentPaints, 3);
}

TEST_F(ModuleThumbTest, TheChannelViewStyleNeverUsesTheCacheAndFramesItselfOnlyWhenFocused)
{
    // The cache is switched on first, so the two content paints below show that the style
    // overrides it.
    ASSERT_EQ(m_thumb.setPixmapCache(true), 0);
    ASSERT_EQ(m_thumb.setThumbStyle(ZEPHRA::ThumbChView), 0);
    EXPECT_TRUE(m_thumb.isChViewStyle());
    int focusFrames = 0;
    int selectFrames = 0;
    // The lambdas refer to the local counters, so the thumbnail must not paint after this test's
    // body has ended.
    QObject::connect(&m_thumb, &Widget_AbstractModuleThumb::paintFocusFrameEvent,
        [&focusFrames](Widget_AbstractModuleThumb&, QPainter&) { ++focusFrames; });
    QObject::connect(&m_thumb, &Widget_AbstractModuleThumb::paintSelectFrameEvent,
        [&selectFrames](Widget_AbstractModuleThumb&, QPainter&) { ++selectFrames; });
    (void)paintedImage(m_thumb);
    (void)paintedImage(m_thumb);
    EXPECT_EQ(m_thumb.contentPaints, 2);
    EXPECT_EQ(focusFrames + selectFrames, 0);
    m_thumb.setBlinking(true);
    (void)paintedImage(m_thumb);
    // Blinking alone does not bring out the thumbnail's own frame in this style; that takes focus
    // as well.
    EXPECT_EQ(m_thumb.framePaints, 0);
    m_thumb.focused = true;
    (void)paintedImage(m_thumb);
    // Two paints ran while blinking, one without focus and one with it, and together they raised
    // one signal of each kind.
    EXPECT_EQ(selectFrames, 1);
    EXPECT_EQ(focusFrames, 1);
    // The block the wheel turns shows the frame around itself.
    EXPECT_EQ(m_thumb.framePaints, 1);
}

TEST_F(ModuleThumbTest, AnOverlayOnlyPaintPaintsOnlyTheOverlay)
{
    ASSERT_EQ(m_thumb.setPixmapCache(true), 0);
    (void)paintedImage(m_thumb);
    QImage image(m_thumb.size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    // QWidget::render puts the region's top left corner at the given offset, so passing the
    // overlay's own corner keeps widget coordinates in the image and (45, 30) lies inside the
    // overlay.
    m_thumb.render(&image, kOverlayRect.topLeft(), QRegion(kOverlayRect));
    // Content and frame stay at the count of the first, full paint; only the overlay's rises.
    EXPECT_EQ(m_thumb.contentPaints, 1);
    EXPECT_EQ(m_thumb.framePaints, 1);
    EXPECT_EQ(m_thumb.overlayPaints, 2);
    EXPECT_EQ(pixelAt(image, 45, 30), kOverlay);
}

TEST_F(ModuleThumbTest, TheFramePulsesWhileBlinkingAndFocusWins)
{
    struct Row {
        bool blinking;
        bool focused;
        int blinkTime;
        QColor frame;
        double opacity;
    };
    // At its start the pulse is fully opaque and at 1000 ms it is down to 0.3. Focus ends the
    // pulse's effect on colour: with both set, the focus frame is drawn.
    const std::vector<Row> rows = {
        { false, false, 0, kContent, 1.0 },
        { true, false, 0, kSelectedFrame, 1.0 },
        { true, false, 1000, kSelectedFrame, 0.3 },
        { false, true, 0, kFocusFrame, 1.0 },
        { true, true, 0, kFocusFrame, 1.0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.blinking << row.focused << row.blinkTime);
        m_thumb.setBlinking(row.blinking);
        m_thumb.focused = row.focused;
        m_thumb.blinkTimeLine().setCurrentTime(row.blinkTime);
        EXPECT_NEAR(m_thumb.blinkOpacity(), row.opacity, 0.01);
        const QColor edge = pixelAt(paintedImage(m_thumb), 48, 2);
        // At opacity 0.3 the frame mixes with the blue content, so the edge must then differ from
        // the pure frame colour. The point (48, 2) is on the top edge, far from the corners.
        EXPECT_EQ(edge == row.frame, row.opacity == 1.0);
    }
    // Stopping the blink leaves the time line at its start.
    m_thumb.setBlinking(false);
    EXPECT_EQ(m_thumb.blinkTimeLine().currentTime(), 0);
}

TEST_F(ModuleThumbTest, FlaggedCornersTakeTheRoundedQuarters)
{
    // Makes the frame visible, as a thumbnail neither blinking nor focused has none.
    m_thumb.setBlinking(true);
    QImage image = paintedImage(m_thumb);
    EXPECT_EQ(pixelAt(image, 2, 2), kSelectedFrame);
    // Flags 1 and 2 together stand for the two upper corners; the lower left one keeps the frame
    // colour.
    ASSERT_EQ(m_thumb.setFrameCorners(1 | 2), 0);
    image = paintedImage(m_thumb);
    EXPECT_EQ(pixelAt(image, 2, 2), kCorner);
    EXPECT_EQ(pixelAt(image, 94, 2), kCorner);
    EXPECT_EQ(pixelAt(image, 2, 57), kSelectedFrame);
}

TEST_F(ModuleThumbTest, OpeningCarriesTheOverviewScrollPosition)
{
    // Opening needs both a view name and a GUI system, so it fails first for want of the name and
    // then for want of the system.
    EXPECT_EQ(m_thumb.openModule(), UIWidgets::kResultFailed);
    m_thumb.setModuleViewName(QStringLiteral("View_SelChEQ"));
    EXPECT_EQ(m_thumb.openModule(), UIWidgets::kResultFailed);

    auto guiSystem = std::make_unique<RecordingGUISystem>();
    m_thumb.setOpenProperties({ { QStringLiteral("_Factor"), 38 } });
    ASSERT_EQ(m_thumb.openModule(), 0);
    ASSERT_EQ(guiSystem->opened.size(), 1u);
    EXPECT_EQ(guiSystem->opened[0].viewName, QStringLiteral("View_SelChEQ"));
    EXPECT_EQ(guiSystem->opened[0].properties, m_thumb.openProperties());
    EXPECT_TRUE(guiSystem->opened[0].post);

    auto* overview = new UIWidgets::ViewHolder(guiSystem.get(), "LayerMain", "View_Overview", true);
    ASSERT_EQ(guiSystem->registerViewHolder(overview), 0);
    // The overview's scroll value reaches the opened view under another key: 120 set as
    // _ChBarScroll arrives as _ScrollVertical, next to the thumbnail's own _Factor.
    overview->viewInfo().setProperty(QStringLiteral("_ChBarScroll"), 120);
    ASSERT_EQ(m_thumb.openModule(), 0);
    ASSERT_EQ(guiSystem->opened.size(), 2u);
    EXPECT_EQ(guiSystem->opened[1].properties.value(QStringLiteral("_ScrollVertical")).toInt(), 120);
    EXPECT_EQ(guiSystem->opened[1].properties.value(QStringLiteral("_Factor")).toInt(), 38);
    // The position is added to the request alone. Kept in the thumbnail's properties, it would go
    // stale with the next scroll of the overview.
    EXPECT_FALSE(m_thumb.openProperties().contains(QStringLiteral("_ScrollVertical")));
}

TEST_F(ModuleThumbTest, DropFocusClearsTheFocusOfChildrenToo)
{
    QWidget window;
    // Owned by the window through setParent, as the child is by the thumbnail, so neither is
    // deleted here.
    auto* thumb = new TestThumb;
    thumb->setParent(&window);
    thumb->setFocusPolicy(Qt::StrongFocus);
    auto* child = new QWidget(thumb);
    child->setFocusPolicy(Qt::StrongFocus);
    window.show();
    window.activateWindow();
    // Qt gives keyboard focus only within the active window, so the checks on hasFocus() must wait
    // for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 30000));
    child->setFocus();
    ASSERT_TRUE(child->hasFocus());
    // The focus is on the child, not on the thumbnail the call is made on, so the call has to
    // reach down to it.
    EXPECT_EQ(thumb->dropFocus(), 0);
    EXPECT_FALSE(child->hasFocus());
    thumb->takeFocus();
    EXPECT_TRUE(thumb->hasFocus());
    thumb->dropFocus();
    EXPECT_FALSE(thumb->hasFocus());
}

} // namespace
