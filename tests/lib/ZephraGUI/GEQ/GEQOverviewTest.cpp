/*
 * Opens the GEQ widget on a mix and checks its overview graph: the response curve with its dots,
 * the highlight that stands for the visible part of the fader strip, and the analyser bars. Values
 * are written to the model or the shared meter pool, and mouse events go straight to the graph's
 * handler. Results are read from the computed polygon, from pixels of a painted image, or from the
 * highlight and the strip's offset. A test opens the widget first, because the helpers look their
 * widgets up inside it.
 */
#include "GEQTestSupport.h"

#include "ZephraCore/ZephraMeterCategories.h"
#include "ZephraCore/ZephraMeterPool.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "meterpool/MeterGroup.h"

#include "UI/GUISystem/gui_PAWidget.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <vector>

namespace ConsoleGUITest {
namespace {

    using ZEPHRA::Widget_GEQ;
    using ZEPHRA::ZephraChInfo;

    const ZephraChInfo kMix1(ZephraChInfo::kMix, 0);
    constexpr int32_t kGraphHeight = 57;
    constexpr uint32_t kRTABlock = 71;

    class GEQOverviewTest : public GEQFixture {
    protected:
        QWidget& overview() { return *m_geq->findChild<QWidget*>(QStringLiteral("GraphOverview")); }
        QImage picture() { return overview().grab().toImage().convertToFormat(QImage::Format_ARGB32); }
        UIWidgets::PAScrollArea& strip()
        {
            return *m_geq->findChild<UIWidgets::PAScrollArea*>(QStringLiteral("FaderScroll"));
        }
        // Straight to the graph's mouse delegate: the widget base thins moves out to one per 30 ms.
        void mouse(QEvent::Type type, int x)
        {
            // As in a real Qt event, the button just released no longer counts as held.
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(type, QPointF(x, 30), Qt::LeftButton, held, Qt::NoModifier);
            bool consumed = true;
            m_geq->mouseGraphOverview(static_cast<UIWidgets::PAWidget&>(overview()), event, consumed);
        }
        // Whether a white pixel lies in the rectangle.
        static bool hasWhite(const QImage& image, const QRect& area)
        {
            // bottom() and right() of a QRect are the last row and column inside it, hence the <=.
            for (int y = area.top(); y <= area.bottom(); ++y) {
                for (int x = area.left(); x <= area.right(); ++x) {
                    if (image.pixel(x, y) == qRgb(255, 255, 255))
                        return true;
                }
            }
            return false;
        }
    };

    TEST_F(GEQOverviewTest, AFlatEQIsAStraightLineOnTheMiddleRowWithEveryDotOnIt)
    {
        Widget_GEQ& geq = open(kMix1);
        uint32_t width = 0;
        // Starts as true, so that the false below shows the call has written it.
        bool on = true;
        const QPolygonF polygon = geq.responsePolygon(kGraphHeight, width, on);
        ASSERT_GT(polygon.size(), 100);
        EXPECT_FALSE(on);
        EXPECT_EQ(polygon.first(), QPointF(18, 28));
        EXPECT_EQ(polygon.last(), QPointF(width + 17, 28));
        // With integer division 57 - 57 / 2 is 29, so the inner points lie one row below the two
        // end points at 28.
        for (int i = 1; i + 1 < polygon.size(); ++i)
            ASSERT_NEAR(polygon.at(i).y(), kGraphHeight - kGraphHeight / 2, 0.05) << i;
        const QImage image = picture();
        // Dots of the bands in the highlight, 18 + 18 b apart on a 540-pixel curve.
        EXPECT_EQ(width, 540U);
        // The highlight is 161 pixels wide: band 7 sits at 144 inside it, and band 8 would sit at
        // 162, just outside.
        for (int band = 0; band <= 7; ++band)
            EXPECT_TRUE(hasWhite(image, QRect(18 + 18 * band - 3, 27, 3, 3))) << band;
    }

    TEST_F(GEQOverviewTest, SwitchingTheGEQOnChangesOnlyTheColours)
    {
        Widget_GEQ& geq = open(kMix1);
        // Gives the curve a shape, so that the equal polygons below are more than two flat lines.
        write(gainPath(kMix1, 4), KVariant(int32_t(900)));
        uint32_t width = 0;
        bool on = true;
        const QPolygonF off = geq.responsePolygon(kGraphHeight, width, on);
        EXPECT_FALSE(on);
        // Grabbing the picture paints the graph, which clears the dirty flag; the flag found after
        // the next write is therefore due to the switch.
        const QImage before = picture();
        write(QStringLiteral("/Mixing/Mix:0/GEQ:0/On:0"), KVariant(uint8_t(1)));
        EXPECT_TRUE(geq.isOverviewDirty());
        EXPECT_EQ(geq.responsePolygon(kGraphHeight, width, on), off);
        EXPECT_TRUE(on);
        EXPECT_NE(picture(), before);
        EXPECT_FALSE(geq.isOverviewDirty());
    }

    TEST_F(GEQOverviewTest, DotsOfGainsAtTheEndsOfTheRangeSitOnTheEdges)
    {
        open(kMix1);
        write(gainPath(kMix1, 0), KVariant(int32_t(-1500)));
        write(gainPath(kMix1, 2), KVariant(int32_t(1500)));
        const QImage image = picture();
        // Band b's dot is centred one pixel left of 18 + 18 b.
        EXPECT_TRUE(hasWhite(image, QRect(15, kGraphHeight - 2, 3, 2)));
        // The opposite edge stays free in the same column, so the white at the bottom is a dot and
        // not something drawn over the full height.
        EXPECT_FALSE(hasWhite(image, QRect(15, 0, 3, 2)));
        // Band 2 has its place at 18 + 36 = 54, and the area starts three pixels before that.
        EXPECT_TRUE(hasWhite(image, QRect(51, 0, 3, 2)));
    }

    TEST_F(GEQOverviewTest, APressOutsideTheHighlightCentresItAndADragOfMoreThan10PixelsMovesIt)
    {
        Widget_GEQ& geq = open(kMix1);
        ASSERT_EQ(geq.highlight(), QRect(0, 0, 161, kGraphHeight));
        mouse(QEvent::MouseButtonPress, 80);
        mouse(QEvent::MouseMove, 90);
        EXPECT_EQ(strip().offsetValue(), 0);
        // The eleventh pixel starts the drag, and the highlight then moves by the whole way since
        // the press, 11 and not 1.
        mouse(QEvent::MouseMove, 91);
        EXPECT_EQ(geq.highlight().x(), 11);
        // The highlight can travel 575 - 161 = 414 pixels while the strip scrolls 1449, which is
        // 3.5 for each pixel; 11 pixels give 38 after rounding down.
        EXPECT_EQ(strip().offsetValue(), 1449 * 11 / 414);
        mouse(QEvent::MouseButtonRelease, 91);

        mouse(QEvent::MouseButtonPress, 400);
        mouse(QEvent::MouseButtonRelease, 400);
        // Centring puts the left edge at 400 - 161 / 2 = 320, and the strip at 1120.
        EXPECT_EQ(strip().offsetValue(), 1449 * 320 / 414);
        EXPECT_EQ(geq.highlight().x(), 320);
        mouse(QEvent::MouseButtonPress, 570);
        // Centred on 570 the left edge would be 490; it stops at 414, so the last column is 414 +
        // 160.
        EXPECT_EQ(geq.highlight().right(), 574) << "held inside the graph";
    }

    // The analyser's block as the console link leaves it: `count` bands of raw bytes.
    class AnalyserBlock {
    public:
        // Fills the group with the given levels. Without levels it is first defined with one point
        // and then with none: that second call must fail, and paintRTA() is expected to find
        // nothing to draw afterwards.
        explicit AnalyserBlock(const std::vector<uint8_t>& levels)
        {
            ZEPHRA::ZephraMeterPool& pool = ZEPHRA::ZephraMeterPool::getInstance();
            EXPECT_EQ(pool.defineGroup(kRTABlock, "METERCAT_RTA", METERPOOL::MeterGroup::kRaw,
                          uint32_t(std::max<size_t>(levels.size(), 1)), 127, 0),
                0);
            if (!levels.empty())
                EXPECT_EQ(pool.setMeterValues(kRTABlock, 0, levels.data(), uint32_t(levels.size()), false), 0);
            else
                EXPECT_EQ(pool.defineGroup(kRTABlock, "METERCAT_RTA", METERPOOL::MeterGroup::kRaw, 0, 127, 0),
                    kFailed);
        }
        // The pool is a single object shared by the tests, so the group gets its regular
        // definition back.
        ~AnalyserBlock()
        {
            const ZEPHRA::MeterCategory category = ZEPHRA::meterCategory(kRTABlock);
            ZEPHRA::ZephraMeterPool::getInstance().defineGroup(
                kRTABlock, category.name, category.kind, category.points, category.falloff, category.holdTimeMs);
        }
    };

    // The drawn height of the bar of band b: opaque pixels up its middle column.
    std::vector<int> barHeights(Widget_GEQ& geq, QWidget& graph, int bands)
    {
        // A transparent image of its own, so that only what paintRTA() draws counts and not the
        // graph beneath it.
        QImage image(graph.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        EXPECT_EQ(geq.paintRTA(graph, painter), 0);
        // The painter must let go of the image before its pixels are read.
        painter.end();
        std::vector<int> heights;
        for (int band = 0; band < bands; ++band) {
            int height = 0;
            for (int y = 0; y < image.height(); ++y)
                height += qAlpha(image.pixel(18 * band + 17, y)) != 0 ? 1 : 0;
            heights.push_back(height);
        }
        return heights;
    }

    TEST_F(GEQOverviewTest, AnalyserLevelsWrapWithTheOffsetAndStopAtAFullBar)
    {
        SettingsScope settings("[ProductInfo]\nApplicationType=Firmware\n");
        ZEPHRA::ZephraProductInfo::getInstance().setMixerType(5);
        Widget_GEQ& geq = open(kMix1);
        m_host.offset = 0x10A; // only the low byte counts: 10
        const AnalyserBlock block({ 0, 100, 120, 250, 57 });
        // 10: none; 110: 42 (41 drawn); 130: over, a full 45 (44 drawn); 260 wraps to 4: none;
        // 67: 1, too low to draw.
        EXPECT_EQ(barHeights(geq, overview(), 5), (std::vector<int> { 0, 41, 44, 0, 0 }));
    }

    TEST_F(GEQOverviewTest, OnlyTheAnalyserBandsThatFitTheGraphAreDrawn)
    {
        Widget_GEQ& geq = open(kMix1);
        {
            // The inner block ends this object before the next one defines the group; its
            // destructor would otherwise overwrite that definition.
            const AnalyserBlock none({});
            QImage image(overview().size(), QImage::Format_ARGB32);
            QPainter painter(&image);
            EXPECT_EQ(geq.paintRTA(overview(), painter), kFailed);
        }
        // 300 levels are far more than the graph has room for, yet bar 30 must come out as with
        // 31. Level 126 gives a full 45, of which 44 rows are drawn.
        for (size_t count : { size_t(31), size_t(300) }) {
            const AnalyserBlock block(std::vector<uint8_t>(count, 126));
            const std::vector<int> heights = barHeights(geq, overview(), 32);
            EXPECT_EQ(heights[30], 44) << count;
            EXPECT_EQ(heights[31], 0) << count;
        }
    }

} // namespace
} // namespace ConsoleGUITest
