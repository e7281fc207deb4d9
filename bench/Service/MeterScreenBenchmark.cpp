// One repaint of the meter screen's x9 page: the seven block backgrounds and their 49 strips with
// levels and held peaks from the meter pool, channel colours, names and fader markers, into a
// 768 x 256 image. Beside it its floor: the same backgrounds and one drawPixmap of each strip's
// lit bar.
#include <benchmark/benchmark.h>

#include "OffscreenApplication.h"

#include "UI/GUISystem/gui_ResourceCache.h"
#include "ZephraCore/ZephraMeterPool.h"
#include "ZephraGUI/Service/util_MeterStrips.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <vector>

namespace {

namespace Meter = ZEPHRA::MeterScreen;

constexpr int32_t kBlockX[Meter::kBlockCount] = { 66, 176, 286, 420, 482, 592, 642 };
constexpr int32_t kPoint = 20;

// Holds what both benchmarks draw from, prepared outside the timing. The backgrounds are indexed
// by block, the looks by a running strip number that goes through the blocks in order, so a
// painting loop has to visit the strips in that same order to pair each with its own look.
struct Screen {
    Meter::PageImages images = Meter::loadPageImages(Meter::PageX9);
    std::vector<QPixmap> backgrounds;
    std::vector<Meter::ChannelLook> looks;
    QImage target { 768, 256, QImage::Format_ARGB32_Premultiplied };

    Screen()
    {
        for (int32_t block = 0; block < Meter::kBlockCount; ++block)
            backgrounds.push_back(
                UIWidgets::ResourceCache::instance().pixmap(Meter::blockBackground(Meter::PageX9, block)));
        ZEPHRA::ZephraMeterPool& pool = ZEPHRA::ZephraMeterPool::getInstance();
        int32_t strip = 0;
        for (int32_t block = 0; block < Meter::kBlockCount; ++block) {
            for (const Meter::Strip& each : Meter::strips(Meter::PageX9, block)) {
                // The repaint works out its point from the same arguments, so it reads the
                // positions filled here.
                const int32_t point = Meter::meterPointOf(each.meterGroup, block, kPoint, kPoint);
                const auto group = static_cast<uint32_t>(ZEPHRA::ZephraMeterPool::getMeterIndex(each.meterGroup, point));
                // Strip 0 gets level 60 and peak 80, strip 48 gets 108 and 128: the peak stays 20
                // above the level, and both fit in a uint8_t.
                const auto position = static_cast<uint32_t>(each.position);
                (void)pool.setMeterValue(group, position, static_cast<uint8_t>(60 + strip), false);
                (void)pool.setMeterValue(group, position, static_cast<uint8_t>(80 + strip), true);
                Meter::ChannelLook look;
                // The remainders keep hue and fader position in range while neighbouring strips
                // differ: strip 10 has hue 370 % 360 = 10, and strip 12 has fader position 156 %
                // 156 = 0.
                look.colour = QColor::fromHsv((strip * 37) % 360, 160, 220);
                look.name = QStringLiteral("ch %1").arg(strip + 1);
                look.faderRead = true;
                look.faderPosition = (strip * 13) % 156;
                look.atNominal = strip % 5 == 0;
                looks.push_back(look);
                ++strip;
            }
        }
    }
};

Screen& screen()
{
    // Pixmaps need a running GUI application, so this comes before the static Screen, whose
    // constructor loads them. Later calls reuse the Screen already filled.
    offscreenApplication();
    static Screen shared;
    return shared;
}

void meterScreenRepaint(benchmark::State& state)
{
    Screen& s = screen();
    for (auto _ : state) {
        QPainter painter(&s.target);
        // Starts at 0 again on every repaint, because the looks hold one entry for each strip of a
        // single page.
        size_t strip = 0;
        for (int32_t block = 0; block < Meter::kBlockCount; ++block) {
            painter.save();
            // Moves the origin to the block's left edge; restore() drops the shift, which would
            // otherwise add up from block to block.
            painter.translate(kBlockX[block], 0);
            painter.drawPixmap(0, 0, s.backgrounds[static_cast<size_t>(block)]);
            for (const Meter::Strip& each : Meter::strips(Meter::PageX9, block)) {
                const int32_t point = Meter::meterPointOf(each.meterGroup, block, kPoint, kPoint);
                Meter::paintStrip(painter, Meter::PageX9, each, s.images,
                    Meter::pictureOf(each, Meter::readLevels(each, point)), &s.looks[strip++]);
            }
            painter.restore();
        }
        benchmark::DoNotOptimize(s.target.constBits());
    }
}
BENCHMARK(meterScreenRepaint);

// Reads no levels and draws no peaks, names or markers. Without a translation, each strip's x is
// added to its block's by hand.
void meterScreenRepaintFloor(benchmark::State& state)
{
    Screen& s = screen();
    for (auto _ : state) {
        QPainter painter(&s.target);
        for (int32_t block = 0; block < Meter::kBlockCount; ++block) {
            painter.drawPixmap(kBlockX[block], 0, s.backgrounds[static_cast<size_t>(block)]);
            for (const Meter::Strip& each : Meter::strips(Meter::PageX9, block))
                painter.drawPixmap(kBlockX[block] + each.x, Meter::kBarTop, s.images.barLit[each.mono ? 0 : 1]);
        }
        benchmark::DoNotOptimize(s.target.constBits());
    }
}
BENCHMARK(meterScreenRepaintFloor);

} // namespace
