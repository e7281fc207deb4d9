/*
 * Drives a label widget on a real window: it takes its model binding from the parent widget, gains
 * focus on the first tap, reports the next one, changes its look by state index and turns encoder
 * events into model writes. Spies record the signals, and drawing is judged by the pixels of
 * painted images. The window must be active before a tap can move the focus, so the fixture waits
 * for that before a test body runs.
 */
#include "CommonTestSupport.h"

#include "lib/UI/GUISystem/FakeModel.h"

#include "ZephraGUI/Common/widget_FocusableLabel.h"

#include "UI/GUISystem/gui_HUIEncoderEvent.h"
#include "UI/GUISystem/gui_PanelId.h"
#include "UI/GUISystem/gui_Result.h"

#include <QSignalSpy>
#include <QTest>

using ZEPHRA::Widget_FocusableLabel;

namespace {

// Plain colours let one pixel tell which layer is on top: red for the text box, magenta for the
// frame, black for the bare window.
const QColor kTextBox(255, 0, 0);
const QColor kMagenta(255, 0, 255);
const QColor kWindow(0, 0, 0);

class FocusableLabelTest : public CommonFixture {
protected:
    FocusableLabelTest()
    {
        m_window.setAutoFillBackground(true);
        QPalette palette;
        palette.setColor(QPalette::Window, kWindow);
        m_window.setPalette(palette);
        m_window.resize(200, 100);
        m_holder = new UIWidgets::PAWidget(&m_window);
        m_holder->setDebuggable(false);
        m_holder->setGeometry(10, 10, 120, 40);
        m_holder->setModelCollection(&m_model, nullptr);
        m_holder->setParameterName(QStringLiteral("/Mixing/Ch:0/Level:0"), 0, false);
        // The holder already has its model and path here. The label is given neither, so its
        // binding has to come from its parent.
        m_label = new Widget_FocusableLabel(m_holder);
        m_label->setDebuggable(false);
        m_label->setAlignment(0x81);
        m_window.show();
        m_window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_window, 30000));
    }

    void tap() { QTest::mouseClick(m_label, Qt::LeftButton, Qt::NoModifier, QPoint(60, 20)); }

    // Members are destroyed in reverse order, so the window goes first and deletes the holder and
    // the label while the model still exists.
    FakeCollection m_model;
    FakeModelData& m_level = m_model.addParameter("/Mixing/Ch:0/Level:0");
    QWidget m_window;
    UIWidgets::PAWidget* m_holder = nullptr;
    Widget_FocusableLabel* m_label = nullptr;
};

TEST_F(FocusableLabelTest, CoversItsParentAndBindsToItsParameters)
{
    EXPECT_EQ(m_label->geometry(), QRect(0, 0, 120, 40));
    EXPECT_EQ(m_label->modelData(0), &m_level);
    EXPECT_TRUE(m_label->showsParameterValue());
}

TEST_F(FocusableLabelTest, TheFirstTapFocusesAndTheSecondReports)
{
    QSignalSpy focus(m_label, &Widget_FocusableLabel::focusChanged);
    QSignalSpy second(m_label, &Widget_FocusableLabel::releasedOnFocus);
    tap();
    ASSERT_EQ(focus.count(), 1);
    EXPECT_TRUE(focus.at(0).at(0).toBool());
    EXPECT_EQ(second.count(), 0);
    EXPECT_EQ(m_label->timeLine().state(), QTimeLine::Running);
    // With the focus already held, a tap leaves focusChanged alone and emits releasedOnFocus with
    // the label as its argument.
    tap();
    EXPECT_EQ(focus.count(), 1);
    ASSERT_EQ(second.count(), 1);
    EXPECT_EQ(second.at(0).at(0).value<Widget_FocusableLabel*>(), m_label);

    m_label->clearFocus();
    ASSERT_EQ(focus.count(), 2);
    EXPECT_FALSE(focus.at(1).at(0).toBool());
    EXPECT_NE(m_label->timeLine().state(), QTimeLine::Running);
}

TEST_F(FocusableLabelTest, StatesChangeBackgroundTextPlaceAndFrame)
{
    m_label->setShowParameterValue(false);
    m_label->setText(QStringLiteral("MMMM"));
    m_label->setTextColor(Qt::white);
    tap();
    ASSERT_TRUE(m_label->hasFocus());
    // State 0: the text box, and over it the pulsing frame, magenta while its image is missing.
    QImage image = paintedImage(*m_label);
    EXPECT_EQ(pixelAt(image, 60, 2), kMagenta);

    // State 1: no frame, the text 20 pixels in.
    ASSERT_EQ(
        m_label->setStateStyle(1, QStringLiteral(":/Common/TextBox/textbox_bg"), QString(), 3, QString(), QString(), 0),
        0);
    ASSERT_EQ(m_label->setStateIndex(1), 0);
    image = paintedImage(*m_label);
    EXPECT_EQ(pixelAt(image, 60, 2), kTextBox);
    EXPECT_EQ(pixelsOtherThan(image, QRect(0, 0, 20, 40), kTextBox), 0);
    EXPECT_GT(pixelsOtherThan(image, QRect(20, 0, 30, 40), kTextBox), 0);

    // State 2: no background at all.
    ASSERT_EQ(
        m_label->setStateStyle(2, QStringLiteral(":/Common/TextBox/textbox_bg"), QString(), 3, QString(), QString(), 0),
        0);
    ASSERT_EQ(m_label->setStateIndex(2), 0);
    // The whole window is painted and the holder's area cut out, because an image of the label
    // alone could not show what lies behind it.
    image = paintedImage(m_window).copy(m_holder->geometry());
    EXPECT_EQ(pixelAt(image, 100, 2), kWindow);

    // Valid state indices run from 0 to 2, and a refused index leaves the current state in place.
    EXPECT_EQ(m_label->setStateStyle(3, QString(), QString(), 0, QString(), QString(), 0), UIWidgets::kResultFailed);
    EXPECT_EQ(m_label->setStateStyle(-1, QString(), QString(), 0, QString(), QString(), 0), UIWidgets::kResultFailed);
    EXPECT_EQ(m_label->setStateIndex(3), UIWidgets::kResultFailed);
    EXPECT_EQ(m_label->stateIndex(), 2);
}

TEST_F(FocusableLabelTest, TheEncoderStepsTheBoundValue)
{
    m_level.value = KVariant(static_cast<int32_t>(50));
    struct Row {
        int32_t delta;
        uint8_t fine;
    };
    // Opposite turns, one without and one with the fine flag, must each write once and together
    // bring the value back to 50.
    for (const Row& row : { Row { 1, 0 }, Row { -1, 1 } }) {
        const size_t before = m_level.writes.size();
        UIWidgets::HUIEncoderEvent event(UIWidgets::PanelId(0x80000), row.delta, 0, row.fine);
        EXPECT_TRUE(m_label->panelEncoderEvent(&event));
        ASSERT_EQ(m_level.writes.size(), before + 1);
        EXPECT_EQ(m_level.writes.back().second, 0u);
    }
    EXPECT_EQ(m_level.value.getInteger(), 50);
}

} // namespace
