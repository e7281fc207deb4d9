/*
 * Checks the gate panel over a fake model: layout, bindings, dragging of the threshold handle,
 * focus, encoder and meter sources. The gate and the ducker have a parameter collection each, and
 * the type parameter decides which one the panel, curve and labels are bound to. A drag writes the
 * threshold, but the handle moves only when the model notifies the new value, so tests look at
 * recorded writes first and at the handle's place after change(). The meter test uses a pool
 * shared by the whole process and has to clear it when done.
 */
#include "CommonTestSupport.h"
#include "ConsoleScreen.h"
#include "lib/UI/GUISystem/FakeModel.h"

#include "ModelFramework/ModelResult.h"
#include "UI/GUISystem/gui_HUIEncoderEvent.h"
#include "UI/GUISystem/gui_PanelId.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCore/ZephraMeterPool.h"
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleGate.h"
#include "ZephraGUI/Common/widget_GateCurve.h"
#include "ZephraGUI/Common/widget_ParameterLabel.h"

#include "expression/DefaultExpression.h"
#include "expression/ExpressionCollection.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <string>

using ZEPHRA::Widget_SelChModuleGate;
using ZEPHRA::ZephraChInfo;

namespace {

const char* const kOpenModule = "/ConsoleStatus/GUI:0/Module:0";
// The index is also the number that the type test expects from the curve: 0 for the gate, 1 for
// the ducker.
const char* const kTypes[] = { "Gate", "Ducking" };
// In the order of the panel's labels from top to bottom; the tests pair label i with entry i.
const char* const kTypeParameters[] = { "Threshold", "Range", "Attack", "Hold", "Decay" };

// Numbers start at 0, so input channel 1 has number 0.
std::string channelAddress(int32_t kind, int32_t number = 0)
{
    std::string address;
    EXPECT_EQ(ZephraChInfo(kind, number).getAddress(address, true), 0);
    return address;
}

// The gate panel of input channel 1 over a fake model: a gate at -26 dB, the ducker's threshold
// at -40 dB, gate off, the open module the gate's.
class GatePanelTest : public CommonFixture {
protected:
    // The parameters have to exist before setChInfo() binds the panel to them, and the window
    // needs its model before it gets the panel as a child. The window is active before the
    // binding, because the focus tests depend on that.
    GatePanelTest()
    {
        ensureArtwork();
        addChannel(channelAddress(ZephraChInfo::kInput));
        addChannel(channelAddress(ZephraChInfo::kStereo, 1));
        m_model.addParameter(kOpenModule).value = KVariant(Widget_SelChModuleGate::kModuleId);
        m_model.addParameter("/ConsoleSetup/Common:0/SelectedCH:0");
        m_window.resize(400, 300);
        m_expressions.addExpression(0, &m_linear);
        m_window.setModelCollection(&m_model, &m_expressions);
        m_panel = new Widget_SelChModuleGate(&m_window);
        m_panel->setGeometry(0, 0, 244, 212);
        m_window.show();
        m_window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_window, 30000));
        m_panel->setChInfo(ZephraChInfo(ZephraChInfo::kInput, 0));
    }

    void addChannel(const std::string& channel)
    {
        m_model.addParameter(channel + "/Gate:0/Bank:0/Type:0").value = KVariant("GATE", 16);
        m_model.addParameter(channel + "/Gate:0/On:0");
        for (const char* type : kTypes) {
            for (const char* name : kTypeParameters) {
                FakeModelData& data = m_model.addParameter(typed(channel, type, name));
                data.minimum = KVariant(static_cast<int32_t>(-720));
                data.maximum = KVariant(static_cast<int32_t>(0));
                // Values are kept in tenths: -260 is -26 dB and the range of -720 to 0 is -72 to 0
                // dB. All five parameters share these numbers, which only the threshold tests look
                // at in detail.
                data.scaling = 10;
                // The two types start with different thresholds, so a handle or curve still bound
                // to the other collection shows up at once.
                data.value = KVariant(static_cast<int32_t>(type[0] == 'G' ? -260 : -400));
            }
        }
    }
    static std::string typed(const std::string& channel, const char* type, const char* name)
    {
        return channel + "/Gate:0/Bank:0/" + type + ":0/" + name + ":0";
    }
    FakeModelData& parameter(const std::string& path)
    {
        FakeModelData* data = m_model.parameter(path);
        EXPECT_NE(data, nullptr) << path;
        return *data;
    }
    FakeModelData& input(const char* type, const char* name)
    {
        return parameter(typed(channelAddress(ZephraChInfo::kInput), type, name));
    }
    FakeModelData& gateOf(const char* name)
    {
        return parameter(channelAddress(ZephraChInfo::kInput) + "/Gate:0/" + name);
    }
    // Sets the value and tells the observers, as the model's change tick does.
    void change(FakeModelData& data, const KVariant& value, uint8_t origin = 0)
    {
        // Stored before the notification, so that observers reading the value or its origin get
        // the new ones.
        data.value = value;
        data.origin = origin;
        data.notify(ModelFramework::kReasonValueChanged);
    }
    // Calls the panel's handler directly with a position relative to the graph. A move carries no
    // causing button, only the left one held.
    void graphMouse(QEvent::Type type, const QPoint& position)
    {
        UIWidgets::PABase* graph = m_panel->graphBase();
        QMouseEvent event(type, position, graph->mapToGlobal(position),
            type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        bool consumed = true;
        m_panel->mouseGraph(*graph, event, consumed);
    }
    // QRect::center() rounds down: for the 72 by 45 handle it is the top left corner plus (35,
    // 22).
    QPoint handleCentre() { return m_panel->handle()->geometry().center(); }
    // Null if the panel's curve is of another class; the first test asserts that it isn't.
    ZEPHRA::Widget_GateCurve* curve() { return qobject_cast<ZEPHRA::Widget_GateCurve*>(m_panel->curve()); }

    FakeCollection m_model;
    Expression::DefaultExpression m_linear { 30, 330 };
    Expression::ExpressionCollection m_expressions;
    UIWidgets::PAWidget m_window;
    Widget_SelChModuleGate* m_panel = nullptr;
};

TEST_F(GatePanelTest, IsTheFirstDynamicsModuleWithCurveHandleAndLabels)
{
    EXPECT_EQ(m_panel->objectName(), QStringLiteral("Widget_SelChModuleGate"));
    EXPECT_EQ(m_panel->moduleId(), 6);
    EXPECT_EQ(m_panel->moduleViewName(), QStringLiteral("View_SelChGate"));
    EXPECT_EQ(m_panel->openButton()->geometry(), QRect(137, 13, 40, 38));
    EXPECT_EQ(m_panel->openButtonWrapper()->geometry(), QRect(128, 0, 58, 51));
    ASSERT_NE(curve(), nullptr);
    EXPECT_EQ(curve()->objectName(), QStringLiteral("GraphCurve"));
    EXPECT_EQ(curve()->geometry(), QRect(0, 6, 150, 149));
    EXPECT_EQ(curve()->graphRect(), QRectF(2, 6, 144, 144));
    EXPECT_EQ(curve()->mode(), 1);
    EXPECT_EQ(curve()->parentWidget(), m_panel->graphBase());
    EXPECT_TRUE(m_panel->graphBase()->isClickable());

    UIWidgets::PAButton* handle = m_panel->handle();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->objectName(), QStringLiteral("Thresh_Widget_SelChModuleGate"));
    EXPECT_EQ(handle->size(), QSize(72, 45));
    EXPECT_FALSE(handle->isClickable());
    // On the threshold point, 6 pixels lower.
    const QPointF point = curve()->thresholdPoint();
    // 36 and 22 are half the handle's width and height, the latter rounded down from 22.5, so the
    // handle is centred on the shifted point.
    EXPECT_EQ(handle->pos(), QPoint(int(point.x()) - 36, int(point.y() + 6) - 22));

    ASSERT_EQ(m_panel->labels().size(), 5);
    for (int i = 0; i < 5; ++i) {
        ZEPHRA::Widget_ParameterLabel* label = m_panel->labels()[i];
        // The part after the last underscore, which is the label's own name behind the module's
        // prefix.
        const QString caption = label->objectName().section(QLatin1Char('_'), -1);
        EXPECT_EQ(label->objectName(), QStringLiteral("Widget_SelChModuleGate_") + caption);
        // Rows are 41 pixels apart and 39 high, which leaves a gap of 2: the tops are 8, 49, 90,
        // 131 and 172.
        EXPECT_EQ(label->geometry(), QRect(190, 8 + 41 * i, 54, 39));
        EXPECT_EQ(label->modelData(0), &input("Gate", kTypeParameters[i])) << caption.toStdString();
    }
    ASSERT_NE(m_panel->grMeter(), nullptr);
    EXPECT_EQ(m_panel->grMeter()->accessor().meterPoint(), 12);
    // Saves a picture of the panel only if the environment names a folder; an ordinary run skips
    // this. The handle gets focus first so that the picture is taken in that state.
    if (!qEnvironmentVariableIsEmpty("TZ8_GRAB_FOLDER")) {
        m_panel->handle()->setFocus(Qt::OtherFocusReason);
        m_panel->grab().save(qEnvironmentVariable("TZ8_GRAB_FOLDER") + QStringLiteral("/gate_panel.png"));
    }
}

TEST_F(GatePanelTest, ATypeChangeMovesEveryBindingToThatTypesCollection)
{
    // Exactly "GATE" is a gate; anything else, lower case included, a ducker.
    const struct {
        // The rows go back and forth between the two types, so each direction of the change is
        // covered, and one row follows another of the same type.
        const char* type;
        int32_t collection;
    } cases[] = { { "DUCKING", 1 }, { "GATE", 0 }, { "gate", 1 }, { "", 1 }, { "GATE", 0 } };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.type);
        change(parameter(channelAddress(ZephraChInfo::kInput) + "/Gate:0/Bank:0/Type:0"), KVariant(row.type, 16));
        const char* type = kTypes[row.collection];
        EXPECT_EQ(m_panel->isGate(), row.collection == 0);
        // Slots 2 and 3 of the panel are the threshold and range, slot 1 of the curve the
        // threshold. Comparing addresses proves which collection is bound, whatever the values
        // are.
        EXPECT_EQ(m_panel->modelData(2), &input(type, "Threshold"));
        EXPECT_EQ(m_panel->modelData(3), &input(type, "Range"));
        EXPECT_EQ(curve()->modelData(1), &input(type, "Threshold"));
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(m_panel->labels()[i]->modelData(0), &input(type, kTypeParameters[i]));
        EXPECT_EQ(curve()->type(), uint32_t(row.collection));
        // The handle sits on the threshold of the type: -26 dB for the gate, -40 dB for the ducker.
        EXPECT_EQ(curve()->threshold(), row.collection == 0 ? -26 : -40);
        // The handle's left edge is 36 left of the curve's point and center() adds 35, so the
        // centre is one pixel left of it: a point at x = 100 gives 64 and then 99.
        EXPECT_EQ(handleCentre().x(), int(curve()->thresholdPoint().x()) - 36 + 35);
    }
}

TEST_F(GatePanelTest, TheHandlePicksAfterTheHoldAndDragsOnlyAlongTheLevel)
{
    FakeModelData& threshold = input("Gate", "Threshold");
    // A click within the hold only focuses the handle.
    const QPoint from = handleCentre();
    graphMouse(QEvent::MouseButtonPress, from);
    graphMouse(QEvent::MouseButtonRelease, from);
    // Focus arrives after the release, so it is awaited; the glow has to be running by then.
    EXPECT_TRUE(spinUntil([&] { return m_panel->handle()->hasFocus(); }));
    EXPECT_EQ(m_panel->focusedHandle(), m_panel->handle());
    EXPECT_EQ(m_panel->blinkTimeLine().state(), QTimeLine::Running);
    EXPECT_TRUE(threshold.writes.empty());

    // After the hold: up to 4 pixels do nothing, a vertical drag writes nothing, the fifth
    // pixel converts the new column (whole dB, cut toward 0).
    const struct {
        QPoint by;
        bool writes;
        // In tenths of a dB, like the parameter: from -260, five pixels to the right give -230, or
        // -23 dB, and eight to the left -320.
        int32_t written;
    } cases[] = {
        { QPoint(4, 0), false, 0 },
        { QPoint(2, -2), false, 0 },
        { QPoint(0, 40), false, 0 },
        { QPoint(5, 0), true, -230 },
        { QPoint(-8, 30), true, -320 },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.by.x() * 1000 + row.by.y());
        // Every row counts only its own writes.
        threshold.writes.clear();
        graphMouse(QEvent::MouseButtonPress, from);
        // Moving before the delay has run out is the quick drag, tested separately below.
        ASSERT_TRUE(spinUntil([&] { return !m_panel->isPressPending(); }));
        EXPECT_TRUE(m_panel->handle()->isHandled());
        graphMouse(QEvent::MouseMove, from + row.by);
        // Both axes are added: (2, -2) makes 4 and is no drag yet. (0, 40) is one, though it
        // writes nothing, because the level doesn't change along y.
        EXPECT_EQ(m_panel->isDragging(), row.by.manhattanLength() > 4);
        graphMouse(QEvent::MouseButtonRelease, from + row.by);
        EXPECT_FALSE(m_panel->handle()->isHandled());
        // One write for the move and the release together, since the release at the same point has
        // nothing new to send.
        ASSERT_EQ(threshold.writes.size(), row.writes ? 1u : 0u);
        if (row.writes) {
            EXPECT_EQ(threshold.writes[0].first.getInteger(), row.written);
        }
        // The handle stays on the curve until the value comes back.
        EXPECT_EQ(handleCentre(), from);
        // Puts back -26 dB without a notification, so the next row starts from the same value and
        // the handle stays at the same place.
        threshold.value = KVariant(static_cast<int32_t>(-260));
    }
    // A quick drag, let go within the hold, lands where the same drag after the hold lands.
    threshold.writes.clear();
    graphMouse(QEvent::MouseButtonPress, from);
    // No wait after the press, so the hold is still pending when the mouse moves and is let go.
    // The movement must not be lost.
    graphMouse(QEvent::MouseMove, from + QPoint(5, 0));
    graphMouse(QEvent::MouseButtonRelease, from + QPoint(5, 0));
    ASSERT_EQ(threshold.writes.size(), 1u);
    EXPECT_EQ(threshold.writes[0].first.getInteger(), -230);
    change(threshold, KVariant(static_cast<int32_t>(-240)));
    // Only the notified value moves the handle: -24 dB is higher than -26, so it goes to the
    // right.
    EXPECT_GT(handleCentre().x(), from.x());
}

TEST_F(GatePanelTest, OnlyThePanelsOwnSwitchFocusesTheHandle)
{
    FakeModelData& on = gateOf("On:0");
    change(on, KVariant(static_cast<int32_t>(1)), 0);
    // Focus would come with a delay, so an immediate check would pass even if it were on its way.
    // The wait gives it time to appear.
    QTest::qWait(50);
    EXPECT_FALSE(m_panel->handle()->hasFocus());
    // Switching off must not take the focus, even when it comes from the panel's own switch.
    change(on, KVariant(static_cast<int32_t>(0)), Widget_SelChModuleGate::kOrigin);
    EXPECT_FALSE(m_panel->handle()->hasFocus());
    // Value and origin both have to match: switched on, and by the panel itself.
    change(on, KVariant(static_cast<int32_t>(1)), Widget_SelChModuleGate::kOrigin);
    EXPECT_TRUE(spinUntil([&] { return m_panel->handle()->hasFocus(); }));
    EXPECT_EQ(m_panel->blinkTimeLine().state(), QTimeLine::Running);

    // Focus leaving the handle stops the glow.
    m_panel->clearChildFocus();
    EXPECT_TRUE(spinUntil([&] { return m_panel->focusedHandle() == nullptr; }));
    // The glow must have stopped by the time the panel has dropped its focused handle.
    EXPECT_NE(m_panel->blinkTimeLine().state(), QTimeLine::Running);
}

TEST_F(GatePanelTest, TheEncoderOnTheHandleStepsTheThreshold)
{
    FakeModelData& threshold = input("Gate", "Threshold");
    m_panel->handle()->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(spinUntil([&] { return m_panel->focusedHandle() == m_panel->handle(); }));
    // Delivered to the handle, as the panel's encoder events arrive.
    UIWidgets::HUIEncoderEvent turn(UIWidgets::PanelId(8 << 16), 3, 1, 0);
    // sendEvent() returns only after the event has been handled, so the write can be checked right
    // away.
    QApplication::sendEvent(m_panel->handle(), &turn);
    // A turn of 3 arrives as a single write, not as three.
    ASSERT_EQ(threshold.writes.size(), 1u);
    EXPECT_GT(threshold.writes[0].first.getInteger(), -260);
    // The panel is bound to the range as well, so this makes sure that the encoder on this handle
    // leaves it alone.
    EXPECT_TRUE(input("Gate", "Range").writes.empty());
}

TEST_F(GatePanelTest, EachChannelFeedsTheDotFromItsOwnMeterPosition)
{
    // Kind → level group (-1 none) and gain-reduction group (-1: the meter keeps its reader).
    const struct {
        // Monitor and DAW have a level group but no gain reduction; the kinds from kNone on have
        // neither. Most of these channels have no gate parameters in the model, so only the meters
        // are looked at.
        int32_t kind;
        int32_t number;
        int32_t levelGroup;
        int32_t grGroup;
    } cases[] = {
        { ZephraChInfo::kStereo, 1, 6, 6 },
        { ZephraChInfo::kInput, 5, 0, 0 },
        { ZephraChInfo::kStereoInput, 3, 1, 1 },
        { ZephraChInfo::kMix, 2, 3, 3 },
        { ZephraChInfo::kMatrix, 1, 4, 4 },
        { ZephraChInfo::kMonitor, 0, 7, -1 },
        { ZephraChInfo::kDAW, 2, 23, -1 },
        { ZephraChInfo::kNone, 0, -1, -1 },
        { ZephraChInfo::kUnspecified, 0, -1, -1 },
        { ZephraChInfo::kRollOut, 0, -1, -1 },
        { ZephraChInfo::kDCA, 0, -1, -1 },
        { ZephraChInfo::kStereoMix, 0, -1, -1 },
        { ZephraChInfo::kMono, 0, -1, -1 },
        { ZephraChInfo::kFxBus, 0, -1, -1 },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.kind);
        // Every row starts from input number 7, which leaves a known state behind: group 0,
        // position 7. A kind that wrongly kept or replaced a reader can then be told apart.
        ASSERT_EQ(m_panel->setChInfo(ZephraChInfo(ZephraChInfo::kInput, 7)), 0);
        ASSERT_EQ(m_panel->setChInfo(ZephraChInfo(row.kind, row.number)), 0);
        if (row.levelGroup < 0) {
            // Kinds without a level group must drop the readers of input 7 rather than go on
            // showing its level.
            EXPECT_EQ(m_panel->inAccessor(), nullptr);
            EXPECT_EQ(m_panel->outAccessor(), nullptr);
        } else {
            ASSERT_NE(m_panel->inAccessor(), nullptr);
            ASSERT_NE(m_panel->outAccessor(), nullptr);
            EXPECT_EQ(m_panel->inAccessor()->meterGroup(), row.levelGroup);
            // The input level is read at point 10 and the output level at 13, both at the
            // channel's own number; the gain reduction meter uses point 12.
            EXPECT_EQ(m_panel->inAccessor()->meterPoint(), 10);
            EXPECT_EQ(m_panel->inAccessor()->position(), row.number);
            EXPECT_EQ(m_panel->outAccessor()->meterGroup(), row.levelGroup);
            EXPECT_EQ(m_panel->outAccessor()->meterPoint(), 13);
            EXPECT_EQ(m_panel->outAccessor()->position(), row.number);
        }
        const ZEPHRA::Widget_Meter::ZephraMeterAccessor& gr = m_panel->grMeter()->accessor();
        // Without a gain reduction group the meter still has the group 0 and position 7 it got
        // from the input channel before.
        EXPECT_EQ(gr.meterGroup(), row.grGroup < 0 ? 0 : row.grGroup);
        EXPECT_EQ(gr.position(), row.grGroup < 0 ? 7 : row.number);
        // Has to succeed without level readers too, as in the rows where both are null.
        EXPECT_EQ(m_panel->updateMeter(), 0);
    }

    // One side of a stereo input reads its own position, whatever its partner's says.
    ZEPHRA::ZephraMeterPool& pool = ZEPHRA::ZephraMeterPool::getInstance();
    // Group 1 is that of the stereo inputs in the table above, point 10 the input level.
    const uint32_t input = uint32_t(ZEPHRA::ZephraMeterPool::getMeterIndex(1, 10));
    ASSERT_GE(pool.setMeterValue(input, 0, 126, false), 0);
    ASSERT_GE(pool.setMeterValue(input, 1, 100, false), 0);
    ASSERT_EQ(m_panel->setChInfo(ZephraChInfo(ZephraChInfo::kStereoInput, 1)), 0);
    // The panel is on number 1, so it has to report the level of the 100 stored there, undisturbed
    // by the higher 126 at position 0.
    EXPECT_EQ(m_panel->inAccessor()->relativeLevel(), -26);
    // The pool is a single instance that outlives the test; levels left in it would reach whatever
    // runs next in the process.
    pool.resetLevels();
}

} // namespace
