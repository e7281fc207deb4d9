// One CH VIEW-style paint of the EQ thumbnail (recompute and draw, no cache: the blinking one
// repaints every 100 ms) beside its floor: the same polygon, computed once, drawn with drawPath
// plus the three scale-line images. And one meter-only repaint of the compressor thumbnail (the
// channel bar's meter tick) beside a bare drawing of its two meter layers. One CH VIEW-style
// paint of the input thumbnail (uncached, as when it blinks) beside the same arc background,
// drawArc and drawText; one gain-finder repaint beside two bare drawPixmaps.
#include <benchmark/benchmark.h>

#include "FakeModel.h"

#include "UI/GUISystem/gui_PAWidget.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "ZephraGUI/Artwork/ArtworkResource.h"
#include "ZephraGUI/Common/widget_ModuleThumbComp.h"
#include "ZephraGUI/Common/widget_GainFinder.h"
#include "ZephraGUI/Common/widget_ModuleThumbEQ.h"
#include "ZephraGUI/Common/widget_ModuleThumbInput.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <string>

namespace {

// Used both for the addresses put into the fake model and for the substitution in ChannelHost. The
// two must agree, or the thumbnails would look up parameters that were never added.
const std::string kChannel = "/Mixing/InputChannel:0";
const char* const kScaleLines = ":/ModuleThumb/EQ/EQ_bg_v";

// Keeps a platform already chosen in the environment and falls back to offscreen only when none is
// set, which must happen before QApplication is constructed. The application is created once and
// never deleted, whereas the artwork registration is called each time.
QApplication& application()
{
    static int argc = 1;
    static char name[] = "bench_Thumbs";
    static char* argv[] = { name, nullptr };
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    ZephraArtwork::registerArtwork();
    return *app;
}

// Binds "#SEL_CH" to one input channel, as the channel view does.
class ChannelHost : public UIWidgets::PAWidget {
public:
    bool evaluateParameterAddress(UIWidgets::PAWidget&, QString& parameter) override
    {
        // Replaces the placeholder in the caller's string, so "#SEL_CH/PEQ:0/On:0" becomes
        // "/Mixing/InputChannel:0/PEQ:0/On:0". An address without the placeholder stays as it is
        // and is accepted as well.
        parameter.replace(QLatin1String("#SEL_CH"), QString::fromStdString(kChannel));
        return true;
    }
};

// EQ on, a 15 dB bell at 1 kHz and a 6 dB high shelf at 8 kHz.
void fillModel(FakeCollection& model)
{
    // Both this prefix and the band names end in a slash, because the parts are joined without a
    // separator: "Band:0/" leads to "/Mixing/InputChannel:0/PEQ:0/Bank:0/Band:0/Type:0".
    const std::string bank = kChannel + "/PEQ:0/Bank:0/";
    model.addParameter(kChannel + "/PEQ:0/On:0").value = KVariant(static_cast<int32_t>(1));
    const auto band = [&](const char* name, int32_t type, int32_t frequency, int32_t gain) {
        const std::string path = bank + name;
        model.addParameter(path + "Type:0").value = KVariant(type);
        model.addParameter(path + "Frequency:0").value = KVariant(frequency);
        model.addParameter(path + "Gain:0").value = KVariant(gain);
        model.addParameter(path + "Q:0").value = KVariant(static_cast<int32_t>(1));
    };
    band("Band:0/", 0, 1000, 15);
    band("BandH:0/", 1, 8000, 6);
}

// Calls paintContent directly, without Qt's paint event around it. The model is declared before
// the host and the host before the thumbnail, so each is destroyed after the one that uses it. The
// floor below and the other model-backed benchmarks keep the same order.
void BM_EQThumbChViewPaint(benchmark::State& state)
{
    application();
    FakeCollection model;
    fillModel(model);
    ChannelHost host;
    host.setModelCollection(&model, nullptr);
    ZEPHRA::Widget_ModuleThumbEQ thumb(&host);
    thumb.setThumbChInfo(ZEPHRA::ZephraChInfo(ZEPHRA::ZephraChInfo::kInput, 0));
    thumb.setThumbStyle(ZEPHRA::ThumbChView);
    QImage image(thumb.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        thumb.paintContent(painter);
        // Makes the pixels count as used, so the compiler cannot drop the drawing. constBits()
        // reads them without the detach that bits() may cause.
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_EQThumbChViewPaint);

void BM_EQThumbChViewPaintFloor(benchmark::State& state)
{
    application();
    FakeCollection model;
    fillModel(model);
    ChannelHost host;
    host.setModelCollection(&model, nullptr);
    ZEPHRA::Widget_ModuleThumbEQ thumb(&host);
    thumb.setThumbChInfo(ZEPHRA::ZephraChInfo(ZEPHRA::ZephraChInfo::kInput, 0));
    // The curve is computed once, ahead of the loop, and the returned count tells curvePolygon how
    // many points of the position and sum arrays to use. Only drawing is left to be timed.
    const size_t count = thumb.computeCurves();
    QPainterPath path;
    path.addPolygon(ZEPHRA::Widget_ModuleThumbEQ::curvePolygon(
        thumb.bandCurve().refinedPositions(), thumb.bandCurve().sum(), count));
    const QPixmap scaleLines = UIWidgets::ResourceCache::instance().pixmap(QString::fromLatin1(kScaleLines));
    // The outline is about 80 % opaque (205 of 255) and the fill further down 20 % (51 of 255), so
    // the scale lines under them show through.
    const QPen outline(QColor(105, 255, 0, 205), 2);
    QImage image(thumb.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        // The scale lines come first, so the curve is blended over them, and they are drawn before
        // antialiasing is switched on for the curve.
        for (int x : { 26, 53, 79 })
            painter.drawPixmap(x, 13, scaleLines);
        painter.setRenderHint(QPainter::Antialiasing, true);
        // Fill before outline: both are translucent, so swapping them would change the blended
        // colour along the inner half of the line.
        painter.fillPath(path, QColor(105, 255, 0, 51));
        painter.strokePath(path, outline);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_EQThumbChViewPaintFloor);

const char* const kKeyInBackground = ":/ModuleThumb/Comp/Comp_1_In_bg";
const char* const kGainReductionBackground = ":/ModuleThumb/Comp/Comp_1_GR_bg";

void BM_CompThumbMeterRepaint(benchmark::State& state)
{
    application();
    FakeCollection model;
    model.addParameter(kChannel + "/Comp:0/On:0").value = KVariant(static_cast<int32_t>(1));
    ChannelHost host;
    host.setModelCollection(&model, nullptr);
    ZEPHRA::Widget_ModuleThumbComp thumb(&host, ZEPHRA::ThumbChannelBar, 0);
    thumb.setThumbChInfo(ZEPHRA::ZephraChInfo(ZEPHRA::ZephraChInfo::kInput, 0));
    QImage image(thumb.size(), QImage::Format_ARGB32_Premultiplied);
    // Taken once before the loop, so working out the region is not part of the timed repaint.
    const QRegion meters = thumb.meterRegion();
    for (auto _ : state) {
        // The thumbnail's own paint of exactly its meter region, children left out.
        thumb.render(&image, QPoint(), meters, QWidget::RenderFlags());
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_CompThumbMeterRepaint);

void BM_CompThumbMeterRepaintFloor(benchmark::State& state)
{
    application();
    // Never painted. It supplies the size, so that the floor draws into an image as large as the
    // one of the measured thumbnail.
    ZEPHRA::Widget_ModuleThumbComp preload(nullptr, ZEPHRA::ThumbChannelBar, 0);
    UIWidgets::ResourceCache& resources = UIWidgets::ResourceCache::instance();
    // Both pixmaps are fetched before the loop, which leaves neither cache lookups nor image
    // decoding in the floor.
    const QPixmap keyIn = resources.pixmap(QString::fromLatin1(kKeyInBackground));
    const QPixmap gainReduction = resources.pixmap(QString::fromLatin1(kGainReductionBackground));
    QImage image(preload.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.drawPixmap(14, 33, keyIn);
        painter.drawPixmap(14, 43, gainReduction);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_CompThumbMeterRepaintFloor);

const char* const kArcBackground = ":/ModuleThumb/Input/input_arc_bg";

void BM_InputThumbChViewPaint(benchmark::State& state)
{
    application();
    FakeCollection model;
    // The floor draws the matching text "+12", so a change of this gain has to be carried over
    // there.
    model.addParameter(kChannel + "/Input:0/Gain:0").value = KVariant(static_cast<int32_t>(12));
    model.addParameter(kChannel + "/Input:0/Phase:0").value = KVariant(static_cast<int32_t>(1));
    ChannelHost host;
    host.setModelCollection(&model, nullptr);
    ZEPHRA::Widget_ModuleThumbInput_TROV thumb(&host, ZEPHRA::ThumbChView);
    thumb.setThumbStyle(ZEPHRA::ThumbChView);
    thumb.setThumbChInfo(ZEPHRA::ZephraChInfo(ZEPHRA::ZephraChInfo::kInput, 0));
    QImage image(thumb.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        thumb.paintContent(painter);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_InputThumbChViewPaint);

void BM_InputThumbChViewPaintFloor(benchmark::State& state)
{
    application();
    ZEPHRA::Widget_ModuleThumbInput_TROV preload(nullptr, ZEPHRA::ThumbChView);
    const QPixmap arc = UIWidgets::ResourceCache::instance().pixmap(QString::fromLatin1(kArcBackground));
    // Fetched ahead like the pixmap, so the loop times only the use of the font.
    const QFont font = UIWidgets::ResourceCache::instance().font(4);
    QImage image(preload.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.drawPixmap(20, 6, arc);
        painter.setRenderHint(QPainter::Antialiasing, true);
        // The line is centred on the arc's 44 pixel circle, so with a width of 8 the ring runs
        // from 36 to 52 pixels in diameter. Flat caps end it exactly at the given angles, where
        // other caps would reach beyond them.
        painter.setPen(QPen(QBrush(Qt::white), 8, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
        // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock. The arc
        // therefore starts at the top (90 degrees) and runs 40 degrees to the left.
        painter.drawArc(QRect(25, 13, 44, 44), 90 * 16, 40 * 16);
        // The hint stays set on the painter until it is cleared, so it is switched off again once
        // the arc is done.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setFont(font);
        painter.drawText(QRect(32, 28, 30, 14), Qt::AlignCenter, QStringLiteral("+12"));
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_InputThumbChViewPaintFloor);

void BM_GainFinderRepaint(benchmark::State& state)
{
    application();
    ZEPHRA::Widget_GainFinder finder(nullptr, 1);
    QImage image(finder.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // An empty source region means the whole widget. The empty flags replace Qt's default, so
        // neither the window background nor child widgets are drawn.
        finder.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_GainFinderRepaint);

void BM_GainFinderRepaintFloor(benchmark::State& state)
{
    application();
    ZEPHRA::Widget_GainFinder preload(nullptr, 1);
    UIWidgets::ResourceCache& resources = UIWidgets::ResourceCache::instance();
    const QPixmap background = resources.pixmap(QStringLiteral(":/SelChView/Input/ipt_meter_bg"));
    const QPixmap segment = resources.pixmap(QStringLiteral(":/SelChView/Input/ipt_meter_green"));
    QImage image(preload.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.drawPixmap(0, 0, background);
        // Drawn second because it lies on top of the background.
        painter.drawPixmap(20, 0, segment);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_GainFinderRepaintFloor);

} // namespace
