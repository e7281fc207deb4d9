/*
 * Checks how a dial turns mouse drags and keys into changes of a bound model parameter, for each
 * of its operation modes. The fixture binds one dial to a parameter through an expression and
 * places pointer positions on a circle around the dial's centre. Rotation modes are checked by the
 * resulting angle, and linear modes by the parameter value. Dragging goes through a helper that
 * advances the manual clock before it sends each move.
 */
#include "lib/UI/GUISystem/FakeModel.h"
#include "lib/UI/GUISystem/GuiTestSupport.h"

#include "UI/GUIWidget/gui_PADial.h"

#include "expression/DefaultExpression.h"
#include "expression/ExpressionCollection.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

using namespace UIWidgets;

namespace {

const char* const kGainPath = "/Mixing/Ch:1/Gain:0";

class DialTest : public GuiFixture {
protected:
    DialTest()
        : m_gain(m_model.addParameter(kGainPath, 1, 1))
    {
        // The kind set on the parameter and the key under which m_knob is registered must be the
        // same number, as that links the parameter to its expression.
        m_gain.kind = 5;
        m_gain.value = KVariant(static_cast<int32_t>(50));
        m_expressions.addExpression(5, &m_knob);
        m_dial.setDebuggable(false);
        // An odd size gives an exact middle pixel, (49, 49), and leaves room for the circle of
        // radius 40 used by around().
        m_dial.resize(99, 99);
        m_dial.setModelCollection(&m_model, &m_expressions);
        EXPECT_EQ(m_dial.setParameterName(QString::fromLatin1(kGainPath), 0, false), 0);
    }

    // The point at dial position `position` (0 below the centre, 90 left, 180 above).
    QPoint around(int position) const
    {
        // atan(1) / 45 is pi / 180, so this converts degrees to radians. Screen y grows downwards,
        // which puts 0 below the centre; position 90 gives the offset (-40, 0), to the left.
        const double radians = position * std::atan(1.0) / 45.0;
        const QPoint centre = m_dial.rect().center();
        return centre + QPoint(int(std::lround(-40 * std::sin(radians))), int(std::lround(40 * std::cos(radians))));
    }

    void drag(QPoint to)
    {
        m_clock.advance(50);
        QMouseEvent move(QEvent::MouseMove, to, m_dial.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&m_dial, &move);
    }

    // m_dial comes last so that it is destroyed first, while the model and expressions it was
    // given still exist.
    ManualClock m_clock { 1000 };
    FakeCollection m_model;
    FakeModelData& m_gain;
    Expression::ExpressionCollection m_expressions;
    Expression::DefaultExpression m_knob { 30, 330 };
    PADial m_dial;
};

TEST_F(DialTest, UnknownOperationModeIsIgnored)
{
    // The setter returns its argument even when it rejects it, so only operationMode() tells
    // whether the mode was taken. The property takes the same check.
    EXPECT_EQ(m_dial.setOperationMode(7), 7);
    EXPECT_EQ(m_dial.operationMode(), 0);
    EXPECT_EQ(m_dial.setOperationMode(4), 4);
    EXPECT_EQ(m_dial.operationMode(), 4);
    m_dial.setProperty("OperationMode", 9);
    EXPECT_EQ(m_dial.operationMode(), 4);
}

TEST_F(DialTest, AbsoluteModeSetsThePositionOfThePressPoint)
{
    m_dial.setOperationMode(PADial::OperateAbsolute);
    struct Row {
        int pointAt;
        int position;
    };
    // Straight below is 0, clamped to the track's start.
    for (const Row& row : std::vector<Row> { { 90, 90 }, { 180, 180 }, { 0, 30 } }) {
        SCOPED_TRACE(row.pointAt);
        // The centre gives no direction, so the position has to come from the drag that follows.
        QTest::mousePress(&m_dial, Qt::LeftButton, Qt::NoModifier, m_dial.rect().center());
        drag(around(row.pointAt));
        QTest::mouseRelease(&m_dial, Qt::LeftButton, Qt::NoModifier, around(row.pointAt));
        // Points are rounded to whole pixels, and at radius 40 one pixel is about 1.4 degrees,
        // hence the tolerance.
        EXPECT_NEAR(m_dial.angle(0), row.position, 3);
    }
}

TEST_F(DialTest, RelativeRotationSurvivesCrossingTheTopAndReturns)
{
    m_dial.setOperationMode(PADial::OperateRelativeRotation);
    const int start = m_dial.angle(0);
    QTest::mousePress(&m_dial, Qt::LeftButton, Qt::NoModifier, around(160));
    // The four steps from 160 to 200 pass the top at 180. In an angle counted from -180 to 180,
    // the step from 180 to 190 reads as a jump to -170; it has to count as +10 and not as -350.
    for (int position = 170; position <= 200; position += 10)
        drag(around(position));
    EXPECT_NEAR(m_dial.angle(0), start + 40, 3);
    for (int position = 190; position >= 160; position -= 10)
        drag(around(position));
    QTest::mouseRelease(&m_dial, Qt::LeftButton, Qt::NoModifier, around(160));
    EXPECT_NEAR(m_dial.angle(0), start, 3);
}

TEST_F(DialTest, LargerAxisModeStepsByTheMovementSinceTheLastEvent)
{
    QTest::mousePress(&m_dial, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    // The pointer moves 2 right and 5 up; the larger axis wins, so 50 becomes 55.
    drag(QPoint(52, 45));
    EXPECT_EQ(m_gain.value, KVariant(static_cast<int32_t>(55)));
    // Measured from the last event this is 8 to the right, 55 + 8 = 63. Measured from the press it
    // would be 10.
    drag(QPoint(60, 45));
    EXPECT_EQ(m_gain.value, KVariant(static_cast<int32_t>(63)));
    QTest::mouseRelease(&m_dial, Qt::LeftButton, Qt::NoModifier, QPoint(60, 45));
    // After the release a move no longer changes the value.
    drag(QPoint(90, 45));
    EXPECT_EQ(m_gain.value, KVariant(static_cast<int32_t>(63)));
}

TEST_F(DialTest, ASlowDragEndsWhereAQuickOneDoes)
{
    struct Row {
        int mode;
        QPoint direction;
    };
    for (const Row& row : std::vector<Row> { { PADial::OperateLargerAxis, QPoint(0, -1) },
             { PADial::OperateVertical, QPoint(0, -1) }, { PADial::OperateHorizontal, QPoint(1, 0) } }) {
        SCOPED_TRACE(row.mode);
        m_dial.setOperationMode(row.mode);
        // From here 30 pixels up or to the right stay inside the 99 x 99 dial.
        const QPoint start(50, 80);
        m_gain.value = KVariant(static_cast<int32_t>(50));
        QTest::mousePress(&m_dial, Qt::LeftButton, Qt::NoModifier, start);
        drag(start + row.direction * 30);
        QTest::mouseRelease(&m_dial, Qt::LeftButton, Qt::NoModifier, start + row.direction * 30);
        const KVariant quick = m_gain.value;
        EXPECT_EQ(quick, KVariant(static_cast<int32_t>(80)));

        // Both drags must start from 50 to be comparable: one step of 30 and ten steps of 3 each
        // have to end at 80.
        m_gain.value = KVariant(static_cast<int32_t>(50));
        QTest::mousePress(&m_dial, Qt::LeftButton, Qt::NoModifier, start);
        for (int moved = 3; moved <= 30; moved += 3)
            drag(start + row.direction * moved);
        QTest::mouseRelease(&m_dial, Qt::LeftButton, Qt::NoModifier, start + row.direction * 30);
        EXPECT_EQ(m_gain.value, quick);
    }
}

TEST_F(DialTest, KeysStepAndReturnAsksForEditing)
{
    QSignalSpy edit(&m_dial, &PADial::editTriggered);
    QTest::keyClick(&m_dial, Qt::Key_PageUp);
    EXPECT_EQ(m_gain.value, KVariant(static_cast<int32_t>(51)));
    QTest::keyClick(&m_dial, Qt::Key_PageDown);
    // Two steps down from 51 pass the starting value and end at 49, so both directions are seen to
    // change it by 1.
    QTest::keyClick(&m_dial, Qt::Key_PageDown);
    EXPECT_EQ(m_gain.value, KVariant(static_cast<int32_t>(49)));
    QTest::keyClick(&m_dial, Qt::Key_Return);
    EXPECT_EQ(edit.count(), 1);
}

} // namespace
