/*
 * Checks PAWidget from both of its sides: how numbered slots bind parameter names to model data,
 * and how input, paint and value-change events are filtered before they reach a handler. A name is
 * evaluated by an ancestor if it holds an alias, looked up in the collection or, with "$", in the
 * nearest node, and then observed until it is rebound or the widget dies. CountingWidget records
 * what arrives, the fake collections count lookups, observers and releases, and ManualClock stands
 * in for time. Events are sent directly to the widgets, so most tests need no running event loop.
 */
#include "FakeModel.h"
#include "GuiTestSupport.h"

#include "UI/GUISystem/gui_GUIEventTypes.h"
#include "UI/GUISystem/gui_HUIEncoderEvent.h"
#include "UI/GUISystem/gui_PAWidget.h"

#include "ModelFramework/TempModelData.h"
#include "expression/DefaultExpression.h"
#include "expression/ExpressionCollection.h"

#include <QMouseEvent>
#include <QTest>
#include <QTouchEvent>

#include <utility>

using namespace UIWidgets;

namespace {

// Two different failures: kFailed when a valid request cannot be carried out, kBadArgument when
// the slot or the name itself is not acceptable.
const int32_t kFailed = static_cast<int32_t>(0x80000000);
const int32_t kBadArgument = static_cast<int32_t>(0x80000001);

// Counts what reaches the widget's own handlers.
class CountingWidget : public PAWidget {
public:
    explicit CountingWidget(QWidget* parent = nullptr)
        : PAWidget(parent)
    {
        // PAWidget draws a box of its own while debuggable, so the flag is switched off here; the
        // test of that box uses a plain PAWidget.
        setDebuggable(false);
        resize(100, 50);
    }

    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* data) override
    {
        // Recorded before the base class runs, so an entry means the notification got past the
        // visibility check and any delegate.
        told.emplace_back(slot, data);
        return PAWidget::modelValueChanged(slot, data);
    }
    bool panelEncoderEvent(HUIEncoderEvent*) override
    {
        ++encoders;
        // True marks the event as taken and becomes the result of sendEvent in the encoder test.
        return true;
    }
    void touchUpdateEvent(QTouchEvent*) override { ++touchUpdates; }

    // Slot and data of each notification, in order of arrival. The pointers are only compared, not
    // owned.
    std::vector<std::pair<uint32_t, ModelFramework::IModelData*>> told;
    int encoders = 0;
    int touchUpdates = 0;
    int presses = 0;
    int doubleClicks = 0;
    int moves = 0;
    QPoint lastMove;
    int keys = 0;
    int paints = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        ++presses;
        // Accepting keeps the press here. Qt offers an ignored press to the parent, which would
        // spoil the counts of the parent and child test.
        event->accept();
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        ++doubleClicks;
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        ++moves;
        // The position tells which of several moves arrived, since a count alone cannot separate
        // the last one held back from an earlier one.
        lastMove = event->pos();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        ++keys;
        event->accept();
    }
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// Replaces "#SEL_CH" by the selected channel's path.
class ChannelView : public CountingWidget {
public:
    bool evaluateParameterAddress(PAWidget& widget, QString& parameter) override
    {
        // Noted before the token is looked for, so widgets whose names need no replacement are
        // listed as well.
        askedFor.push_back(&widget);
        if (!parameter.contains(QStringLiteral("#SEL_CH")))
            return false;
        parameter.replace(QStringLiteral("#SEL_CH"), QStringLiteral("/Mixing/Ch:%1").arg(channel));
        return true;
    }

    int channel = 3;
    std::vector<PAWidget*> askedFor;
};

// A drag: moves without a button reach only widgets that track the mouse.
void sendMove(QWidget& widget, const QPoint& to = QPoint(5, 5))
{
    // For a move Qt expects no button as the cause, but the left one in the set of buttons held
    // down; the latter makes it a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &move);
}

// A press at (5, 5) and moves to (5, 10), (5, 20), (5, 30) within one thinning interval from 1000:
// the first is delivered, the last two held back.
void dragWithinOneInterval(QWidget& widget, ManualClock& clock)
{
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    sendMove(widget, QPoint(5, 10));
    clock.set(1010);
    sendMove(widget, QPoint(5, 20));
    clock.set(1020);
    sendMove(widget, QPoint(5, 30));
}

} // namespace

// Three channel levels in the main collection and one parameter in a separate effect collection.
// Both expression collections register kind 5 but with different expressions, so a test can see
// which collection answered. The level pointers refer to objects of the collections and are not
// released here.
class PAWidgetTest : public GuiFixture {
protected:
    PAWidgetTest()
    {
        m_level3 = &m_model.addParameter("/Mixing/Ch:3/Level:0", 1, 3);
        m_level4 = &m_model.addParameter("/Mixing/Ch:4/Level:0", 1, 4);
        m_level9 = &m_model.addParameter("/Mixing/Ch:9/Level:0", 1, 9);
        m_effect.flat = true;
        m_roomSize = &m_effect.addParameter("RoomSize", 0, 0);
        // The kind selects the expression. The levels keep kind 0, for which none is registered.
        m_roomSize->kind = 5;
        m_expressions.addExpression(5, &m_fader);
        m_effectExpressions.addExpression(5, &m_effectExpression);
    }

    FakeCollection m_model;
    FakeCollection m_effect;
    Expression::ExpressionCollection m_expressions;
    Expression::ExpressionCollection m_effectExpressions;
    Expression::DefaultExpression m_fader { 30, 330 };
    Expression::DefaultExpression m_effectExpression { 30, 300 };
    FakeModelData* m_level3;
    FakeModelData* m_level4;
    FakeModelData* m_level9;
    FakeModelData* m_roomSize;
};

// Slot numbers run from 0 to 39. A slot out of range or not yet in use is reported on the console
// and answered with null or kBadArgument, and no name is looked up for it.
TEST_F(PAWidgetTest, Slot40DoesNothingButReport)
{
    CountingWidget widget;
    widget.setModelCollection(&m_model, &m_expressions);
    EXPECT_EQ(widget.setParameterName(QStringLiteral("/Mixing/Ch:3/Level:0"), 40, true), kBadArgument);
    EXPECT_TRUE(reported("gui_PAWidget"));
    EXPECT_TRUE(widget.parameterList().isEmpty());
    EXPECT_EQ(m_model.pathLookups, 0);

    // The capture keeps collecting, so without clearing it the report of the previous call would
    // satisfy the next check too.
    m_console.clear();
    EXPECT_TRUE(widget.parameterName(5).isNull());
    EXPECT_TRUE(reported("gui_PAWidget"));
    m_console.clear();
    EXPECT_EQ(widget.expression(5), nullptr);
    EXPECT_TRUE(reported("gui_PAWidget"));
    m_console.clear();
    EXPECT_EQ(widget.setExpression(&m_fader, 5, false), kBadArgument);
    EXPECT_TRUE(reported("gui_PAWidget"));
    EXPECT_EQ(widget.modelData(5), nullptr);
    // A null name is a bad argument; an empty but non-null one is treated differently and unbinds
    // the slot.
    EXPECT_EQ(widget.setParameterName(QString(), 0, false), kBadArgument);
}

// "$" names are looked up in the nearest node above, others in the main collection. Children on
// the stack are declared after their parents, so they are destroyed first and Qt does not delete
// them through the parent.
TEST_F(PAWidgetTest, AbsoluteAndRelativeNames)
{
    CountingWidget view;
    view.setModelCollection(&m_model, &m_expressions);
    CountingWidget effectPanel(&view);
    effectPanel.setModelNode(&m_effect, &m_effectExpressions);
    CountingWidget moved;
    // PAWidget's own setParent returns a result and also takes over the collection, which the
    // widget did not have when it was made.
    ASSERT_EQ(moved.setParent(&effectPanel), 0);
    EXPECT_EQ(moved.modelCollection(), &m_model) << "taken from the new parent";
    EXPECT_EQ(moved.parentPAWidget(), &effectPanel);

    CountingWidget deep(&effectPanel);
    ASSERT_EQ(deep.modelCollection(), &m_model) << "inherited from its PAWidget parent";
    EXPECT_EQ(deep.setParameterName(QStringLiteral("$RoomSize"), 0, false), 0);
    EXPECT_EQ(deep.modelData(0), m_roomSize);
    // The main collection also has an expression for kind 5, m_fader, so this shows that the
    // node's collection is the one asked.
    EXPECT_EQ(deep.expression(0), &m_effectExpression) << "from the node's expressions, by the parameter's kind";
    EXPECT_EQ(deep.setParameterName(QStringLiteral("/Mixing/Ch:3/Level:0"), 1, false), 0);
    EXPECT_EQ(deep.modelData(1), m_level3) << "an absolute name ignores the node";
    EXPECT_EQ(deep.expression(1), nullptr) << "kind 0 has no expression";

    CountingWidget outside;
    outside.setModelCollection(&m_model, &m_expressions);
    // With no node above, a relative name cannot be resolved, even though the widget has a main
    // collection.
    EXPECT_EQ(outside.setParameterName(QStringLiteral("$RoomSize"), 0, false), kFailed);
    EXPECT_EQ(outside.modelData(0), nullptr);
    // Without a node the expressions of the main collection are the fallback.
    EXPECT_EQ(outside.nodeExpressionCollection(), &m_expressions);
    EXPECT_EQ(deep.nodeCollection(), &m_effect);
    EXPECT_EQ(deep.nodeExpressionCollection(), &m_effectExpressions);
}

// An unknown path is not an error when the name is set: the name is accepted and the slot stays
// unbound. Reads then give an invalid value or 0, and only a write fails.
TEST_F(PAWidgetTest, ANameResolvingToNothingLeavesTheSlotUnbound)
{
    CountingWidget widget;
    widget.setModelCollection(&m_model, &m_expressions);
    EXPECT_EQ(widget.setParameterName(QStringLiteral("/Mixing/Ch:77/Level:0"), 0, false), 0);
    EXPECT_EQ(widget.modelData(0), nullptr);
    EXPECT_FALSE(widget.parameterValue(0).isValid());
    EXPECT_EQ(widget.parameterInt(0), 0);
    EXPECT_EQ(widget.setParameterValue(KVariant(static_cast<int32_t>(1)), 0), kFailed);
}

// The call fails for want of a collection but the name is kept, so setting the collection on an
// ancestor later completes the binding.
TEST_F(PAWidgetTest, ANameSetBeforeTheCollectionBindsWhenItIsSet)
{
    CountingWidget view;
    QWidget plain(&view);
    CountingWidget child(&plain);
    EXPECT_EQ(child.setParameterName(QStringLiteral("/Mixing/Ch:3/Level:0"), 2, false), kFailed);
    EXPECT_EQ(child.modelData(2), nullptr);

    ASSERT_EQ(view.setModelCollection(&m_model, &m_expressions), 0);
    EXPECT_EQ(child.modelCollection(), &m_model) << "handed down through a plain widget";
    EXPECT_EQ(child.modelData(2), m_level3);
    // Using slot 2 first makes the list three long, with null names for the slots 0 and 1.
    EXPECT_EQ(child.parameterList(), (QStringList { QString(), QString(), QStringLiteral("/Mixing/Ch:3/Level:0") }));
}

// Repeating a name must neither look it up nor observe it again, or each change would be told
// twice and one release would be missing.
TEST_F(PAWidgetTest, SettingTheSameNameTwiceBindsOnce)
{
    CountingWidget widget;
    widget.setModelCollection(&m_model, &m_expressions);
    widget.setParameterName(QStringLiteral("/Mixing/Ch:3/Level:0"), 0, false);
    widget.setParameterName(QStringLiteral("/Mixing/Ch:3/Level:0"), 0, false);
    EXPECT_EQ(m_model.pathLookups, 1);
    EXPECT_EQ(m_level3->observerCount(&widget), 1);

    // A slot that was bound, unbound by a name that fails, and then given its old name binds again.
    EXPECT_EQ(widget.setParameterName(QStringLiteral(""), 0, false), kFailed);
    EXPECT_EQ(widget.modelData(0), nullptr);
    EXPECT_EQ(m_level3->observerCount(&widget), 0);
    EXPECT_EQ(widget.setParameterName(QStringLiteral("/Mixing/Ch:3/Level:0"), 0, false), 0);
    EXPECT_EQ(widget.modelData(0), m_level3);
}

// The slot keeps the name with its token and binds to the evaluated one, so it can be evaluated
// again when the answer changes.
TEST_F(PAWidgetTest, AliasTokensAreReplacedByTheNearestAncestorThatAnswers)
{
    ChannelView view;
    view.setModelCollection(&m_model, &m_expressions);
    CountingWidget fader(&view);
    ASSERT_EQ(fader.setParameterName(QStringLiteral("#SEL_CH/Level:0"), 0, false), 0);
    ASSERT_EQ(fader.setParameterName(QStringLiteral("/Mixing/Ch:9/Level:0"), 1, false), 0);
    EXPECT_EQ(fader.modelData(0), m_level3);
    EXPECT_EQ(fader.parameterName(0), QStringLiteral("#SEL_CH/Level:0"));
    ASSERT_FALSE(view.askedFor.empty());
    EXPECT_EQ(view.askedFor.front(), &fader) << "the ancestor is told whose name it evaluates";

    const int lookups = m_model.pathLookups;
    // Changing the channel alone does nothing; the rebind on the ancestor evaluates the names
    // below it again. Slot 0 moves from channel 3 to 4 and gives the old data back, while slot 1
    // is not looked up.
    view.channel = 4;
    ASSERT_EQ(view.rebindParameters(true), 0);
    EXPECT_EQ(fader.modelData(0), m_level4);
    EXPECT_EQ(m_level3->observerCount(&fader), 0);
    EXPECT_EQ(m_level3->releases, 1);
    EXPECT_EQ(fader.modelData(1), m_level9);
    EXPECT_EQ(m_model.pathLookups, lookups + 1) << "only the slot whose evaluated name changed";
}

// In these calls 1 stands for a value change and 16 for some other change. Two value changes
// missed by slot 0 collapse into one call on show; slot 3 missed only the other kind and is not
// told.
TEST_F(PAWidgetTest, HiddenWidgetsAreToldOnlyWhenShownAgain)
{
    CountingWidget widget;
    widget.setModelCollection(&m_model, &m_expressions);
    widget.setParameterName(QStringLiteral("/Mixing/Ch:3/Level:0"), 0, false);
    widget.setParameterName(QStringLiteral("/Mixing/Ch:4/Level:0"), 3, false);
    m_level3->notify(1);
    m_level3->notify(1);
    m_level4->notify(16);
    EXPECT_TRUE(widget.told.empty());

    widget.show();
    ASSERT_EQ(widget.told.size(), 1u) << "the slot that missed value changes is told once";
    EXPECT_EQ(widget.told[0].first, 0u);
    EXPECT_EQ(widget.told[0].second, m_level3);

    widget.told.clear();
    // The record of missed changes is used up by the first show, so hiding and showing again stays
    // silent.
    widget.hide();
    widget.show();
    EXPECT_TRUE(widget.told.empty()) << "nothing missed, nothing told";

    m_level3->value = KVariant(static_cast<int32_t>(-6));
    m_level3->notify(16);
    EXPECT_TRUE(widget.told.empty()) << "only value changes";
    m_level3->notify(1);
    ASSERT_EQ(widget.told.size(), 1u);
    EXPECT_EQ(widget.told[0].first, 0u);
    EXPECT_EQ(widget.parameterInt(0), -6);
}

// Both slots observe the parameter, but one change must reach the widget once. Slot 5 is bound
// first to show that the slot number decides, not the order of binding.
TEST_F(PAWidgetTest, TwoSlotsOfOneParameterTellOnlyTheLower)
{
    CountingWidget widget;
    widget.setModelCollection(&m_model, &m_expressions);
    widget.setParameterName(QStringLiteral("/Mixing/Ch:3/Level:0"), 5, false);
    widget.setParameterName(QStringLiteral("/Mixing/Ch:3/Level:0"), 2, false);
    EXPECT_EQ(m_level3->observerCount(&widget), 2);
    widget.show();
    m_level3->notify(1);
    ASSERT_EQ(widget.told.size(), 1u);
    EXPECT_EQ(widget.told[0].first, 2u);
}

// With a delegate connected, consumed is true unless the receiver sets it to false. An owner
// therefore takes over by connecting alone and has to ask for the widget's own handler.
TEST_F(PAWidgetTest, ModelValueDelegateConsumesOrPassesOn)
{
    CountingWidget widget;
    widget.setModelCollection(&m_model, &m_expressions);
    widget.setParameterName(QStringLiteral("/Mixing/Ch:3/Level:0"), 0, false);
    widget.show();

    bool passOn = false;
    std::vector<uint32_t> delegated;
    const QMetaObject::Connection connection = QObject::connect(&widget, &PAWidget::delegateModelValueChanged,
        [&](PAWidget& source, uint32_t slot, const ModelFramework::IModelData& data, bool& consumed) {
            EXPECT_EQ(&source, &widget);
            EXPECT_EQ(&data, m_level3);
            delegated.push_back(slot);
            if (passOn)
                consumed = false;
        });
    // The mask follows the signal connections: connecting sets the bit and disconnecting clears
    // it, so nobody has to maintain it.
    EXPECT_EQ(widget.delegateMask(), static_cast<uint32_t>(PAWidget::DelegateModelValueChanged));
    m_level3->notify(1);
    EXPECT_EQ(delegated.size(), 1u);
    EXPECT_TRUE(widget.told.empty());
    passOn = true;
    m_level3->notify(1);
    EXPECT_EQ(delegated.size(), 2u);
    EXPECT_EQ(widget.told.size(), 1u);

    QObject::disconnect(connection);
    EXPECT_EQ(widget.delegateMask(), 0u);
}

// The same rule for painting: consumed stays true unless cleared, and then paintEvent does not
// run.
TEST_F(PAWidgetTest, PaintDelegateSuppressesOrLetsThePaintRun)
{
    CountingWidget widget;
    bool passOn = false;
    int delegated = 0;
    QObject::connect(&widget, &PAWidget::delegatePaintEvent, [&](PAWidget&, QPaintEvent&, bool& consumed) {
        ++delegated;
        if (passOn)
            consumed = false;
    });
    // grab renders the widget into a pixmap, so a paint happens without showing it.
    widget.grab();
    EXPECT_EQ(delegated, 1);
    EXPECT_EQ(widget.paints, 0);
    passOn = true;
    widget.grab();
    EXPECT_EQ(delegated, 2);
    EXPECT_EQ(widget.paints, 1);
}

// A PAWidget is debuggable from the start, so nothing is switched on before the first check. Two
// opposite corners are sampled to see that the box covers the widget's full size.
TEST_F(PAWidgetTest, DebuggableWidgetsPaintABlackBox)
{
    PAWidget widget;
    widget.resize(20, 20);
    widget.setObjectName(QStringLiteral("x"));
    const QImage debug = widget.grab().toImage();
    EXPECT_EQ(debug.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(debug.pixel(19, 19), qRgb(0, 0, 0));

    // The plain QWidget in between shows that the setting is carried past children that are not
    // PAWidgets.
    QWidget plain(&widget);
    PAWidget inner(&plain);
    widget.setDebuggable(false);
    EXPECT_FALSE(inner.isDebuggable()) << "applied to every PAWidget below";
    widget.setDebuggable(true);
    EXPECT_TRUE(inner.isDebuggable());
}

TEST_F(PAWidgetTest, DoubleClickSynthesis)
{
    ManualClock clock(10000);
    CountingWidget widget;
    widget.setDoubleClickSynthesis(true);
    widget.show();
    // The second press comes 200 ms after the first, so the test only makes sense where the
    // platform's interval is longer.
    ASSERT_GT(QApplication::doubleClickInterval(), 200);

    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(widget.presses, 1);
    clock.advance(200);
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(widget.presses, 1);
    EXPECT_EQ(widget.doubleClicks, 1) << "the second press became a double click";
    // Only 10 ms after the double click, yet it counts as a first press: a pair is used up once it
    // has become a double click.
    clock.advance(10);
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(widget.presses, 2) << "a third press starts again";
    EXPECT_EQ(widget.doubleClicks, 1);
    // The gap is exactly the interval, and that is already too late; the two presses have to be
    // closer together.
    clock.advance(static_cast<uint32_t>(QApplication::doubleClickInterval()));
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(widget.presses, 3) << "too late for a double click";
}

// The boundary is exact: 29 ms after the delivery at 1000 is held back, 30 ms is delivered. No
// event loop runs between the sends, so a move held back cannot follow by itself and change the
// count.
TEST_F(PAWidgetTest, MovesAreThinnedToOnePer30Ms)
{
    ManualClock clock(1000);
    CountingWidget widget;
    widget.show();
    sendMove(widget);
    clock.set(1010);
    sendMove(widget);
    clock.set(1029);
    sendMove(widget);
    EXPECT_EQ(widget.moves, 1);
    clock.set(1030);
    sendMove(widget);
    EXPECT_EQ(widget.moves, 2);
    // 500 lies before the last delivery at 1030. Without a case for this, a clock set back could
    // block moves until it had caught up.
    clock.set(500);
    sendMove(widget);
    EXPECT_EQ(widget.moves, 3) << "a clock that went back starts afresh";
}

TEST_F(PAWidgetTest, AReleaseDeliversTheLastMoveHeldBackFirst)
{
    ManualClock clock(1000);
    CountingWidget widget;
    widget.show();
    dragWithinOneInterval(widget, clock);
    ASSERT_EQ(widget.moves, 1);
    // The release first hands over the held (5, 30), so the count goes from 1 to 2 and the skipped
    // (5, 20) is lost.
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 30));
    EXPECT_EQ(widget.moves, 2);
    EXPECT_EQ(widget.lastMove, QPoint(5, 30)) << "the drag ends where the pointer was let go";

    // A move held back before a press is no part of its drag; nothing held, the release adds none.
    clock.set(1100);
    sendMove(widget, QPoint(5, 40));
    clock.set(1110);
    sendMove(widget, QPoint(5, 50));
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 50));
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 50));
    EXPECT_EQ(widget.moves, 3);
    EXPECT_EQ(widget.lastMove, QPoint(5, 40));
}

TEST_F(PAWidgetTest, AMoveHeldBackFollowsOnceItsIntervalIsOver)
{
    // The pointer stops: what it last did reaches the widget without waiting for the release.
    ManualClock clock(1000);
    CountingWidget widget;
    widget.show();
    dragWithinOneInterval(widget, clock);
    ASSERT_EQ(widget.moves, 1);
    // Waiting runs the event loop so that the widget's delayed delivery can fire, although the
    // manual clock stays at 1020. The 30000 ms are an upper limit; the wait ends as soon as the
    // move arrives.
    EXPECT_TRUE(QTest::qWaitFor([&] { return widget.moves == 2; }, 30000));
    EXPECT_EQ(widget.lastMove, QPoint(5, 30)) << "only the last move held back follows";
    // The delivery happened at 1020 on the manual clock, so 1030 is only 10 ms later and is held.
    // Counted from the first move at 1000 it would have been due.
    clock.set(1030);
    sendMove(widget, QPoint(5, 40));
    EXPECT_EQ(widget.moves, 2) << "thinned again from the delivery";
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 40));
    EXPECT_EQ(widget.moves, 3);
    EXPECT_EQ(widget.lastMove, QPoint(5, 40));
}

// With thinning off, three moves at the same clock time all arrive, in order and without a
// release.
TEST_F(PAWidgetTest, AWidgetThatPassesItsDragsOnTakesEveryMove)
{
    ManualClock clock(1000);
    CountingWidget widget;
    widget.setMovesThinned(false);
    widget.show();
    for (int y = 10; y <= 30; y += 10)
        sendMove(widget, QPoint(5, y));
    EXPECT_EQ(widget.moves, 3);
    EXPECT_EQ(widget.lastMove, QPoint(5, 30));
}

TEST_F(PAWidgetTest, TouchUpdatesAreThinnedToOnePer30Ms)
{
    // Static, so that the device is created once even when the test is repeated in one process.
    static QTouchDevice* device = QTest::createTouchDevice();
    ManualClock clock(1000);
    CountingWidget widget;
    widget.show();
    // The toolkit passes updates on only after an accepted begin; the owner accepts it here.
    QObject::connect(&widget, &PAWidget::delegateTouchEvent,
        [](PAWidget&, QTouchEvent& event, bool& consumed) { consumed = event.type() == QEvent::TouchBegin; });
    QTouchEvent::TouchPoint point(0);
    point.setPos(QPointF(5, 5));
    point.setState(Qt::TouchPointPressed);
    QTouchEvent begin(QEvent::TouchBegin, device, Qt::NoModifier, Qt::TouchPointPressed, { point });
    QCoreApplication::sendEvent(&widget, &begin);
    point.setState(Qt::TouchPointMoved);
    auto sendUpdate = [&]() {
        QTouchEvent update(QEvent::TouchUpdate, device, Qt::NoModifier, Qt::TouchPointMoved, { point });
        QCoreApplication::sendEvent(&widget, &update);
    };
    // The first update is delivered at 1000, the one at 1029 is dropped from the count, and the
    // one at 1030 is due again.
    sendUpdate();
    clock.advance(29);
    sendUpdate();
    EXPECT_EQ(widget.touchUpdates, 1);
    clock.advance(1);
    sendUpdate();
    EXPECT_EQ(widget.touchUpdates, 2);
}

TEST_F(PAWidgetTest, NonClickableAndNonTypeableChildrenPassInputToTheirParent)
{
    CountingWidget parent;
    parent.resize(100, 100);
    CountingWidget child(&parent);
    // The child sits at the parent's origin, so (5, 5) is the same point for both.
    child.setGeometry(0, 0, 50, 50);
    parent.show();

    child.setClickable(false);
    QTest::mousePress(&child, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(child.presses, 0);
    EXPECT_EQ(parent.presses, 1);
    child.setClickable(true);
    // Once clickable again, the child accepts the press, so the parent's count stays at 1.
    QTest::mousePress(&child, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(child.presses, 1);
    EXPECT_EQ(parent.presses, 1);

    child.setTypeable(false);
    QTest::keyPress(&child, Qt::Key_A);
    EXPECT_EQ(child.keys, 0);
    EXPECT_EQ(parent.keys, 1);
}

// An empty receiver is enough to block the widget's handler, since consumed is left at true.
TEST_F(PAWidgetTest, MouseDelegateConsumes)
{
    CountingWidget widget;
    widget.show();
    QObject::connect(&widget, &PAWidget::delegateMouseEvent, [](PAWidget&, QMouseEvent&, bool&) {});
    EXPECT_EQ(widget.delegateMask(), static_cast<uint32_t>(PAWidget::DelegateMouse));
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(widget.presses, 0);
}

// sendEvent returns whether the event was taken: false while the widget is hidden, true once it is
// shown.
TEST_F(PAWidgetTest, EncoderEventsReachOnlyVisibleWidgets)
{
    CountingWidget widget;
    PanelId id;
    ASSERT_EQ(id.set(PanelId::kKindFocusWidget, 0, 8, 0, 0), 0);
    HUIEncoderEvent turn(id, 1, 0, 0);
    EXPECT_FALSE(QCoreApplication::sendEvent(&widget, &turn));
    EXPECT_EQ(widget.encoders, 0);

    widget.show();
    EXPECT_TRUE(QCoreApplication::sendEvent(&widget, &turn));
    EXPECT_EQ(widget.encoders, 1);

    bool passOn = false;
    QObject::connect(
        &widget, &PAWidget::delegatePanelEncoderEvent, [&](PAWidget&, HUIEncoderEvent& event, bool& consumed) {
            EXPECT_EQ(event.delta(), 1);
            consumed = !passOn;
        });
    // The result is true in both cases, consumed by the delegate or handled by the widget, so only
    // the counter tells which one took it.
    EXPECT_TRUE(QCoreApplication::sendEvent(&widget, &turn));
    EXPECT_EQ(widget.encoders, 1) << "consumed by the delegate";
    passOn = true;
    EXPECT_TRUE(QCoreApplication::sendEvent(&widget, &turn));
    EXPECT_EQ(widget.encoders, 2);

    // CountingWidget overrides only the encoder handler, so this event ends in PAWidget's own, and
    // the widget being visible does not make it taken.
    HUIEvent potentiometer(GUIEventTypes::instance().potentiometer, id);
    EXPECT_FALSE(QCoreApplication::sendEvent(&widget, &potentiometer)) << "the base handler takes nothing";
}

TEST_F(PAWidgetTest, ValuesThroughSlotsAndPaths)
{
    CountingWidget widget;
    widget.setModelCollection(&m_model, &m_expressions);
    widget.setParameterName(QStringLiteral("/Mixing/Ch:3/Level:0"), 0, false);
    m_level3->value = KVariant(static_cast<int32_t>(7));
    EXPECT_EQ(widget.parameterValue(0).getInteger(), 7);
    EXPECT_TRUE(widget.parameterBool(0));
    // A float is not truncated to 1: parameterInt answers 0 for a value of another kind.
    m_level3->value = KVariant(1.5f);
    EXPECT_EQ(widget.parameterInt(0), 0) << "not an integer";

    EXPECT_EQ(widget.setParameterValue(KVariant(static_cast<int32_t>(12)), 0), 0);
    ASSERT_EQ(m_level3->writes.size(), 1u);
    EXPECT_EQ(m_level3->writes[0].second, 0u) << "write flags 0";
    // The model's refusal is handed through unchanged, not turned into kFailed.
    m_level3->writeResult = static_cast<int32_t>(0x8000000B);
    EXPECT_EQ(widget.setParameterValue(KVariant(static_cast<int32_t>(13)), 0), static_cast<int32_t>(0x8000000B));

    // Access by path needs no slot: the data is looked up, used and given back within the call, so
    // one read and one write make two releases.
    m_level9->value = KVariant(static_cast<int32_t>(-3));
    EXPECT_EQ(widget.valueOf(QStringLiteral("/Mixing/Ch:9/Level:0")).getInteger(), -3);
    EXPECT_EQ(widget.setValueOf(QStringLiteral("/Mixing/Ch:9/Level:0"), KVariant(static_cast<int32_t>(2))), 0);
    EXPECT_EQ(m_level9->value.getInteger(), 2);
    EXPECT_EQ(m_level9->releases, 2) << "released after each access";
    // No ancestor here evaluates the token, so the name resolves to nothing and the value is
    // invalid.
    EXPECT_FALSE(widget.valueOf(QStringLiteral("#SEL_CH/Level:0")).isValid());
    EXPECT_EQ(widget.setValueOf(QStringLiteral("/Mixing/Nothing:0"), KVariant()), kFailed);
}

TEST_F(PAWidgetTest, BindTempModelData)
{
    // Registers the path without a channel number as a node, so it is found but is not a
    // parameter.
    m_model.addNode("/Mixing/Ch/Level", 1);
    CountingWidget widget;
    widget.setModelCollection(&m_model, &m_expressions);
    widget.setModelNode(&m_effect, &m_effectExpressions);
    {
        ModelFramework::TempModelData temporary;
        EXPECT_EQ(widget.bindTempModelData(temporary, QStringLiteral("/Mixing/Ch:4/Level:0")), 0);
        EXPECT_EQ(temporary.get(), m_level4);
        // Reusing the temporary gives its previous object back first, which the release count of
        // channel 4 shows.
        EXPECT_EQ(widget.bindTempModelData(temporary, QStringLiteral("$RoomSize")), 0);
        EXPECT_EQ(temporary.get(), m_roomSize);
        EXPECT_EQ(m_level4->releases, 1) << "the temporary gave the first object back";

        // The call answers 0 although nothing is bound, so a caller has to check get() as well as
        // the result.
        EXPECT_EQ(widget.bindTempModelData(temporary, QStringLiteral("/Mixing/Ch/Level")), 0);
        EXPECT_TRUE(reported("gui_PAWidget")) << "a node is no parameter";
        EXPECT_EQ(temporary.get(), nullptr);
        EXPECT_EQ(widget.bindTempModelData(temporary, QString()), kFailed);
        EXPECT_EQ(widget.bindTempModelData(temporary, QStringLiteral("/Mixing/Nothing:0")), kFailed);
        EXPECT_EQ(temporary.get(), nullptr);
    }
    // Without a collection even a valid absolute path fails.
    CountingWidget lonely;
    ModelFramework::TempModelData temporary;
    EXPECT_EQ(lonely.bindTempModelData(temporary, QStringLiteral("/Mixing/Ch:4/Level:0")), kFailed);
}

TEST_F(PAWidgetTest, NodeBindingsAreToldOfChangesBelowTheNode)
{
    m_model.addNode("/Mixing/Ch/Level", 1);
    // On the heap so that the test can destroy the widget midway and then look at the collection.
    auto widget = std::make_unique<CountingWidget>();
    widget->setModelCollection(&m_model, &m_expressions);
    ASSERT_EQ(widget->setParameterName(QStringLiteral("/Mixing/Ch/Level"), 0, false), 0);
    EXPECT_EQ(widget->modelData(0), nullptr) << "a node binding holds no model data";
    EXPECT_EQ(m_model.nodeObserverCount(), 1u);

    // 1 is the number given to addNode, and 1 and 4 are the numbers m_level4 was added with, so
    // the change is one of channel 4.
    m_model.notifyNode({ 1, 4, 0 });
    EXPECT_TRUE(widget->told.empty()) << "hidden";
    widget->show();
    m_model.notifyNode({ 1, 4, 0 });
    // One entry after both the show and the second change: unlike a slot bound to a parameter, a
    // node binding does not catch up on changes missed while hidden.
    ASSERT_EQ(widget->told.size(), 1u);
    EXPECT_EQ(widget->told[0].second, m_level4);
    // The parameter is fetched for the notification only: held, let go and released once each,
    // with nothing left over from the hidden change.
    EXPECT_EQ(m_level4->holds, 1);
    EXPECT_EQ(m_level4->unholds, 1);
    EXPECT_EQ(m_level4->releases, 1);

    widget.reset();
    EXPECT_EQ(m_model.nodeObserverCount(), 0u) << "the destructor stops observing";
}

// The inner scope ends the widget's life before the checks. They count all observer entries, since
// the widget can no longer be named as the observer.
TEST_F(PAWidgetTest, TheDestructorReleasesEveryBinding)
{
    {
        CountingWidget widget;
        widget.setModelCollection(&m_model, &m_expressions);
        widget.setParameterName(QStringLiteral("/Mixing/Ch:3/Level:0"), 0, false);
        widget.setParameterName(QStringLiteral("/Mixing/Ch:9/Level:0"), 3, false);
        EXPECT_EQ(m_level3->observerCount(&widget), 1);
    }
    EXPECT_EQ(m_level3->observerEntries(), 0u);
    EXPECT_EQ(m_level3->releases, 1);
    EXPECT_EQ(m_level9->observerEntries(), 0u);
    EXPECT_EQ(m_level9->releases, 1);
}

TEST_F(PAWidgetTest, ParameterListAndProperties)
{
    CountingWidget widget;
    widget.setModelCollection(&m_model, &m_expressions);
    // The null name in the middle keeps its place, so the third name lands in slot 2 and slot 1
    // stays unbound.
    QStringList names { QStringLiteral("/Mixing/Ch:3/Level:0"), QString(), QStringLiteral("/Mixing/Ch:4/Level:0") };
    ASSERT_EQ(widget.setParameterList(names), 0);
    EXPECT_EQ(widget.modelData(0), m_level3);
    EXPECT_EQ(widget.modelData(1), nullptr);
    EXPECT_EQ(widget.modelData(2), m_level4);

    // setProperty returns true only for a declared property, so this also shows that the name is
    // not just stored as a dynamic one. The property stands for slot 0.
    ASSERT_TRUE(widget.setProperty("parameterName", QStringLiteral("/Mixing/Ch:9/Level:0")));
    EXPECT_EQ(widget.modelData(0), m_level9);
    EXPECT_EQ(widget.property("parameterName").toString(), QStringLiteral("/Mixing/Ch:9/Level:0"));

    QStringList tooMany;
    for (int i = 0; i < 41; ++i)
        tooMany.append(QString());
    // Index 40 is the first beyond the last slot. The list is reported and the three names set
    // before keep their places.
    tooMany[40] = QStringLiteral("/Mixing/Ch:3/Level:0");
    widget.setParameterList(tooMany);
    EXPECT_TRUE(reported("gui_PAWidget"));
    EXPECT_EQ(widget.parameterList().size(), 3);

    widget.setProperty("tag", 0x1234);
    EXPECT_EQ(widget.tag(), 0x1234);
    widget.setProperty("isHandled", true);
    EXPECT_TRUE(widget.isHandled());
    widget.setProperty("clickable", false);
    EXPECT_FALSE(widget.isClickable());
    widget.setProperty("helpId", QStringLiteral("HELP_1"));
    EXPECT_EQ(widget.helpId(), QStringLiteral("HELP_1"));
}

TEST_F(PAWidgetTest, ExpressionsFollowTheBinding)
{
    // The kind has to be set before the name, because the expression is chosen when the slot is
    // bound.
    m_level3->kind = 5;
    CountingWidget widget;
    widget.setModelCollection(&m_model, &m_expressions);
    widget.setParameterName(QStringLiteral("/Mixing/Ch:3/Level:0"), 0, false);
    EXPECT_EQ(widget.expression(0), &m_fader);
    ASSERT_EQ(widget.setExpression(&m_effectExpression, 0, false), 0);
    EXPECT_EQ(widget.expression(0), &m_effectExpression);
    // Channel 4 has kind 0, so binding to it drops the expression set by hand and finds no other.
    widget.setParameterName(QStringLiteral("/Mixing/Ch:4/Level:0"), 0, false);
    EXPECT_EQ(widget.expression(0), nullptr) << "replaced until the slot is bound again";
}

TEST_F(PAWidgetTest, FindChildByTag)
{
    CountingWidget parent;
    CountingWidget first(&parent);
    CountingWidget second(&parent);
    first.setTag(0x0102);
    second.setTag(0x0203);
    // The mask is applied to the child's tag before comparing: 0x0203 & 0xFF00 = 0x0200 matches,
    // 0x0102 & 0xFF00 = 0x0100 does not. A mask of -1 compares all bits.
    EXPECT_EQ(parent.findChildByTag(0x0200, 0xFF00), &second);
    EXPECT_EQ(parent.findChildByTag(0x0102, -1), &first);
    EXPECT_EQ(parent.findChildByTag(0x0300, 0xFF00), nullptr);
    EXPECT_EQ(first.parentPAWidget(), &parent);
    EXPECT_FALSE(parent.isView());
}
