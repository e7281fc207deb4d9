// A bank change of the strip row: 24 shown strips handed another 24 of the same channels in
// the opposite order, so every strip moves and none is built. Its floor moves and shows the same
// 24 widgets alone.
#include <benchmark/benchmark.h>

#include "ZephraCore/ZephraChInfo.h"
#include "editor/Widget_EditorChStrip.h"
#include "editor/Widget_EditorChStripUnit.h"

#include <QApplication>

#include <algorithm>
#include <vector>

namespace {

using ZEPHRA::ChStripEntry;
using ZEPHRA::Widget_EditorChStrip;
using ZEPHRA::Widget_EditorChStripUnit;
using ZEPHRA::ZephraChInfo;

// Times how long an already populated strip unit takes to accept the same strips in reverse order,
// and beside it the bare geometry and visibility calls. Both benchmarks call application() first,
// because Qt widgets need a QApplication, and then build a StripRow that has shown both orders
// once before timing starts. Each pass flips a bool, so it asks for the order that the pass before
// did not leave behind.
constexpr int kStrips = 24;

QApplication& application()
{
    // QApplication keeps a reference to argc and uses argv for its whole life, so all three are
    // static rather than locals of this call.
    static int argc = 1;
    static char name[] = "bench_editor_bank_change";
    static char* argv[] = { name, nullptr };
    // A platform already chosen in the environment wins. The default has to be set before the
    // constructor below, which reads it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Inputs 1-16, mixes 1-6 and both FX buses: channels every mixer type has.
std::vector<ChStripEntry> bank()
{
    std::vector<ChStripEntry> entries;
    for (int strip = 0; strip < kStrips; ++strip) {
        // Each range restarts its channel number at 0: strip 16 becomes mix 0, strip 22 FX bus 0
        // and strip 23 FX bus 1.
        const ZephraChInfo channel = strip < 16 ? ZephraChInfo(ZephraChInfo::kInput, strip)
            : strip < 22                        ? ZephraChInfo(ZephraChInfo::kMix, strip - 16)
                                                : ZephraChInfo(ZephraChInfo::kFxBus, strip - 22);
        entries.push_back(ChStripEntry { channel, static_cast<uint8_t>('a' + strip) });
    }
    return entries;
}

struct StripRow {
    Widget_EditorChStripUnit unit { nullptr, true };
    std::vector<ChStripEntry> first = bank();
    std::vector<ChStripEntry> second;

    StripRow()
    {
        second = first;
        std::reverse(second.begin(), second.end());
        unit.resize(861, 302);
        unit.show();
        unit.setStrips(first);
        // The reversed order is set last, which matches flip starting as false: the first timed
        // pass sets `first` and is already a real change.
        unit.setStrips(second);
        QApplication::processEvents();
    }
};

void BM_StripBankChange(benchmark::State& state)
{
    application();
    StripRow row;
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        benchmark::DoNotOptimize(row.unit.setStrips(flip ? row.first : row.second));
    }
}
BENCHMARK(BM_StripBankChange);

void BM_StripBankChangeFloor(benchmark::State& state)
{
    application();
    StripRow row;
    // A local copy of the pointers, so an index keeps naming the same widget while the widgets
    // change places.
    std::vector<Widget_EditorChStrip*> strips = row.unit.strips();
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        for (int i = 0; i < kStrips; ++i) {
            // With flip set, slot 0 takes widget 23 and slot 23 takes widget 0; without it, each
            // widget returns to its own slot.
            const int at = flip ? kStrips - 1 - i : i;
            Widget_EditorChStrip* strip = strips[static_cast<size_t>(at)];
            strip->setGeometry(row.unit.stripX(i), 0, 50, 292);
            // Calling show() on a visible widget does nothing, so it is hidden first to make the
            // show count.
            strip->hide();
            strip->show();
        }
    }
}
BENCHMARK(BM_StripBankChangeFloor);

} // namespace
