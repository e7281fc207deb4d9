// The editor strip's fader with its meters, on a controller whose model runs.
#include "EditorTestSupport.h"

#include "lib/UI/GUISystem/GuiTestSupport.h"

#include "MMSFunc/config/mmsf_StereoLinkControl.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "ZephraCore/ZephraMeterPool.h"
#include "editor/Widget_EditorChStripMeter.h"
#include "editor/Widget_EditorChStripSlider.h"
#include "klib/KVariant.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTest>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>

using ZEPHRA::Widget_EditorChStripMeter;
using ZEPHRA::Widget_EditorChStripSlider;
using ZEPHRA::ZephraChInfo;
using ZEPHRA::ZephraMeterPool;

namespace EditorTest {
namespace {

const char* const kLevel = "/Mixing/InputChannel:0/Fader:0/Level:0";
const char* const kName = "/Mixing/InputChannel:0/Label:0/Name:0";
const char* const kTarget = "/ConsoleSetup/Common:0/SendsOnFader:0/TargetBus:0";
const std::string kMixColour = ZephraChInfo(ZephraChInfo::kMix, 1).getName(ZephraChInfo::kNameAddress) + "/Label:0/Color:0";

// Stereo kinds pair even and odd neighbours; other channels are linked when the test says so.
std::set<std::pair<int32_t, int32_t>> g_linked;

class TestLinks : public MMSFUNC::IStereoLinkControl {
public:
    bool isLinked(const ZephraChInfo& channel) override
    {
        return isStereo(channel) || g_linked.count({ channel.getKind(), channel.getNumber() }) != 0;
    }
    int32_t getPartner(const ZephraChInfo& channel, ZephraChInfo& partner) override
    {
        if (!isLinked(channel))
            return kFailed;
        partner = ZephraChInfo(channel.getKind(), channel.getNumber() ^ 1);
        return 0;
    }
    static std::unique_ptr<MMSFUNC::IStereoLinkControl> make(MMSFUNC::FieldCollection&)
    {
        return std::make_unique<TestLinks>();
    }

private:
    static bool isStereo(const ZephraChInfo& channel)
    {
        return channel.getKind() == ZephraChInfo::kStereoInput || channel.getKind() == ZephraChInfo::kFxReturn;
    }
};

// The lit height in 49ths of a level, as its ranges are listed.
int heightOf(int level)
{
    const int ranges[][2] = { { 66, 1 }, { 67, 2 }, { 70, 3 }, { 72, 4 }, { 76, 5 }, { 77, 6 }, { 79, 7 }, { 81, 8 },
        { 83, 9 }, { 86, 10 }, { 87, 11 }, { 90, 12 }, { 92, 13 }, { 96, 14 }, { 97, 15 }, { 98, 16 }, { 99, 17 },
        { 100, 18 }, { 101, 19 }, { 102, 20 }, { 103, 21 }, { 105, 22 }, { 106, 23 }, { 107, 24 }, { 108, 25 },
        { 109, 26 }, { 110, 27 }, { 111, 28 }, { 112, 29 }, { 113, 31 }, { 114, 32 }, { 115, 34 }, { 116, 35 },
        { 117, 37 }, { 118, 38 }, { 119, 40 }, { 120, 41 }, { 121, 43 }, { 122, 44 }, { 123, 46 }, { 124, 47 },
        { 125, 48 }, { 126, 49 }, { 127, 0 } };
    int height = 0;
    for (const auto& range : ranges) {
        if (level >= range[0])
            height = range[1];
    }
    return height;
}

// Where two pictures of one size first differ ("x,y"); empty when they are the same.
std::string firstDifference(const QImage& shown, const QImage& expected)
{
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            if (shown.pixel(x, y) != expected.pixel(x, y))
                return std::to_string(x) + "," + std::to_string(y);
        }
    }
    return std::string();
}

class StripFaderTest : public ModelRunningFixture {
protected:
    void SetUp() override
    {
        ModelRunningFixture::SetUp();
        g_linked.clear();
        MMSFUNC::setStereoLinkControlFactory(&TestLinks::make);
        ZephraMeterPool::getInstance().resetLevels();
        ASSERT_EQ(m_gui.doOpenView(QStringLiteral("View_EditorSendsOnFader"), QVariantMap()), 0);
        m_host = m_gui.holder(QStringLiteral("View_EditorSendsOnFader"))->instance();
        ASSERT_NE(m_host, nullptr);
        write(kLevel, KVariant(-32768));
    }
    void TearDown() override
    {
        write(kLevel, KVariant(-32768));
        write(kTarget, KVariant(0));
        MMSFUNC::setStereoLinkControlFactory(nullptr);
        ZephraMeterPool::getInstance().resetLevels();
        ModelRunningFixture::TearDown();
    }

    void write(const char* path, const KVariant& value)
    {
        ASSERT_GE(m_gui.setParameterValue(QString::fromLatin1(path), value), 0) << path;
    }
    int32_t level() const { return m_gui.getParameterValue(QString::fromLatin1(kLevel)).getInteger(); }

    // A strip fader of the default size inside an editor view, its level and name bound to input 1.
    std::unique_ptr<Widget_EditorChStripSlider> fader(const ZephraChInfo& channel, uint8_t master = 0)
    {
        auto slider = std::make_unique<Widget_EditorChStripSlider>(m_host, channel, master);
        slider->setParameterName(QString::fromLatin1(kLevel), 0, false);
        slider->setParameterName(QString::fromLatin1(kName), 2, false);
        slider->resize(50, 164);
        // The host is not on screen: the resize reaches the hidden fader only when sent.
        QResizeEvent resized(slider->size(), QSize());
        QApplication::sendEvent(slider.get(), &resized);
        slider->invalidateCache();
        return slider;
    }
    void move(Widget_EditorChStripSlider& slider, QPoint to)
    {
        m_clock.advance(50);
        QMouseEvent event(QEvent::MouseMove, to, slider.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&slider, &event);
    }
    static void setMeterLevel(const Widget_EditorChStripMeter& meter, uint8_t value)
    {
        ZephraMeterPool& pool = ZephraMeterPool::getInstance();
        pool.resetLevels();
        ASSERT_EQ(pool.setMeterValue(static_cast<uint32_t>(meter.accessor().blockIndex()),
                      static_cast<uint32_t>(meter.accessor().position()), value, false),
            0);
    }

    ManualClock m_clock { 1000 };
    UIWidgets::View* m_host = nullptr;
};

TEST_F(StripFaderTest, PositionsFollowTheFineTableAndADragOnlyWritesTableValues)
{
    const auto slider = fader(ZephraChInfo(ZephraChInfo::kInput, 0));
    ASSERT_EQ(slider->travelLength(), 146);
    const struct {
        int32_t level;
        int position;
    } levels[] = { { -32768, 0 }, { -13800, 0 }, { -2000, 60 }, { -15, 117 }, { 0, 117 }, { 1000, 146 } };
    for (const auto& row : levels) {
        write(kLevel, KVariant(row.level));
        EXPECT_EQ(slider->position(), row.position) << row.level;
    }
    const struct {
        int position;
        int32_t level;
    } positions[] = { { 117, -15 }, { 118, 20 }, { 146, 1000 }, { 0, -32768 }, { 60, -2030 }, { 147, 1000 } };
    for (const auto& row : positions) {
        slider->setPosition(row.position);
        EXPECT_EQ(level(), row.level) << row.position;
    }
}

TEST_F(StripFaderTest, ADragHoldsAtTheNominalForTwentyPixelsAndFineDragSlowsIt)
{
    const auto slider = fader(ZephraChInfo(ZephraChInfo::kInput, 0));
    const QPoint start(25, 150);
    QTest::mousePress(slider.get(), Qt::LeftButton, Qt::NoModifier, start);
    const struct {
        int up;
        int32_t level;
    } steps[] = { { 60, -2030 }, { 117, 0 }, { 130, 0 }, { 137, 0 }, { 138, 20 } };
    for (const auto& step : steps) {
        move(*slider, start - QPoint(0, step.up));
        EXPECT_EQ(level(), step.level) << step.up;
    }
    QTest::mouseRelease(slider.get(), Qt::LeftButton, Qt::NoModifier, start - QPoint(0, 138));
    EXPECT_FALSE(slider->isHandled());

    write(kLevel, KVariant(-2000));
    QTest::mousePress(slider.get(), Qt::LeftButton, Qt::NoModifier, start);
    move(*slider, start - QPoint(0, 1));
    ASSERT_EQ(slider->position(), 61);
    move(*slider, start + QPoint(100, -1));
    EXPECT_FLOAT_EQ(slider->fineFactor(), 10.0F);
    move(*slider, start + QPoint(100, -101));
    EXPECT_EQ(slider->position(), 71) << "100 pixels 100 aside move 10 positions";
    QTest::mouseRelease(slider.get(), Qt::LeftButton, Qt::NoModifier, start + QPoint(100, -101));
}

TEST_F(StripFaderTest, ASidewaysMoveGivesThePressAwayAndCtrlWritesTheDefault)
{
    const auto slider = fader(ZephraChInfo(ZephraChInfo::kInput, 0));
    write(kLevel, KVariant(-2000));
    QTest::mousePress(slider.get(), Qt::LeftButton, Qt::NoModifier, QPoint(25, 100));
    QMouseEvent sideways(QEvent::MouseMove, QPoint(40, 97), slider->mapToGlobal(QPoint(40, 97)), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(slider.get(), &sideways);
    EXPECT_FALSE(sideways.isAccepted()) << "the scroll area takes it";
    move(*slider, QPoint(40, 40));
    QTest::mouseRelease(slider.get(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
    EXPECT_EQ(level(), -2000);

    QTest::mousePress(slider.get(), Qt::LeftButton, Qt::ControlModifier, QPoint(25, 100));
    QTest::mouseRelease(slider.get(), Qt::LeftButton, Qt::ControlModifier, QPoint(25, 100));
    EXPECT_EQ(level(), -32768);
}

TEST_F(StripFaderTest, MetersTakeTheirGroupPointAndPositionsFromTheChannelAndItsLink)
{
    const struct {
        ZephraChInfo channel;
        std::vector<int> shown;
        int32_t group;
        std::vector<int32_t> positions;
    } rows[] = {
        { ZephraChInfo(ZephraChInfo::kStereoInput, 0), { 1, 2 }, 1, { 0, 1 } },
        { ZephraChInfo(ZephraChInfo::kInput, 4), { 0 }, 0, { 4 } },
        { ZephraChInfo(ZephraChInfo::kInput2, 2), { 0 }, 0, { 2 + ZephraChInfo::getInputChCount() } },
        { ZephraChInfo(ZephraChInfo::kMonitor, 0), { 1, 2 }, 7, { 0, 1 } },
        { ZephraChInfo(ZephraChInfo::kDCA, 0), {}, 24, {} },
    };
    g_linked.insert({ ZephraChInfo::kMonitor, 0 });
    for (const auto& row : rows) {
        SCOPED_TRACE(row.channel.getName(ZephraChInfo::kNameDebug));
        const auto slider = fader(row.channel);
        std::vector<int> shown;
        std::vector<int32_t> positions;
        for (int i = 0; i < 3; ++i) {
            Widget_EditorChStripMeter* meter = slider->meter(i);
            ASSERT_NE(meter, nullptr);
            if (!meter->isShown())
                continue;
            shown.push_back(i);
            positions.push_back(meter->accessor().position());
            EXPECT_EQ(meter->accessor().meterGroup(), row.group);
            EXPECT_EQ(meter->geometry(), QRect(i == 0 ? 12 : i == 1 ? 10 : 14, 16, 3, 137));
        }
        EXPECT_EQ(shown, row.shown);
        EXPECT_EQ(positions, row.positions);
    }

    const auto input5 = fader(ZephraChInfo(ZephraChInfo::kInput, 4));
    ASSERT_TRUE(input5->meter(0)->isShown());
    g_linked.insert({ ZephraChInfo::kInput, 4 });
    render(*input5);
    ASSERT_FALSE(input5->isCacheDirty());
    EXPECT_EQ(input5->updateMeters(), 0);
    EXPECT_TRUE(input5->isCacheDirty()) << "the shown meters changed";
    EXPECT_FALSE(input5->meter(0)->isShown());
    EXPECT_EQ(input5->meter(1)->accessor().position(), 4);
    EXPECT_EQ(input5->meter(2)->accessor().position(), 5);
    EXPECT_EQ(fader(ZephraChInfo(ZephraChInfo::kNone, -1))->meter(0), nullptr);
}

TEST_F(StripFaderTest, TheMeterPointFollowsTheSettingOfTheChannelsSide)
{
    const struct {
        ZephraChInfo channel;
        bool bound;
        int32_t setting;
        int32_t point;
    } rows[] = { { ZephraChInfo(3, 0), true, 0, 2 }, { ZephraChInfo(3, 0), true, 1, 19 }, { ZephraChInfo(5, 0), true, 2, 20 },
        { ZephraChInfo(9, 0), true, 0, 4 }, { ZephraChInfo(14, 0), true, 2, 20 }, { ZephraChInfo(11, 0), true, 0, 19 },
        { ZephraChInfo(3, 0), true, 3, 22 }, { ZephraChInfo(9, 0), false, 0, 22 }, { ZephraChInfo(0, -1), true, 0, 22 } };
    for (const auto& row : rows) {
        const int32_t group = Widget_EditorChStripSlider::meterGroupOf(row.channel.getKind());
        EXPECT_EQ(Widget_EditorChStripSlider::meterPointOf(row.channel, group, row.bound, row.setting), row.point)
            << row.channel.getKind() << " " << row.setting;
    }
    const int32_t groups[] = { 24, 24, 24, 0, 0, 1, 2, 24, 24, 3, 24, 7, 24, 6, 4, 5, 24 };
    for (int32_t kind = 0; kind <= 16; ++kind)
        EXPECT_EQ(Widget_EditorChStripSlider::meterGroupOf(kind), groups[kind]) << kind;
}

TEST_F(StripFaderTest, EveryLevelByteLightsItsHeightAndOverLightsTheMark)
{
    const auto slider = fader(ZephraChInfo(ZephraChInfo::kInput, 0));
    Widget_EditorChStripMeter& meter = *slider->meter(0);
    ASSERT_EQ(meter.size(), QSize(3, 137));
    const QRect area(0, 0, 3, 137);
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        setMeterLevel(meter, static_cast<uint8_t>(byte));
        QImage image(area.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            meter.paintBar(painter, area);
        }
        const bool over = byte >= 127;
        int lit = 0;
        for (int y = Widget_EditorChStripMeter::kOverHeight; y < area.height(); ++y)
            lit += qAlpha(image.pixel(1, y)) != 0 ? 1 : 0;
        EXPECT_EQ(lit, 131 * heightOf(over ? 126 : byte) / 49);
        EXPECT_EQ(qAlpha(image.pixel(1, 2)) != 0, over) << "the OVER mark";
        EXPECT_EQ(meter.lastLevel(), over ? 127 : byte);
        EXPECT_FALSE(meter.needsRepaint());
    }
    EXPECT_EQ(ZEPHRA::meterScaleOffset(131, 126), 131 - 131 * 0 / 49);
    EXPECT_EQ(ZEPHRA::meterScaleOffset(131, 127), 131);
    EXPECT_EQ(ZEPHRA::meterScaleOffset(98, 61), 98 - 98 * 1 / 49);
}

TEST_F(StripFaderTest, AMeterAsksForARepaintOnlyWhenItsPictureChanges)
{
    const auto slider = fader(ZephraChInfo(ZephraChInfo::kInput, 0));
    Widget_EditorChStripMeter& meter = *slider->meter(0);
    // 131 pixels of bar: levels up to 65 light nothing, 67 and 68 light the same 5 rows.
    const struct {
        uint8_t drawn;
        uint8_t next;
        bool repaint;
    } rows[] = { { 10, 40, false }, { 40, 65, false }, { 67, 68, false }, { 68, 70, true }, { 40, 66, true },
        { 125, 126, true }, { 126, 127, true }, { 127, 200, false }, { 127, 126, true } };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << int(row.drawn) << " -> " << int(row.next));
        setMeterLevel(meter, row.drawn);
        QImage image(meter.size(), QImage::Format_ARGB32);
        QPainter painter(&image);
        meter.paintBar(painter, image.rect());
        painter.end();
        setMeterLevel(meter, row.next);
        EXPECT_EQ(meter.needsRepaint(), row.repaint);
    }
}

TEST(StripMeterBar, GreenTakesTwentyFourAndYellowTwentyFiveFortyNinthsRedTheRest)
{
    const struct {
        int height;
        ZEPHRA::MeterBarSplit split;
    } rows[] = { { 131, { 64, 66, 1 } }, { 49, { 24, 25, 0 } }, { 98, { 48, 50, 0 } }, { 1, { 0, 0, 1 } },
        { 0, { 0, 0, 0 } } };
    for (const auto& row : rows) {
        const ZEPHRA::MeterBarSplit split = ZEPHRA::meterBarSplit(row.height);
        EXPECT_EQ(split.green, row.split.green) << row.height;
        EXPECT_EQ(split.yellow, row.split.yellow) << row.height;
        EXPECT_EQ(split.red, row.split.red) << row.height;
    }
}

// A meter pass repaints only the rows of a meter whose picture changed, never the name, and the knob
// only where those rows meet it; the picture it leaves is the one a whole repaint draws, also after
// a repaint that reached only part of the rows a pass asked for, and after the knob moved.
TEST_F(StripFaderTest, AMeterPassRepaintsOnlyTheChangedRowsWithoutTheName)
{
    write(kName, KVariant("Kick drum", 9));
    const auto slider = fader(ZephraChInfo(ZephraChInfo::kInput, 0));
    // Reads the pool afresh on every render: the picture a whole repaint draws.
    const auto reference = fader(ZephraChInfo(ZephraChInfo::kInput, 0));
    Widget_EditorChStripMeter& meter = *slider->meter(0);
    QImage screen = render(*slider);
    // Up to `rows` rows (131 of bar under the 6 of the OVER mark; -1: any); `cut` delivers only the
    // top row of the repaint the pass asked for; `fader` moves the knob first (from the bottom, where
    // the lowest rows meet it, to the nominal level, where the highest do).
    const struct {
        uint8_t level;
        int rows;
        bool cut;
        bool fader;
    } steps[] = { { 120, 109, false, false }, { 121, 5, false, false }, { 90, 82, false, false },
        { 127, -1, false, false }, { 126, 6, false, false }, { 50, 131, false, false }, { 60, 0, false, false },
        { 110, -1, true, false }, { 111, -1, false, false }, { 112, 3, false, false }, { 126, 54, false, true },
        { 100, 83, false, false } };
    for (const auto& step : steps) {
        SCOPED_TRACE(int(step.level));
        if (step.fader) {
            write(kLevel, KVariant(0));
            ASSERT_EQ(level(), 0);
            // The repaint the move asks for, as the window system would deliver it.
            slider->render(&screen, QPoint(), QRegion(), QWidget::RenderFlags());
        }
        setMeterLevel(meter, step.level);
        setMeterLevel(*reference->meter(0), step.level);
        slider->updateMeterRegion();
        const QRegion region = slider->meterRegion();
        EXPECT_TRUE((region - meter.geometry()).isEmpty());
        if (step.rows >= 0)
            EXPECT_EQ(region.boundingRect().height(), step.rows);
        const QRect delivered = step.cut ? region.boundingRect().adjusted(0, 0, 0, 1 - region.boundingRect().height())
                                         : region.boundingRect();
        if (!delivered.isEmpty())
            slider->render(&screen, delivered.topLeft(), delivered, QWidget::RenderFlags());
        if (step.cut)
            continue;
        const QImage truth = render(*reference);
        for (int y = 0; y < truth.height(); ++y) {
            for (int x = 0; x < truth.width(); ++x)
                ASSERT_EQ(screen.pixel(x, y), truth.pixel(x, y)) << x << "," << y;
        }
    }
    slider->updateMeterRegion();
    EXPECT_TRUE(slider->meterRegion().isEmpty()) << "nothing changed since";
}

// A zoomed view repaints a pixel or two round each row a pass asked for. Such a repaint still reads
// no fader value: the fader is hidden here, so it is not told of the level written between a
// whole paint and the pass, and the pass draws the knob where that paint put it. Once a paint
// beyond the meters came (a moved knob repaints its width), the knob is right under the next pass.
TEST_F(StripFaderTest, AMeterPassOfAZoomedViewReadsNoFaderValue)
{
    const auto slider = fader(ZephraChInfo(ZephraChInfo::kInput, 0));
    Widget_EditorChStripMeter& meter = *slider->meter(0);
    QImage screen = render(*slider);
    // The knob rests on rows 146..163 at minus infinity and on rows 29..46 at 0 dB; the levels light
    // rows the knob covers there.
    const struct {
        int margin;
        int32_t before;
        int32_t written;
        uint8_t meterLevel;
    } passes[] = { { 1, -32768, 0, 66 }, { 2, -32768, 0, 70 }, { 1, 0, -32768, 122 }, { 2, 0, -32768, 121 } };
    for (const auto& pass : passes) {
        SCOPED_TRACE(testing::Message() << "margin " << pass.margin << ", meter " << int(pass.meterLevel));
        write(kLevel, KVariant(pass.before));
        slider->render(&screen, QPoint(), QRegion(), QWidget::RenderFlags());
        setMeterLevel(meter, pass.meterLevel);
        // A fader built afresh has read nothing yet.
        const QImage truth = render(*fader(ZephraChInfo(ZephraChInfo::kInput, 0)));
        write(kLevel, KVariant(pass.written));
        slider->updateMeterRegion();
        ASSERT_FALSE(slider->meterRegion().isEmpty());
        QRegion delivered;
        for (const QRect& rows : slider->meterRegion())
            delivered += rows.adjusted(-pass.margin, -pass.margin, pass.margin, pass.margin);
        slider->render(&screen, delivered.boundingRect().topLeft(), delivered, QWidget::RenderFlags());
        ASSERT_EQ(firstDifference(screen, truth), "");
    }
}

// The fader is marked opaque, so nothing under it is painted: its own picture must cover every
// pixel, whatever it shows (a working, a faded, a stereo and a channel-less fader, before and after a
// meter pass).
TEST_F(StripFaderTest, TheFaderCoversEveryPixelOfItself)
{
    const struct {
        ZephraChInfo channel;
        bool enabled;
    } rows[] = { { ZephraChInfo(ZephraChInfo::kInput, 0), true }, { ZephraChInfo(ZephraChInfo::kInput, 0), false },
        { ZephraChInfo(ZephraChInfo::kStereoInput, 0), true }, { ZephraChInfo(ZephraChInfo::kNone, -1), true } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.channel.getKind() * 1000 + row.channel.getNumber() * 10 + (row.enabled ? 1 : 0));
        const auto slider = fader(row.channel);
        slider->setEnabled(row.enabled);
        slider->invalidateCache();
        ASSERT_TRUE(slider->testAttribute(Qt::WA_OpaquePaintEvent));
        for (int pass = 0; pass < 2; ++pass) {
            const QImage image = render(*slider);
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x)
                    ASSERT_EQ(qAlpha(image.pixel(x, y)), 255) << x << "," << y << " pass " << pass;
            }
            for (int i = 0; i < 3; ++i) {
                if (slider->meter(i) != nullptr && slider->meter(i)->isShown())
                    setMeterLevel(*slider->meter(i), 127);
            }
        }
    }
}

TEST_F(StripFaderTest, TheKnobTakesTheTargetsColourWhereTheTargetSendsFromThisStrip)
{
    write(kMixColour.c_str(), KVariant("Red", 3));
    const struct {
        ZephraChInfo channel;
        uint8_t master;
        int32_t target;
        const char* knob;
    } rows[] = { { ZephraChInfo(ZephraChInfo::kInput, 0), 0, 2, "red" }, { ZephraChInfo(ZephraChInfo::kInput, 0), 0, 0, "wht" },
        { ZephraChInfo(ZephraChInfo::kMix, 0), 0, 2, "wht" }, { ZephraChInfo(ZephraChInfo::kStereo, 0), 1, 2, "red" } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.knob);
        write(kTarget, KVariant(row.target));
        const auto slider = fader(row.channel, row.master);
        slider->setParameterName(QString::fromStdString(kMixColour), 3, false);
        slider->updateKnobColour();
        EXPECT_EQ(QString::fromLatin1(slider->knobFace().background),
            QStringLiteral(":/Editor/ChStrip/Slider/Knobs/slider_knob_") + QLatin1String(row.knob));
    }
}

// The knob at the bottom of the travel: lit on a working fader, faded (not gone) where the fader cannot
// move its level: a disabled fader, or a strip whose channel is not a valid one.
TEST_F(StripFaderTest, AFaderThatCannotMoveIsDrawnFadedNotLeftOut)
{
    const struct {
        ZephraChInfo channel;
        bool enabled;
        bool faded;
    } rows[] = { { ZephraChInfo(ZephraChInfo::kInput, 0), true, false }, { ZephraChInfo(ZephraChInfo::kInput, 0), false, true },
        { ZephraChInfo(ZephraChInfo::kNone, -1), true, true }, { ZephraChInfo(ZephraChInfo::kInput, -1), true, true } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.channel.getKind() * 1000 + row.channel.getNumber());
        const auto slider = fader(row.channel);
        slider->setEnabled(row.enabled);
        slider->invalidateCache();
        const QImage image = render(*slider);
        // The knob's 29 x 18 column at x 10, resting at the bottom.
        int brightest = 0;
        for (int y = image.height() - 18; y < image.height(); ++y) {
            for (int x = 10; x < 39; ++x)
                brightest = std::max(brightest, QColor(image.pixel(x, y)).lightness());
        }
        if (row.faded) {
            EXPECT_GT(brightest, 60) << "the knob is drawn";
            EXPECT_LT(brightest, 150) << "at the faded opacity";
        } else {
            EXPECT_GT(brightest, 200);
        }
    }
}

// The name along the fader: the channel's own name, and for the monitor, which has no name of its
// own in the model, the channel's title; a channel whose name is empty writes nothing.
TEST_F(StripFaderTest, TheFaderWritesItsChannelsNameAndTheMonitorsTitle)
{
    write(kName, KVariant("", 0));
    const struct {
        ZephraChInfo channel;
        bool written;
    } rows[] = { { ZephraChInfo(ZephraChInfo::kInput, 0), false }, { ZephraChInfo(ZephraChInfo::kMonitor, 0), true } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.channel.getKind());
        const auto slider = fader(row.channel);
        const QImage image = render(*slider);
        // The name's band, 28 to 46 pixels from the left, above the knob's rest.
        int bright = 0;
        for (int y = 0; y < image.height() - 19; ++y) {
            for (int x = 28; x < 46; ++x)
                bright += QColor(image.pixel(x, y)).lightness() > 180 ? 1 : 0;
        }
        if (row.written)
            EXPECT_GT(bright, 20);
        else
            EXPECT_EQ(bright, 0);
    }
}

} // namespace
} // namespace EditorTest
