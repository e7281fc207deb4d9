/*
 * Checks the label, base, container and line edit widgets. The painting tests grab a widget on a
 * plain background and test single pixels for pure red, at the edges where a shape should begin
 * and end. The line edit tests use a fixture with a fake model holding one parameter: they send
 * mouse, key and encoder events to the inner edit and look at the signals, the cursor, the text
 * shown and the writes that reach the parameter.
 */
#include "lib/UI/GUISystem/FakeModel.h"
#include "lib/UI/GUISystem/GuiTestSupport.h"

#include "UI/GUISystem/gui_HUIEncoderEvent.h"
#include "UI/GUISystem/gui_PanelId.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAContainer.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "UI/GUIWidget/gui_PALineEdit.h"

#include "expression/DefaultExpression.h"
#include "expression/ExpressionCollection.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

using namespace UIWidgets;

namespace {

const QRgb kRed = qRgb(255, 0, 0);
const char* const kLevelPath = "/Mixing/Ch:1/Level:0";

bool isRed(const QImage& image, int x, int y)
{
    // The match is exact, so a dimmed or blended red counts as not red.
    return image.pixel(x, y) == kRed;
}

using PanelTest = GuiFixture;

TEST_F(PanelTest, LabelDrawsAResourceTextAsACentredImage)
{
    PALabel label;
    label.setDebuggable(false);
    label.resize(100, 50);
    label.setBackground(KVariant(), BackgroundColour, "#000000");
    label.setText(QStringLiteral(":/widgets/red10.png"));
    const QImage image = label.grab().toImage();
    // The red square is 10 by 10 in a label of 100 by 50, so it starts at (100 - 10) / 2 = 45 and
    // (50 - 10) / 2 = 20 and ends at 54 and 29. Its two opposite corners are red and the pixels
    // just beyond them are not.
    EXPECT_TRUE(isRed(image, 45, 20));
    EXPECT_TRUE(isRed(image, 54, 29));
    EXPECT_FALSE(isRed(image, 44, 20));
    EXPECT_FALSE(isRed(image, 55, 30));
}

TEST_F(PanelTest, UnboundLabelShowingTheValueDrawsNothingAndReportsNothing)
{
    PALabel label;
    label.setDebuggable(false);
    label.resize(100, 50);
    label.setBackground(KVariant(), BackgroundColour, "#000000");
    label.setText(QStringLiteral("XXXXXXXX"));
    // With the value to be shown but no parameter bound, not even the text set above may appear.
    // Every fifth pixel of the middle row has to be background.
    label.setShowParameterValue(true);
    const QImage image = label.grab().toImage();
    for (int x = 0; x < 100; x += 5)
        EXPECT_EQ(image.pixel(x, 25), qRgb(0, 0, 0));
    EXPECT_FALSE(reported("gui_PAWidget.cpp"));
}

TEST_F(PanelTest, DisabledBaseIsDimmed)
{
    PABase base;
    base.setDebuggable(false);
    base.resize(20, 20);
    base.setOpaquePaintEvent(false);
    base.setBackground(KVariant(), BackgroundColour, "#FF0000");
    EXPECT_TRUE(isRed(base.grab().toImage(), 10, 10));
    base.setEnabled(false);
    EXPECT_FALSE(isRed(base.grab().toImage(), 10, 10));
}

TEST_F(PanelTest, ContainerFrameInsetFollowsTheLineWidth)
{
    struct Row {
        int lineWidth;
        int inset;
    };
    const int w = 100;
    const int h = 60;
    // The expected insets equal (width - 1) / 2 in whole numbers: 1 for widths 3 and 4, 0 for
    // width 1. Width 0 still draws a visible line at the very edge.
    for (const Row& row : std::vector<Row> { { 3, 1 }, { 4, 1 }, { 0, 0 }, { 1, 0 } }) {
        SCOPED_TRACE(testing::Message() << "line width " << row.lineWidth);
        PAContainer container;
        container.setDebuggable(false);
        container.resize(w, h);
        container.setOpaquePaintEvent(false);
        container.setOutline(true);
        container.setLineWidth(row.lineWidth);
        container.setTitleColor(Qt::red);
        const QImage image = container.grab().toImage();
        EXPECT_TRUE(isRed(image, row.inset, h / 2));
        EXPECT_TRUE(isRed(image, w - row.inset - 1, h / 2));
        // The top edge is sampled at one and three quarters, clear of the middle where a title
        // would interrupt the frame.
        EXPECT_TRUE(isRed(image, w / 4, row.inset));
        EXPECT_TRUE(isRed(image, 3 * w / 4, row.inset));
        EXPECT_TRUE(isRed(image, w / 2, h - row.inset - 1));
        // Just inside the frame: for width 4 this is column 1 + 2 + 2 = 5, which the line must not
        // reach.
        EXPECT_FALSE(isRed(image, row.inset + row.lineWidth / 2 + 2, h / 2));
        EXPECT_FALSE(isRed(image, w / 2, h / 2));
    }
}

TEST_F(PanelTest, ContainerTitleIsAsWideAsItsLongestLineWithAGapInTheFrame)
{
    PAContainer container;
    container.setDebuggable(false);
    container.resize(200, 100);
    container.setOpaquePaintEvent(false);
    container.setOutline(true);
    container.setLineWidth(1);
    container.setTitleColor(Qt::red);
    container.setTitle({ QStringLiteral("a"), QStringLiteral("abc") });
    const QImage image = container.grab().toImage();
    const QFontMetrics metrics = container.fontMetrics();
    const QRect title = container.titleRect();
    EXPECT_EQ(title.width(), metrics.horizontalAdvance(QStringLiteral("abc")));
    EXPECT_EQ(title.height(), 2 * metrics.height());
    EXPECT_EQ(title.left(), 100 - title.width() / 2);
    EXPECT_EQ(title.top(), 0);
    // The top line of the frame runs through the middle of the title's height, not along the
    // widget's edge, so two rows above it nothing is red.
    const int top = title.height() / 2;
    EXPECT_TRUE(isRed(image, title.left() - 17, top));
    EXPECT_FALSE(isRed(image, title.left() - 13, top));
    // QRect::right() is the last column inside, one less than left + width. Offsets 18 and 14 here
    // therefore mirror 17 and 13 on the left, and the gap ends between them on both sides.
    EXPECT_TRUE(isRed(image, title.right() + 18, top));
    EXPECT_FALSE(isRed(image, title.right() + 14, top));
    EXPECT_FALSE(isRed(image, 0, top - 2));
    EXPECT_TRUE(container.isView());
}

class LineEditTest : public GuiFixture {
protected:
    LineEditTest()
        : m_level(m_model.addParameter(kLevelPath, 1, 1))
    {
        // The same number, 5, is the key under which the expression is added below, which links
        // the parameter to it.
        m_level.kind = 5;
        m_expressions.addExpression(5, &m_fader);
        m_edit.setDebuggable(false);
        m_edit.resize(200, 30);
    }

    // Kept out of the constructor so that the signal and cursor tests run on an unbound edit. A
    // failed ASSERT leaves only this function, not the test that called it.
    void bind()
    {
        m_edit.setModelCollection(&m_model, &m_expressions);
        ASSERT_EQ(m_edit.setParameterName(QString::fromLatin1(kLevelPath), 0, false), 0);
        m_edit.setBindText(true);
    }

    void drag(QPoint to)
    {
        // A move changes no button, so the button is NoButton while the held left button is passed
        // in the button state. Call this between a press and a release, or the edit sees no drag.
        QMouseEvent move(
            QEvent::MouseMove, to, m_edit.edit().mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&m_edit.edit(), &move);
    }

    // The order of these members matters: the constructor takes the reference m_level from
    // m_model, which must exist by then, and m_edit comes last so that it is destroyed before the
    // model and expressions it is bound to.
    FakeCollection m_model;
    FakeModelData& m_level;
    Expression::ExpressionCollection m_expressions;
    Expression::DefaultExpression m_fader { 30, 330 };
    PALineEdit m_edit;
};

TEST_F(LineEditTest, TapAndDragReleaseSignals)
{
    QSignalSpy pressed(&m_edit, &PALineEdit::pressed);
    QSignalSpy released(&m_edit, &PALineEdit::released);
    QSignalSpy dragReleased(&m_edit, &PALineEdit::dragReleased);
    QTest::mouseClick(&m_edit.edit(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_EQ(released.count(), 1);

    m_edit.setText(QStringLiteral("a text to select by dragging"));
    QTest::mousePress(&m_edit.edit(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    drag(QPoint(60, 5));
    QTest::mouseRelease(&m_edit.edit(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 5));
    ASSERT_EQ(dragReleased.count(), 1);
    EXPECT_EQ(dragReleased.front().at(1).toPoint(), QPoint(60, 5));
    // Still the one from the click: a release after a drag is reported by dragReleased alone.
    EXPECT_EQ(released.count(), 1);
}

TEST_F(LineEditTest, PressHeldHalfASecondEmitsHoldReleased)
{
    QSignalSpy released(&m_edit, &PALineEdit::released);
    QSignalSpy holdReleased(&m_edit, &PALineEdit::holdReleased);
    QTest::mousePress(&m_edit.edit(), Qt::LeftButton, Qt::NoModifier, QPoint(7, 9));
    // The hold time is a toolkit timer: let the event loop run past it.
    QTest::qWait(600);
    QTest::mouseRelease(&m_edit.edit(), Qt::LeftButton, Qt::NoModifier, QPoint(7, 9));
    ASSERT_EQ(holdReleased.count(), 1);
    EXPECT_EQ(holdReleased.front().at(1).toPoint(), QPoint(7, 9));
    // The hold replaces the plain release and does not come on top of it.
    EXPECT_EQ(released.count(), 0);
}

TEST_F(LineEditTest, ReturnCommitsABoundTextAndShowsTheCurrentValue)
{
    bind();
    m_level.value = KVariant(static_cast<int32_t>(10));
    // The text is set on the inner edit, as typing would do, so nothing is written until Return.
    m_edit.edit().setText(QStringLiteral("20"));
    QTest::keyClick(&m_edit.edit(), Qt::Key_Return);
    ASSERT_EQ(m_level.writes.size(), 1U);
    EXPECT_EQ(m_level.writes.front().first, KVariant(static_cast<int32_t>(20)));
    EXPECT_EQ(m_edit.text(), QStringLiteral("20"));

    // A refused write leaves the parameter, and the edit shows its value again.
    m_level.writeResult = static_cast<int32_t>(0x80000000);
    m_edit.edit().setText(QStringLiteral("30"));
    QTest::keyClick(&m_edit.edit(), Qt::Key_Return);
    // The refused 30 is gone from both sides: the parameter kept 20 and the edit went back to it.
    EXPECT_EQ(m_level.value, KVariant(static_cast<int32_t>(20)));
    EXPECT_EQ(m_edit.text(), QStringLiteral("20"));
}

TEST_F(LineEditTest, ModelChangeShowsTheRawStringUnlessTheEditHasFocus)
{
    bind();
    m_edit.show();
    m_level.value = KVariant("Vocal", 5);
    m_level.notify(1);
    EXPECT_EQ(m_edit.text(), QStringLiteral("Vocal"));

    QApplication::setActiveWindow(&m_edit);
    m_edit.setEditFocus();
    // Focus arrives through the event loop, and only in an active window, so the test waits for
    // it. Without focus the next change would rightly replace the text.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_edit.edit().hasFocus(); }, 30000));
    m_edit.edit().setText(QStringLiteral("Typing"));
    m_level.value = KVariant("Bass", 4);
    m_level.notify(1);
    EXPECT_EQ(m_edit.text(), QStringLiteral("Typing"));
}

TEST_F(LineEditTest, EncoderMovesTheCursorOneStepPerEvent)
{
    m_edit.setText(QStringLiteral("abcdef"));
    m_edit.edit().setCursorPosition(3);
    // Only the sign of the turn counts: -5 moves the cursor from 3 to 2, not five places.
    HUIEncoderEvent left(PanelId(), -5, 1, 0);
    QApplication::sendEvent(&m_edit.edit(), &left);
    EXPECT_EQ(m_edit.edit().cursorPosition(), 2);
    m_edit.setEncoderSelects(true);
    HUIEncoderEvent right(PanelId(), 3, 1, 0);
    QApplication::sendEvent(&m_edit.edit(), &right);
    EXPECT_EQ(m_edit.edit().cursorPosition(), 3);
    // With selection on, the step from 2 to 3 selects the character it passes, the third one.
    EXPECT_EQ(m_edit.edit().selectedText(), QStringLiteral("c"));
}

} // namespace
