/*
 * Runs the slider in its numbered kinds against a fake model parameter and judges it by painted
 * pixels, signals and the values written back. Each test makes a slider, gives it a focus policy
 * or marks where needed, and renders it by itself into an image. Focus effects are measured at the
 * start of the pulse, where a layer has an opacity of 0.3, so the expected colours are blends with
 * what lies below. The fixture's window has to be active before a slider can take focus.
 */
#include "CommonTestSupport.h"

#include "lib/UI/GUISystem/FakeModel.h"

#include "ZephraGUI/Common/widget_Slider.h"

#include "UI/GUISystem/gui_HUIEncoderEvent.h"
#include "UI/GUISystem/gui_PanelId.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QTimeLine>

#include <cstdlib>
#include <vector>

using ZEPHRA::Widget_Slider;

namespace {

const QColor kGroove(0, 0, 0);
// The focus layers are drawn at 0.3 while the pulse stands at its start.
bool isNear(const QColor& colour, int red, int green, int blue)
{
    // A layer at 0.3 turns a channel into 0.3 * 255 = 76.5 or leaves 0.7 * 255 = 178.5 of it; the
    // tolerance of 2 absorbs the rounding.
    return std::abs(colour.red() - red) <= 2 && std::abs(colour.green() - green) <= 2
        && std::abs(colour.blue() - blue) <= 2;
}
const QColor kKnobImage(0, 0, 255);
const QColor kNominal(255, 255, 0);
// The same yellow as kNominal, so colour alone cannot tell the two apart. The tests use them on
// different kinds of slider.
const QColor kBalance(255, 255, 0);

// A vertical 20 x 100 slider with a 10 x 10 knob over a black groove, bound to a 0..100 value.
class SliderTest : public CommonFixture {
protected:
    SliderTest()
    {
        m_window.resize(200, 200);
        m_level.value = KVariant(static_cast<int32_t>(0));
        m_window.show();
        m_window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_window, 30000));
    }

    // The window owns the slider, so callers keep just a reference. A second call puts another
    // slider in the same place, which does no harm because tests render the one they mean. The
    // model comes before the parameter name, which is looked up in it.
    Widget_Slider& make(int32_t kind)
    {
        auto* slider = new Widget_Slider(&m_window, 0, kind);
        slider->setDebuggable(false);
        slider->setGeometry(10, 10, 20, 100);
        slider->setGroove(UIWidgets::BackgroundColour, "#000000");
        slider->setValueBar(UIWidgets::BackgroundNone, nullptr);
        slider->setKnobSize(10, 10);
        slider->setKnobStyle(0, "#FFFFFF", nullptr, nullptr, UIWidgets::BackgroundNone, nullptr, nullptr);
        slider->setModelCollection(&m_model, nullptr);
        slider->setParameterName(QStringLiteral("/Mixing/Ch:0/Level:0"), 0, false);
        slider->show();
        return *slider;
    }

    // The order matters: m_level refers into m_model, so the model must be built first, and the
    // window comes last so that it and its sliders are destroyed before the model they are bound
    // to.
    FakeCollection m_model;
    FakeModelData& m_level = m_model.addParameter("/Mixing/Ch:0/Level:0");
    QWidget m_window;
};

TEST_F(SliderTest, APlainBarIgnoresFocus)
{
    Widget_Slider& slider = make(0);
    // The policy allows focus, so the missing signal and the resting time line come from kind 0
    // itself.
    slider.setFocusPolicy(Qt::StrongFocus);
    QSignalSpy spy(&slider, &Widget_Slider::focuced);
    slider.setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_NE(slider.focusTimeLine().state(), QTimeLine::Running);
}

TEST_F(SliderTest, AFocusedStandardSliderPulsesItsKnob)
{
    // A colour knob is covered by magenta; under an image knob lies the focus image.
    Widget_Slider& colourKnob = make(1);
    // Magenta at 0.3 over this green gives red and blue 0.3 * 255 and green 0.7 * 255, about (77,
    // 178, 77).
    colourKnob.setKnobStyle(0, "#FFFFFF", nullptr, nullptr, UIWidgets::BackgroundColour, "#00FF00", nullptr);
    QSignalSpy spy(&colourKnob, &Widget_Slider::focuced);
    colourKnob.setFocusPolicy(Qt::StrongFocus);
    colourKnob.setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_TRUE(spy.at(0).at(1).toBool());
    // Value 0: the knob sits at the bottom, (5, 90, 10, 10).
    EXPECT_TRUE(isNear(pixelAt(paintedImage(colourKnob), 9, 95), 77, 178, 77));

    Widget_Slider& imageKnob = make(5);
    imageKnob.setKnobStyle(0, "#FFFFFF", nullptr, nullptr, UIWidgets::BackgroundImage, ":/Test/knob_half", nullptr);
    imageKnob.setFocusPolicy(Qt::StrongFocus);
    imageKnob.setFocus(Qt::OtherFocusReason);
    const QImage image = paintedImage(imageKnob);
    // The knob spans x 5 to 14. At 6 the focus image shows through at 0.3 over black, giving (0,
    // 77, 77); at 13 the knob's own picture hides it.
    EXPECT_TRUE(isNear(pixelAt(image, 6, 95), 0, 77, 77));
    EXPECT_EQ(pixelAt(image, 13, 95), kKnobImage);
    imageKnob.clearFocus();
    EXPECT_EQ(pixelAt(paintedImage(imageKnob), 6, 95), kGroove);
}

// A page behind another keeps its focus: its pulse rests until the page shows again.
TEST_F(SliderTest, APulseRestsWhileItsSliderIsOutOfSight)
{
    auto* page = new QWidget(&m_window);
    page->setGeometry(0, 0, 200, 200);
    page->show();
    Widget_Slider& slider = make(1);
    slider.setParent(page);
    // Qt hides a widget when its parent changes, so it has to be shown again before it takes
    // focus.
    slider.show();
    slider.setFocusPolicy(Qt::StrongFocus);
    slider.setFocus(Qt::OtherFocusReason);
    auto* pulse = slider.findChild<QTimeLine*>();
    ASSERT_NE(pulse, nullptr);
    ASSERT_EQ(pulse->state(), QTimeLine::Running);

    page->hide();
    EXPECT_EQ(pulse->state(), QTimeLine::Paused);
    page->show();
    EXPECT_EQ(pulse->state(), QTimeLine::Running);
    // Losing focus stops the time line instead of pausing it, so the next hide and show find
    // nothing to resume.
    slider.clearFocus();
    EXPECT_EQ(pulse->state(), QTimeLine::NotRunning);
    page->hide();
    page->show();
    EXPECT_EQ(pulse->state(), QTimeLine::NotRunning) << "a slider without focus does not pulse";
}

TEST_F(SliderTest, TheNominalMarkIsDrawnExceptOnTheFaderThumbnail)
{
    m_level.nominal = KVariant(static_cast<int32_t>(50));
    m_level.hasNominal = true;
    struct Row {
        int32_t kind;
        bool flag;
        bool drawn;
    };
    for (const Row& row :
        std::vector<Row> { { 1, true, true }, { 5, true, true }, { 7, true, false }, { 1, false, false } }) {
        SCOPED_TRACE(row.kind);
        Widget_Slider& slider = make(row.kind);
        slider.setNominalMark(row.flag);
        // Nominal at 45 of 90: the line at 100 - (5 + 45) = 50, the 4-pixel mark centred on it.
        const QImage image = paintedImage(slider);
        // x = 2 lies left of the knob, which spans 5 to 14, so the groove or the mark is what gets
        // sampled.
        EXPECT_EQ(pixelAt(image, 2, 49) == kNominal, row.drawn);
    }
}

TEST_F(SliderTest, ABalanceKnobShowsTheBalanceGrooveAndNoValueText)
{
    Widget_Slider& pan = make(3);
    pan.setGeometry(10, 10, 60, 30);
    pan.setOrientation(UIWidgets::PASlider2::kHorizontal);
    pan.setGroove(UIWidgets::BackgroundColour, "#000000");
    EXPECT_EQ(pixelAt(paintedImage(pan), 2, 2), kGroove);
    pan.balanceDisplay = 1;
    const QImage image = paintedImage(pan);
    EXPECT_EQ(pixelAt(image, 2, 2), kBalance);
    // Value text in this corner would leave pixels of another colour.
    EXPECT_EQ(pixelsOtherThan(image, QRect(0, 0, 20, 12), kBalance), 0);
}

TEST_F(SliderTest, AFocusedPanWithoutItsFocusImageIsFilledMagenta)
{
    for (int32_t kind : { 3, 4 }) {
        SCOPED_TRACE(kind);
        Widget_Slider& pan = make(kind);
        pan.setFocusPolicy(Qt::StrongFocus);
        EXPECT_EQ(pixelAt(paintedImage(pan), 2, 2), kGroove);
        pan.setFocus(Qt::OtherFocusReason);
        // The point is outside the knob, so the fill must reach the groove: magenta at 0.3 over
        // black is (77, 0, 77).
        EXPECT_TRUE(isNear(pixelAt(paintedImage(pan), 2, 2), 77, 0, 77));
    }
}

TEST_F(SliderTest, TheEncoderWritesWithOriginThirtySix)
{
    Widget_Slider& slider = make(1);
    // Starting at 40 of 100 leaves room both ways, so no step is swallowed at an end of the range.
    m_level.value = KVariant(static_cast<int32_t>(40));
    QSignalSpy moved(&slider, &UIWidgets::PASlider2::positionChanged);
    struct Row {
        int32_t delta;
        bool inverted;
        bool rises;
    };
    for (const Row& row : std::vector<Row> { { 1, false, true }, { 1, true, false }, { -1, false, false } }) {
        slider.setInvertEncoder(row.inverted);
        const int32_t before = m_level.value.getInteger();
        UIWidgets::HUIEncoderEvent event(UIWidgets::PanelId(0x80000), row.delta, 0, 1);
        EXPECT_TRUE(slider.panelEncoderEvent(&event));
        // Fatal, because back() on an empty list is undefined.
        ASSERT_FALSE(m_level.writes.empty());
        EXPECT_EQ(m_level.writes.back().second, 36u);
        EXPECT_EQ(m_level.value.getInteger() > before, row.rises);
        EXPECT_NE(m_level.value.getInteger(), before);
    }
    EXPECT_EQ(moved.count(), 3);
}

TEST_F(SliderTest, AGraphicEqFaderAsksItsOwnerToPaintTheFocusKnob)
{
    Widget_Slider& fader = make(2);
    int asked = 0;
    // The functor runs directly inside the slider's paint, which it has to: the painter is passed
    // by reference and is of use just during that call.
    QObject::connect(
        &fader, &Widget_Slider::paintSliderFocusKnob, [&asked](Widget_Slider&, QPainter& painter, const QRect& knob) {
            ++asked;
            painter.fillRect(knob, Qt::cyan);
        });
    (void)paintedImage(fader);
    EXPECT_EQ(asked, 0);
    fader.setFocusPolicy(Qt::StrongFocus);
    fader.setFocus(Qt::OtherFocusReason);
    const QImage image = paintedImage(fader);
    EXPECT_EQ(asked, 1);
    // The owner fills with opaque cyan, yet 0.3 of it arrives over the black groove, so the
    // slider's pulse opacity applies to what the owner paints.
    EXPECT_TRUE(isNear(pixelAt(image, 9, 95), 0, 77, 77));
}

} // namespace
