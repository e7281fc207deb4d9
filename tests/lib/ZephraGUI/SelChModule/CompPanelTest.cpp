/*
 * Tests the compressor panel through its own widgets: geometry and parameter bindings first, then
 * what a drag, an encoder turn, a button click or a model change does. User input is judged by the
 * writes that reach the fake parameters; a test that needs a written value to come back sends the
 * notification itself. One-knob decides several outcomes: when on, the handle moves the depth
 * instead of the threshold and the labels are disabled, and switching it on needs a confirmation.
 */
#include "CommonTestSupport.h"
#include "CompPanelModel.h"
#include "ConsoleScreen.h"
#include "RecordingGUISystem.h"

#include "ModelFramework/ModelResult.h"
#include "UI/GUISystem/gui_HUIEncoderEvent.h"
#include "UI/GUISystem/gui_PanelId.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleComp.h"
#include "ZephraGUI/Common/widget_CompCurve.h"
#include "ZephraGUI/Common/widget_ParameterLabel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <optional>
#include <string>

using ZEPHRA::Widget_SelChModuleComp;
using ZEPHRA::ZephraChInfo;

namespace {

// Same order as the captions in the first test, which pairs the two lists by index.
const char* const kLabelParameters[] = { "Threshold", "Ratio", "Attack", "Release", "Gain" };

class CompPanelTest : public CommonFixture {
protected:
    CompPanelTest() { ensureArtwork(); }

    FakeModelData& comp(const std::string& name) { return m_fixture.comp(name); }
    ZEPHRA::Widget_CompCurve* curve() { return qobject_cast<ZEPHRA::Widget_CompCurve*>(panel().curve()); }
    Widget_SelChModuleComp& panel() { return *m_fixture.m_panel; }
    QPoint handleCentre() { return panel().handle()->geometry().center(); }
    // Picks the handle, waits out the hold, moves it by `by` and lets go.
    void dragHandle(const QPoint& by)
    {
        UIWidgets::PABase* graph = panel().graphBase();
        // Taken once, before the press: the handle may move during the drag, and the later points
        // are counted from where it started.
        const QPoint from = handleCentre();
        const auto mouse = [&](QEvent::Type type, const QPoint& at) {
            // As in Qt's own mouse moves, a move names no button of its own but reports the left
            // one as held.
            QMouseEvent event(type, at, graph->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                Qt::LeftButton, Qt::NoModifier);
            bool consumed = true;
            panel().mouseGraph(*graph, event, consumed);
        };
        mouse(QEvent::MouseButtonPress, from);
        // The move has to wait until the press has turned into a hold. A failure here leaves only
        // this helper, not the test that called it.
        ASSERT_TRUE(spinUntil([&] { return !panel().isPressPending(); }));
        mouse(QEvent::MouseMove, from + by);
        mouse(QEvent::MouseButtonRelease, from + by);
    }

    CompPanelModel m_fixture;
};

TEST_F(CompPanelTest, IsTheSecondDynamicsModuleWithItsCurveLabelsAndMeters)
{
    EXPECT_EQ(panel().objectName(), QStringLiteral("Widget_SelChModuleComp"));
    EXPECT_EQ(panel().moduleId(), 7);
    EXPECT_EQ(panel().moduleViewName(), QStringLiteral("View_SelChComp"));
    EXPECT_EQ(panel().openButton()->geometry(), QRect(137, 13, 40, 38));
    EXPECT_EQ(panel().openButtonWrapper()->geometry(), QRect(128, 0, 58, 51));
    EXPECT_EQ(m_fixture.button("ButtonOneKnob")->geometry(), QRect(78, 5, 50, 42));

    ASSERT_NE(curve(), nullptr);
    EXPECT_EQ(curve()->objectName(), QStringLiteral("GraphCurve"));
    EXPECT_EQ(curve()->parentWidget(), panel().graphBase());
    EXPECT_EQ(curve()->geometry(), QRect(0, 6, 150, 149));
    EXPECT_EQ(curve()->graphRect(), QRectF(2, 6, 144, 144));
    EXPECT_EQ(curve()->mode(), 1);
    EXPECT_EQ(curve()->type(), ZEPHRA::Widget_CompCurve::Compressor);
    EXPECT_EQ(curve()->threshold(), -20);
    const struct {
        uint32_t slot;
        const char* parameter;
    } curveSlots[] = { { 1, "Bank:0/Compressor:0/Threshold:0" }, { 2, "Bank:0/Compressor:0/Ratio:0" },
        { 3, "Bank:0/Compressor:0/Knee:0" }, { 4, "Bank:0/Compressor:0/Gain:0" }, { 5, "Bank:0/OneKnob:0/On:0" },
        { 6, "On:0" } };
    // Slot 0 follows the console's selected channel; the slots in the table belong to the input's
    // compressor.
    EXPECT_EQ(curve()->modelData(0), m_fixture.m_model.parameter("/ConsoleSetup/Common:0/SelectedCH:0"));
    for (const auto& row : curveSlots)
        EXPECT_EQ(curve()->modelData(row.slot), &comp(row.parameter)) << row.parameter;
    const char* const panelSlots[] = { "On:0", "Bank:0/OneKnob:0/On:0", "Bank:0/Compressor:0/Threshold:0",
        "Bank:0/Compressor:0/Gain:0", "Bank:0/OneKnob:0/Depth:0" };
    // The panel's slots are numbered without gaps from SlotOn, so the list has to stay in slot
    // order.
    uint32_t slot = Widget_SelChModuleComp::SlotOn;
    for (const char* parameter : panelSlots)
        EXPECT_EQ(panel().modelData(slot++), &comp(parameter)) << parameter;

    ASSERT_NE(panel().handle(), nullptr);
    EXPECT_EQ(panel().handle()->objectName(), QStringLiteral("Thresh_Widget_SelChModuleComp"));
    const QPointF point = curve()->thresholdPoint();
    // The curve sits 6 pixels down in the graph base, hence the 6; it is added before the fraction
    // is cut off, the handle's offset is subtracted after.
    EXPECT_EQ(panel().handle()->pos(), QPoint(int(point.x()) - 36, int(point.y() + 6) - 22));

    const char* const captions[] = { "THRESH", "RATIO", "ATTACK", "RELEASE", "O.GAIN" };
    ASSERT_EQ(panel().labels().size(), 5);
    for (int i = 0; i < 5; ++i) {
        ZEPHRA::Widget_ParameterLabel* label = panel().labels()[i];
        EXPECT_EQ(label->objectName(), QStringLiteral("Widget_SelChModuleComp_") + QLatin1String(captions[i]));
        // Labels are 39 high at a pitch of 41, leaving 2 pixels between them: tops at 8, 49, 90,
        // 131 and 172.
        EXPECT_EQ(label->geometry(), QRect(190, 8 + 41 * i, 54, 39));
        EXPECT_EQ(label->modelData(0), &comp(std::string("Bank:0/Compressor:0/") + kLabelParameters[i] + ":0"));
    }

    ASSERT_NE(panel().grMeter(), nullptr);
    EXPECT_EQ(panel().grMeter()->accessor().meterPoint(), 17);
    ASSERT_NE(panel().inAccessor(), nullptr);
    EXPECT_EQ(panel().inAccessor()->meterPoint(), 15);
    EXPECT_EQ(panel().outAccessor()->meterPoint(), 18);
    // Saves a picture only when the folder is named; the focus is set first so that the handle is
    // shown with it.
    if (!qEnvironmentVariableIsEmpty("TZ8_GRAB_FOLDER")) {
        panel().handle()->setFocus(Qt::OtherFocusReason);
        panel().grab().save(qEnvironmentVariable("TZ8_GRAB_FOLDER") + QStringLiteral("/comp_panel.png"));
    }
}

TEST_F(CompPanelTest, TheHandleSetsTheThresholdWithinItsLimitsOrWithOneKnobTheDepth)
{
    // From -20 dB at 0.625 dB a pixel: 25 dB either way, and far past either end of the graph.
    const struct {
        int32_t oneKnob;
        int dx;
        // Empty means the parameter must not be written in that row.
        std::optional<int32_t> threshold;
        std::optional<int32_t> depth;
    } cases[] = {
        { 0, 200, 0, std::nullopt },
        { 0, -200, -5400, std::nullopt },
        { 0, -40, -4500, std::nullopt },
        { 0, 40, 0, std::nullopt },
        { 1, 200, std::nullopt, 0 },
        { 1, -200, std::nullopt, 100 },
    };
    // 40 pixels are 25 dB: to the left -20 becomes -45 dB, written as -4500; to the right +5 dB is
    // held at 0. With one-knob on, the left end gives depth 100 and the right end 0.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.oneKnob * 1000 + row.dx);
        CompPanelModel::change(m_fixture.oneKnob(), KVariant(row.oneKnob));
        m_fixture.threshold().writes.clear();
        m_fixture.depth().writes.clear();
        dragHandle(QPoint(row.dx, 0));
        // One write for the whole gesture, counted over press, move and release.
        ASSERT_EQ(m_fixture.threshold().writes.size(), row.threshold ? 1u : 0u);
        if (row.threshold) {
            EXPECT_EQ(m_fixture.threshold().writes[0].first.getInteger(), *row.threshold);
        }
        ASSERT_EQ(m_fixture.depth().writes.size(), row.depth ? 1u : 0u);
        if (row.depth) {
            EXPECT_EQ(m_fixture.depth().writes[0].first.getInteger(), *row.depth);
        }
        // Back to -20 dB for the next row, without telling the observers.
        m_fixture.threshold().value = KVariant(static_cast<int32_t>(-2000));
    }

    // The handle follows the threshold once it comes back.
    const QPoint before = handleCentre();
    CompPanelModel::change(m_fixture.threshold(), KVariant(static_cast<int32_t>(-1000)));
    // 10 dB at 0.625 dB a pixel is 16 pixels.
    EXPECT_EQ(handleCentre().x(), before.x() + 16);
}

TEST_F(CompPanelTest, TheDepthIsTheThresholdsStepsFromTheTop)
{
    // Steps out of 100 through the threshold's expression; the top step (99) counts as 100.
    const struct {
        int32_t threshold;
        uint32_t depth;
    } cases[] = { { -5400, 100 }, { -2700, 50 }, { -54, 2 }, { -27, 0 }, { 0, 0 } };
    // Step 98 gives 2 and step 99, counted as 100, gives 0, so a depth of 1 does not occur; -54
    // and -27 lie on either side of that jump.
    for (const auto& row : cases) {
        // Starts outside 0 to 100, so a result that was not filled in cannot pass.
        uint32_t depth = 1000;
        ASSERT_EQ(panel().depthForThreshold(row.threshold, depth), 0);
        EXPECT_EQ(depth, row.depth) << row.threshold;
    }
}

TEST_F(CompPanelTest, TheEncoderOnTheHandleStepsTheDepthWithOneKnobElseTheThreshold)
{
    panel().handle()->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(spinUntil([&] { return panel().focusedHandle() == panel().handle(); }));
    for (int32_t oneKnob : { 0, 1 }) {
        SCOPED_TRACE(oneKnob);
        CompPanelModel::change(m_fixture.oneKnob(), KVariant(oneKnob));
        FakeModelData& stepped = oneKnob != 0 ? m_fixture.depth() : m_fixture.threshold();
        FakeModelData& kept = oneKnob != 0 ? m_fixture.threshold() : m_fixture.depth();
        // Both start below their upper limit, the threshold at -20 dB and the depth at 0, so one
        // step up has room.
        const int32_t before = stepped.value.getInteger();
        m_fixture.threshold().writes.clear();
        m_fixture.depth().writes.clear();
        UIWidgets::HUIEncoderEvent turn(UIWidgets::PanelId(8 << 16), 3, 1, 0);
        QApplication::sendEvent(panel().handle(), &turn);
        ASSERT_EQ(stepped.writes.size(), 1u);
        // Only the direction is checked, not the size of the step.
        EXPECT_GT(stepped.writes[0].first.getInteger(), before);
        EXPECT_TRUE(kept.writes.empty());
    }
}

TEST_F(CompPanelTest, SwitchingOneKnobOnWaitsForTheConfirmationOffGoesThrough)
{
    // Records the views the panel asks to open; without such an object the confirmation cannot be
    // shown, which is the case the next test covers.
    RecordingGUISystem guiSystem;
    const QString address = QString::fromLatin1(m_fixture.oneKnob().getPath(nullptr));
    ASSERT_EQ(address, QStringLiteral("/Mixing/InputChannel:0/Comp:0/Bank:0/OneKnob:0/On:0"));
    // The compressor becomes the open module first, whichever way the switch goes.
    const struct {
        int32_t oneKnob;
        int32_t openModule;
        bool confirms;
    } cases[] = { { 0, 7, true }, { 0, 3, true }, { 1, 3, false }, { 1, 7, false } };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.oneKnob * 100 + row.openModule);
        CompPanelModel::change(m_fixture.oneKnob(), KVariant(row.oneKnob));
        CompPanelModel::change(m_fixture.openModule(), KVariant(row.openModule));
        m_fixture.oneKnob().writes.clear();
        m_fixture.openModule().writes.clear();
        guiSystem.opened.clear();

        m_fixture.click("ButtonOneKnob");
        EXPECT_EQ(m_fixture.openModule().value.getInteger(), 7);
        // No write when the compressor is already the open module; coming from module 3 there is
        // exactly one.
        EXPECT_EQ(m_fixture.openModule().writes.size(), row.openModule == 7 ? 0u : 1u);
        if (row.confirms) {
            ASSERT_EQ(guiSystem.opened.size(), 1u);
            EXPECT_EQ(guiSystem.opened[0].viewName, QStringLiteral("View_ConfirmCompOneKnob"));
            EXPECT_TRUE(guiSystem.opened[0].post);
            EXPECT_EQ(guiSystem.opened[0].properties.value(QStringLiteral("_ModelAdrs")).toString(), address);
            EXPECT_TRUE(m_fixture.oneKnob().writes.empty()) << "the switch waits for the user";
        } else {
            EXPECT_TRUE(guiSystem.opened.empty());
            ASSERT_EQ(m_fixture.oneKnob().writes.size(), 1u);
            EXPECT_EQ(m_fixture.oneKnob().writes[0].first.getInteger(), 0);
        }
    }
}

// No recorder is created here, so nothing can ask the user. Switching on is then dropped, not
// carried out unconfirmed.
TEST_F(CompPanelTest, WithoutTheGUISystemOneKnobStaysOff)
{
    m_fixture.click("ButtonOneKnob");
    EXPECT_TRUE(m_fixture.oneKnob().writes.empty());
    EXPECT_EQ(m_fixture.oneKnob().value.getInteger(), 0);
}

TEST_F(CompPanelTest, OnlyThePanelsOwnSwitchFocusesTheHandleTheMeterFollowsTheSwitch)
{
    FakeModelData& on = comp("On:0");
    const char* const litMeter = ":/SelChView/GateComp/meter_selch_gr_fg";
    const char* const darkMeter = ":/SelChView/GateComp/meter_selch_gr_fg_off";
    EXPECT_STREQ(panel().grMeter()->levelLayer().background, darkMeter);
    CompPanelModel::change(on, KVariant(static_cast<int32_t>(1)), 0);
    // Gives a delayed focus change time to show up; that something does not happen cannot be
    // waited for with a condition.
    QTest::qWait(50);
    EXPECT_FALSE(panel().handle()->hasFocus());
    EXPECT_STREQ(panel().grMeter()->levelLayer().background, litMeter);
    // The panel's origin alone is not enough: switching off leaves the handle without focus.
    CompPanelModel::change(on, KVariant(static_cast<int32_t>(0)), Widget_SelChModuleComp::kOrigin);
    EXPECT_FALSE(panel().handle()->hasFocus());
    EXPECT_STREQ(panel().grMeter()->levelLayer().background, darkMeter);

    // "Dyn2On" writes with the panel's origin; the value coming back focuses the handle.
    m_fixture.click("Dyn2On");
    ASSERT_EQ(on.writes.size(), 1u);
    EXPECT_EQ(on.writes[0].second, uint32_t(Widget_SelChModuleComp::kOrigin));
    // The click has only written so far; this notification plays the model's answer.
    on.notify(ModelFramework::kReasonValueChanged);
    EXPECT_TRUE(spinUntil([&] { return panel().handle()->hasFocus(); }));
    EXPECT_EQ(panel().blinkTimeLine().state(), QTimeLine::Running);
}

TEST_F(CompPanelTest, OneKnobOnDisablesTheParameterLabels)
{
    // True only when each label is in the asked state, so labelsEnabled(false) is more than the
    // opposite of labelsEnabled(true): with a mixture both fail.
    const auto labelsEnabled = [&](bool enabled) {
        for (ZEPHRA::Widget_ParameterLabel* label : panel().labels()) {
            if (label->isEnabled() != enabled)
                return false;
        }
        return true;
    };
    EXPECT_TRUE(labelsEnabled(true));
    CompPanelModel::change(m_fixture.oneKnob(), KVariant(static_cast<int32_t>(1)));
    EXPECT_TRUE(labelsEnabled(false));
    CompPanelModel::change(m_fixture.oneKnob(), KVariant(static_cast<int32_t>(0)));
    EXPECT_TRUE(labelsEnabled(true));
    // A channel arriving with one-knob on.
    m_fixture.oneKnob().value = KVariant(static_cast<int32_t>(1));
    // The value was set without a notification, so the labels can learn of it only from this call.
    ASSERT_EQ(panel().setChInfo(ZephraChInfo(ZephraChInfo::kInput, 0)), 0);
    EXPECT_TRUE(labelsEnabled(false));
}

} // namespace
