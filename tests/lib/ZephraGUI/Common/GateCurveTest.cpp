#include "CommonTestSupport.h"

#include "lib/UI/GUISystem/FakeModel.h"

#include "ZephraGUI/Common/widget_GateCurve.h"

#include "UI/GUISystem/gui_Result.h"

#include <QLinearGradient>
#include <QPen>

#include <vector>

using ZEPHRA::Widget_GateCurve;

namespace {

// A 90 x 90 graph at (0, 0): one pixel per dB, the bottom edge at y 90.
class GateCurveTest : public CommonFixture {
protected:
    GateCurveTest()
    {
        m_threshold.scaling = 100;
        m_range.scaling = 0;
        m_gate.setModelCollection(&m_model, nullptr);
        m_gate.setParameterName(QStringLiteral("/Mixing/Ch:0/Gate:0/Threshold:0"), 1, false);
        m_gate.setParameterName(QStringLiteral("/Mixing/Ch:0/Gate:0/Range:0"), 2, false);
        m_gate.setParameterName(QStringLiteral("/Mixing/Ch:0/Gate:0/On:0"), 3, false);
    }

    void load(uint32_t type, int32_t thresholdDb, int32_t rangeDb)
    {
        m_gate.setType(type);
        m_threshold.value = KVariant(thresholdDb * 100);
        m_range.value = KVariant(rangeDb);
        ASSERT_EQ(m_gate.reloadParameters(), 0);
    }

    // The output level drawn at an input level (the lowest point of that column).
    double outputAt(int inputDb) const
    {
        double lowest = -1000;
        for (const QPointF& point : m_gate.curve()) {
            if (point.x() == inputDb + 72)
                lowest = std::max(lowest, 90 - point.y() - 72);
        }
        return lowest;
    }

    FakeCollection m_model;
    FakeModelData& m_threshold = m_model.addParameter("/Mixing/Ch:0/Gate:0/Threshold:0");
    FakeModelData& m_range = m_model.addParameter("/Mixing/Ch:0/Gate:0/Range:0");
    FakeModelData& m_on = m_model.addParameter("/Mixing/Ch:0/Gate:0/On:0");
    Widget_GateCurve m_gate { nullptr, 0, Widget_GateCurve::Gate, QRectF(0, 0, 90, 90) };
};

TEST_F(GateCurveTest, CurvesFollowThresholdAndRange)
{
    struct Point {
        int input;
        double output;
    };
    struct Row {
        uint32_t type;
        int32_t threshold;
        int32_t range;
        std::vector<Point> points;
    };
    const std::vector<Row> rows = {
        // A closed gate lies on the bottom edge, then rises at the threshold onto the diagonal.
        { Widget_GateCurve::Gate, -40, -70, { { -72, -72 }, { -41, -72 }, { -40, -40 }, { 18, 18 } } },
        // An open range runs 20 dB under the diagonal, on the bottom edge below -52 dB.
        { Widget_GateCurve::Gate, -40, -20, { { -60, -72 }, { -52, -72 }, { -51, -71 }, { -41, -61 }, { -40, -40 } } },
        // A ducker runs 1 dB over the diagonal and 20 dB lower from the threshold on.
        { Widget_GateCurve::Ducker, -30, -20, { { -50, -49 }, { -31, -30 }, { -30, -49 }, { 0, -19 } } },
        // Above the graph the threshold draws no step: the range all along.
        { Widget_GateCurve::Gate, 30, -20, { { -40, -60 }, { 18, -2 } } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "type " << row.type << " threshold " << row.threshold);
        load(row.type, row.threshold, row.range);
        EXPECT_EQ(m_gate.threshold(), row.threshold);
        for (const Point& point : row.points)
            EXPECT_EQ(outputAt(point.input), point.output) << "input " << point.input;
        // Closed along the bottom edge.
        EXPECT_EQ(m_gate.curve().first(), QPointF(0, 90));
        EXPECT_EQ(m_gate.curve().last(), QPointF(90, 90));
    }
}

TEST_F(GateCurveTest, TheClosedGateStepsOneDecibelAboveTheBottomAtTheThreshold)
{
    load(Widget_GateCurve::Gate, -40, -70);
    const QPolygonF& curve = m_gate.curve();
    // Bottom-left, 32 columns on the bottom edge, the extra step point, then the diagonal.
    ASSERT_EQ(curve.size(), 1 + 91 + 1 + 1);
    EXPECT_EQ(curve.at(32), QPointF(31, 90));
    EXPECT_EQ(curve.at(33), QPointF(32, 89));
    EXPECT_EQ(curve.at(34), QPointF(32, 58));
    EXPECT_EQ(m_gate.thresholdPoint(), QPointF(32, 58));

    // At exactly +18 dB the step lies on the right edge.
    load(Widget_GateCurve::Gate, 18, -70);
    EXPECT_EQ(m_gate.curve().at(m_gate.curve().size() - 3).x(), 90);
}

TEST_F(GateCurveTest, BeforeAnyReadTheGateIsTheDiagonal)
{
    Widget_GateCurve fresh(nullptr, 1, Widget_GateCurve::Gate, QRectF(0, 0, 90, 90));
    EXPECT_EQ(fresh.threshold(), -260);
    EXPECT_EQ(fresh.range(), -56);
    EXPECT_EQ(fresh.pen(), nullptr);
    ASSERT_EQ(fresh.computeCurve(), 0);
    for (int k = 0; k <= 90; ++k)
        EXPECT_TRUE(fresh.curve().contains(QPointF(k, 90 - k))) << k;
    EXPECT_EQ(fresh.objectName(), QStringLiteral("widget_GateCurve"));
}

TEST_F(GateCurveTest, AnUnknownTypeKeepsThePolygon)
{
    load(Widget_GateCurve::Gate, -40, -70);
    const QPolygonF before = m_gate.curve();
    m_gate.setType(2);
    EXPECT_EQ(m_gate.computeCurve(), UIWidgets::kResultFailed);
    EXPECT_EQ(m_gate.curve(), before);
}

TEST_F(GateCurveTest, TheOnStateChoosesColourImageAndPen)
{
    struct Row {
        int32_t on;
        const char* colour;
        const char* image;
    };
    for (const Row& row : std::vector<Row> {
             { 1, "#33c600", ":/GateComp/gatecomp_graph_on" }, { 0, "#cbe4c5", ":/GateComp/gatecomp_graph_off" } }) {
        m_on.value = KVariant(row.on);
        ASSERT_EQ(m_gate.modelValueChanged(3, m_gate.modelData(3)), 0);
        EXPECT_EQ(m_gate.isOn(), static_cast<uint32_t>(row.on));
        EXPECT_EQ(m_gate.fillImage(), QString::fromLatin1(row.image));
        EXPECT_EQ(m_gate.dotColour(), QColor(QString::fromLatin1(row.colour)));
        ASSERT_NE(m_gate.pen(), nullptr);
        EXPECT_EQ(m_gate.pen()->width(), 2);
        const auto* gradient = static_cast<const QLinearGradient*>(m_gate.pen()->brush().gradient());
        ASSERT_NE(gradient, nullptr);
        EXPECT_EQ(gradient->stops().at(1).second, QColor(QString::fromLatin1(row.colour)));
    }
}

} // namespace
