/*
 * Tests the equalizer thumbnail against a fake parameter model: its curve geometry, colours,
 * partial painting, focus and encoder handling. The fixture creates four flat bands and the two
 * filters, attaches the model to a host that resolves the channel placeholder, and shows the
 * thumbnail. Curve tests write band values and call computeCurves, which reads the model afresh;
 * picture tests render the widget and compare pixels. The last test works through events and
 * notifications instead.
 */
#include "CommonTestSupport.h"
#include "ConsoleScreen.h"
#include "lib/UI/GUISystem/FakeModel.h"

#include "ModelFramework/ModelResult.h"
#include "UI/GUISystem/gui_HUIEncoderEvent.h"
#include "ZephraGUI/Common/widget_ModuleThumbEQ.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <string>

using ZEPHRA::Widget_ModuleThumbEQ;
using ZEPHRA::ZephraChInfo;

namespace {

const std::string kChannel = "/Mixing/InputChannel:0";
// Covers the bands, filters and one-knob parameters. The equalizer's own on switch lies outside
// the bank, so the code addresses it through kChannel.
const std::string kBank = kChannel + "/PEQ:0/Bank:0/";

// Stands for the channel bar: binds "#SEL_CH" to one input channel.
class ChannelHost : public UIWidgets::PAWidget {
public:
    bool evaluateParameterAddress(UIWidgets::PAWidget&, QString& parameter) override
    {
        parameter.replace(QLatin1String("#SEL_CH"), QString::fromStdString(kChannel));
        return true;
    }
};

// Starts each test with the equalizer on and every band at 0 dB, so a test has to set only the
// values it is about. The model is declared before the host and therefore outlives it.
class EQThumbTest : public CommonFixture {
protected:
    EQThumbTest()
    {
        ensureArtwork();
        for (const char* name :
            { "HPF:0/On:0", "HPF:0/Frequency:0", "HPF:0/Slope:0", "LPF:0/On:0", "LPF:0/Frequency:0", "LPF:0/Slope:0",
                "OneKnob:0/On:0", "OneKnob:0/Mode:0", "OneKnob:0/Depth:0", "BandL:0/HPFOn:0", "BandH:0/LPFOn:0" })
            m_model.addParameter(kBank + name);
        // The parameters of a band are added first, since set() dereferences the looked-up entry
        // unchecked.
        for (const char* band : { "BandL:0/", "Band:0/", "Band:1/", "BandH:0/" }) {
            for (const char* name : { "Type:0", "Frequency:0", "Gain:0", "Q:0" })
                m_model.addParameter(kBank + band + name);
            // A band at 1 kHz and Q 1 (in hundredths), 0 dB.
            set(std::string(band) + "Frequency:0", 1000);
            set(std::string(band) + "Q:0", 100, 100);
            set(std::string(band) + "Gain:0", 0, 10);
        }
        set("HPF:0/Frequency:0", 200);
        set("HPF:0/Slope:0", 12);
        set("LPF:0/Frequency:0", 8000);
        set("LPF:0/Slope:0", 12);
        m_model.addParameter(kChannel + "/PEQ:0/On:0").value = KVariant(static_cast<int32_t>(1));
        m_host.resize(200, 100);
        m_host.setModelCollection(&m_model, nullptr);
        m_thumb = new Widget_ModuleThumbEQ(&m_host);
        m_thumb->setThumbChInfo(ZephraChInfo(ZephraChInfo::kInput, 0));
        // As the channel bar does: each picture starts on the bar's background.
        QObject::connect(m_thumb, &ZEPHRA::Widget_AbstractModuleThumb::paintBackground,
            [](ZEPHRA::Widget_AbstractModuleThumb& thumb, QPainter& painter) {
                // Gives each picture the same black start, so colours sampled by the tests do not
                // depend on what was there before.
                painter.fillRect(thumb.rect(), Qt::black);
            });
        m_host.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_host, 30000));
    }

    FakeModelData& parameter(const std::string& name) { return *m_model.parameter(kBank + name); }
    // Stores the raw value with its divisor: 150 with scaling 10 is 15 dB. The scaling is
    // overwritten on each call, so leaving it out for a gain would turn 150 into 150 dB. No
    // notification is sent.
    void set(const std::string& name, int32_t value, int32_t scaling = 1)
    {
        FakeModelData& data = parameter(name);
        data.value = KVariant(value);
        data.scaling = scaling;
    }
    void setEqOn(bool on) { m_model.parameter(kChannel + "/PEQ:0/On:0")->value = KVariant(int32_t(on ? 1 : 0)); }

    // Returns the summed curve as it would be drawn. computeCurves has to run first: it fills the
    // positions and sums read below and returns how many of them are valid.
    QPolygonF drawnSum()
    {
        const size_t count = m_thumb->computeCurves();
        return Widget_ModuleThumbEQ::curvePolygon(
            m_thumb->bandCurve().refinedPositions(), m_thumb->bandCurve().sum(), count);
    }

    FakeCollection m_model;
    ChannelHost m_host;
    Widget_ModuleThumbEQ* m_thumb = nullptr;
};

TEST_F(EQThumbTest, IsAnEQTileThatOpensTheEQView)
{
    EXPECT_EQ(m_thumb->objectName(), QStringLiteral("EQ"));
    EXPECT_EQ(m_thumb->size(), QSize(97, 62));
    EXPECT_EQ(m_thumb->moduleViewName(), QStringLiteral("View_SelChEQ"));
    EXPECT_TRUE(m_thumb->hasPixmapCache());
    EXPECT_EQ(m_thumb->bandCurve().grid().size(), 81u);
    // Focus is refused here because the one-knob mode is off; the colour test covers the other
    // case.
    EXPECT_FALSE(m_thumb->acceptsFocus());
}

// CH VIEW's thumbnail paints without a cache: a repaint of part of it (the ring a meter beside it
// repaints, a part of the graph) draws what it reaches as a whole paint does.
TEST_F(EQThumbTest, APaintOfPartOfTheChannelViewThumbnailDrawsThatPartAsAWholePaintDoes)
{
    set("Band:0/Gain:0", 120, 10);
    ASSERT_EQ(m_thumb->setThumbStyle(ZEPHRA::ThumbChView), 0);
    QImage whole(m_thumb->size(), QImage::Format_ARGB32);
    whole.fill(Qt::black);
    m_thumb->render(&whole);
    QImage blank(QSize(40, 20), QImage::Format_ARGB32);
    blank.fill(Qt::black);
    // Guards the comparisons below, which would also pass if both pictures were plain black.
    ASSERT_NE(whole.copy(QRect(QPoint(30, 20), blank.size())), blank) << "the graph shows";
    // The left and right edges (93 + 4 = 97, the full width), the strip along the top and two
    // patches inside.
    for (const QRect& part : { QRect(0, 0, 4, 62), QRect(93, 0, 4, 62), QRect(0, 0, 97, 9), QRect(40, 20, 12, 12),
             QRect(8, 30, 6, 6) }) {
        SCOPED_TRACE(QString::fromLatin1("%1,%2").arg(part.x()).arg(part.y()).toStdString());
        QImage painted(m_thumb->size(), QImage::Format_ARGB32);
        painted.fill(Qt::black);
        // render() places the top left of the source region at the given offset, so passing the
        // part's own corner keeps it at the same coordinates as in the whole picture.
        m_thumb->render(&painted, part.topLeft(), QRegion(part));
        EXPECT_EQ(painted.copy(part), whole.copy(part));
    }
}

TEST_F(EQThumbTest, TheCurveSitsOnZeroDecibelsAndAPeakReachesItsGain)
{
    // Flat: every vertex on the 0 dB line, the last drawn point one short of 20 kHz.
    const QPolygonF flat = drawnSum();
    // One vertex more than the 81 grid points, because the polygon begins with an extra one.
    // Vertex i therefore belongs to grid point i - 1.
    ASSERT_EQ(flat.size(), 82);
    for (const QPointF& vertex : flat)
        EXPECT_EQ(vertex.y(), 31.0);
    EXPECT_EQ(flat.front().x(), 8.0);
    // Vertex 80 is grid point 79, at 79 + 8 = 87. The last vertex, grid point 80, is drawn at 87
    // too instead of 88.
    EXPECT_EQ(flat[80].x(), 79.0 + 8.0);
    EXPECT_EQ(flat.back().x(), 80.0 + 7.0);

    set("Band:0/Gain:0", 150, 10);
    const QPolygonF peak = drawnSum();
    // Screen y grows downwards, so the highest point of the curve has the smallest y.
    const auto top
        = std::min_element(peak.begin(), peak.end(), [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); });
    // 15 dB lifts the curve from 31 to 13.75, which is 17.25 pixels or 1.15 pixels per decibel.
    EXPECT_EQ(top->y(), 13.75);
    // The subtraction skips the extra first vertex to get from the polygon index to the grid
    // index.
    EXPECT_GE(m_thumb->bandCurve().refinedGrid()[size_t(top - peak.begin()) - 1], 1000.0);

    // A notch on a grid frequency and a shelf at the top stay finite.
    set("Band:1/Type:0", 1);
    set("Band:1/Frequency:0", int32_t(std::lround(m_thumb->bandCurve().grid()[50])));
    set("Band:1/Gain:0", -150, 10);
    set("BandH:0/Type:0", 1);
    set("BandH:0/Frequency:0", 20000);
    set("BandH:0/Gain:0", 150, 10);
    for (const QPointF& vertex : drawnSum())
        EXPECT_TRUE(std::isfinite(vertex.y()) && std::isfinite(vertex.x()));
}

// The high-pass switch stays on for both rows and only the channel kind changes. A stereo input
// must ignore the switch.
TEST_F(EQThumbTest, TheHighPassActsOnlyWhereTheChannelHasOne)
{
    set("HPF:0/On:0", 1);
    const struct {
        int32_t kind;
        bool acts;
    } cases[] = { { ZephraChInfo::kInput, true }, { ZephraChInfo::kStereoInput, false } };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.kind);
        m_thumb->setThumbChInfo(ZephraChInfo(row.kind, 0));
        // The curves have to be computed again after the kind changes; the row read below would
        // otherwise still describe the previous kind.
        m_thumb->computeCurves();
        const std::vector<double>& highPass = m_thumb->filterCurve().row(0);
        // With the filter at 200 Hz the response falls below -3 dB at the low end, so one such
        // value shows that it acts.
        EXPECT_EQ(std::any_of(highPass.begin(), highPass.end(), [](double v) { return v < -3.0; }), row.acts);
    }
}

TEST_F(EQThumbTest, ColoursFollowTheEQAndOneKnobStates)
{
    set("Band:0/Gain:0", 150, 10);
    // Inside the fill just below the peak at 1 kHz.
    const QPolygonF peak = drawnSum();
    const auto top
        = std::min_element(peak.begin(), peak.end(), [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); });
    // Row 16 lies between the peak at 13.75 and the 0 dB line at 31.
    const QPoint probe(int(top->x()), 16);
    const struct {
        const char* name;
        bool eqOn;
        bool oneKnob;
        QColor outline;
    } cases[] = { { "active", true, false, QColor(105, 255, 0) }, { "one-knob", true, true, QColor(255, 0, 140) },
        { "inactive", false, false, QColor(158, 216, 190) },
        { "one-knob inactive", false, true, QColor(217, 195, 208) } };
    QImage images[4];
    int i = 0;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        setEqOn(row.eqOn);
        set("OneKnob:0/On:0", row.oneKnob ? 1 : 0);
        // The thumbnail keeps a pixmap cache and the switches were changed without a notification,
        // so the picture of the previous row could otherwise be painted again.
        m_thumb->invalidate();
        images[i] = paintedImage(*m_thumb);
        const QColor seen = pixelAt(images[i], probe.x(), probe.y());
        // The fill over the background leans to the curve's colour.
        const int towardRed = seen.red() - seen.green();
        // Compares only the sign of red minus green, as blending with the background changes the
        // amounts. The outlines give -150 and -58 for the normal mode, 255 and 22 for one-knob.
        EXPECT_EQ(towardRed > 0, row.outline.red() > row.outline.green()) << seen.name().toStdString();
        // Focus depends on the one-knob mode alone, even while the equalizer is off.
        EXPECT_EQ(m_thumb->acceptsFocus(), row.oneKnob);
        ++i;
    }
    // On and off must look different within each mode; the hue check above cannot tell them apart.
    EXPECT_NE(images[0], images[2]);
    EXPECT_NE(images[1], images[3]);
    // When the variable names a folder, the four pictures are saved there as eq_thumb_0.png to
    // eq_thumb_3.png for viewing.
    if (!qEnvironmentVariableIsEmpty("TZ8_GRAB_FOLDER")) {
        for (int j = 0; j < 4; ++j)
            images[j].save(qEnvironmentVariable("TZ8_GRAB_FOLDER") + QStringLiteral("/eq_thumb_%1.png").arg(j));
    }
}

TEST_F(EQThumbTest, TheScreenEncoderStepsTheDepthAndTheOneKnobSwitchRefreshesTheFocus)
{
    FakeModelData& depth = parameter("OneKnob:0/Depth:0");
    depth.value = KVariant(static_cast<int32_t>(50));
    UIWidgets::HUIEncoderEvent shift(UIWidgets::PanelId(0x70000), 1, 0, 0);
    // The other encoder must be refused and must not cause even a write of an unchanged value.
    EXPECT_FALSE(m_thumb->panelEncoderEvent(&shift));
    EXPECT_TRUE(depth.writes.empty());
    // Stepped whether or not the one-knob mode is on.
    UIWidgets::HUIEncoderEvent turn(UIWidgets::PanelId(0x80000), 1, 0, 0);
    EXPECT_TRUE(m_thumb->panelEncoderEvent(&turn));
    ASSERT_EQ(depth.writes.size(), 1u);
    EXPECT_EQ(depth.writes[0].second, 0u);
    EXPECT_GT(depth.value.getInteger(), 50);

    QSignalSpy focus(m_thumb, &ZEPHRA::Widget_AbstractModuleThumb::refreshFocus);
    // A change of the mode must leave the focus alone; the one-knob switch is what decides whether
    // the thumbnail accepts it.
    parameter("OneKnob:0/Mode:0").notify(ModelFramework::kReasonValueChanged);
    EXPECT_EQ(focus.count(), 0);
    parameter("OneKnob:0/On:0").value = KVariant(static_cast<int32_t>(1));
    // notify() only announces a change, so the new value has to be stored before it.
    parameter("OneKnob:0/On:0").notify(ModelFramework::kReasonValueChanged);
    ASSERT_EQ(focus.count(), 1);
    EXPECT_EQ(focus[0][0].value<uint8_t>(), 0);
}

} // namespace
