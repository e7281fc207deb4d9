/*
 * Checks the patch and port plates: size and button mode by style, the meter picked for a source,
 * the level indicator, and the colour and strike-out of the name. A plate maps its source to a
 * meter group, point and position, takes the level from the shared ZephraMeterPool and paints the
 * indicator apart from a cached picture, which meter updates leave alone. The tests set levels or
 * model values first, then have the plate refresh, and judge the painting by its pixels.
 */
#include "CommonTestSupport.h"

#include "lib/UI/GUISystem/FakeModel.h"

#include "ZephraGUI/Common/widget_PatchPlate.h"
#include "ZephraGUI/Common/widget_PortPlate.h"

#include "ZephraCore/PatchValue.h"
#include "ZephraCore/ZephraMeterPool.h"

#include <QTest>

#include <optional>
#include <vector>

using ZEPHRA::PatchInfo;
using ZEPHRA::PatchValue;
using ZEPHRA::Widget_PatchPlate;
using ZEPHRA::Widget_PortPlate;
using ZEPHRA::ZephraMeterPool;
using ZEPHRA::ZephraPortInfo;

namespace {

const QString kPrefix = QStringLiteral(":/Test/plate");
const QColor kFace(255, 255, 255);

// Counts the redraws of the cached picture by the name asked for.
class CountingPatchPlate : public Widget_PatchPlate {
public:
    CountingPatchPlate(const PatchInfo& point, int32_t style)
        : Widget_PatchPlate(nullptr, point, style, 0, 0, false, kPrefix, 0)
    {
        setDebuggable(false);
    }
    QString nameText() const override
    {
        ++asked;
        return Widget_PatchPlate::nameText();
    }
    mutable int asked = 0;
};

PatchInfo patch(int32_t kind, int32_t number)
{
    return PatchInfo(0, kind, 0, 0, number);
}

// The meter pool is shared by the whole test program, so the levels are reset before and after
// each test to keep one test from colouring the next.
class PlateTest : public CommonFixture {
protected:
    PlateTest() { ZephraMeterPool::getInstance().resetLevels(); }
    ~PlateTest() override { ZephraMeterPool::getInstance().resetLevels(); }

    // Clears the other levels first, so just one position in one meter block is lit.
    static void setLevel(int32_t meterGroup, int32_t meterPoint, uint32_t position, uint8_t level)
    {
        ZephraMeterPool& pool = ZephraMeterPool::getInstance();
        pool.resetLevels();
        ASSERT_EQ(pool.setMeterValue(static_cast<uint32_t>(ZephraMeterPool::getMeterIndex(meterGroup, meterPoint)),
                      position, level, false),
            0);
    }
};

// Styles 7 and -1 have no look of their own: they get the size and mode of style 1. Mode 2 goes
// with one state, mode 0 with two.
TEST_F(PlateTest, EachStyleHasItsSizeAndButtonMode)
{
    struct Row {
        int32_t style;
        QSize size;
        int32_t mode;
    };
    for (const Row& row : std::vector<Row> { { 0, { 78, 53 }, 0 }, { 1, { 88, 76 }, 2 }, { 2, { 88, 100 }, 0 },
             { 3, { 88, 100 }, 0 }, { 7, { 88, 76 }, 2 }, { -1, { 88, 76 }, 2 } }) {
        SCOPED_TRACE(row.style);
        Widget_PatchPlate plate(nullptr, patch(PatchValue::kMix, 1), row.style, 0, 0, false, kPrefix, 0);
        EXPECT_EQ(plate.size(), row.size);
        EXPECT_EQ(plate.buttonMode(), row.mode);
        EXPECT_EQ(plate.stateCount(), row.mode == 2 ? 1 : 2);
    }
}

// In style 0 these plates have a meter unless the source is an input channel or none; in style 1
// the same points have no meter. The position is the source's number, except for effect outputs:
// 0x23 gives position 2, its upper hex digit, and group 17, while 0x10 gives position 1 and group
// 16.
TEST_F(PlateTest, ASmallPlateMetersItsSource)
{
    struct Meter {
        int32_t group;
        int32_t point;
        int32_t position;
    };
    struct Row {
        int32_t kind;
        int32_t number;
        std::optional<Meter> meter;
    };
    const std::vector<Row> rows = {
        { PatchValue::kBuiltInInput, 5, Meter { 20, 22, 5 } },
        { PatchValue::kUSBInput, 2, Meter { 21, 22, 2 } },
        { PatchValue::kDanteInput, 3, Meter { 22, 22, 3 } },
        { PatchValue::kMix, 4, Meter { 3, 20, 4 } },
        { PatchValue::kMatrix, 1, Meter { 4, 20, 1 } },
        { PatchValue::kStereo, 0, Meter { 6, 20, 0 } },
        { PatchValue::kCue, 1, Meter { 8, 0, 1 } },
        { PatchValue::kMonitor, 1, Meter { 7, 19, 1 } },
        { PatchValue::kOscillator, 0, Meter { 9, 20, 0 } },
        { PatchValue::kEffectOutput, 0x23, Meter { 17, 22, 2 } },
        { PatchValue::kEffectOutput, 0x10, Meter { 16, 22, 1 } },
        { PatchValue::kPlayback, 1, Meter { 18, 22, 1 } },
        { PatchValue::kInputChannel, 1, std::nullopt },
        { PatchValue::kNone, 0, std::nullopt },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "kind " << row.kind);
        Widget_PatchPlate small(nullptr, patch(row.kind, row.number), 0, 0, 0, false, kPrefix, 0);
        ASSERT_EQ(small.hasMeter(), row.meter.has_value());
        if (row.meter) {
            EXPECT_EQ(small.meter()->meterGroup(), row.meter->group);
            EXPECT_EQ(small.meter()->meterPoint(), row.meter->point);
            EXPECT_EQ(small.meter()->position(), row.meter->position);
            EXPECT_EQ(small.meter()->blockIndex(), ZephraMeterPool::getMeterIndex(row.meter->group, row.meter->point));
        }
        Widget_PatchPlate normal(nullptr, patch(row.kind, row.number), 1, 0, 0, false, kPrefix, 0);
        EXPECT_FALSE(normal.hasMeter());
    }
}

// The meter follows what the model says is patched to the port, read again at refreshPort(). The
// groups differ from a patch plate's: playback 1 gives group 19 here and 18 there, and an input
// channel, which has no meter there, gives group 24.
TEST_F(PlateTest, APortPlateMetersThePatchedSourceAndANoPortNothing)
{
    FakeCollection model;
    FakeModelData& patched = model.addParameter("/Processing/Omni:0/OutputPort:0/Patch:0");
    patched.value = KVariant(PatchValue(0, PatchValue::kPlayback, 0, 0, 1).toId());
    Widget_PortPlate plate(nullptr, ZephraPortInfo(ZephraPortInfo::kOmniOutput, 0, 0), 0, 0, 0, false, kPrefix, 0);
    plate.setModelCollection(&model, nullptr);
    plate.setParameterName(QStringLiteral("/Processing/Omni:0/OutputPort:0/Patch:0"), 0, false);
    ASSERT_EQ(plate.refreshPort(), 0);
    ASSERT_TRUE(plate.hasMeter());
    EXPECT_EQ(plate.meter()->meterGroup(), 19);
    EXPECT_EQ(plate.meter()->position(), 1);

    patched.value = KVariant(PatchValue(0, PatchValue::kInputChannel, 0, 0, 1).toId());
    ASSERT_EQ(plate.refreshPort(), 0);
    ASSERT_TRUE(plate.hasMeter());
    EXPECT_EQ(plate.meter()->meterGroup(), 24);

    for (int32_t style = 0; style < 4; ++style) {
        Widget_PortPlate none(nullptr, ZephraPortInfo(ZephraPortInfo::kNone, 0, 0), style, 0, 0, false, kPrefix, 0);
        EXPECT_FALSE(none.hasMeter());
    }
}

// The colour changes between 65 and 66, 107 and 108, and 126 and 127, so the rows test both sides
// of each limit.
TEST_F(PlateTest, TheIndicatorShowsTheLevelAndRepaintsAlone)
{
    CountingPatchPlate plate(patch(PatchValue::kBuiltInInput, 5), 0);
    (void)paintedImage(plate);
    // The first painting builds the picture and asks for the name once; the second uses the
    // picture again.
    ASSERT_EQ(plate.asked, 1);
    (void)paintedImage(plate);
    EXPECT_EQ(plate.asked, 1);

    struct Row {
        uint8_t level;
        QColor colour;
    };
    const QColor off(16, 16, 16);
    const QColor green(0, 255, 0);
    const QColor yellow(255, 255, 0);
    const QColor red(255, 0, 0);
    for (const Row& row : std::vector<Row> {
             { 0, off }, { 65, off }, { 66, green }, { 107, green }, { 108, yellow }, { 126, yellow }, { 127, red } }) {
        SCOPED_TRACE(int(row.level));
        // Group 20, point 22, position 5 is the meter of built-in input 5, the source of this
        // plate.
        setLevel(20, 22, 5, row.level);
        ASSERT_EQ(plate.updateMeterIndicator(), 0);
        QImage image(plate.size(), QImage::Format_ARGB32);
        // Black differs from the off colour (16, 16, 16), so an indicator that was not painted
        // would not pass as off.
        image.fill(Qt::black);
        // Only the indicator's area is rendered, at its own place in the image, so pixel (70, 5)
        // keeps its plate coordinates.
        plate.render(&image, ZEPHRA::plateIndicatorRect.topLeft(), QRegion(ZEPHRA::plateIndicatorRect));
        EXPECT_EQ(pixelAt(image, 70, 5), row.colour);
    }
    // The meter ticks never redrew the cached picture.
    EXPECT_EQ(plate.asked, 1);
    ASSERT_EQ(plate.invalidate(), 0);
    (void)paintedImage(plate);
    EXPECT_EQ(plate.asked, 2);
}

// The name area of a plate without a source is searched for pixels that differ from the white
// face: some in style 0, none in style 1.
TEST_F(PlateTest, AnEmptyPointIsNamedNoneOnlyOnASmallPlate)
{
    const QRect nameBox(2, 19, 74, 22);
    Widget_PatchPlate small(nullptr, PatchInfo(), 0, 0, 0, false, kPrefix, 0);
    small.setDebuggable(false);
    EXPECT_GT(pixelsOtherThan(paintedImage(small), nameBox, kFace), 0);
    Widget_PatchPlate normal(nullptr, PatchInfo(), 1, 0, 0, false, kPrefix, 0);
    normal.setDebuggable(false);
    EXPECT_EQ(pixelsOtherThan(paintedImage(normal), QRect(2, 39, 84, 26), kFace), 0);
}

// With mixer type 5 the Dante name is struck out in all the cases, but it is grey only in styles 2
// and 3 of a patch plate and on the input port. The output port keeps the normal colour, and type
// 6 changes neither colour nor strike-out.
TEST_F(PlateTest, DanteNamesAreGreyAndStruckWhereTheMixerHasNoDante)
{
    struct Row {
        int32_t mixerType;
        int32_t style;
        QColor colour;
        bool struck;
    };
    const QColor grey(QStringLiteral("Gray"));
    const QColor normal(QStringLiteral("#1c1c1c"));
    for (const Row& row : std::vector<Row> {
             { 5, 2, grey, true }, { 5, 3, grey, true }, { 6, 2, normal, false }, { 5, 1, normal, true } }) {
        SCOPED_TRACE(testing::Message() << "type " << row.mixerType << " style " << row.style);
        // Declared before the plate, so it is destroyed after it and covers the plate's whole
        // life.
        MixerTypeScope mixer(row.mixerType);
        Widget_PatchPlate plate(nullptr, patch(PatchValue::kDanteInput, 0), row.style, 0, 0, false, kPrefix, 0);
        EXPECT_EQ(plate.nameColour(), row.colour);
        EXPECT_EQ(plate.isNameStruckOut(), row.struck);
    }
    MixerTypeScope mixer(5);
    Widget_PortPlate input(nullptr, ZephraPortInfo(ZephraPortInfo::kDanteInput, 0, 0), 2, 0, 0, false, kPrefix, 0);
    EXPECT_EQ(input.nameColour(), grey);
    EXPECT_TRUE(input.isNameStruckOut());
    Widget_PortPlate output(nullptr, ZephraPortInfo(ZephraPortInfo::kDanteOutput, 0, 0), 2, 0, 0, false, kPrefix, 0);
    EXPECT_EQ(output.nameColour(), normal);
    EXPECT_TRUE(output.isNameStruckOut());
}

TEST_F(PlateTest, APressDarkensThePlateUntilTheRelease)
{
    Widget_PatchPlate plate(nullptr, patch(PatchValue::kMix, 1), 1, 0, 0, false, kPrefix, 0);
    plate.setDebuggable(false);
    EXPECT_EQ(pixelAt(paintedImage(plate), 40, 5), kFace);
    QTest::mousePress(&plate, Qt::LeftButton, Qt::NoModifier, QPoint(40, 5));
    const QColor pressed = pixelAt(paintedImage(plate), 40, 5);
    // 178 is about 255 * 0.7, so a pressed white face loses some 30 percent of its brightness,
    // with 2 allowed for rounding.
    EXPECT_NEAR(pressed.red(), 178, 2);
    EXPECT_EQ(pressed.red(), pressed.blue());
    QTest::mouseRelease(&plate, Qt::LeftButton, Qt::NoModifier, QPoint(40, 5));
    EXPECT_EQ(pixelAt(paintedImage(plate), 40, 5), kFace);
}

} // namespace
