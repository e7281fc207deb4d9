/*
 * Checks the EQ panel from the outside: which switches, labels and handles it shows, and what
 * mouse, touch, encoder and key input write to the model. Most tests focus a handle, send a
 * gesture through the fixture or the helpers below, then compare parameter values, recorded writes
 * and the handle's place on the graph. The knob assign parameter links many of them: it reads 1
 * for F, 2 for G and 3 for Q, and taps, pushes and the Shift key change it. Effects that the panel
 * carries out later are awaited with spinUntil, the others are checked at once.
 */
#include "EQPanelFixture.h"
#include "lib/wmsg/support/WarningRecorder.h"

#include "UI/GUISystem/gui_GUIEventTypes.h"
#include "UI/GUISystem/gui_HUIButtonEvent.h"
#include "UI/GUISystem/gui_HUIEncoderEvent.h"
#include "UI/GUISystem/gui_PanelId.h"
#include "ZephraCore/ZephraChInfo.h"

#include <QPropertyAnimation>
#include <QTouchDevice>
#include <QTouchEvent>

#include <string>
#include <vector>

using ZEPHRA::Widget_SelChModuleEQ;
using ZEPHRA::ZephraChInfo;
using Handle = Widget_SelChModuleEQ::Handle;

namespace {

// One path for each of the four bands, below the channel's bank; HP and LP have no gain parameter.
const char* const kGains[] = { "BandL:0/Gain:0", "Band:0/Gain:0", "Band:1/Gain:0", "BandH:0/Gain:0" };

// The index belongs in the upper 16 bits, so panel(8) is 0x80000. In these tests 8 is the encoder
// and 7 the Shift key.
UIWidgets::PanelId panel(int32_t index1)
{
    return UIWidgets::PanelId(index1 << 16);
}

class EQPanelTest : public EQPanelFixture {
protected:
    // Counts the writes on the input channel instead of comparing values, so a gain rewritten with
    // the value it already had would show up too.
    size_t gainWrites()
    {
        size_t writes = 0;
        for (const char* gain : kGains)
            writes += bank(gain).writes.size();
        return writes;
    }
    int32_t knobAssign() { return parameter(kKnobAssign).value.getInteger(); }
    // isVisibleTo() asks whether the widget would show if the panel did, so a hidden container
    // between the two counts as hidden.
    bool shown(const char* name) { return child(name)->isVisibleTo(m_panel); }
    // Hands the turn straight to the handler of the focused handle. A handle must have focus
    // beforehand, since the pointer is dereferenced.
    void encoder(int32_t delta, uint8_t fine = 0)
    {
        UIWidgets::HUIEncoderEvent turn(panel(8), delta, 1, fine);
        bool consumed = true;
        m_panel->encoderHandle(*m_panel->focusedHandle(), turn, consumed);
        EXPECT_TRUE(consumed);
    }
    // Press and release are separate calls, so a test can turn the encoder in between. Needs a
    // focused handle, as encoder() does.
    void push(bool press)
    {
        const UIWidgets::GUIEventTypes& types = UIWidgets::GUIEventTypes::instance();
        UIWidgets::HUIButtonEvent event(panel(8), press ? types.buttonPress : types.buttonRelease);
        bool consumed = true;
        m_panel->panelHandle(*m_panel->focusedHandle(), event, consumed);
    }
    // Unlike the encoder's events, these go to the panel itself, which has to report both press
    // and release as handled.
    void shift(bool press)
    {
        const UIWidgets::GUIEventTypes& types = UIWidgets::GUIEventTypes::instance();
        UIWidgets::HUIButtonEvent event(panel(7), press ? types.buttonPress : types.buttonRelease);
        EXPECT_TRUE(press ? m_panel->panelButtonPressEvent(&event) : m_panel->panelButtonReleaseEvent(&event));
    }
};

TEST_F(EQPanelTest, IsTheEQModuleWithItsHandlesOnTheGraph)
{
    EXPECT_EQ(m_panel->objectName(), QStringLiteral("Widget_SelChModuleEQ"));
    EXPECT_EQ(m_panel->moduleId(), 3);
    EXPECT_EQ(m_panel->moduleViewName(), QStringLiteral("View_SelChEQ"));
    EXPECT_EQ(m_panel->openButton()->geometry(), QRect(412, 6, 26, 29));
    EXPECT_EQ(m_panel->openButtonWrapper()->geometry(), QRect(412, 0, 60, 52));
    EXPECT_EQ(m_panel->graph()->geometry(), QRect(4, 55, 434, 279));
    ASSERT_NE(m_panel->graphPixmap(), nullptr);
    EXPECT_EQ(m_panel->graphPixmap()->size(), QSize(434, 279));
    const char* names[] = { "HP", "LP", "L", "LM", "HM", "H" };
    for (int32_t i = 0; i < Widget_SelChModuleEQ::kHandleCount; ++i) {
        UIWidgets::PAButton* h = m_panel->handle(i);
        EXPECT_EQ(h->objectName(), QString::fromLatin1(names[i]));
        EXPECT_EQ(h->tag(), i + 3);
        // Half of this size is the (41, 44) that centreOf() adds to a handle's position.
        EXPECT_EQ(h->size(), QSize(82, 88));
        EXPECT_EQ(h->parentWidget(), m_panel->graph());
    }
    // Placed from the values: the centre on the graph position of frequency and gain.
    EXPECT_EQ(centreOf(Handle::HandleHM).y(), 134);
    // y grows downwards: LM with a gain of 150 lies above the zero line at 134, L with -150 below
    // it.
    EXPECT_LT(centreOf(Handle::HandleLM).y(), 134);
    EXPECT_GT(centreOf(Handle::HandleL).y(), 134);
    // L is at 100 Hz and LM at 1000, HM at 5000 and H at 15000, so x has to follow the frequency.
    EXPECT_LT(centreOf(Handle::HandleL).x(), centreOf(Handle::HandleLM).x());
    EXPECT_LT(centreOf(Handle::HandleHM).x(), centreOf(Handle::HandleH).x());
}

TEST_F(EQPanelTest, TheChannelKindDecidesTheSwitchesAndHandles)
{
    // HPFOn, LPFOn, OneKnobOn, then HP LP L LM HM H.
    const struct {
        int32_t kind;
        // One digit for each widget in that order. For kMono, 010 shows only LPFOn of the
        // switches, and 011001 leaves the handles LP, L and H.
        const char* shows;
    } cases[] = {
        { ZephraChInfo::kInput, "101101111" },
        { ZephraChInfo::kStereoInput, "001001111" },
        { ZephraChInfo::kMix, "001001111" },
        { ZephraChInfo::kMono, "010011001" },
        { ZephraChInfo::kDCA, "000000000" },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.kind);
        // The fixture makes no EQ parameters for a DCA, yet binding to one still has to succeed,
        // with everything hidden.
        ASSERT_EQ(m_panel->setChInfo(ZephraChInfo(row.kind, 0)), 0);
        std::string seen;
        for (const char* name : { "HPFOn", "LPFOn", "OneKnobOn" })
            seen += shown(name) ? '1' : '0';
        for (int32_t i = 0; i < Widget_SelChModuleEQ::kHandleCount; ++i)
            seen += m_panel->handle(i)->isVisibleTo(m_panel) ? '1' : '0';
        EXPECT_EQ(seen, row.shows);
    }
}

TEST_F(EQPanelTest, TheValueStripFollowsTheFocusedBandsType)
{
    // Q, G, BandL_HPFOn, BandH_LPFOn shown; F fixed on its own selected state.
    const struct {
        int32_t kind;
        Handle handle;
        int32_t type;
        // On L, type 0 shows Q and G, type 1 only G and type 2 neither. A mix then offers the
        // outer band's own filter switch in their place, while an input channel does not.
        const char* shows;
        bool fixed;
    } cases[] = {
        { ZephraChInfo::kInput, Handle::HandleL, 0, "1100", false },
        { ZephraChInfo::kInput, Handle::HandleL, 1, "0100", false },
        { ZephraChInfo::kInput, Handle::HandleL, 2, "0000", true },
        { ZephraChInfo::kMix, Handle::HandleL, 2, "0010", true },
        { ZephraChInfo::kMix, Handle::HandleH, 2, "0001", true },
        { ZephraChInfo::kInput, Handle::HandleHP, 0, "0000", true },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::to_string(row.kind) + " " + std::to_string(row.handle) + " " + std::to_string(row.type));
        // Both outer bands take the row's type, whichever of them is focused. Nothing is notified
        // here, so the panel has to pick the types up from the calls that follow.
        bank("BandL:0/Type:0", row.kind).value = KVariant(row.type);
        bank("BandH:0/Type:0", row.kind).value = KVariant(row.type);
        ASSERT_EQ(m_panel->setChInfo(ZephraChInfo(row.kind, 0)), 0);
        focus(row.handle);
        std::string seen;
        for (const char* name : { "LabelQ", "LabelG", "BandL_HPFOn", "BandH_LPFOn" })
            seen += shown(name) ? '1' : '0';
        EXPECT_EQ(seen, row.shows);
        auto* f = static_cast<UIWidgets::PAButton*>(child("LabelF"));
        EXPECT_TRUE(f->isVisibleTo(m_panel));
        if (row.fixed) {
            EXPECT_EQ(f->state(), 1);
        }
        EXPECT_TRUE(f->text().startsWith(QStringLiteral("F\n")));
    }
}

TEST_F(EQPanelTest, DraggingHPMovesOnlyItsFrequency)
{
    focus(Handle::HandleHP);
    const int y = centreOf(Handle::HandleHP).y();
    // Sixty pixels to the right take the filter from 100 Hz to the top of its range, 600. The 40
    // pixels down must leave no trace, neither in the handle's y nor in a gain.
    drag(centreOf(Handle::HandleHP), QPoint(60, 40));
    EXPECT_EQ(bank("HPF:0/Frequency:0").value.getInteger(), 600);
    EXPECT_EQ(centreOf(Handle::HandleHP).y(), y);
    EXPECT_EQ(gainWrites(), 0u);
    EXPECT_EQ(m_panel->hpfSteps(), 12);
}

TEST_F(EQPanelTest, ALowBandInItsPassFilterFormStaysOnZeroDecibels)
{
    // Set without a notification; the type change on the next line is the one the panel is told
    // about.
    bank("BandL:0/Frequency:0").value = KVariant(int32_t(2000));
    change(bank("BandL:0/Type:0"), KVariant(int32_t(2)));
    // The gain parameter still holds -150, which would put the handle below the line in type 0. In
    // type 2 the panel ignores it.
    EXPECT_EQ(centreOf(Handle::HandleL).y(), 134);
    focus(Handle::HandleL);
    // Upwards by 60 would raise a gain if the band had one in this form; only the rightward part
    // may count, raising the frequency above 2000.
    drag(centreOf(Handle::HandleL), QPoint(30, -60));
    EXPECT_EQ(centreOf(Handle::HandleL).y(), 134);
    EXPECT_GT(bank("BandL:0/Frequency:0").value.getInteger(), 2000);
    EXPECT_EQ(gainWrites(), 0u);
}

TEST_F(EQPanelTest, ATapTogglesFAndGOnlyOnTheFocusedHandle)
{
    focus(Handle::HandleLM);
    ASSERT_EQ(knobAssign(), 1);
    // Sent as real mouse events to the graph widget, so this also covers the way from the widget
    // to the panel's handler, which graphMouse() skips.
    QTest::mouseClick(m_panel->graph(), Qt::LeftButton, Qt::NoModifier, centreOf(Handle::HandleLM));
    EXPECT_EQ(knobAssign(), 2);
    QTest::mouseClick(m_panel->graph(), Qt::LeftButton, Qt::NoModifier, centreOf(Handle::HandleLM));
    EXPECT_EQ(knobAssign(), 1);

    QTest::mouseClick(m_panel->graph(), Qt::LeftButton, Qt::NoModifier, centreOf(Handle::HandleHM));
    // The first tap on another handle only moves the focus: the assign stays on F, and the band
    // select takes the handle's index, 4 for HM (HP is 0).
    EXPECT_EQ(m_panel->focusedHandle(), handle(Handle::HandleHM));
    EXPECT_EQ(knobAssign(), 1);
    EXPECT_EQ(parameter(kBandSelect).value.getInteger(), 4);
}

TEST_F(EQPanelTest, OnlyMoreThanTenPixelsStartADrag)
{
    focus(Handle::HandleHM);
    const QPoint start = centreOf(Handle::HandleHM);
    // The distance is the sum of both axes: 6 + 4 = 10 is still a tap, 6 + 5 = 11 below is a drag.
    // In a straight line the second is under 8 pixels, so the way of measuring matters.
    drag(start, QPoint(6, 4));
    EXPECT_EQ(knobAssign(), 2) << "a tap toggles";
    EXPECT_TRUE(bank("Band:1/Frequency:0").writes.empty());
    EXPECT_EQ(centreOf(Handle::HandleHM), start);

    drag(start, QPoint(6, 5));
    EXPECT_EQ(knobAssign(), 2) << "a drag does not";
    EXPECT_FALSE(bank("Band:1/Frequency:0").writes.empty());
    // A single diagonal drag writes both of the band's parameters.
    EXPECT_FALSE(bank("Band:1/Gain:0").writes.empty());
    EXPECT_NE(centreOf(Handle::HandleHM), start);
}

TEST_F(EQPanelTest, APinchStepsTheFocusedQ)
{
    focus(Handle::HandleLM);
    FakeModelData& q = bank("Band:0/Q:0");
    // Two fingers `distance` apart, or one finger when the distance is negative.
    const auto touch = [&](QEvent::Type type, qreal distance) {
        QList<QTouchEvent::TouchPoint> points;
        // A negative distance only selects the single finger; with id 0 it drops out of the
        // position, which stays at x = 100.
        for (int id = 0; id < (distance < 0 ? 1 : 2); ++id) {
            QTouchEvent::TouchPoint point(id);
            point.setState(type == QEvent::TouchBegin ? Qt::TouchPointPressed : Qt::TouchPointMoved);
            point.setPos(QPointF(100 + id * distance, 100));
            points << point;
        }
        QTouchEvent event(type, nullptr, Qt::NoModifier, Qt::TouchPointMoved, points);
        // Starts true, so a false result shows that the panel itself let the event go.
        bool consumed = true;
        m_panel->touchGraph(*m_panel->graph(), event, consumed);
        return consumed;
    };
    // Closing from 100 to 90 pixels: two steps up.
    EXPECT_TRUE(touch(QEvent::TouchBegin, 100));
    EXPECT_EQ(m_panel->pinchDistance(), 100);
    EXPECT_TRUE(touch(QEvent::TouchUpdate, 90));
    // Each full 5 pixels make one step: 100 - 90 = 10 gives two, and Q goes from 50 to 52.
    EXPECT_EQ(q.value.getInteger(), 52);
    EXPECT_EQ(m_panel->pinchDistance(), 90);

    // One finger ends the pinch and is left to the mouse.
    EXPECT_FALSE(touch(QEvent::TouchUpdate, -1));
    EXPECT_EQ(m_panel->pinchDistance(), -1);

    // Less than 5 pixels from the stored distance: nothing; spreading by 7: one step down.
    EXPECT_TRUE(touch(QEvent::TouchBegin, 100));
    EXPECT_TRUE(touch(QEvent::TouchUpdate, 96));
    EXPECT_EQ(q.value.getInteger(), 52);
    // The stored distance stays at 100 after a move that was too small, so slow movements add up
    // instead of getting lost.
    EXPECT_EQ(m_panel->pinchDistance(), 100);
    EXPECT_TRUE(touch(QEvent::TouchUpdate, 107));
    // Measured from the stored 100, not from 96: 7 pixels hold one full step, so Q falls from 52
    // to 51.
    EXPECT_EQ(q.value.getInteger(), 51);
    // The new distance is stored whole, 107 and not 105; the 2 pixels beyond the step are not
    // carried over.
    EXPECT_EQ(m_panel->pinchDistance(), 107);
    // One write for each update that stepped, so the two steps of the first pinch arrived
    // together.
    EXPECT_EQ(q.writes.size(), 2u);
}

TEST_F(EQPanelTest, OneKnobModesDisableTheHandles)
{
    // Has to exist before the press further down, whose message it counts.
    WmsgTest::WarningRecorder warnings;
    const struct {
        const char* mode;
        bool hpEnabled;
        bool hpfOnEnabled;
    } cases[] = { { "Intensity", true, true }, { "Vocal", false, false }, { "Loudness", false, true } };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.mode);
        // The mode is set silently and the panel learns of it through the notification for On.
        // That is sent in every row, although On is already 1 from the second row.
        bank("OneKnob:0/Mode:0").value = KVariant(row.mode, 16);
        change(bank("OneKnob:0/On:0"), KVariant(int32_t(1)));
        EXPECT_TRUE(shown("OneKnobBase"));
        EXPECT_FALSE(shown("ManualBase"));
        // HP stays usable only in Intensity, whereas its on switch is locked only in Vocal. The
        // four bands are locked in all three modes.
        EXPECT_EQ(handle(Handle::HandleHP)->isEnabled(), row.hpEnabled);
        for (Handle h : { Handle::HandleL, Handle::HandleLM, Handle::HandleHM, Handle::HandleH })
            EXPECT_FALSE(handle(h)->isEnabled());
        EXPECT_EQ(child("HPFOn")->isEnabled(), row.hpfOnEnabled);
    }
    // A press on a disabled handle shakes the switch and says why; nothing changes.
    graphMouse(QEvent::MouseButtonPress, centreOf(Handle::HandleHM));
    graphMouse(QEvent::MouseButtonRelease, centreOf(Handle::HandleHM));
    EXPECT_EQ(m_panel->shakeAnimation().state(), QAbstractAnimation::Running);
    EXPECT_EQ(warnings.count("WMID_ONEKNOB_ENABLED"), 1);
    // No gain was written in any mode, nor by the press on the locked handle.
    EXPECT_EQ(gainWrites(), 0u);

    // Switching off is enough to free all six handles, though the mode parameter still says
    // Loudness.
    change(bank("OneKnob:0/On:0"), KVariant(int32_t(0)));
    EXPECT_TRUE(shown("ManualBase"));
    for (int32_t i = 0; i < Widget_SelChModuleEQ::kHandleCount; ++i)
        EXPECT_TRUE(m_panel->handle(i)->isEnabled());
}

TEST_F(EQPanelTest, TheEncoderStepsWhatTheKnobAssignNames)
{
    focus(Handle::HandleLM);
    FakeModelData& frequency = bank("Band:0/Frequency:0");
    FakeModelData& q = bank("Band:0/Q:0");
    encoder(1);
    EXPECT_EQ(frequency.value.getInteger(), 1001);
    // Pushed and turned in F: Q for the rest of the push (downwards), F again on release.
    push(true);
    encoder(1);
    // The turn during the push moves the assign to 3, and Q runs against the encoder: +1 takes it
    // from 50 to 49.
    EXPECT_EQ(knobAssign(), 3);
    EXPECT_EQ(q.value.getInteger(), 49);
    encoder(1);
    EXPECT_EQ(q.value.getInteger(), 48);
    push(false);
    // Because the encoder was turned, the release restores F instead of toggling to G. The
    // frequency keeps the 1001 from before the push.
    EXPECT_EQ(knobAssign(), 1);
    EXPECT_EQ(frequency.value.getInteger(), 1001);
    // A push without a turn toggles to G; G steps the gain.
    push(true);
    push(false);
    EXPECT_EQ(knobAssign(), 2);
    encoder(-1);
    // Gain follows the encoder's direction, unlike Q: -1 takes 150 to 149.
    EXPECT_EQ(bank("Band:0/Gain:0").value.getInteger(), 149);
    // The Shift key's index is not the encoder's.
    UIWidgets::HUIEncoderEvent other(panel(7), 1, 1, 0);
    bool consumed = true;
    m_panel->encoderHandle(*m_panel->focusedHandle(), other, consumed);
    // The handler has to clear the flag for a foreign index, so that the event can go on to
    // others.
    EXPECT_FALSE(consumed);
}

TEST_F(EQPanelTest, ShiftHeldResetsTheGainAndAShortPressToggles)
{
    focus(Handle::HandleLM);
    FakeModelData& gain = bank("Band:0/Gain:0");
    shift(true);
    // Released at once, before the hold can take effect: the assign goes from F to G and the gain
    // keeps its 150.
    shift(false);
    EXPECT_EQ(knobAssign(), 2);
    EXPECT_EQ(gain.value.getInteger(), 150);

    shift(true);
    // The reset comes while the key is still down, so the test waits for it here and releases only
    // afterwards.
    EXPECT_TRUE(spinUntil([&] { return gain.value.getInteger() == 0; }));
    shift(false);
    EXPECT_EQ(knobAssign(), 2) << "a hold does not toggle";
}

TEST_F(EQPanelTest, ADoubleClickResetsTheGain)
{
    FakeModelData& gain = bank("Band:0/Gain:0");
    // Goes to the handle itself, at its centre, and without focusing it first; the gain falls from
    // 150 to 0.
    QTest::mouseDClick(handle(Handle::HandleLM), Qt::LeftButton, Qt::NoModifier, QPoint(41, 44));
    EXPECT_EQ(gain.value.getInteger(), 0);
}

TEST_F(EQPanelTest, ATapInTheOverlayAreaStepsTheOverlay)
{
    ASSERT_EQ(m_panel->rtaMode(), Widget_SelChModuleEQ::RtaAnalyser);
    EXPECT_TRUE(m_panel->isGraphTimerRunning());
    // Low on the right of the 434 by 279 graph. H, the handle nearest to that side, is centred at
    // y 134 and 88 high, so it ends at about 178.
    const QPoint empty(400, 250);
    const int expected[]
        = { Widget_SelChModuleEQ::RtaPiano, Widget_SelChModuleEQ::RtaNone, Widget_SelChModuleEQ::RtaAnalyser };
    for (int mode : expected) {
        graphMouse(QEvent::MouseButtonPress, empty);
        graphMouse(QEvent::MouseButtonRelease, empty);
        EXPECT_EQ(m_panel->rtaMode(), mode);
        // Only the analyser needs the timer, so leaving that mode has to stop it and the third tap
        // has to start it again.
        EXPECT_EQ(m_panel->isGraphTimerRunning(), mode == Widget_SelChModuleEQ::RtaAnalyser);
    }
}

TEST_F(EQPanelTest, TheCurveIsRedrawnOnlyWhenSomethingChanged)
{
    // Drawing the panel for the first time leaves the curve dirty for a while; the reference
    // picture is taken only once it has settled.
    ASSERT_TRUE(spinUntil([&] { return !m_panel->isCurveDirty(); }));
    const QImage flat = m_panel->graphPixmap()->toImage();
    change(bank("Band:1/Gain:0"), KVariant(int32_t(120)));
    // The notification only marks the curve. The drawing follows later, hence the wait before the
    // pictures are compared.
    EXPECT_TRUE(m_panel->isCurveDirty());
    EXPECT_TRUE(spinUntil([&] { return !m_panel->isCurveDirty(); }));
    EXPECT_NE(m_panel->graphPixmap()->toImage(), flat);
}

TEST_F(EQPanelTest, ThePanelsOwnSwitchesMoveTheFocus)
{
    focus(Handle::HandleLM);
    // HPF on: from elsewhere nothing moves; from the panel's switch HP takes the focus.
    change(bank("HPF:0/On:0"), KVariant(int32_t(1)));
    EXPECT_EQ(m_panel->focusedHandle(), handle(Handle::HandleLM));
    // The value is already 1, so this differs from the call before only in its origin, and that
    // alone has to move the focus.
    change(bank("HPF:0/On:0"), KVariant(int32_t(1)), Widget_SelChModuleEQ::kOrigin);
    EXPECT_TRUE(spinUntil([&] { return m_panel->focusedHandle() == handle(Handle::HandleHP); }));
    EXPECT_EQ(parameter(kBandSelect).value.getInteger(), 0);

    // One-knob on by its switch: the depth slider takes the focus.
    change(bank("OneKnob:0/On:0"), KVariant(int32_t(1)), Widget_SelChModuleEQ::kOrigin);
    EXPECT_TRUE(spinUntil([&] { return child("OneKnobSlider")->hasFocus(); }));
    // The slider is no handle, so the panel must forget its focused one rather than keep HP.
    EXPECT_EQ(m_panel->focusedHandle(), nullptr);
}

TEST_F(EQPanelTest, APressOnTheAnalyserOffsetOpensTheEQ)
{
    // Null is refused with an error code instead of being stored.
    EXPECT_EQ(m_panel->setRTAOffsetWidget(nullptr), static_cast<int32_t>(0x80000000u));
    // A child of the window, which will delete it, and not of the panel. The panel therefore has
    // to notice presses on a widget outside its own tree.
    auto* offset = new UIWidgets::PABase(&m_window);
    offset->setGeometry(450, 0, 39, 89);
    offset->show();
    ASSERT_EQ(m_panel->setRTAOffsetWidget(offset), 0);
    // Another module is open first; otherwise the 3 expected after the press would prove nothing.
    parameter(kOpenModule).value = KVariant(int32_t(7));
    QTest::mousePress(offset, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(m_panel->isRTAOffsetFocused());
    EXPECT_EQ(parameter(kOpenModule).value.getInteger(), 3);
    QTest::mouseRelease(offset, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // A press on the graph hands the focus back to the bands.
    graphMouse(QEvent::MouseButtonPress, QPoint(400, 20));
    graphMouse(QEvent::MouseButtonRelease, QPoint(400, 20));
    EXPECT_FALSE(m_panel->isRTAOffsetFocused());
}

} // namespace
