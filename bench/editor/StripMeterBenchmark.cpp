// One 50 ms meter pass over the 24 strip faders in view: every fader asks for the repaint of its
// changed meters, which draws them. Its floor draws the same meters' clipped bar pixmaps alone.
#include <benchmark/benchmark.h>

#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCore/ZephraMeterPool.h"
#include "editor/Widget_EditorChStripMeter.h"
#include "editor/Widget_EditorChStripSlider.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <memory>
#include <vector>

namespace {

using ZEPHRA::Widget_EditorChStripMeter;
using ZEPHRA::Widget_EditorChStripSlider;
using ZEPHRA::ZephraChInfo;
using ZEPHRA::ZephraMeterPool;

// Times a meter update over a page of faders, and beside it a plain painter drawing the same bars
// into an image. StripPage builds the faders, binds each mono meter to a place in the meter pool
// and paints everything once before timing. The first benchmark writes new levels into the shared
// pool with the clock stopped and then asks each fader to update. The floor leaves the pool alone
// and works out the bar height from the level itself.
constexpr int kStrips = 24;
// Faders are 50 wide, so a pitch of 52 leaves a gap of 2 between neighbours, and the host is 24 *
// 52 = 1248 wide.
constexpr int kPitch = 52;
constexpr int32_t kPointSetting = 2;

QApplication& application()
{
    static int argc = 1;
    static char name[] = "bench_editor_meters";
    static char* argv[] = { name, nullptr };
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Held by pointer and not deleted, so no QApplication destructor runs among the static
    // destructors at exit.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Inputs 1-16, mixes 1-6 and both FX buses: channels every mixer type has.
ZephraChInfo stripChannel(int strip)
{
    // Numbers restart at 0 in each range: strip 15 is input 15, strip 16 is mix 0 and strip 22 is
    // FX bus 0.
    if (strip < 16)
        return ZephraChInfo(ZephraChInfo::kInput, strip);
    if (strip < 22)
        return ZephraChInfo(ZephraChInfo::kMix, strip - 16);
    return ZephraChInfo(ZephraChInfo::kFxBus, strip - 22);
}

// The strips of one page in view, their mono meters reading a meter point the pool has.
struct StripPage {
    QWidget host;
    std::vector<Widget_EditorChStripSlider*> faders;

    StripPage()
    {
        host.resize(kStrips * kPitch, 164);
        for (int strip = 0; strip < kStrips; ++strip) {
            const ZephraChInfo channel = stripChannel(strip);
            auto* fader = new Widget_EditorChStripSlider(&host, channel, 0);
            fader->setGeometry(strip * kPitch, 0, 50, 164);
            // The steps depend on each other: the channel kind gives the group, channel and group
            // give the point, and group and point together give the pool index that
            // setMeterPoint() takes.
            const int32_t group = Widget_EditorChStripSlider::meterGroupOf(channel.getKind());
            const int32_t point = Widget_EditorChStripSlider::meterPointOf(channel, group, true, kPointSetting);
            Widget_EditorChStripMeter* meter = fader->meter(Widget_EditorChStripSlider::kMonoMeter);
            meter->setMeterPoint(group, point, ZephraMeterPool::getMeterIndex(group, point), channel.getNumber());
            meter->setShown(true);
            faders.push_back(fader);
        }
        host.show();
        QApplication::processEvents();
        // repaint() draws at once instead of queueing, so the first full drawing of each fader is
        // over before a benchmark starts its clock.
        for (Widget_EditorChStripSlider* fader : faders)
            fader->repaint();
    }
};

// Every strip's level moves, as it does on a running console.
void moveLevels(const std::vector<Widget_EditorChStripSlider*>& faders, uint8_t level)
{
    ZephraMeterPool& pool = ZephraMeterPool::getInstance();
    pool.resetLevels();
    for (Widget_EditorChStripSlider* fader : faders) {
        // The meter's own accessor says where to write, so the new level lands in the block and
        // position that this meter was bound to.
        const auto& source = fader->meter(Widget_EditorChStripSlider::kMonoMeter)->accessor();
        pool.setMeterValue(static_cast<uint32_t>(source.blockIndex()), static_cast<uint32_t>(source.position()),
            level, false);
    }
}

void BM_StripMeterPass(benchmark::State& state)
{
    application();
    StripPage page;
    uint8_t level = 100;
    for (auto _ : state) {
        state.PauseTiming();
        // The level starts at 100, so the first pass writes 120, the next 100 and so on. A
        // repeated level would leave no changed meter to update.
        level = level == 100 ? 120 : 100;
        moveLevels(page.faders, level);
        state.ResumeTiming();
        for (Widget_EditorChStripSlider* fader : page.faders)
            fader->updateMeterRegion();
    }
}
BENCHMARK(BM_StripMeterPass);

void BM_StripMeterPassFloor(benchmark::State& state)
{
    application();
    StripPage page;
    QImage image(page.host.size(), QImage::Format_ARGB32_Premultiplied);
    uint8_t level = 100;
    for (auto _ : state) {
        level = level == 100 ? 120 : 100;
        // Multiplying before dividing keeps the integer result useful: a height of 24 gives 131 *
        // 24 / 49 = 64, while 24 / 49 on its own would be 0. A height of 49 gives the full 131.
        const int lit = 131 * ZEPHRA::meterHeightOf(level) / 49;
        QPainter painter(&image);
        for (Widget_EditorChStripSlider* fader : page.faders) {
            const Widget_EditorChStripMeter* meter = fader->meter(Widget_EditorChStripSlider::kMonoMeter);
            // The image covers the host, so the meter's rectangle is shifted by its fader's
            // position to reach host coordinates.
            const QRect bar = meter->geometry().translated(fader->pos()).adjusted(0, 6, 0, 0);
            // QRect::bottom() is the last row inside the rectangle, hence the + 1: with bottom 163
            // and 64 lit rows the clip starts at 100 and covers rows 100 to 163. Each call
            // replaces the clip of the fader before.
            painter.setClipRect(QRect(bar.left(), bar.bottom() - lit + 1, bar.width(), lit));
            // The pixmap is placed at the top of the bar and not at the top of the clip, so a
            // lower level uncovers only its lower rows.
            painter.drawPixmap(bar.topLeft(), *meter->barPixmap());
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_StripMeterPassFloor);

} // namespace
