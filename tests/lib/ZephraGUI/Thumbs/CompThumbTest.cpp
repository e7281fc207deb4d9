/*
 * Tests the dynamics thumbnails of one channel (compressor, gate, ducker and the one that swaps
 * between gate and ducker) against a fake parameter model. The fixture fills the model, attaches
 * it to a host widget that resolves the channel placeholder, and creates the compressor thumbnail
 * in that host; tests for the other kinds add their parameters and widgets to the same model and
 * host. The usual path is to write values straight into the fake data, have the thumbnail read
 * them through recompute or modelValueChanged, and then check child widgets, meters, pixels or the
 * value an encoder event left behind.
 */
#include "CommonTestSupport.h"
#include "ConsoleScreen.h"
#include "lib/UI/GUISystem/FakeModel.h"

#include "UI/GUISystem/gui_HUIEncoderEvent.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "ZephraGUI/Common/widget_Meter.h"
#include "ZephraGUI/Common/widget_ModuleThumbComp.h"
#include "ZephraGUI/Common/widget_ModuleThumbGate.h"
#include "ZephraGUI/Common/widget_ModuleThumbGateDuck.h"

#include <QPainter>
#include <QTest>

#include <string>

using ZEPHRA::Widget_Meter;
using ZEPHRA::Widget_ModuleThumbComp;
using ZEPHRA::Widget_ModuleThumbDucker;
using ZEPHRA::Widget_ModuleThumbGate;
using GateGrMeter = ZEPHRA::Widget_ModuleThumbGate::GateGrMeter;
using ZEPHRA::ZephraChInfo;

namespace {

const std::string kChannel = "/Mixing/InputChannel:0";
// Ends in a slash so that relative names can be appended directly: "On:0" becomes
// "/Mixing/InputChannel:0/Comp:0/On:0".
const std::string kComp = kChannel + "/Comp:0/";

// Parent of the thumbnails under test. It binds the "#SEL_CH" placeholder to one fixed input
// channel, so their parameter addresses lead into the fake model.
class ChannelHost : public UIWidgets::PAWidget {
public:
    bool evaluateParameterAddress(UIWidgets::PAWidget&, QString& parameter) override
    {
        // Replaces in place: "#SEL_CH/Gate:0/On:0" turns into
        // "/Mixing/InputChannel:0/Gate:0/On:0". An address without the placeholder stays as it is
        // and is still accepted.
        parameter.replace(QLatin1String("#SEL_CH"), QString::fromStdString(kChannel));
        return true;
    }
};

// Counts the content paints, so a meter-only repaint can be told apart.
class CountingComp : public Widget_ModuleThumbComp {
public:
    using Widget_ModuleThumbComp::Widget_ModuleThumbComp;
    // Counts first and then delegates, so the picture is the same as that of the base class.
    int32_t paintContent(QPainter& painter) override
    {
        ++contentPaints;
        return Widget_ModuleThumbComp::paintContent(painter);
    }
    int contentPaints = 0;
};

// Holds a shown compressor thumbnail of input channel kind at position 2, with both thresholds and
// the one-knob depth at 50. Tests change values through the helpers and then call recompute,
// because writing to the fake data does not itself notify the thumbnail.
class CompThumbTest : public CommonFixture {
protected:
    CompThumbTest()
    {
        ensureArtwork();
        // The addresses have to be added before setType and the assignments below, since
        // parameter() dereferences what the model returns without checking it.
        for (const char* name : { "On:0", "Bank:0/OneKnob:0/On:0", "Bank:0/OneKnob:0/Depth:0",
                 "Bank:0/Compressor:0/Threshold:0", "Bank:0/DeEsser:0/Threshold:0" })
            m_model.addParameter(kComp + name);
        m_model.addParameter(kComp + "Bank:0/Type:0");
        setType("COMP");
        parameter("Bank:0/Compressor:0/Threshold:0").value = KVariant(static_cast<int32_t>(50));
        parameter("Bank:0/DeEsser:0/Threshold:0").value = KVariant(static_cast<int32_t>(50));
        parameter("Bank:0/OneKnob:0/Depth:0").value = KVariant(static_cast<int32_t>(50));
        m_host.resize(200, 100);
        m_host.setModelCollection(&m_model, nullptr);
        m_thumb = new CountingComp(&m_host, ZEPHRA::ThumbChannelBar, 0);
        m_thumb->setThumbChInfo(ZephraChInfo(ZephraChInfo::kInput, 2));
        // Paints the background plain black, which lets drawnShare count each pixel of another
        // colour as drawn by the thumbnail.
        QObject::connect(m_thumb, &ZEPHRA::Widget_AbstractModuleThumb::paintBackground,
            [](ZEPHRA::Widget_AbstractModuleThumb& thumb, QPainter& painter) {
                painter.fillRect(thumb.rect(), Qt::black);
            });
        // The host must be on screen before the tests run, because Qt's repaint() does nothing on
        // a widget that is not visible.
        m_host.show();
        // An EXPECT, as googletest's ASSERT macros cannot be used in a constructor. After a
        // timeout the failure is recorded and the test body still runs.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_host, 30000));
    }

    // Takes a name relative to kComp. The name must have been added to the model already.
    FakeModelData& parameter(const std::string& name) { return *m_model.parameter(kComp + name); }
    void setType(const char* type) { parameter("Bank:0/Type:0").value = KVariant(type, 16); }
    void setSwitch(const std::string& name, bool on)
    {
        parameter(name).value = KVariant(static_cast<int32_t>(on ? 1 : 0));
    }
    template <typename T> T* child(const char* name) { return m_thumb->findChild<T*>(QLatin1String(name)); }
    // Sends one step of the encoder the thumbnails respond to and returns whether the compressor
    // thumbnail handled it. The tests with a ducker or gate build the same event themselves.
    bool turn()
    {
        UIWidgets::HUIEncoderEvent event(UIWidgets::PanelId(0x80000), 1, 0, 0);
        return m_thumb->panelEncoderEvent(&event);
    }

    // Declared before the host so that it is destroyed after it: the host and the thumbnails
    // inside it hold on to this model until they are gone.
    FakeCollection m_model;
    ChannelHost m_host;
    // Created with the host as its parent, which deletes it; the fixture must not.
    CountingComp* m_thumb = nullptr;
};

// Checks both sides of each limit: 185 is the last height of mode 0, 186 to 232 give mode 1, and
// 233 and above give mode 2.
TEST(CompThumbMode, FollowsTheAvailableHeight)
{
    const struct {
        int32_t height;
        int32_t mode;
    } cases[] = { { 0, 0 }, { 185, 0 }, { 186, 1 }, { 232, 1 }, { 233, 2 }, { 600, 2 } };
    for (const auto& row : cases)
        EXPECT_EQ(ZEPHRA::compThumbModeForHeight(row.height), row.mode) << row.height;
}

TEST_F(CompThumbTest, IsACompTileWithReversedGainReductionMeter)
{
    EXPECT_EQ(m_thumb->objectName(), QStringLiteral("Comp"));
    EXPECT_EQ(m_thumb->size(), QSize(97, 62));
    EXPECT_EQ(m_thumb->moduleViewName(), QStringLiteral("View_SelChComp"));
    EXPECT_TRUE(m_thumb->acceptsFocus());
    auto* keyIn = child<Widget_Meter>("MeterKeyIn");
    auto* gainReduction = child<Widget_Meter>("MeterGR");
    ASSERT_NE(keyIn, nullptr);
    ASSERT_NE(gainReduction, nullptr);
    EXPECT_EQ(keyIn->accessor().meterPoint(), 16);
    EXPECT_EQ(gainReduction->accessor().meterPoint(), 17);
    // Two bars of 69 by 8 pixels, the second starting 10 pixels below the first. The threshold
    // marker moves along the same 69 pixels, starting at x 14.
    EXPECT_EQ(m_thumb->meterRegion(), QRegion(QRect(14, 33, 69, 8)) + QRegion(QRect(14, 43, 69, 8)));
}

// The channel kind selects the meter group, while the position is the second ZephraChInfo
// argument. Kind 16 has no dynamics meters, so both must be hidden; its group of -1 is a filler
// that is not compared.
TEST_F(CompThumbTest, MetersFollowTheChannelKind)
{
    const struct {
        int32_t kind;
        bool shown;
        int32_t group;
    } cases[]
        = { { ZephraChInfo::kInput, true, 0 }, { 5, true, 1 }, { 14, true, 4 }, { 15, true, 24 }, { 16, false, -1 } };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.kind);
        m_thumb->setThumbChInfo(ZephraChInfo(row.kind, 2));
        for (auto* meter : { child<Widget_Meter>("MeterKeyIn"), child<Widget_Meter>("MeterGR") }) {
            // isVisibleTo ignores whether the ancestors are on screen and reports the state
            // relative to the thumbnail alone.
            EXPECT_EQ(meter->isVisibleTo(m_thumb), row.shown);
            if (row.shown) {
                EXPECT_EQ(meter->accessor().meterGroup(), row.group);
                EXPECT_EQ(meter->accessor().position(), 2);
            }
        }
    }
}

// The type and the one-knob switch choose the control that is shown and stepped. The on switch
// changes only the look (label enabled, marker colour) and the gain reduction meter's timer.
// One-knob counts for COMP alone: with DE-ESSER and one-knob on, the threshold stays visible and
// the de-esser's threshold is stepped.
TEST_F(CompThumbTest, OnTypeAndOneKnobDecideWhatIsShownAndWhatTheEncoderSteps)
{
    const struct {
        bool on;
        const char* type;
        bool oneKnob;
        bool thresholdShown;
        const char* stepped;
    } cases[] = {
        { true, "COMP", false, true, "Bank:0/Compressor:0/Threshold:0" },
        { false, "COMP", false, true, "Bank:0/Compressor:0/Threshold:0" },
        { true, "COMP", true, false, "Bank:0/OneKnob:0/Depth:0" },
        { false, "COMP", true, false, "Bank:0/OneKnob:0/Depth:0" },
        { true, "DE-ESSER", true, true, "Bank:0/DeEsser:0/Threshold:0" },
        { false, "DE-ESSER", false, true, "Bank:0/DeEsser:0/Threshold:0" },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.type) + (row.on ? " on" : " off") + (row.oneKnob ? " one-knob" : ""));
        setSwitch("On:0", row.on);
        setType(row.type);
        setSwitch("Bank:0/OneKnob:0/On:0", row.oneKnob);
        // Makes the thumbnail read the three values written above; they were set without a
        // notification.
        m_thumb->recompute();
        EXPECT_EQ(child<UIWidgets::PALabel>("TextThreshold")->isVisibleTo(m_thumb), row.thresholdShown);
        EXPECT_EQ(child<UIWidgets::PALabel>("TextThreshold")->isEnabled(), row.on);
        EXPECT_EQ(child<UIWidgets::PABase>("BaseThreshold")->isVisibleTo(m_thumb), row.thresholdShown);
        // The one-knob display and the threshold display exclude each other, so exactly one of
        // them is shown in each row.
        EXPECT_EQ(child<UIWidgets::PABase>("OneKnob")->isVisibleTo(m_thumb), !row.thresholdShown);
        EXPECT_EQ(m_thumb->markerColour(), QColor(row.on ? "#FFFFFF" : "#979797"));
        EXPECT_EQ(child<Widget_Meter>("MeterGR")->isTimerRunning(), row.on);

        // Resets all three candidates to 50, so that a step left over from an earlier row cannot
        // pass for one made in this row.
        for (const char* name :
            { "Bank:0/Compressor:0/Threshold:0", "Bank:0/DeEsser:0/Threshold:0", "Bank:0/OneKnob:0/Depth:0" })
            parameter(name).value = KVariant(static_cast<int32_t>(50));
        EXPECT_TRUE(turn());
        // Compares two truth values for each name: the value moved, and the name is the expected
        // one. This catches a missing step as well as a step of the wrong parameter.
        for (const char* name :
            { "Bank:0/Compressor:0/Threshold:0", "Bank:0/DeEsser:0/Threshold:0", "Bank:0/OneKnob:0/Depth:0" })
            EXPECT_EQ(parameter(name).value.getInteger() != 50, std::string(name) == row.stepped) << name;
    }
}

TEST_F(CompThumbTest, TheMarkerSitsAtTheThresholdStepAndOtherEncodersAreLeft)
{
    setSwitch("On:0", true);
    m_thumb->recompute();
    m_thumb->repaint();
    // 50 of 0..100 is step 34 of 69.
    EXPECT_EQ(child<UIWidgets::PABase>("BaseThreshold")->pos(), QPoint(14 + 34, 31));

    // An event from another panel id has to be refused, so that the caller can offer it elsewhere,
    // and must leave the threshold at 50.
    UIWidgets::HUIEncoderEvent other(UIWidgets::PanelId(0x70000), 1, 0, 0);
    EXPECT_FALSE(m_thumb->panelEncoderEvent(&other));
    EXPECT_EQ(parameter("Bank:0/Compressor:0/Threshold:0").value.getInteger(), 50);
}

// Plays a model update between two turns. The thumbnail must keep the focus through it, and the
// second step must start from the value the first one left, not from the old 50.
TEST_F(CompThumbTest, TwoEncoderStepsOnAFocusedThumbnailBothLand)
{
    FakeModelData& threshold = parameter("Bank:0/Compressor:0/Threshold:0");
    m_thumb->takeFocus();
    // Focus is waited for, not assumed; without it the focus check after the update would prove
    // nothing.
    ASSERT_TRUE(spinUntil([this] { return m_thumb->hasThumbFocus(); }));
    EXPECT_TRUE(turn());
    const int32_t first = threshold.value.getInteger();
    EXPECT_GT(first, 50);
    // Delivers by hand the change that the first turn made to the threshold.
    m_thumb->modelValueChanged(6, &threshold);
    EXPECT_TRUE(m_thumb->hasThumbFocus());
    EXPECT_TRUE(turn());
    EXPECT_GT(threshold.value.getInteger(), first);
}

TEST_F(CompThumbTest, AMeterRegionPaintPaintsOnlyTheMeters)
{
    // Flushes any paint still pending before the counter is reset, so that the counts below belong
    // to the two repaint calls that follow.
    m_thumb->repaint();
    m_thumb->contentPaints = 0;
    m_thumb->repaint(m_thumb->meterRegion());
    EXPECT_EQ(m_thumb->contentPaints, 0);
    m_thumb->repaint();
    EXPECT_EQ(m_thumb->contentPaints, 1);
}

// The share of the rectangle the thumbnail draws over its black background.
double drawnShare(ZEPHRA::Widget_AbstractModuleThumb& thumb, const QRect& rect)
{
    // Format_RGB32 always reads back as opaque, so an untouched pixel equals qRgb(0, 0, 0)
    // exactly.
    QImage picture(thumb.size(), QImage::Format_RGB32);
    picture.fill(Qt::black);
    thumb.render(&picture);
    int drawn = 0;
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence the
    // inclusive loops. A meter bar of 69 by 8 gives 552 pixels, which matches the divisor below.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x)
            drawn += picture.pixel(x, y) != qRgb(0, 0, 0) ? 1 : 0;
    }
    return double(drawn) / (rect.width() * rect.height());
}

// The overview hides the thumbnails' meter widgets and has each thumbnail draw them; a channel
// kind without dynamics meters shows none.
TEST_F(CompThumbTest, MetersHiddenByTheScreenAreDrawnByTheThumbnail)
{
    m_model.addParameter(kChannel + "/Gate:0/On:0").value = KVariant(static_cast<int32_t>(1));
    m_model.addParameter(kChannel + "/Gate:0/Bank:0/Gate:0/Range:0");
    setSwitch("On:0", true);
    auto* gate = new Widget_ModuleThumbGate(&m_host, ZEPHRA::ThumbChannelBar);
    // The meter regions are copied before the loops change the channel kind, so the same
    // rectangles are examined with and without meters.
    const struct {
        const char* name;
        ZEPHRA::Widget_AbstractModuleThumb* thumb;
        QRegion meters;
    } thumbs[] = { { "comp", m_thumb, m_thumb->meterRegion() }, { "gate", gate, gate->meterRegion() } };
    const struct {
        int32_t kind;
        bool drawn;
    } kinds[] = { { ZephraChInfo::kInput, true }, { 16, false } };
    for (const auto& thumb : thumbs) {
        for (const auto& kind : kinds) {
            SCOPED_TRACE(::testing::Message() << thumb.name << ' ' << kind.kind);
            thumb.thumb->setThumbChInfo(ZephraChInfo(kind.kind, 2));
            // Has to follow setThumbChInfo, which shows the meter widgets again for a kind that
            // has meters. With the widgets hidden, anything found in the rectangles was drawn by
            // the thumbnail itself.
            for (auto* meter : thumb.thumb->findChildren<Widget_Meter*>())
                meter->hide();
            // For a compressor bar of 552 pixels the limits mean at least 277 drawn pixels when
            // meters are expected and at most 55 when they are not.
            for (const QRect& rect : thumb.meters) {
                if (kind.drawn)
                    EXPECT_GT(drawnShare(*thumb.thumb, rect), 0.5);
                else
                    EXPECT_LT(drawnShare(*thumb.thumb, rect), 0.1);
            }
        }
    }
}

// The ducker works on the gate's parameters and opens the gate's view, but has its own threshold
// under Ducking:0 and its own meter points, and no one-knob control.
TEST_F(CompThumbTest, TheDuckerShowsAndStepsTheDuckingThreshold)
{
    const std::string gate = kChannel + "/Gate:0/";
    FakeModelData& on = m_model.addParameter(gate + "On:0");
    FakeModelData& threshold = m_model.addParameter(gate + "Bank:0/Ducking:0/Threshold:0");
    threshold.value = KVariant(static_cast<int32_t>(50));
    auto* ducker = new Widget_ModuleThumbDucker(&m_host, ZEPHRA::ThumbChannelBar);
    ducker->setThumbChInfo(ZephraChInfo(ZephraChInfo::kInput, 2));
    EXPECT_EQ(ducker->objectName(), QStringLiteral("Ducker"));
    EXPECT_EQ(ducker->size(), QSize(97, 62));
    EXPECT_EQ(ducker->moduleViewName(), QStringLiteral("View_SelChGate"));
    EXPECT_EQ(ducker->findChild<UIWidgets::PABase*>(QStringLiteral("OneKnob")), nullptr);
    EXPECT_EQ(ducker->findChild<UIWidgets::PALabel*>(QStringLiteral("TextDUCK"))->text(), QStringLiteral("Duck"));
    EXPECT_EQ(ducker->findChild<Widget_Meter*>(QStringLiteral("MeterKeyIn"))->accessor().meterPoint(), 11);
    EXPECT_EQ(ducker->findChild<Widget_Meter*>(QStringLiteral("MeterGR"))->accessor().meterPoint(), 12);

    for (const bool isOn : { false, true }) {
        SCOPED_TRACE(isOn);
        on.value = KVariant(static_cast<int32_t>(isOn ? 1 : 0));
        ducker->recompute();
        EXPECT_EQ(ducker->findChild<UIWidgets::PALabel*>(QStringLiteral("TextThreshold"))->isEnabled(), isOn);
        EXPECT_EQ(ducker->markerColour(), QColor(isOn ? "#FFFFFF" : "#979797"));
    }
    // A child created after its parent was shown stays hidden until it is shown itself, and
    // repaint() would then have no effect.
    ducker->show();
    ducker->repaint();
    EXPECT_EQ(ducker->findChild<UIWidgets::PABase*>(QStringLiteral("BaseThreshold"))->pos(), QPoint(14 + 34, 31));
    UIWidgets::HUIEncoderEvent event(UIWidgets::PanelId(0x80000), 1, 0, 0);
    EXPECT_TRUE(ducker->panelEncoderEvent(&event));
    EXPECT_GT(threshold.value.getInteger(), 50);
}

// Inactive gives Off whatever the level. A level of 0 or above is Low, one that reaches the range
// (-20 of -20) is High, and one partway (-10 of -40) is Mid. The share of the range is not the
// whole rule: -126 gives High with a range of -327 but Mid with -200.
TEST(GateGrMeterTest, TheStateFollowsLevelAndRange)
{
    const struct {
        bool active;
        int32_t level;
        int32_t range;
        GateGrMeter::State state;
    } cases[] = {
        { false, 0, -20, GateGrMeter::Off },
        { true, 0, -20, GateGrMeter::Low },
        { true, 1, -20, GateGrMeter::Low },
        { true, -20, -20, GateGrMeter::High },
        { true, -10, -40, GateGrMeter::Mid },
        { true, -126, -327, GateGrMeter::High },
        { true, -126, -200, GateGrMeter::Mid },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(::testing::Message() << row.active << ' ' << row.level << ' ' << row.range);
        EXPECT_EQ(GateGrMeter::stateFor(row.active, row.level, row.range), row.state);
    }
    // The flag picks the image folder and the state picks the file name.
    EXPECT_STREQ(GateGrMeter::imageFor(GateGrMeter::Mid, false), ":/ModuleThumb/Gate/Gate_meter_mid");
    EXPECT_STREQ(GateGrMeter::imageFor(GateGrMeter::High, true), ":/ChView/Gate/Gate_meter_high");
}

TEST_F(CompThumbTest, TheGateReadsItsRangeAndStepsItsThreshold)
{
    const std::string gate = kChannel + "/Gate:0/";
    FakeModelData& on = m_model.addParameter(gate + "On:0");
    FakeModelData& range = m_model.addParameter(gate + "Bank:0/Gate:0/Range:0");
    range.minimum = KVariant(static_cast<int32_t>(-800));
    FakeModelData& threshold = m_model.addParameter(gate + "Bank:0/Gate:0/Threshold:0");
    threshold.value = KVariant(static_cast<int32_t>(50));
    auto* thumb = new Widget_ModuleThumbGate(&m_host, ZEPHRA::ThumbChView);
    thumb->setThumbChInfo(ZephraChInfo(ZephraChInfo::kInput, 2));
    EXPECT_EQ(thumb->objectName(), QStringLiteral("Gate"));
    EXPECT_EQ(thumb->size(), QSize(97, 62));
    EXPECT_EQ(thumb->moduleViewName(), QStringLiteral("View_SelChGate"));
    EXPECT_EQ(thumb->meterRegion(), QRegion(20, 33, 55, 14));
    EXPECT_EQ(thumb->meter()->accessor().meterPoint(), 12);
    EXPECT_EQ(thumb->meter()->accessor().position(), 2);

    // The meter's range is the raw value divided by the scaling: -400 with scaling 10 becomes -40.
    // A scaling of 0 must not divide, so -30 stays -30.
    const struct {
        bool on;
        int32_t value;
        int32_t scaling;
        int32_t range;
    } cases[] = { { true, -400, 10, -40 }, { false, -20, 1, -20 }, { true, -30, 0, -30 } };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.value);
        on.value = KVariant(static_cast<int32_t>(row.on ? 1 : 0));
        range.value = KVariant(row.value);
        range.scaling = row.scaling;
        thumb->recompute();
        EXPECT_EQ(thumb->meter()->range(), row.range);
        EXPECT_EQ(thumb->meter()->isActive(), row.on);
        EXPECT_EQ(thumb->findChild<UIWidgets::PALabel*>(QStringLiteral("TextThreshold"))->isEnabled(), row.on);
    }
    UIWidgets::HUIEncoderEvent event(UIWidgets::PanelId(0x80000), 1, 0, 0);
    EXPECT_TRUE(thumb->panelEncoderEvent(&event));
    EXPECT_GT(threshold.value.getInteger(), 50);
}

// The combined thumbnail holds a gate and a ducker and shows the one that the type parameter
// names. When the type changes while the gate has the focus, the focus has to pass to the ducker,
// or the encoder would be left with a hidden widget.
TEST_F(CompThumbTest, TheGateDuckShowsTheTypesChildAndMovesTheFocusWithIt)
{
    const std::string gate = kChannel + "/Gate:0/";
    FakeModelData& type = m_model.addParameter(gate + "Bank:0/Type:0");
    type.value = KVariant("GATE", 16);
    auto* thumb = new ZEPHRA::Widget_ModuleThumbGateDuck(&m_host, ZEPHRA::ThumbChannelBar);
    thumb->setThumbChInfo(ZephraChInfo(ZephraChInfo::kInput, 2));
    thumb->show();
    EXPECT_EQ(thumb->objectName(), QStringLiteral("GateDucking"));
    EXPECT_EQ(thumb->tag(), 6);
    EXPECT_TRUE(thumb->acceptsFocus());
    EXPECT_FALSE(thumb->gate()->isHidden());
    EXPECT_TRUE(thumb->ducker()->isHidden());

    thumb->gate()->takeFocus();
    // The container reports the focus as its own although it was the gate child that took it.
    ASSERT_TRUE(spinUntil([thumb] { return thumb->hasThumbFocus(); }));
    type.value = KVariant("DUCKING", 16);
    thumb->modelValueChanged(2, &type);
    // The swap is waited for because it need not be finished when modelValueChanged returns.
    ASSERT_TRUE(spinUntil([thumb] { return !thumb->ducker()->isHidden(); }));
    EXPECT_TRUE(thumb->gate()->isHidden());
    EXPECT_TRUE(spinUntil([thumb] { return thumb->ducker()->hasThumbFocus(); }));

    // A style change has to reach the children as well: the container's tag goes from 6 to 7 and
    // the ducker's follows.
    EXPECT_EQ(thumb->setThumbStyle(ZEPHRA::ThumbChView), 0);
    EXPECT_EQ(thumb->tag(), 7);
    EXPECT_EQ(thumb->ducker()->tag(), 7);
    EXPECT_EQ(thumb->ducker()->holdTime(), 0);
}

} // namespace
