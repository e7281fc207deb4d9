/*
 * Checks the curve a compressor widget draws by setting values in a fake model and reading back
 * the polygon, the getters, the pen or rendered pixels. Most cases use a graph of 90 by 90 pixels
 * for the range -72 to +18 dB, so a level turns into a pixel by adding 72 and can be worked out by
 * hand. Values reach a curve in three ways: a full reload, a change reported for one slot, or a
 * change of type. A curve has to be bound to its slots before any of these.
 */
#include "CommonTestSupport.h"

#include "lib/UI/GUISystem/FakeModel.h"

#include "ZephraGUI/Common/widget_CompCurve.h"

#include <QLinearGradient>
#include <QPen>
#include <QVariant>

#include <optional>
#include <vector>

using ZEPHRA::Widget_CompCurve;

namespace {

// The index of a path is the slot number it is bound to; bind and the calls to modelValueChanged
// rely on this order.
const char* const kPaths[] = {
    "/ConsoleSetup/Common:0/SelectedCH:0",
    "#SEL_CH/Comp:0/Bank:0/Compressor:0/Threshold:0",
    "#SEL_CH/Comp:0/Bank:0/Compressor:0/Ratio:0",
    "#SEL_CH/Comp:0/Bank:0/Compressor:0/Knee:0",
    "#SEL_CH/Comp:0/Bank:0/Compressor:0/Gain:0",
    "#SEL_CH/Comp:0/Bank:0/OneKnob:0/On:0",
    "#SEL_CH/Comp:0/On:0",
};

// A 90 x 90 graph at (0, 0): one pixel per dB, the bottom edge (-72 dB) at y 90.
class CompCurveTest : public CommonFixture {
protected:
    // Runs after the members below are built, so the model already holds the seven parameters when
    // the slots are bound.
    CompCurveTest() { bind(m_curve, { 0, 1, 2, 3, 4, 5, 6 }); }

    void bind(Widget_CompCurve& curve, std::initializer_list<uint32_t> boundSlots)
    {
        curve.setModelCollection(&m_model, nullptr);
        for (uint32_t slot : boundSlots)
            ASSERT_EQ(curve.setParameterName(QString::fromLatin1(kPaths[slot]), slot, false), 0);
    }

    // Takes the values in the model's units: ratio in tenths (20 is 2:1), threshold and gain in
    // hundredths of a dB (-2000 is -20 dB).
    void load(int32_t ratio, const char* knee, int32_t threshold, int32_t gain)
    {
        m_ratio.value = KVariant(ratio);
        m_knee.value = KVariant(knee, 32);
        m_threshold.value = KVariant(threshold);
        m_gain.value = KVariant(gain);
        ASSERT_EQ(m_curve.reloadParameters(), 0);
    }

    // The output level the polygon draws at an input level; none when the column has no point.
    static std::optional<double> outputAt(const Widget_CompCurve& curve, int input)
    {
        const QPolygonF& polygon = curve.curve();
        // The first and last points are the bottom corners, so the search leaves them out. An
        // output of -20 dB is drawn at y 90 - 52 = 38, and 90 - 38 - 72 gives -20 back.
        for (int k = 1; k + 1 < polygon.size(); ++k) {
            if (polygon.at(k).x() == input + 72)
                return 90 - polygon.at(k).y() - 72;
        }
        return std::nullopt;
    }

    // The model stands before the references into it and before the curve, so the curve is
    // destroyed first.
    FakeCollection m_model;
    FakeModelData& m_channel = m_model.addParameter(kPaths[0]);
    FakeModelData& m_threshold = m_model.addParameter(kPaths[1]);
    FakeModelData& m_ratio = m_model.addParameter(kPaths[2]);
    FakeModelData& m_knee = m_model.addParameter(kPaths[3]);
    FakeModelData& m_gain = m_model.addParameter(kPaths[4]);
    FakeModelData& m_oneKnob = m_model.addParameter(kPaths[5]);
    FakeModelData& m_on = m_model.addParameter(kPaths[6]);
    Widget_CompCurve m_curve { nullptr, 0, Widget_CompCurve::Compressor, QRectF(0, 0, 90, 90) };
};

TEST_F(CompCurveTest, RatioKneeThresholdAndGainShapeTheCurve)
{
    struct Point {
        int input;
        double output;
    };
    struct Row {
        const char* what;
        int32_t ratio;
        const char* knee;
        int32_t threshold;
        int32_t gain;
        std::vector<Point> points;
    };
    // Soft knees bend over threshold -/+ 2 x knee: y = x - (w / 4) h (t + 1)^2, t = (x - T) / w,
    // with slope h = 1 - 10 / ratio code (2:1 0.5, 4:1 0.75, 1.5:1 1/3).
    const std::vector<Row> rows = {
        { "1:1 is the diagonal", 10, "HARD", -2000, 0, { { -60, -60 }, { -20, -20 }, { 0, 0 }, { 18, 18 } } },
        { "ratio 0 is the diagonal", 0, "SOFT-5", -2000, 0, { { -60, -60 }, { -20, -20 }, { 18, 18 } } },
        { "infinite ratio is flat above the threshold", 255, "HARD", -2000, 0,
            { { -40, -40 }, { -20, -20 }, { 0, -20 }, { 18, -20 } } },
        { "2:1 hard", 20, "HARD", -2000, 0, { { -21, -21 }, { -20, -20 }, { 0, -10 }, { 10, -5 } } },
        { "SOFT-5 bends from -30 to -10", 40, "SOFT-5", -2000, 0,
            { { -31, -31 }, { -30, -30 }, { -25, -25.46875 }, { -20, -21.875 }, { -10, -17.5 }, { 0, -15 } } },
        { "an unknown knee is SOFT-2", 40, "MEDIUM", -2000, 0,
            { { -24, -24 }, { -20, -20.75 }, { -16, -19 }, { 0, -15 } } },
        { "hundredths truncate: -2050 is -20", 20, "HARD", -2050, 0, { { -20, -20 }, { 0, -10 } } },
        { "gain +6 lifts everything", 20, "HARD", -2000, 600, { { -40, -34 }, { -20, -14 }, { 0, -4 } } },
    };
    // The SOFT-5 row has T -20, w 10 and h 0.75. Input -25 gives t -0.5 and -25 - 1.875 x 0.25 =
    // -25.46875. Input -10 gives t 1 and -10 - 7.5 = -17.5, which meets the straight part at -20 +
    // 10 / 4.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        load(row.ratio, row.knee, row.threshold, row.gain);
        for (const Point& point : row.points) {
            const std::optional<double> output = outputAt(m_curve, point.input);
            ASSERT_TRUE(output.has_value()) << "input " << point.input;
            EXPECT_DOUBLE_EQ(*output, point.output) << "input " << point.input;
        }
        // Closed along the bottom edge.
        EXPECT_EQ(m_curve.curve().first(), QPointF(0, 90));
        EXPECT_EQ(m_curve.curve().last(), QPointF(90, 90));
    }
    // The last row is still loaded: threshold -20, gain +6. The point lies at x -20 + 72 = 52 and
    // at the level after the gain, -14 dB, which is 58 pixels above the bottom edge.
    EXPECT_EQ(m_curve.threshold(), -20);
    EXPECT_EQ(m_curve.thresholdPoint(), QPointF(52, 90 - 58));
}

TEST_F(CompCurveTest, ColumnsAtOrBelowTheBottomAddNoPoint)
{
    // 1:1 lowered by 10 dB: inputs up to -62 dB come out at -72 dB or lower.
    load(10, "HARD", -2000, -1000);
    EXPECT_FALSE(outputAt(m_curve, -70).has_value());
    EXPECT_FALSE(outputAt(m_curve, -62).has_value());
    EXPECT_EQ(outputAt(m_curve, -61), std::optional<double>(-71));
    // Corner, columns -61 .. +18 (80 of them), corner.
    EXPECT_EQ(m_curve.curve().size(), 1 + 80 + 1);
}

TEST_F(CompCurveTest, TypesFixWhatTheyDoNotRead)
{
    struct Row {
        int32_t type;
        int32_t ratio;
        int32_t knee;
        int32_t gain;
    };
    // Bound compressor values: ratio 40, HARD, gain +6.
    const std::vector<Row> rows = {
        { Widget_CompCurve::Compressor, 40, 0, 6 },
        { Widget_CompCurve::Slots1To4, 40, 0, 6 },
        { Widget_CompCurve::Limiter, 255, 0, 0 },
        { Widget_CompCurve::Leveler, 15, 5, 6 },
    };
    // Loaded once, so setType alone has to put in the values a type fixes and bring back the bound
    // ones afterwards: the gain goes from 6 to the limiter's 0 and returns to 6 for the leveler.
    load(40, "HARD", -3000, 600);
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "type " << row.type);
        ASSERT_EQ(m_curve.setType(row.type), 0);
        EXPECT_EQ(m_curve.threshold(), -30);
        EXPECT_EQ(m_curve.ratio(), row.ratio);
        EXPECT_EQ(m_curve.knee(), row.knee);
        EXPECT_EQ(m_curve.gain(), row.gain);
    }
    // setProperty returns true only for a property declared on the class, and the ratio of 255
    // shows that the value took effect.
    EXPECT_TRUE(m_curve.setProperty("type", QVariant(2)));
    EXPECT_EQ(m_curve.ratio(), 255);
}

TEST_F(CompCurveTest, TheLevelerDrawsOneAndAHalfToOneWithAWideKnee)
{
    // The leveler view binds only slots 0, 1 and 4.
    Widget_CompCurve leveler(nullptr, 0, Widget_CompCurve::Compressor, QRectF(0, 0, 90, 90));
    // Slots 2 and 3 stay unbound, so ratio 15 and knee 5 have to come from the type.
    bind(leveler, { 0, 1, 4 });
    m_threshold.value = KVariant(-3000);
    m_gain.value = KVariant(0);
    // No reload follows the new values, so setType has to pick them up itself.
    ASSERT_EQ(leveler.setType(Widget_CompCurve::Leveler), 0);
    // h = 1/3, w = 10: t = 0 at -30 gives -30 - 2.5 / 3; above -20 the slope is 1/1.5.
    EXPECT_NEAR(*outputAt(leveler, -40), -40, 1e-12);
    // 1/3 has no exact binary form, so these levels are compared with a tolerance.
    EXPECT_NEAR(*outputAt(leveler, -30), -30 - 2.5 / 3, 1e-12);
    EXPECT_NEAR(*outputAt(leveler, 0), -10, 1e-12);
    EXPECT_NEAR(*outputAt(leveler, 15), -30 + 45 / 1.5, 1e-12);
}

TEST_F(CompCurveTest, SlotChangesUpdateOnlyTheirValue)
{
    load(20, "HARD", -2000, 0);
    m_knee.value = KVariant(5);
    // The change is reported by hand for this one slot; the other values must stay as loaded.
    ASSERT_EQ(m_curve.modelValueChanged(3, m_curve.modelData(3)), 0);
    // Not a text: the SOFT-2 knee.
    EXPECT_EQ(m_curve.knee(), 2);
    m_threshold.value = KVariant(-1099);
    ASSERT_EQ(m_curve.modelValueChanged(1, m_curve.modelData(1)), 0);
    EXPECT_EQ(m_curve.threshold(), -10);
    // The SOFT-2 bend ends at -10 + 4 = -6 dB, so input 10 is on the straight part: -10 + 20 / 2 =
    // 0.
    EXPECT_DOUBLE_EQ(*outputAt(m_curve, 10), 0);
    EXPECT_EQ(m_curve.ratio(), 20);
}

TEST_F(CompCurveTest, OnAndOneKnobChooseTheStyle)
{
    struct Row {
        int32_t on;
        int32_t oneKnob;
        const char* colour;
        const char* image;
    };
    const std::vector<Row> rows = {
        { 0, 0, "#cbe4c5", ":/GateComp/gatecomp_graph_off" },
        { 0, 1, "#efdde8", ":/GateComp/gatecomp_graph_1knob_off" },
        { 1, 0, "#33c600", ":/GateComp/gatecomp_graph_on" },
        { 1, 1, "#ff0098", ":/GateComp/gatecomp_graph_1knob" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "on " << row.on << " one-knob " << row.oneKnob);
        // 7 instead of 1 shows that a nonzero value counts as on.
        m_on.value = KVariant(row.on * 7);
        m_oneKnob.value = KVariant(row.oneKnob);
        ASSERT_EQ(m_curve.modelValueChanged(6, m_curve.modelData(6)), 0);
        ASSERT_EQ(m_curve.modelValueChanged(5, m_curve.modelData(5)), 0);
        EXPECT_EQ(m_curve.fillImage(), QString::fromLatin1(row.image));
        EXPECT_EQ(m_curve.dotColour(), QColor(QString::fromLatin1(row.colour)));
        ASSERT_NE(m_curve.pen(), nullptr);
        EXPECT_EQ(m_curve.pen()->width(), 2);
        EXPECT_EQ(m_curve.pen()->capStyle(), Qt::SquareCap);
        EXPECT_EQ(m_curve.pen()->joinStyle(), Qt::BevelJoin);
        // gradient() returns null for a brush without one, hence the check before the stops are
        // read.
        const auto* gradient = static_cast<const QLinearGradient*>(m_curve.pen()->brush().gradient());
        ASSERT_NE(gradient, nullptr);
        const QGradientStops stops = gradient->stops();
        ASSERT_EQ(stops.size(), 4);
        EXPECT_EQ(stops.at(0).first, 0.0);
        // The line fades in: transparent at the start, the style's full colour at the third stop.
        EXPECT_EQ(stops.at(0).second.alpha(), 0);
        EXPECT_EQ(stops.at(1).first, 0.05);
        EXPECT_EQ(stops.at(2).second, QColor(QString::fromLatin1(row.colour)));
        EXPECT_EQ(stops.at(3).first, 1.0);
    }
    EXPECT_EQ(m_curve.objectName(), QStringLiteral("widget_GateCurve"));
}

TEST_F(CompCurveTest, ThePanelsDotStopsAtMinusSixty)
{
    load(20, "HARD", -2000, 0);
    const QColor dot(QStringLiteral("#cbe4c5"));
    struct Row {
        int8_t input;
        int8_t output;
        int dotX;
    };
    // The dot shows input + 18 dB, at -60 dB (x 12) or higher; outputs likewise.
    const std::vector<Row> rows = { { -128, -128, 12 }, { -100, -20, 12 }, { -78, -20, 12 }, { -70, -20, 20 } };
    // Input -70 becomes -52 dB and x 20, -78 lands exactly on -60 dB and x 12, and -100 would be
    // -82 dB but is held at x 12.
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "input " << int(row.input));
        // The widget paints no ground of its own, so each row starts on a new one.
        Widget_CompCurve panel(nullptr, 1, Widget_CompCurve::Compressor, QRectF(0, 0, 90, 90));
        panel.resize(90, 90);
        bind(panel, { 0, 1, 2, 3, 4, 5, 6 });
        ASSERT_EQ(panel.reloadParameters(), 0);
        // The -128 row keeps the levels a new panel starts with, which must show as the lowest
        // dot.
        if (row.input != -128)
            panel.setLevels(row.input, row.output);
        QImage image(panel.size(), QImage::Format_ARGB32);
        image.fill(Qt::black);
        panel.render(&image);
        // An output of -20 dB is looked for at y 90 - 52 = 38, and one below -60 dB at 78, the
        // height of -60.
        const int y = row.output < -60 ? 78 : 90 - (row.output + 72);
        EXPECT_EQ(pixelAt(image, row.dotX, y), dot);
        // Three pixels from the centre is still inside the dot and seven is outside, which bounds
        // its radius without fixing it.
        EXPECT_EQ(pixelAt(image, row.dotX - 3, y), dot);
        EXPECT_NE(pixelAt(image, row.dotX + 7, y), dot);
        EXPECT_NE(pixelAt(image, row.dotX - 7, y), dot);
    }
}

TEST_F(CompCurveTest, AWideGraphKeepsOneLevelPerColumn)
{
    // Both widths end at x 2 + 400 = 402: the 90 dB are spread over 400 columns, and 401 levels
    // count both ends. A column is then 0.225 dB instead of the 1 dB of the small graph.
    for (double width : { 400.0, 1000.0 }) {
        Widget_CompCurve wide(nullptr, 0, Widget_CompCurve::Compressor, QRectF(2, 6, width, 144));
        bind(wide, { 1, 2, 3, 4 });
        load(10, "HARD", -2000, 0);
        // load reloads just the fixture's own curve, so the wide one needs its own call.
        ASSERT_EQ(wide.reloadParameters(), 0);
        ASSERT_EQ(wide.outputLevels().size(), 401u);
        EXPECT_NEAR(wide.outputLevels().back(), 18.0, 1e-9);
        EXPECT_EQ(wide.curve().last(), QPointF(402, 150));
        // The point before the closing corner is the +18 dB one, on the top edge at y 6.
        EXPECT_NEAR(wide.curve().at(wide.curve().size() - 2).y(), 6, 1e-9);
    }
}

} // namespace
