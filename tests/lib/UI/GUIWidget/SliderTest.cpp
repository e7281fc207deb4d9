/*
 * Checks a slider bound to a parameter of a fake model: mouse positions go in, and the result is
 * read from the model's value or from the painted pixels. The fixture chooses sizes so that travel
 * and value range are both 180, which makes a pixel of drag one unit of value. Drags are timed by
 * a manual clock and move events are sent directly to the slider. Other tests change the nominal
 * value, the bar mode or the picture layers and look at how dragging or painting follows.
 */
#include "lib/UI/GUISystem/FakeModel.h"
#include "lib/UI/GUISystem/GuiTestSupport.h"

#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUIWidget/gui_PASlider2.h"

#include "expression/DefaultExpression.h"
#include "expression/ExpressionCollection.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

using namespace UIWidgets;

namespace {

// Serves both to add the parameter to the model and to bind the slider to it, so the two have to
// be the same text.
const char* const kFaderPath = "/Mixing/Ch:1/Fader:0";

// A vertical fader 200 high with a 20-high knob over a parameter of 0..180, so that one pixel
// of travel is one unit of value.
class SliderTest : public GuiFixture {
protected:
    // The parameter's kind, maximum and value and the expression for kind 5 are in place before
    // the slider is bound by name, so the binding finds a complete parameter.
    SliderTest()
        : m_fader(m_model.addParameter(kFaderPath, 1, 1))
    {
        m_fader.kind = 5;
        m_fader.maximum = KVariant(static_cast<int32_t>(180));
        m_fader.value = KVariant(static_cast<int32_t>(50));
        m_expressions.addExpression(5, &m_linear);
        m_slider.setDebuggable(false);
        m_slider.resize(40, 200);
        m_slider.setKnobSize(40, 20);
        m_slider.setModelCollection(&m_model, &m_expressions);
        EXPECT_EQ(m_slider.setParameterName(QString::fromLatin1(kFaderPath), 0, false), 0);
    }

    // Moves the pointer with the left button held and lets 50 ms pass first; coordinates are the
    // slider's own, with y growing downwards.
    void drag(QPoint to)
    {
        m_clock.advance(50);
        QMouseEvent move(QEvent::MouseMove, to, m_slider.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&m_slider, &move);
    }

    // Reads the model and not the slider, so a test sees what was really written.
    int32_t value() const { return m_fader.value.getInteger(); }

    // The order matters: the fader is a reference into the model and needs it to exist, and the
    // slider comes last so that it is destroyed before the model and expressions it was given.
    ManualClock m_clock { 1000 };
    FakeCollection m_model;
    FakeModelData& m_fader;
    Expression::ExpressionCollection m_expressions;
    Expression::DefaultExpression m_linear { 30, 330 };
    PASlider2 m_slider { nullptr, 0 };
};

TEST_F(SliderTest, TravelIsTheLengthLessTheKnobAndAtLeastTwo)
{
    // 200 long less the knob's 20.
    EXPECT_EQ(m_slider.travelLength(), 180);
    EXPECT_EQ(m_slider.position(), 50);
    m_slider.setPosition(180);
    EXPECT_EQ(value(), 180);
    m_slider.resize(40, 10);
    // Qt holds back the resize event of a hidden widget until it is shown, so the new length
    // reaches the slider here.
    m_slider.show();
    // 10 - 20 would be negative; the floor of 2 keeps a usable travel. With the knob allowed past
    // the ends, the full length of 10 counts.
    EXPECT_EQ(m_slider.travelLength(), 2);
    m_slider.setKnobInside(false);
    EXPECT_EQ(m_slider.travelLength(), 10);
}

TEST_F(SliderTest, DragMovesOneStepPerPixel)
{
    int pressed = 0;
    int released = 0;
    QObject::connect(&m_slider, &PASlider2::pressed, [&](PAWidget&) { ++pressed; });
    QObject::connect(&m_slider, &PASlider2::released, [&](PAWidget&) { ++released; });
    QTest::mousePress(&m_slider, Qt::LeftButton, Qt::NoModifier, QPoint(20, 100));
    EXPECT_EQ(pressed, 1);
    drag(QPoint(20, 90));
    // Upwards raises the value: 10 pixels up from 50 gives 60, then 40 pixels down gives 20.
    EXPECT_EQ(value(), 60);
    drag(QPoint(20, 130));
    EXPECT_EQ(value(), 20);
    QTest::mouseRelease(&m_slider, Qt::LeftButton, Qt::NoModifier, QPoint(20, 130));
    EXPECT_EQ(released, 1);
}

// The nominal is reached after 10 pixels, at y 90, and then absorbs 20 more. At y 69 the drag has
// covered 31 pixels, of which 11 count, so the value is 50 + 11 = 61 and does not jump to 81.
TEST_F(SliderTest, DetentHoldsTheNominalOverTwentyPixelsThenContinues)
{
    m_fader.nominal = KVariant(static_cast<int32_t>(60));
    m_fader.hasNominal = true;
    QTest::mousePress(&m_slider, Qt::LeftButton, Qt::NoModifier, QPoint(20, 100));
    drag(QPoint(20, 91));
    EXPECT_EQ(value(), 59);
    drag(QPoint(20, 90));
    EXPECT_EQ(value(), 60);
    drag(QPoint(20, 75));
    EXPECT_EQ(value(), 60);
    drag(QPoint(20, 70));
    EXPECT_EQ(value(), 60);
    drag(QPoint(20, 69));
    EXPECT_EQ(value(), 61);
}

// The further the pointer is to the side, the finer the drag. The rows fix the edge between 44 and
// 45 pixels and the upper limit of 15, which holds from 135 pixels on.
TEST_F(SliderTest, SidewaysDistanceRefinesTheDrag)
{
    struct Row {
        int across;
        float factor;
    };
    for (const Row& row : std::vector<Row> { { 0, 1 }, { 44, 1 }, { 45, 5 }, { 90, 10 }, { 135, 15 }, { 300, 15 } }) {
        SCOPED_TRACE(row.across);
        // Set anew for each row, since a refined drag may leave the value one off.
        m_fader.value = KVariant(static_cast<int32_t>(50));
        QTest::mousePress(&m_slider, Qt::LeftButton, Qt::NoModifier, QPoint(20, 100));
        drag(QPoint(20 + row.across, 100));
        EXPECT_EQ(m_slider.fineFactor(), row.factor);
        // The pointer has no vertical travel, so a change of factor in the middle of a drag must
        // not make the value jump; one unit of rounding is allowed.
        EXPECT_NEAR(value(), 50, 1);
        QTest::mouseRelease(&m_slider, Qt::LeftButton, Qt::NoModifier, QPoint(20 + row.across, 100));
    }
}

// 15 pixels across and 3 up, 50 ms into a hold time of 500, is taken as a swipe meant for the
// parent. From then on the gesture stays lost to the slider: even 47 pixels further up change
// nothing, and no press is signalled.
TEST_F(SliderTest, SidewaysSwipeBeforeTheHoldTimeLeavesTheValueForTheParent)
{
    m_slider.setHoldTime(500);
    int pressed = 0;
    QObject::connect(&m_slider, &PASlider2::pressed, [&](PAWidget&) { ++pressed; });
    QTest::mousePress(&m_slider, Qt::LeftButton, Qt::NoModifier, QPoint(20, 100));
    // Built here and not through drag(), because the accepted flag has to be read after delivery.
    QMouseEvent move(QEvent::MouseMove, QPoint(35, 97), m_slider.mapToGlobal(QPoint(35, 97)), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    m_clock.advance(50);
    QApplication::sendEvent(&m_slider, &move);
    EXPECT_FALSE(move.isAccepted());
    drag(QPoint(35, 50));
    QTest::mouseRelease(&m_slider, Qt::LeftButton, Qt::NoModifier, QPoint(35, 50));
    EXPECT_EQ(value(), 50);
    EXPECT_EQ(pressed, 0);
}

TEST_F(SliderTest, BarModeFourReversesThePosition)
{
    m_slider.setBarMode(4);
    // Positions are mirrored about 181, so value 50 shows at 131 and position 181 means value 0.
    EXPECT_EQ(m_slider.position(), 181 - 50);
    m_slider.setPosition(181);
    EXPECT_EQ(value(), 0);
}

// Paints the slider and probes one pixel in each of three zones: above the knob, between knob and
// nominal, and below the nominal. Mode 0 fills from the bottom to the knob, mode 1 from the
// nominal to the knob, mode 3 from the knob to the top; in mode 2 none of the probes is green.
TEST_F(SliderTest, ValueBarRunsAccordingToTheBarMode)
{
    const QRgb green = qRgb(0, 255, 0);
    m_fader.nominal = KVariant(static_cast<int32_t>(60));
    m_fader.hasNominal = true;
    m_fader.value = KVariant(static_cast<int32_t>(100));
    m_slider.setOpaquePaintEvent(false);
    // No groove and a black knob, so that a green pixel can come only from the value bar.
    m_slider.setGroove(BackgroundNone, nullptr);
    m_slider.setValueBar(BackgroundColour, "#00FF00");
    m_slider.setKnobStyle(0, "#000000", nullptr, nullptr, BackgroundNone, nullptr, nullptr);
    struct Row {
        int32_t barMode;
        bool above;
        bool between;
        bool below;
    };
    // The knob's centre is at y 90, the nominal's at y 130.
    const std::vector<Row> rows = {
        { 0, false, true, true },
        { 1, false, true, false },
        { 2, false, false, false },
        { 3, true, false, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.barMode);
        m_slider.setBarMode(row.barMode);
        const QImage image = m_slider.grab().toImage();
        EXPECT_EQ(image.pixel(20, 50) == green, row.above);
        EXPECT_EQ(image.pixel(20, 110) == green, row.between);
        EXPECT_EQ(image.pixel(20, 150) == green, row.below);
    }
    // The loop ended in mode 3. In mode 1 with the value on the nominal the bar has no length, so
    // no sample down the middle may be green.
    m_slider.setBarMode(1);
    m_fader.value = KVariant(static_cast<int32_t>(60));
    const QImage atNominal = m_slider.grab().toImage();
    for (int y = 0; y < 200; y += 10)
        EXPECT_NE(atNominal.pixel(20, y), green);
}

// A picture layer without a name draws as a missing picture (black) without reporting a missing
// picture; a named one that cannot be loaded is reported.
TEST_F(SliderTest, AnUnnamedPictureLayerIsBlackAndNotReported)
{
    // The cache is shared by the whole process, so its list is emptied before and after to keep
    // tests independent.
    ResourceCache::instance().clearMissingPaths();
    m_slider.setValueBar(BackgroundNone, nullptr);
    m_slider.setKnobStyle(0, "#000000", nullptr, nullptr, BackgroundNone, nullptr, nullptr);
    m_slider.setGroove(BackgroundImage, nullptr);
    QImage image = m_slider.grab().toImage();
    // At value 50 the knob's centre is at y 140 and it covers 130 to 150, so the black at y 100
    // comes from the groove and not from the black knob.
    EXPECT_EQ(image.pixel(20, 100), qRgb(0, 0, 0));
    m_slider.setGroove(BackgroundImage, "");
    image = m_slider.grab().toImage();
    EXPECT_EQ(image.pixel(20, 100), qRgb(0, 0, 0));
    EXPECT_TRUE(ResourceCache::instance().missingPaths().isEmpty());
    // Setting the name is not enough for the check: grabbing paints the slider, and the report is
    // expected after that.
    m_slider.setGroove(BackgroundImage, ":/no/such/groove");
    (void)m_slider.grab();
    EXPECT_EQ(ResourceCache::instance().missingPaths(), QStringList { QStringLiteral(":/no/such/groove") });
    ResourceCache::instance().clearMissingPaths();
}

} // namespace
