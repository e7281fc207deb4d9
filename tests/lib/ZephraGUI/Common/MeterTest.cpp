/*
 * Feeds level and peak bytes into the shared ZephraMeterPool and checks what Widget_Meter makes of
 * them: its size, bar length, over lamp and opaque mark. The painting tests choose the layers and
 * call setMeterType, which settles geometry, level table and lamp, then set a level and compare
 * pixels of the painted image. The accessor that finds a meter's bytes in the pool is also tested
 * on its own. Since the pool is a singleton, levels outlive a meter and have to be cleared between
 * tests.
 */
#include "CommonTestSupport.h"

#include "ZephraGUI/Common/widget_Meter.h"

#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_Result.h"
#include "ZephraCore/ZephraMeterPool.h"

#include <QImage>
#include <QPalette>
#include <QWidget>

#include <vector>

using ZEPHRA::Widget_Meter;
using ZEPHRA::ZephraMeterPool;

namespace {

// The lamp pictures carry the same name with "over_" put before the ending, so a level image
// without "_fg" gives no lamp.
const char* const kLevelImage = ":/Common/Meter/meter_selch_standard_fg";
const char* const kBackgroundImage = ":/Common/Meter/meter_selch_standard_bg";
// The colours expected from the pictures. Tests that use plain colours instead pass #00FF00 and
// #000080, which equal kLit and kUnlitBar, so the same pixel checks serve both.
const QColor kLit(0, 255, 0);
const QColor kUnlitBar(0, 0, 128);
const QColor kLampOn(255, 0, 0);
const QColor kLampOff(64, 0, 0);
// Input channels, first meter point: the meter block of category 0.
constexpr int32_t kGroup = 0;
constexpr int32_t kPoint = 0;
constexpr int32_t kPosition = 3;

// Holds a meter with picture layers but no type yet; a test has to call setMeterType itself. The
// pool is reset on the way in and out, so no level leaks into another test.
class MeterTest : public CommonFixture {
protected:
    MeterTest()
        : m_meter(nullptr, kGroup, kPoint, kPosition)
    {
        m_meter.setDebuggable(false);
        m_meter.setLevelImage(UIWidgets::BackgroundImage, kLevelImage);
        m_meter.setBackgroundImage(UIWidgets::BackgroundImage, kBackgroundImage);
        pool().resetLevels();
    }
    ~MeterTest() override { pool().resetLevels(); }

    static ZephraMeterPool& pool() { return ZephraMeterPool::getInstance(); }

    void setLevel(uint8_t level, uint8_t peak = 0)
    {
        // Clears first, so a peak from an earlier call cannot remain: with peak 0 no peak is
        // written at all. A failed ASSERT here leaves only this helper, and the calling test runs
        // on.
        pool().resetLevels();
        const auto block = static_cast<uint32_t>(ZephraMeterPool::getMeterIndex(kGroup, kPoint));
        ASSERT_EQ(pool().setMeterValue(block, kPosition, level, false), 0);
        if (peak != 0) {
            ASSERT_EQ(pool().setMeterValue(block, kPosition, peak, true), 0);
        }
    }

    // Rows of the middle column lit in the level colour.
    static int litRows(const QImage& image)
    {
        // Counts exact matches with kLit, so the red lamp above the bar and any blended pixel are
        // left out.
        int rows = 0;
        for (int y = 0; y < image.height(); ++y)
            rows += pixelAt(image, image.width() / 2, y) == kLit ? 1 : 0;
        return rows;
    }

    Widget_Meter m_meter;
};

TEST_F(MeterTest, TypeTenFromItsRecordGrowsAnOverLampAboveTheBar)
{
    ASSERT_EQ(m_meter.setMeterType(10, 658, 147, 8, 215), 0);
    // The lamp adds 13 rows above the bar and the bar itself stays where the record put it: y =
    // 147 - 13 = 134 and height = 215 + 13 = 228. Inside the widget the bar therefore starts at
    // row 13.
    EXPECT_EQ(m_meter.geometry(), QRect(658, 134, 8, 228));
    EXPECT_EQ(m_meter.barOffset(), QPoint(0, 13));
    EXPECT_EQ(m_meter.meterRect(m_meter.rect()), QRect(0, 13, 8, 215));
    EXPECT_EQ(m_meter.overImage(), QStringLiteral(":/Common/Meter/meter_selch_standard_over_fg"));
    EXPECT_EQ(m_meter.overOffImage(), QStringLiteral(":/Common/Meter/meter_selch_standard_over_bg"));

    struct Row {
        uint8_t level;
        int lit;
        QColor lamp;
    };
    // The lamp lights at 127 only, while the bar is already full at 126. Level 65 is the last dark
    // one and 66 the first lit, with 2 rows. Level 100 gives 75 rows, which are the widget's rows
    // 153 to 227.
    for (const Row& row : std::vector<Row> { { 127, 215, kLampOn }, { 126, 215, kLampOff }, { 65, 0, kLampOff },
             { 66, 2, kLampOff }, { 100, 75, kLampOff } }) {
        SCOPED_TRACE(row.level);
        setLevel(row.level);
        const QImage image = paintedImage(m_meter);
        EXPECT_EQ(litRows(image), row.lit);
        // Row 5 lies within the 13 lamp rows, above the bar.
        EXPECT_EQ(pixelAt(image, 4, 5), row.lamp);
        // The lit part sits at the bottom of the bar, the rest shows the background.
        EXPECT_EQ(pixelAt(image, 4, 227), row.lit > 0 ? kLit : kUnlitBar);
        EXPECT_EQ(pixelAt(image, 4, 13), row.lit == 215 ? kLit : kUnlitBar);
    }
}

TEST_F(MeterTest, EachTypeTakesItsSizeTableLampAndPeakLine)
{
    struct Row {
        int32_t type;
        QSize size; // from a record of 30 x 40, before any lamp
        bool over;
        bool peakHold;
        int fullLength;
    };
    // Types 0, 6 and 19 have no table and keep the record's size, marked by a full length of 0.
    // Types 13 and 18 keep that size too, yet have a table of full length 155. The others shown
    // replace the record's size with their own.
    const std::vector<Row> rows = {
        { 0, { 30, 40 }, false, false, 0 },
        { 1, { 5, 32 }, true, false, 32 },
        { 2, { 4, 32 }, true, false, 32 },
        { 3, { 5, 44 }, true, false, 44 },
        { 4, { 69, 8 }, false, false, 69 },
        { 5, { 69, 8 }, false, false, 69 },
        { 6, { 30, 40 }, false, false, 0 },
        { 7, { 12, 69 }, false, false, 69 },
        { 8, { 7, 58 }, true, false, 58 },
        { 9, { 8, 198 }, true, false, 198 },
        { 10, { 8, 215 }, true, false, 215 },
        { 11, { 8, 225 }, false, false, 225 },
        { 12, { 8, 206 }, true, false, 206 },
        { 13, { 30, 40 }, true, true, 155 },
        { 18, { 30, 40 }, true, true, 155 },
        { 19, { 30, 40 }, false, false, 0 },
        { 20, { 5, 46 }, false, false, 46 },
        { 21, { 6, 132 }, true, false, 132 },
        { 22, { 14, 111 }, false, false, 111 },
        { 23, { 6, 144 }, false, false, 144 },
        { 24, { 69, 6 }, false, false, 69 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        const ZEPHRA::MeterStyle& style = Widget_Meter::meterStyle(row.type);
        EXPECT_EQ(style.over, row.over);
        EXPECT_EQ(style.peakHold, row.peakHold);
        // A table has one entry for each level from 0 to 126, so index 126 is its last entry and
        // holds the full bar length.
        EXPECT_EQ(style.tableLength, row.fullLength == 0 ? 0u : 127u);
        if (row.fullLength != 0) {
            EXPECT_EQ(style.levelTable[126], row.fullLength);
        }
        // Without the "_fg" of a level image no lamp is added: the size is the type's alone.
        Widget_Meter meter(nullptr, 24, 20, 0);
        meter.setLevelImage(UIWidgets::BackgroundColour, "#00FF00");
        // The record's position is taken as it stands, since no lamp moves the top edge up; only
        // the size depends on the type.
        ASSERT_EQ(meter.setMeterType(row.type, 1, 2, 30, 40), 0);
        EXPECT_EQ(meter.size(), row.size);
        EXPECT_EQ(meter.pos(), QPoint(1, 2));
    }
}

TEST_F(MeterTest, LevelTablesGiveTheirLengths)
{
    struct Row {
        int32_t type;
        uint32_t level;
        int length;
    };
    // For each table: the last dark level, the first lit one, one inside, full scale.
    const std::vector<Row> rows = {
        { 1, 65, 0 }, { 1, 66, 1 }, { 1, 100, 12 }, { 1, 126, 32 }, // A
        { 3, 65, 0 }, { 3, 66, 1 }, { 3, 126, 44 }, // B
        { 4, 86, 0 }, { 4, 87, 1 }, { 4, 110, 28 }, { 4, 126, 69 }, // C
        { 7, 110, 0 }, { 7, 111, 5 }, { 7, 126, 69 }, // D
        { 8, 66, 1 }, { 8, 126, 58 }, // E
        { 9, 66, 2 }, { 9, 126, 198 }, // F
        { 10, 65, 0 }, { 10, 66, 2 }, { 10, 126, 215 }, // G
        { 11, 87, 3 }, { 11, 126, 225 }, // H
        { 12, 66, 2 }, { 12, 126, 206 }, // I
        { 13, 66, 1 }, { 13, 126, 155 }, // J
        { 20, 66, 2 }, { 20, 126, 46 }, // K
        { 21, 66, 1 }, { 21, 126, 132 }, // L
        { 22, 111, 7 }, { 22, 126, 111 }, // M
        { 23, 87, 2 }, { 23, 126, 144 }, // N
        { 6, 63, 50 }, // no table: linear
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "type " << row.type << " level " << row.level);
        Widget_Meter meter(nullptr, 24, 20, 0);
        ASSERT_EQ(meter.setMeterType(row.type, 0, 0, 8, 100), 0);
        // With a table the full length must be the table's own last entry. Type 6 has none and
        // scales over the 100 passed here, so level 63, half of 126, gives 50.
        const int full = row.type == 6 ? 100 : Widget_Meter::meterStyle(row.type).levelTable[126];
        EXPECT_EQ(meter.levelToPosition(row.level, full), row.length);
    }
}

TEST_F(MeterTest, AReversedGainReductionMeterGrowsFromTheTop)
{
    // Inverted, the bar shows what the table length leaves over: full scale lights 225 - 225 = 0
    // rows and level 0 lights all 225. The setting is made before setMeterType and must survive
    // it.
    m_meter.setInverted(true);
    m_meter.setLevelImage(UIWidgets::BackgroundColour, "#00FF00");
    m_meter.setBackgroundImage(UIWidgets::BackgroundColour, "#000080");
    ASSERT_EQ(m_meter.setMeterType(11, 0, 0, 8, 225), 0);
    setLevel(126);
    EXPECT_EQ(litRows(paintedImage(m_meter)), 0);
    setLevel(0);
    const QImage image = paintedImage(m_meter);
    EXPECT_EQ(litRows(image), 225);
    EXPECT_EQ(pixelAt(image, 4, 0), kLit);
}

TEST_F(MeterTest, AHorizontalReversedMeterGrowsFromItsRightEnd)
{
    m_meter.setOrientation(1);
    m_meter.setInverted(true);
    m_meter.setLevelImage(UIWidgets::BackgroundColour, "#00FF00");
    m_meter.setBackgroundImage(UIWidgets::BackgroundColour, "#000080");
    // The 1 by 1 record is overruled by the type's own 69 by 8.
    ASSERT_EQ(m_meter.setMeterType(5, 0, 0, 1, 1), 0);
    ASSERT_EQ(m_meter.size(), QSize(69, 8));
    // Table C: level 110 gives 28 pixels, so the reversed bar is the last 41.
    setLevel(110);
    const QImage image = paintedImage(m_meter);
    EXPECT_EQ(pixelAt(image, 68, 4), kLit);
    // Columns 28 to 68 are the 41 lit ones, so 28 and 27 are the two sides of the bar's edge.
    EXPECT_EQ(pixelAt(image, 28, 4), kLit);
    EXPECT_EQ(pixelAt(image, 27, 4), kUnlitBar);
    EXPECT_EQ(pixelAt(image, 0, 4), kUnlitBar);
}

TEST_F(MeterTest, APeakAtOverLightsTheLampOfPeakTypes)
{
    // The same meter takes each type in turn, so every change must also set up the lamp again.
    for (int32_t type = 13; type <= 18; ++type) {
        SCOPED_TRACE(type);
        ASSERT_EQ(m_meter.setMeterType(type, 0, 0, 8, 100), 0);
        // The level stays at 90, well below over, so that only the peak can light the lamp. Row 0
        // is the top row of the lamp.
        setLevel(90, 0);
        EXPECT_EQ(pixelAt(paintedImage(m_meter), 4, 0), kLampOff);
        setLevel(90, 127);
        EXPECT_EQ(pixelAt(paintedImage(m_meter), 4, 0), kLampOn);
    }
}

TEST_F(MeterTest, ABadTypeChangesNothingAndANewTypeDropsTheOldLamp)
{
    ASSERT_EQ(m_meter.setMeterType(10, 658, 147, 8, 215), 0);
    // 24 is the highest type, so 25 and -1 lie just outside the range. The refused calls bring
    // another position and size, which must not be applied either.
    EXPECT_EQ(m_meter.setMeterType(25, 0, 0, 1, 1), UIWidgets::kResultFailed);
    EXPECT_EQ(m_meter.setMeterType(-1, 0, 0, 1, 1), UIWidgets::kResultFailed);
    EXPECT_EQ(m_meter.meterType(), 10);
    EXPECT_EQ(m_meter.geometry(), QRect(658, 134, 8, 228));

    // Type 11 has no lamp, so the 13 extra rows and the bar offset of type 10 must go, and the
    // geometry is the record's own.
    ASSERT_EQ(m_meter.setMeterType(11, 10, 20, 8, 225), 0);
    EXPECT_EQ(m_meter.geometry(), QRect(10, 20, 8, 225));
    EXPECT_EQ(m_meter.barOffset(), QPoint(0, 0));
    EXPECT_TRUE(m_meter.overImage().isEmpty());
}

// A meter whose layers cover it paints every pixel itself: it is marked opaque, so that its
// repaints leave what lies beneath alone, and it looks the same as over what lies beneath. One
// that lets what lies beneath show through is not marked.
TEST_F(MeterTest, AMeterIsMarkedOpaqueOnlyWhileItPaintsEveryPixel)
{
    struct Row {
        const char* name;
        int32_t backgroundType;
        const char* background;
        bool enabled;
        bool opaque;
    };
    // In Qt's #AARRGGBB form the third colour has alpha 0x80 and lets the window behind shine
    // through. The disabled meter has the same layers as the first row, so only its state can cost
    // it the mark.
    const std::vector<Row> rows {
        { "bar and lamp images", UIWidgets::BackgroundImage, kBackgroundImage, true, true },
        { "an opaque colour under the bar", UIWidgets::BackgroundColour, "#102030", true, true },
        { "a translucent colour under the bar", UIWidgets::BackgroundColour, "#80102030", true, false },
        { "disabled, painted translucent", UIWidgets::BackgroundImage, kBackgroundImage, false, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A magenta window lies beneath, a colour no layer uses, so any pixel the meter leaves
        // unpainted stands out.
        QWidget beneath;
        beneath.resize(40, 260);
        beneath.setAutoFillBackground(true);
        QPalette palette = beneath.palette();
        palette.setColor(QPalette::Window, Qt::magenta);
        beneath.setPalette(palette);
        // Declared after its parent so that it is destroyed first; a QWidget deletes the children
        // it still has, and this one is on the stack.
        Widget_Meter meter(&beneath, kGroup, kPoint, kPosition);
        meter.setLevelImage(UIWidgets::BackgroundImage, kLevelImage);
        meter.setBackgroundImage(row.backgroundType, row.background);
        ASSERT_EQ(meter.setMeterType(10, 10, 20, 8, 215), 0);
        // As the layout records of the channel views leave their meters.
        meter.setOpaquePaintEvent(false);
        beneath.show();
        // Follows the cleared attribute and show(), so the mark read next is the one the meter has
        // worked out for itself.
        meter.setEnabled(row.enabled);
        EXPECT_EQ(meter.testAttribute(Qt::WA_OpaquePaintEvent), row.opaque);
        if (!row.opaque)
            continue;
        // Covers an empty bar, a partly lit one, and a full one with the lamp on.
        for (uint8_t level : { 0, 100, 127 }) {
            setLevel(level, level);
            QImage alone(meter.size(), QImage::Format_ARGB32);
            alone.fill(Qt::transparent);
            // Empty render flags leave out the window background, so a pixel the meter skips stays
            // transparent here but comes out magenta in the grab. The grab is converted to the
            // same format because QImage compares pixels only between equal formats.
            meter.render(&alone, QPoint(), QRegion(), QWidget::RenderFlags());
            EXPECT_EQ(alone, beneath.grab(meter.geometry()).toImage().convertToFormat(QImage::Format_ARGB32))
                << "level " << int(level);
        }
    }
}

TEST_F(MeterTest, TheAccessorReadsItsPositionAndNothingOutsideThePool)
{
    struct Row {
        uint8_t byte;
        int32_t relative;
    };
    // The relative level is the byte minus 126: 100 gives -26, and only the over value 127 goes
    // above zero.
    for (const Row& row : std::vector<Row> { { 0, -126 }, { 100, -26 }, { 126, 0 }, { 127, 1 } }) {
        setLevel(row.byte);
        Widget_Meter::ZephraMeterAccessor accessor(kGroup, kPoint, kPosition);
        EXPECT_EQ(accessor.level(), row.byte);
        EXPECT_EQ(accessor.relativeLevel(), row.relative);
    }
    // Real values are in the pool, so the zeros below must come from the range check and not from
    // an empty pool.
    setLevel(100, 120);
    const auto block = ZephraMeterPool::getMeterIndex(kGroup, kPoint);
    // Four arguments name the block directly, three let the accessor look it up. The rows try a
    // position too high and too low, a block too high and too low, and a channel without a block.
    const std::vector<Widget_Meter::ZephraMeterAccessor> outside = {
        { kGroup, kPoint, block, 100000 }, { kGroup, kPoint, block, -1 }, { kGroup, kPoint, 5000, kPosition },
        { kGroup, kPoint, -3, kPosition }, { 24, 20, kPosition }, // no meter block
    };
    for (Widget_Meter::ZephraMeterAccessor accessor : outside) {
        EXPECT_EQ(accessor.level(), 0);
        EXPECT_EQ(accessor.peak(), 0);
        // An unreadable position counts as byte 0, hence 0 - 126.
        EXPECT_EQ(accessor.relativeLevel(), -126);
    }
    // Re-targeted, the meter reads the new position as given.
    ASSERT_EQ(m_meter.setMeterPoint(kGroup, kPoint, block, kPosition + 1), 0);
    EXPECT_EQ(m_meter.accessor().blockIndex(), block);
    EXPECT_EQ(m_meter.accessor().position(), kPosition + 1);
}

} // namespace
