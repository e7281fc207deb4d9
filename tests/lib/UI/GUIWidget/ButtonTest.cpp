/*
 * Checks how a button turns presses, releases and drags into state changes, signals and writes to
 * a model parameter. Most tests get a two-face button from the fixture, bound to one parameter,
 * and then read the state, the recorded writes and signal spies. The later tests cover the hold
 * time, which delays the pressed signal, and the drag distance that cancels a press. Those that
 * drag install a manual clock, so the time between events is set by the test and not by the speed
 * of the machine.
 */
#include "lib/UI/GUISystem/FakeModel.h"
#include "lib/UI/GUISystem/GuiTestSupport.h"

#include "UI/GUIWidget/gui_PAButton.h"

#include "expression/ExpressionCollection.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

using namespace UIWidgets;

namespace {

// Only the sign bit is set, which makes this the smallest int32_t. setState and setButtonMode
// return it when they refuse a request.
const int32_t kFailed = static_cast<int32_t>(0x80000000);
const char* const kOnPath = "/Mixing/Ch:1/On:0";

class ButtonTest : public GuiFixture {
protected:
    // m_on refers to a parameter that m_model creates, so m_model has to be declared before it:
    // members are initialised in declaration order.
    ButtonTest()
        : m_on(m_model.addParameter(kOnPath, 1, 1))
    {
    }

    // A button with an off face (value 0, white) and an on face (value 1, black).
    std::unique_ptr<PAButton> makeButton(int32_t mode, int32_t holdTime = 0, bool bound = true)
    {
        auto button = std::make_unique<PAButton>(nullptr, mode, QString(), holdTime);
        button->setDebuggable(false);
        button->resize(100, 40);
        button->addState(
            KVariant(static_cast<int32_t>(0)), 0, "#000000", nullptr, nullptr, BackgroundColour, "#FFFFFF", nullptr);
        button->addState(
            KVariant(static_cast<int32_t>(1)), 0, "#FFFFFF", nullptr, nullptr, BackgroundColour, "#000000", nullptr);
        // The button gets the addresses of fixture members. The test body owns the button, so it
        // is destroyed before them.
        if (bound) {
            button->setModelCollection(&m_model, &m_expressions);
            EXPECT_EQ(button->setParameterName(QString::fromLatin1(kOnPath), 0, false), 0);
        }
        return button;
    }

    // A drag step with the left button held.
    static void drag(PAButton& button, QPoint to)
    {
        // A move has no button that caused it, hence NoButton first; the held left button goes in
        // the second, the set of buttons that are down.
        QMouseEvent move(QEvent::MouseMove, to, button.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&button, &move);
    }

    static void tap(PAButton& button, QPoint at = QPoint(10, 10))
    {
        QTest::mousePress(&button, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(&button, Qt::LeftButton, Qt::NoModifier, at);
    }

    FakeCollection m_model;
    Expression::ExpressionCollection m_expressions;
    FakeModelData& m_on;
};

TEST_F(ButtonTest, BoundStateFollowsTheParameterAndUnmatchedValueIsStateZero)
{
    auto button = makeButton(0);
    EXPECT_EQ(button->state(), 0);
    // The parameter is changed directly and the state is asked for right afterwards, so the answer
    // has to come from the model's current value.
    m_on.value = KVariant(static_cast<int32_t>(1));
    EXPECT_EQ(button->state(), 1);
    EXPECT_TRUE(button->isOn());
    // 7 equals neither face value, 0 or 1, and falls back to state 0.
    m_on.value = KVariant(static_cast<int32_t>(7));
    EXPECT_EQ(button->state(), 0);
    EXPECT_FALSE(button->isOn());
}

TEST_F(ButtonTest, UnboundButtonReportsMinusOneAndPaintsFaceZeroFaint)
{
    auto button = makeButton(0, 0, false);
    EXPECT_EQ(button->state(), -1);
    EXPECT_FALSE(button->isOn());
    // 30 % of 255 is 76.5, hence 77 with a small tolerance for rounding.
    const QImage image = button->grab().toImage();
    // Face 0 is a white fill, drawn at 30 % over black.
    EXPECT_NEAR(qRed(image.pixel(50, 20)), 77, 3);

    // With model state off the button uses its own state, which starts at 0, and face 0 is painted
    // at full strength.
    button->setUseModelState(false);
    EXPECT_EQ(button->state(), 0);
    EXPECT_EQ(qRed(button->grab().toImage().pixel(50, 20)), 255);
}

TEST_F(ButtonTest, ModeOneTurnsOnAtPressAndOffAtTheNextRelease)
{
    auto button = makeButton(1);
    QSignalSpy pressed(button.get(), &PAButton::pressed);
    QSignalSpy released(button.get(), &PAButton::released);

    QTest::mousePress(button.get(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(m_on.writes.size(), 1U);
    EXPECT_TRUE(button->isOn());
    EXPECT_TRUE(button->isHandled());
    QTest::mouseRelease(button.get(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_TRUE(button->isOn());
    EXPECT_FALSE(button->isHandled());

    // The press of this second tap writes nothing because the button is already on; its release
    // writes the off value. That makes two writes in all, one per tap.
    tap(*button);
    EXPECT_FALSE(button->isOn());
    EXPECT_EQ(m_on.writes.size(), 2U);
    EXPECT_EQ(pressed.count(), 2);
    EXPECT_EQ(released.count(), 2);
}

// A press may be held by more than one source. Only the first source emits pressed, while each
// release emits released. The parameter starts at 1 so that a release is due to turn it off, and
// that happens only when the last source lets go.
TEST_F(ButtonTest, SecondPressSourceAddsNothingAndModeOneWaitsForTheLast)
{
    auto button = makeButton(1);
    m_on.value = KVariant(static_cast<int32_t>(1));
    QSignalSpy pressed(button.get(), &PAButton::pressed);
    QSignalSpy released(button.get(), &PAButton::released);

    button->pressExternal();
    button->press(PAButton::kSourceMouse);
    EXPECT_EQ(pressed.count(), 1);
    button->release(PAButton::kSourceMouse);
    EXPECT_EQ(released.count(), 1);
    EXPECT_TRUE(button->isOn());
    button->releaseExternal();
    EXPECT_EQ(released.count(), 2);
    EXPECT_FALSE(button->isOn());
}

TEST_F(ButtonTest, ModesOnPressAndRelease)
{
    struct Row {
        int32_t mode;
        int32_t start;
        int32_t afterPress;
        int32_t afterRelease;
    };
    // Mode 0 toggles at the release. Mode 1 turns on at the press and turns off at the release
    // only if it was on before the press. Mode 2 leaves the state alone, mode 3 turns on at the
    // press and stays on, and mode 4 toggles at the press. For example, { 4, 1, 0, 0 } starts on,
    // is off after the press and remains off.
    const std::vector<Row> rows = {
        { 0, 0, 0, 1 },
        { 0, 1, 1, 0 },
        { 1, 0, 1, 1 },
        { 1, 1, 1, 0 },
        { 2, 0, 0, 0 },
        { 2, 1, 1, 1 },
        { 3, 0, 1, 1 },
        { 3, 1, 1, 1 },
        { 4, 0, 1, 1 },
        { 4, 1, 0, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "mode " << row.mode << " from " << row.start);
        auto button = makeButton(row.mode);
        // The parameter is shared by all rows, so each row has to write its start value again; the
        // button is new, so no press carries over.
        m_on.value = KVariant(row.start);
        button->press(PAButton::kSourceMouse);
        EXPECT_EQ(button->state(), row.afterPress);
        button->release(PAButton::kSourceMouse);
        EXPECT_EQ(button->state(), row.afterRelease);
    }
}

TEST_F(ButtonTest, RefusedConfirmationKeepsTheState)
{
    auto button = makeButton(1);
    QSignalSpy changed(button.get(), &PAButton::stateChanged);
    // The slot answers through a reference, which works because a lambda connected without a
    // context object runs directly inside the emit.
    QObject::connect(
        button.get(), &PAButton::confirmStateChange, [](PAButton*, bool& returnConsumed) { returnConsumed = false; });
    EXPECT_EQ(button->setState(1, true), kFailed);
    tap(*button);
    EXPECT_FALSE(button->isOn());
    EXPECT_TRUE(m_on.writes.empty());
    EXPECT_EQ(changed.count(), 0);
    // With the second argument false no confirmation is asked for, so the same change that was
    // refused above goes through.
    EXPECT_EQ(button->setState(1, false), 0);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(ButtonTest, LocalStateAndRangeChecks)
{
    auto button = makeButton(4, 0, false);
    button->setUseModelState(false);
    // Two faces make 0 and 1 the valid states; 2 is one past the end.
    EXPECT_EQ(button->setState(2, false), kFailed);
    EXPECT_EQ(button->setState(-1, false), kFailed);
    tap(*button);
    EXPECT_EQ(button->state(), 1);
    tap(*button);
    EXPECT_EQ(button->state(), 0);
    // A refused mode leaves the current one, 4, in place. The constructor has no earlier mode to
    // keep, so an unknown 9 becomes 0.
    EXPECT_EQ(button->setButtonMode(5), kFailed);
    EXPECT_EQ(button->buttonMode(), 4);
    EXPECT_EQ(PAButton(nullptr, 9, QString(), 0).buttonMode(), 0);
}

TEST_F(ButtonTest, FacelessButtonPaintsDisabledFillAndStaysInModeFour)
{
    PAButton button(nullptr, 4, QString(), 0);
    button.setDebuggable(false);
    button.resize(40, 40);
    button.setUseModelState(false);
    QSignalSpy changed(&button, &PAButton::stateChanged);
    // Without faces mode 4 has no other state to toggle to, so the state stays 0 and no change is
    // signalled.
    tap(button);
    EXPECT_EQ(button.state(), 0);
    EXPECT_EQ(changed.count(), 0);
    // 0 is a fully transparent pixel, so any other value shows that something was painted.
    EXPECT_NE(button.grab().toImage().pixel(20, 20), 0U);
}

TEST_F(ButtonTest, TapWithinHoldTimeEmitsPressedAndReleasedAtTheRelease)
{
    auto button = makeButton(2, 500);
    QSignalSpy pressed(button.get(), &PAButton::pressed);
    QSignalSpy released(button.get(), &PAButton::released);
    QTest::mousePress(button.get(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // The press is held back while the hold time runs. A release before its end delivers pressed
    // and released together.
    EXPECT_EQ(pressed.count(), 0);
    QTest::mouseRelease(button.get(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_EQ(released.count(), 1);
}

TEST_F(ButtonTest, DragBeyondThirtyBeforeTheHoldTimeCancelsSilently)
{
    ManualClock clock(1000);
    auto button = makeButton(2, 500);
    QSignalSpy pressed(button.get(), &PAButton::pressed);
    QSignalSpy released(button.get(), &PAButton::released);
    QTest::mousePress(button.get(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    clock.advance(100);
    // The drag covers 41 - 10 = 31, just over the limit of 30, with the clock only 100 into the
    // hold time of 500. The release after it stays silent, as pressed was never emitted.
    drag(*button, QPoint(41, 10));
    QTest::mouseRelease(button.get(), Qt::LeftButton, Qt::NoModifier, QPoint(41, 10));
    EXPECT_EQ(pressed.count(), 0);
    EXPECT_EQ(released.count(), 0);
}

TEST_F(ButtonTest, MoveAfterTheHoldFiredCancelsWithoutRelease)
{
    ManualClock clock(1000);
    auto button = makeButton(2, 1);
    QSignalSpy pressed(button.get(), &PAButton::pressed);
    QSignalSpy released(button.get(), &PAButton::released);
    QSignalSpy cancelled(button.get(), &PAButton::cancelled);
    QTest::mousePress(button.get(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // Waiting runs the event loop, which the hold needs in order to fire. The assertion stops the
    // test on a timeout, because the drag below only has its meaning after pressed was emitted.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pressed.count() == 1; }, 30000));
    clock.advance(100);
    // Once the hold has fired, a move of one pixel is enough to cancel.
    drag(*button, QPoint(11, 10));
    EXPECT_EQ(cancelled.count(), 1);
    QTest::mouseRelease(button.get(), Qt::LeftButton, Qt::NoModifier, QPoint(11, 10));
    EXPECT_EQ(released.count(), 0);
    // The suppression lasts for one release only.
    tap(*button);
    EXPECT_EQ(released.count(), 1);
}

TEST_F(ButtonTest, MomentaryPressWithoutHoldTimeCancelsOnceMovedBeyondThirty)
{
    ManualClock clock(1000);
    auto button = makeButton(2);
    QSignalSpy cancelled(button.get(), &PAButton::cancelled);
    QSignalSpy released(button.get(), &PAButton::released);
    QTest::mousePress(button.get(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    clock.advance(100);
    // Both drags are steps of 20. The first ends 20 from the press point and keeps the press; the
    // second ends 40 from it and cancels, so the distance counts from the press and not from the
    // last event.
    drag(*button, QPoint(30, 10));
    EXPECT_EQ(cancelled.count(), 0);
    clock.advance(100);
    drag(*button, QPoint(50, 10));
    EXPECT_EQ(cancelled.count(), 1);
    QTest::mouseRelease(button.get(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 10));
    EXPECT_EQ(released.count(), 0);
}

} // namespace
