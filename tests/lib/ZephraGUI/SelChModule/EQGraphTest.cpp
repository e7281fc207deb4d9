/*
 * Checks the equaliser graph at two levels. The analyser bars and the focused band are painted
 * straight into images from chosen levels or a hand-made snapshot; the other tests change the
 * parameters, wait for the panel to redraw and read the colours out of its picture. Those colours
 * are compared exactly, so they are sampled where a line reaches its full strength.
 */
#include "EQPanelFixture.h"

#include "ZephraGUI/Common/SelChModule/widget_SelChModuleEQGraph.h"
#include "meterpool/MeterGroup.h"

#include <QImage>
#include <QPainter>

using ZEPHRA::EQParameterSnapshot;
using ZEPHRA::SelChEQGraph;
using ZEPHRA::Widget_SelChModuleEQ;

namespace {

class EQGraphAnalyser : public CommonFixture { };

TEST_F(EQGraphAnalyser, BarHeightsFollowTheLevelTable)
{
    // The rise is not linear: 61 levels above 65 would give 61 x 1.5125, about 92, but 126 reaches
    // 160 x 1.5125 = 242.
    const struct {
        uint8_t level;
        // Added to the level first: 60 + 6 is 66, height 1; 200 + 100 wraps to 44, height 0; 200 -
        // 74 is 126, height 242.
        int32_t offset;
        int32_t height;
    } cases[] = {
        { 65, 0, 0 },
        { 66, 0, 1 },
        { 67, 0, 3 }, // 2 x 1.5125, truncated
        { 126, 0, 242 },
        { 127, 0, 242 },
        { 255, 0, 242 },
        { 60, 6, 1 },
        // The offset adds modulo 256 before the level is held to 126.
        { 200, 100, 0 },
        { 200, -74, 242 },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::to_string(row.level) + " + " + std::to_string(row.offset));
        EXPECT_EQ(SelChEQGraph().analyserBarHeight(row.level, row.offset), row.height);
    }
}

TEST_F(EQGraphAnalyser, OnlyBarsThatFitTheGraphAreDrawn)
{
    ensureArtwork();
    const auto paint = [](uint32_t bands) {
        METERPOOL::MeterGroup group;
        EXPECT_EQ(group.define("RTA", METERPOOL::MeterGroup::kRaw, bands, 127, 0), 0);
        // 126 gives the full height, so each drawn bar crosses the row sampled below.
        for (uint32_t band = 0; band < bands; ++band)
            (void)group.update(band, 126, 0, false);
        QImage image(434, 279, QImage::Format_ARGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        SelChEQGraph().paintAnalyser(painter, &group, 0, image.width());
        return image;
    };
    const auto drawnAt = [](const QImage& image, int x) { return QColor(image.pixel(x, 250)) != QColor(Qt::black); };
    // Bar i spans x 3 + 14 i .. + 10, from y 256 up.
    const QImage three = paint(3);
    // Bar 2, the last of three, starts at x 31; x 45 is where a fourth would start.
    EXPECT_TRUE(drawnAt(three, 3 + 14 * 2));
    EXPECT_FALSE(drawnAt(three, 3 + 14 * 3));
    // 40 levels: bar 30 ends on the graph's edge, bar 31 would not fit.
    const QImage many = paint(40);
    // Bar 30 runs from 423 to 433, the last column of the 434; bar 31 would start at 437.
    EXPECT_TRUE(drawnAt(many, 3 + 14 * 30 + 10));
    EXPECT_FALSE(drawnAt(many, 2));

    // No group, or one without levels: nothing.
    QImage image(434, 279, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    SelChEQGraph().paintAnalyser(painter, nullptr, 0, 434);
    // Never defined, so it has no levels.
    METERPOOL::MeterGroup empty;
    SelChEQGraph().paintAnalyser(painter, &empty, 0, 434);
    // The painter has to finish before the image's pixels are read.
    painter.end();
    EXPECT_FALSE(drawnAt(image, 3));
}

class EQGraphTest : public EQPanelFixture {
protected:
    // The graph's curve picture, once redrawn.
    QImage curve()
    {
        // The redraw comes later than the change that asks for it; reading the picture at once
        // could give the previous curve.
        EXPECT_TRUE(spinUntil([&] { return !m_panel->isCurveDirty(); }));
        return m_panel->graphPixmap()->toImage();
    }
    // Between the narrow bands, where the curve runs flat and its outline at full colour.
    static constexpr int kFlatFrom = 300;
    static constexpr int kFlatTo = 370;
    // The strongest colour around the 0 dB line.
    static QColor colourAround(const QImage& image, int x0, int x1)
    {
        // Starts at alpha 0 and takes only stronger pixels, which passes over the softened edges
        // of the line. If nothing is drawn, the result reads as black and matches none of the
        // expected colours.
        QColor best(Qt::transparent);
        for (int x = x0; x < x1; ++x) {
            for (int y = 100; y < 170; ++y) {
                const QColor c = QColor::fromRgba(image.pixel(x, y));
                if (c.alpha() > best.alpha())
                    best = c;
            }
        }
        return best;
    }
};

TEST_F(EQGraphTest, TheStyleFollowsTheEQAndOneKnobSwitches)
{
    // Outline colours by one-knob and active.
    EXPECT_STREQ(SelChEQGraph::curveStyles()[0].outline, "#cbe4c5");
    EXPECT_STREQ(SelChEQGraph::curveStyles()[3].outline, "#ff0098");
    const struct {
        bool eqOn;
        bool oneKnob;
        QColor outline;
    } cases[] = {
        { true, false, QColor("#33c600") },
        { true, true, QColor("#ff0098") },
        { false, false, QColor("#cbe4c5") },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.outline.name().toStdString());
        // Set without a notification; the one-knob change on the next line tells the graph, and it
        // is sent even when that value stays the same.
        parameter(channelAddress(ZEPHRA::ZephraChInfo::kInput) + "/PEQ:0/On:0").value = KVariant(int32_t(row.eqOn));
        change(bank("OneKnob:0/On:0"), KVariant(int32_t(row.oneKnob)));
        const QColor seen = colourAround(curve(), kFlatFrom, kFlatTo);
        EXPECT_EQ(seen.rgb(), row.outline.rgb()) << seen.name().toStdString();
    }
}

TEST_F(EQGraphTest, TheFocusedBandShowsItsOwnResponseOnlyWithAGain)
{
    SelChEQGraph& graph = m_panel->curve();
    EQParameterSnapshot flat;
    flat.on = 1;
    for (auto& filter : flat.filters) {
        filter.frequency = 1000;
        filter.frequencyScaling = 1;
        filter.q = 10;
        filter.qScaling = 10;
        filter.gainScaling = 10;
    }
    const auto painted = [&](const EQParameterSnapshot& snapshot, int32_t focused) {
        QImage image(434, 279, QImage::Format_ARGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        graph.paintCurve(painter, snapshot, ZEPHRA::ZephraChInfo::kInput, focused, false);
        return image;
    };
    // Reference picture without a focused band; whole images are compared.
    const QImage none = painted(flat, SelChEQGraph::kNoFocusedRecord);
    EXPECT_EQ(painted(flat, 3), none) << "a band at 0 dB has no line of its own";
    EQParameterSnapshot peak = flat;
    // 120 at a scaling of 10 is 12 dB.
    peak.filters[3].gain = 120;
    const QImage unfocused = painted(peak, SelChEQGraph::kNoFocusedRecord);
    // The white line shows where the outline fades out towards the ends.
    EXPECT_NE(painted(peak, 3), unfocused);
    EXPECT_EQ(painted(peak, 4), unfocused) << "another band";
    // The drawn length ends on the last grid point, 20 kHz.
    EXPECT_EQ(graph.bandCurve().refinedGrid()[graph.drawnCount()], 20000.0);
}

TEST_F(EQGraphTest, WithTheEQOffOnlyTheHighPassIsActive)
{
    parameter(channelAddress(ZEPHRA::ZephraChInfo::kInput) + "/PEQ:0/On:0").value = KVariant(int32_t(0));
    change(bank("HPF:0/On:0"), KVariant(int32_t(1)));
    const QImage image = curve();
    // The high-pass's slope low down on the left in the active green, the bands' sum inactive.
    EXPECT_EQ(colourAround(image, kFlatFrom, kFlatTo).rgb(), QColor("#cbe4c5").rgb());
    bool activeSeen = false;
    // One exact match is enough; both loops stop at the first.
    for (int x = 50; x < 120 && !activeSeen; ++x)
        for (int y = 27; y < 250 && !activeSeen; ++y)
            activeSeen = QColor::fromRgba(image.pixel(x, y)).rgb() == QColor("#33c600").rgb();
    EXPECT_TRUE(activeSeen);
    if (!qEnvironmentVariableIsEmpty("TZ8_GRAB_FOLDER"))
        m_panel->grab().save(qEnvironmentVariable("TZ8_GRAB_FOLDER") + QStringLiteral("/eq_panel.png"));
}

} // namespace
