/*
 * Drives the meter service view against a fake parameter model and the shared meter pool, and
 * checks paging, scrolling, metering points and painted pixels. The fixture registers the
 * parameters, builds the view and leaves opening it to each test. A test changes a model value and
 * then sends the notification itself, which is how the view learns of the write. Levels take
 * another path: they go into the pool and show up when a block is grabbed. The later tests call
 * the strip painting functions directly, so pictures, repaint areas and colours can be compared
 * without the pool.
 */
#include "ServiceViewFixture.h"

#include "ModelFramework/ModelResult.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCore/ZephraMeterPool.h"
#include "ZephraGUI/Common/widget_ScrollBar.h"
#include "ZephraGUI/Service/util_MeterStrips.h"
#include "ZephraGUI/Service/view_ServiceMeter.h"

#include <QImage>
#include <QPainter>
#include <QRegion>

#include <memory>

using ZEPHRA::View_ServiceMeter;
using ZEPHRA::ZephraChInfo;
using ZEPHRA::ZephraMeterPool;
namespace MeterScreen = ZEPHRA::MeterScreen;

namespace {

// Holds the zoom page as a number: 2 is x9, 1 is x3 and 0 is x1, so zooming in counts down.
const char* const kPage = "/ConsoleStatus/GUI:0/View_ServiceMeter:0/Tab:0/Page:0";
const char* const kSelected = "/ConsoleSetup/Common:0/SelectedCH:0";
// Both metering points are stored as menu values, not as point numbers. Input value 2 gives point
// 20, and output value 0 gives point 4.
const char* const kInputPoint = "/Setup/Meter:0/Input:0/Point:0";
const char* const kOutputPoint = "/Setup/Meter:0/Output:0/Point:0";
const char* const kInputFader = "/Mixing/InputChannel:0/Fader:0/Level:0";
const QRect kScreen(0, 46, 800, 434);

class ServiceMeterTest : public ServiceTest::ServiceViewFixture {
protected:
    // The base fixture comes first because the model and the screen belong to it. The parameters
    // and both menu values are in place before the view is constructed.
    void SetUp() override
    {
        ServiceViewFixture::SetUp();
        m_page = &m_model.addParameter(kPage);
        m_selected = &m_model.addParameter(kSelected);
        m_input = &m_model.addParameter(kInputPoint);
        m_output = &m_model.addParameter(kOutputPoint);
        m_input->value = KVariant(int32_t { 2 });
        m_output->value = KVariant(int32_t { 2 });
        // The pool is a singleton, so levels written by one test would still be there in the next.
        // It is cleared here and again in TearDown.
        ZephraMeterPool::getInstance().resetLevels();
        m_view = std::make_unique<View_ServiceMeter>(&m_info, &m_screen.screen());
    }
    void TearDown() override
    {
        // The view goes first, while the model and screen it was built on still exist.
        m_view.reset();
        ZephraMeterPool::getInstance().resetLevels();
        ServiceViewFixture::TearDown();
    }
    // What the model tells the view after a write.
    static void changed(FakeModelData& data) { data.notify(ModelFramework::kReasonValueChanged); }
    // A failed ASSERT in a void helper leaves the helper, not the calling test, so the test body
    // runs on after a failed open. The same holds for pressBlock and showPage.
    void open(const QVariantMap& properties = {}) { ASSERT_EQ(m_view->open(kScreen, properties), 0); }
    int32_t offset() const { return m_view->scrollArea()->offsetValue(); }
    void pressBlock(int32_t page, int32_t index)
    {
        UIWidgets::PAButton* block = m_view->block(page, index);
        ASSERT_NE(block, nullptr);
        // The point is relative to the block and must lie inside it, at the narrowest zoom too.
        // The notification that follows carries the page value the click has written.
        QTest::mouseClick(block, Qt::LeftButton, Qt::NoModifier, QPoint(40, 120));
        changed(*m_page);
    }
    void select(const ZephraChInfo& channel)
    {
        m_selected->value = KVariant(static_cast<int32_t>(channel.toId()));
        changed(*m_selected);
    }
    void showPage(int32_t page)
    {
        m_page->value = KVariant(page);
        changed(*m_page);
        ASSERT_EQ(m_view->currentPage(), page);
    }
    // The painted block background of a block on the shown page.
    QImage paintedBlock(int32_t index) const
    {
        // Finds the background by tag, the first block tag plus the index. Grabbing renders it at
        // once, so no timer has to fire before new levels can be seen. A missing block or
        // background gives a null image.
        UIWidgets::PAButton* block = m_view->block(m_view->currentPage(), index);
        auto* background
            = block != nullptr ? block->findChildByTag(MeterScreen::kFirstBlockTag + index, -1) : nullptr;
        return background != nullptr ? background->grab().toImage() : QImage();
    }
    static QImage image(const char* path)
    {
        return UIWidgets::ResourceCache::instance().pixmap(QLatin1String(path)).toImage();
    }
    // A point where the lit and the unlit lamp differ.
    static QPoint differing(const QImage& lit, const QImage& unlit)
    {
        // Scans row by row and returns the first hit. The bounds come from the lit image, so the
        // unlit one must be at least as large. Identical images give (-1, -1), which callers have
        // to rule out before reading a pixel.
        for (int y = 0; y < lit.height(); ++y) {
            for (int x = 0; x < lit.width(); ++x) {
                if (lit.pixel(x, y) != unlit.pixel(x, y))
                    return QPoint(x, y);
            }
        }
        return QPoint(-1, -1);
    }

    UIWidgets::ViewInfo m_info { "LayerService", "View_ServiceMeter" };
    FakeModelData* m_page = nullptr;
    FakeModelData* m_selected = nullptr;
    FakeModelData* m_input = nullptr;
    FakeModelData* m_output = nullptr;
    // Declared last, so it is also destroyed before the other members if TearDown has not released
    // it.
    std::unique_ptr<View_ServiceMeter> m_view;
};

TEST_F(ServiceMeterTest, TheFirstOpeningShowsAllBlocksOnTheNineFoldPage)
{
    EXPECT_EQ(m_page->value.toInt(), 2);
    // Empties the list so that it reports just the images asked for from here on. The grab after
    // opening forces a paint, which brings in images that are fetched while painting.
    UIWidgets::ResourceCache::instance().clearMissingPaths();
    open();
    (void)m_view->grab();
    EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
        << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(m_view->currentPage(), MeterScreen::PageX9);
    // Left edges of the seven blocks. The loop below runs to kBlockCount and indexes this array,
    // so both must change together.
    const int32_t xs[] = { 66, 176, 286, 420, 482, 592, 642 };
    for (int32_t index = 0; index < MeterScreen::kBlockCount; ++index) {
        UIWidgets::PAButton* block = m_view->block(MeterScreen::PageX9, index);
        ASSERT_NE(block, nullptr) << index;
        EXPECT_EQ(block->x(), xs[index]) << index;
        // The tags run from 116 to 122. The same numbers identify a block in centreBlock() and in
        // the "_Block" property, so index 4 is 120.
        EXPECT_EQ(block->tag(), 116 + index);
    }
    EXPECT_FALSE(m_view->scrollBar()->isVisible());
    // The visible width is 800 less 16 on either side, which is 768. Scroll offsets in the other
    // tests are multiples of this width.
    EXPECT_EQ(m_view->scrollArea()->geometry(), QRect(16, 90, 768, 256));
    QString title;
    ASSERT_EQ(m_view->title(title), 0);
    EXPECT_EQ(title, QStringLiteral("METER x9"));
    EXPECT_TRUE(m_view->isRepainting());
    // The cast makes the lookup of close() start at View, whose version returns a status code.
    EXPECT_EQ(static_cast<UIWidgets::View&>(*m_view).close(), 0);
    EXPECT_FALSE(m_view->isRepainting());
}

TEST_F(ServiceMeterTest, PressingABlockZoomsInOntoIt)
{
    // Follows block index 4 through the zoom levels. On x3 one screen holds a third of the page,
    // so the block needs an offset of 768. On x1 each step of 768 is one block, so it needs 4 *
    // 768 = 3072.
    open();
    pressBlock(MeterScreen::PageX9, 4);
    EXPECT_EQ(m_page->value.toInt(), 1);
    ASSERT_EQ(m_view->currentPage(), MeterScreen::PageX3);
    // The mixes in the middle third.
    EXPECT_EQ(offset(), 768);
    EXPECT_EQ(m_view->centreBlock(), 120);
    EXPECT_TRUE(m_view->scrollBar()->isVisible());
    pressBlock(MeterScreen::PageX3, 4);
    ASSERT_EQ(m_view->currentPage(), MeterScreen::PageX1);
    EXPECT_EQ(offset(), 4 * 768);
    // x1 is as far as it goes.
    pressBlock(MeterScreen::PageX1, 4);
    EXPECT_EQ(m_page->value.toInt(), 0);
    QVariantMap bookmark;
    ASSERT_EQ(m_view->bookmarkProperties(bookmark), 0);
    EXPECT_EQ(bookmark.value(QStringLiteral("_TabPage")).toInt(), 0);
    EXPECT_EQ(bookmark.value(QStringLiteral("_Block")).toInt(), 120);
}

TEST_F(ServiceMeterTest, TheOpenParametersAndTheRememberedBlockChooseWhatShows)
{
    // Block 117 is index 1, hence an offset of 1 * 768 on x1.
    open(parameters({ { "_TabPage", 0 }, { "_Block", 117 } }));
    ASSERT_EQ(m_view->currentPage(), MeterScreen::PageX1);
    EXPECT_EQ(offset(), 768);
    // The seventh block lies beyond the scrolled range.
    EXPECT_EQ(m_view->pageWidget(MeterScreen::PageX1)->width(), 4608);
    // The effect buses centred on x1 come back after a visit to x9.
    m_view->scrollArea()->setOffsetValue(3 * 768);
    showPage(MeterScreen::PageX9);
    showPage(MeterScreen::PageX1);
    EXPECT_EQ(offset(), 3 * 768);
    QString title;
    ASSERT_EQ(m_view->title(title), 0);
    EXPECT_EQ(title, QStringLiteral("METER x1"));
}

TEST_F(ServiceMeterTest, TheShownBlocksFollowTheSelectedChannel)
{
    open(parameters({ { "_TabPage", 0 } }));
    // On x1 this channel belongs to block index 1, one screen in. On x3 the same block sits in the
    // first third, which is why the offset expected below is 0.
    select(ZephraChInfo(3, 11));
    EXPECT_EQ(offset(), 768);
    showPage(MeterScreen::PageX3);
    // Goes through another channel first, so that writing 3, 11 again really changes the stored
    // value.
    select(ZephraChInfo(3, 3));
    select(ZephraChInfo(3, 11));
    EXPECT_EQ(offset(), 0);
    select(ZephraChInfo(9, 2));
    EXPECT_EQ(offset(), 768);
    // x9 shows everything and does not scroll.
    showPage(MeterScreen::PageX9);
    select(ZephraChInfo(3, 11));
    EXPECT_EQ(offset(), 0);
}

TEST_F(ServiceMeterTest, TheMeteringPointsFollowTheModel)
{
    open();
    // SetUp stored menu value 2 for the input, which stands for point 20.
    EXPECT_EQ(m_view->inputPoint(), 20);
    m_output->value = KVariant(int32_t { 0 });
    changed(*m_output);
    EXPECT_EQ(m_view->outputPoint(), 4);
    EXPECT_EQ(m_view->findChild<UIWidgets::PAButton*>(QStringLiteral("MeteringPoint-Output"))->text(),
        QStringLiteral("PRE EQ"));
    // Mixes show the chosen point, the effect buses their pre-fader point instead of PRE EQ.
    EXPECT_EQ(MeterScreen::meterPointOf(MeterScreen::GroupMix, 4, 20, 4), 4);
    // The third argument is the input point and the fourth the output point. A mix returns the
    // fourth and an input the third, while the effect bus turns output point 4 into 19.
    EXPECT_EQ(MeterScreen::meterPointOf(MeterScreen::GroupFxBus, 3, 20, 4), 19);
    EXPECT_EQ(MeterScreen::meterPointOf(MeterScreen::GroupInput, 0, 2, 4), 2);
    // An unknown menu value changes nothing.
    m_input->value = KVariant(int32_t { 3 });
    changed(*m_input);
    EXPECT_EQ(m_view->inputPoint(), 20);
    // The opposite direction: choosing a menu entry writes the model. No notification is sent
    // afterwards, so the view's own point is not checked here.
    m_view->selectedInput(0);
    EXPECT_EQ(m_input->value.toInt(), 0);
}

TEST_F(ServiceMeterTest, TheLampsLightFromThePoolBytes)
{
    open();
    const MeterScreen::Strip& first = MeterScreen::strips(MeterScreen::PageX9, 0)[0];
    const MeterScreen::Strip& second = MeterScreen::strips(MeterScreen::PageX9, 0)[1];
    const QImage overLit = image(":/Service/Meter/meter_x9_over_on");
    const QImage overUnlit = image(":/Service/Meter/meter_x9_over_base");
    const QImage sigmaLit = image(":/Service/Meter/meter_x9_sigma_on");
    const QImage sigmaUnlit = image(":/Service/Meter/meter_x9_sigma_base");
    // Lamp images may share most of their pixels, so the test looks for one that tells lit from
    // unlit. That offset is later added to the lamp's corner within the block.
    const QPoint overAt = differing(overLit, overUnlit);
    const QPoint sigmaAt = differing(sigmaLit, sigmaUnlit);
    // Without a differing pixel the lookups below would read outside the image.
    ASSERT_GE(overAt.x(), 0);
    ASSERT_GE(sigmaAt.x(), 0);
    const QRgb overOn = overLit.pixel(overAt);
    const QRgb overOff = overUnlit.pixel(overAt);
    const QRgb sigmaOn = sigmaLit.pixel(sigmaAt);
    const QRgb sigmaOff = sigmaUnlit.pixel(sigmaAt);

    QImage painted = paintedBlock(0);
    EXPECT_EQ(painted.pixel(first.over.topLeft() + overAt), overOff);
    EXPECT_EQ(painted.pixel(second.sigma.topLeft() + sigmaAt), sigmaOff);

    ZephraMeterPool& pool = ZephraMeterPool::getInstance();
    // Point 20 is the input point on show and point 2 is another one. The second argument of
    // setMeterValue picks the channel, so the first strip gets its level at the shown point and
    // the second strip at the hidden one.
    const auto shown = static_cast<uint32_t>(ZephraMeterPool::getMeterIndex(0, 20));
    const auto preHpf = static_cast<uint32_t>(ZephraMeterPool::getMeterIndex(0, 2));
    ASSERT_EQ(pool.setMeterValue(shown, 0, 127, false), 0);
    ASSERT_EQ(pool.setMeterValue(preHpf, 1, 127, false), 0);
    // The earlier image is a snapshot and does not follow the pool, so the block is grabbed again.
    painted = paintedBlock(0);
    EXPECT_EQ(painted.pixel(first.over.topLeft() + overAt), overOn);
    // Full scale on a point not shown lights only the sigma lamp.
    EXPECT_EQ(painted.pixel(second.sigma.topLeft() + sigmaAt), sigmaOn);
    EXPECT_EQ(painted.pixel(second.over.topLeft() + overAt), overOff);
}

TEST_F(ServiceMeterTest, EveryByteValuePaintsInsideTheTables)
{
    open(parameters({ { "_TabPage", 0 } }));
    QImage image(64, 256, QImage::Format_ARGB32);
    const MeterScreen::PageImages images = MeterScreen::loadPageImages(MeterScreen::PageX1);
    MeterScreen::ChannelLook look;
    look.faderRead = true;
    // Sweeps the complete byte range on every page, mostly to run the table lookups at their ends.
    // The held peak runs against the level, as with 255 for level 0 and 55 for level 200, so it
    // falls on both sides of it. The modulo keeps the fader position within 0 to 155.
    for (int32_t page = 0; page < MeterScreen::PageCount; ++page) {
        for (int32_t value = 0; value < 256; ++value) {
            MeterScreen::StripLevels levels;
            levels.level = static_cast<uint8_t>(value);
            levels.held = static_cast<uint8_t>(255 - value);
            look.faderPosition = value % 156;
            QPainter painter(&image);
            for (const MeterScreen::Strip& strip : MeterScreen::strips(page, 2))
                MeterScreen::paintStrip(painter, page, strip, images, MeterScreen::pictureOf(strip, levels), &look);
        }
    }
    // Heights stop growing at 126, so larger bytes must give the same bar and not run past it.
    EXPECT_EQ(MeterScreen::barHeight(13, 255), MeterScreen::barHeight(13, 126));
    EXPECT_EQ(MeterScreen::barHeight(13, 0), 0);
    // The anchors of the level colours.
    EXPECT_EQ(MeterScreen::levelColour(0).rgb(), QColor(0x578622).rgb());
    EXPECT_EQ(MeterScreen::levelColour(65).rgb(), QColor(0x578622).rgb());
    EXPECT_EQ(MeterScreen::levelColour(106).rgb(), QColor(0xD29A0D).rgb());
    EXPECT_EQ(MeterScreen::levelColour(123).rgb(), QColor(0xD9570D).rgb());
    // Colours are clamped at 126 as well, even for an argument no byte can hold.
    EXPECT_EQ(MeterScreen::levelColour(400).rgb(), MeterScreen::levelColour(126).rgb());
}

// The timer repaints a strip where its picture changed. Between any two readings, every pixel
// that differs lies in the repainted rows and lamps, and readings that paint the same pixels (all
// levels below the first lit one, whatever the bytes) repaint nothing.
TEST_F(ServiceMeterTest, AReadingRepaintsOnlyThePixelsItChanged)
{
    // The values crowd around the colour anchors 65, 106 and 123 and the clamp at 126, where a
    // step of one may or may not alter the picture. Fourteen values give 196 ordered pairs for
    // each strip.
    const uint8_t levels[] = { 0, 20, 60, 65, 66, 67, 90, 105, 106, 122, 123, 126, 127, 200 };
    for (int32_t page : { MeterScreen::PageX1, MeterScreen::PageX9 }) {
        const MeterScreen::PageImages images = MeterScreen::loadPageImages(page);
        // A mono strip and the first half of a stereo pair.
        for (const MeterScreen::Strip* strip : { &MeterScreen::strips(page, 0)[0], &MeterScreen::strips(page, 2)[0] }) {
            const auto paint = [&](const MeterScreen::StripPicture& picture) {
                QImage painted(320, 256, QImage::Format_ARGB32);
                // A new QImage has undefined contents. Without the fill, pixels the strip leaves
                // untouched could differ between two paintings and be counted as changes.
                painted.fill(Qt::black);
                QPainter painter(&painted);
                MeterScreen::paintStrip(painter, page, *strip, images, picture, nullptr);
                return painted;
            };
            for (uint8_t before : levels) {
                for (uint8_t after : levels) {
                    SCOPED_TRACE(testing::Message()
                        << "page " << page << " x " << strip->x << " level " << int(before) << " to " << int(after));
                    // Held peaks as a console sends them: at the level, or one above it.
                    const MeterScreen::StripPicture from = MeterScreen::pictureOf(*strip, { before, before, false });
                    // The largest level is 200, so adding one cannot wrap the byte. The flag is
                    // set for 200 alone, which brings lamp changes into the comparison.
                    const MeterScreen::StripPicture to
                        = MeterScreen::pictureOf(*strip, { after, uint8_t(after + 1), after == 200 });
                    const QImage a = paint(from);
                    const QImage b = paint(to);
                    const QRegion repainted = MeterScreen::changedArea(*strip, from, to);
                    // Holds in both directions: equal pictures must paint equal pixels, and
                    // different pictures must differ visibly. The next check ties the repaint area
                    // to the same condition, so a reading without visible effect costs no repaint.
                    EXPECT_EQ(a == b, from == to);
                    EXPECT_EQ(repainted.isEmpty(), from == to);
                    int32_t outside = 0;
                    for (int y = 0; y < a.height(); ++y) {
                        for (int x = 0; x < a.width(); ++x) {
                            // Only changed pixels outside the area count. Unchanged pixels inside
                            // are fine, since whole rows and lamps are repainted. Counting them
                            // gives one failure per pair instead of one per pixel.
                            if (a.pixel(x, y) != b.pixel(x, y) && !repainted.contains(QPoint(x, y)))
                                ++outside;
                        }
                    }
                    EXPECT_EQ(outside, 0);
                }
            }
        }
    }
    // Levels that light nothing paint the same picture, whatever their bytes.
    const MeterScreen::Strip& strip = MeterScreen::strips(MeterScreen::PageX9, 0)[0];
    EXPECT_EQ(MeterScreen::pictureOf(strip, { 20, 60, false }), MeterScreen::pictureOf(strip, { 60, 20, false }));
}

TEST_F(ServiceMeterTest, TheFaderMarkerIsWideAndWhiteOnlyAtNominal)
{
    // Only the first input channel gets a fader parameter. That lets the end of the test use index
    // 5 as a channel without one.
    FakeModelData& fader = m_model.addParameter(kInputFader);
    fader.minimum = KVariant(int32_t { -32768 });
    fader.maximum = KVariant(int32_t { 1000 });
    fader.nominal = KVariant(int32_t { 0 });
    fader.hasNominal = true;
    fader.value = KVariant(int32_t { 0 });
    open(parameters({ { "_TabPage", 0 } }));
    ASSERT_TRUE(m_view->readFader(3, 0));
    // This pointer is used again after the second readFader call, so the look has to be updated in
    // place and not replaced.
    const MeterScreen::ChannelLook* look = m_view->channelLook(3, 0);
    ASSERT_NE(look, nullptr);
    EXPECT_TRUE(look->atNominal);
    const MeterScreen::Strip& strip = MeterScreen::strips(MeterScreen::PageX1, 0)[0];
    // Turns the position into a row, counting upwards from 227. Position 0 is row 227, 155 is row
    // 78, and 100 gives 14900 / 155 = 96 in whole numbers, so row 131.
    const int32_t y = 227 - look->faderPosition * 149 / 155;
    QImage painted = paintedBlock(0);
    // At nominal the marker is still white four rows above its black centre line.
    EXPECT_EQ(painted.pixel(strip.x + 2, y - 4), QColor(Qt::white).rgb());
    EXPECT_EQ(painted.pixel(strip.x + 2, y), QColor(Qt::black).rgb());

    fader.value = KVariant(int32_t { -1000 });
    ASSERT_TRUE(m_view->readFader(3, 0));
    EXPECT_FALSE(look->atNominal);
    const int32_t lower = 227 - look->faderPosition * 149 / 155;
    painted = paintedBlock(0);
    // Away from nominal the marker is grey two rows above the centre, and the row four above is no
    // longer white.
    EXPECT_EQ(painted.pixel(strip.x + 2, lower - 2), QColor(0xcccccc).rgb());
    EXPECT_NE(painted.pixel(strip.x + 2, lower - 4), QColor(Qt::white).rgb());
    // A channel without a fader parameter draws no marker.
    EXPECT_FALSE(m_view->readFader(3, 5));
    // Index 16 has no look at all, unlike a channel that merely lacks a fader, so callers must
    // check for null.
    EXPECT_EQ(m_view->channelLook(3, 16), nullptr);
}

} // namespace
