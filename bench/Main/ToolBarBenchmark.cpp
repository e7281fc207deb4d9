// One repaint of the tool bar's "Meter" button with every channel group lit (the 60 ms tick)
// beside its floor: the same image rows drawn with bare drawPixmap calls.
#include <benchmark/benchmark.h>

#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCore/ZephraMeterPool.h"
#include "ZephraGUI/Artwork/ArtworkResource.h"
#include "ZephraGUI/Main/view_ToolBar.h"
#include "ZephraGUI/Main/view_ToolBarLayout.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <vector>

namespace {

using namespace ZEPHRA::ToolBarLayout;

// Qt keeps the reference to argc and the argv pointers for as long as the application lives, so
// they are static. The QApplication is made on the first call and never deleted; later calls
// return the same one.
QApplication& application()
{
    static int argc = 1;
    static char name[] = "bench_Main";
    static char* argv[] = { name, nullptr };
    // This has to come before the QApplication is constructed, which reads the variable; a
    // platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    ZephraArtwork::registerArtwork();
    return *app;
}

// Every position of every block the bar reads at its default points, half way up.
void lightEveryGroup(const ZEPHRA::View_ToolBar& bar)
{
    ZEPHRA::ZephraMeterPool& pool = ZEPHRA::ZephraMeterPool::getInstance();
    for (int32_t group = 0; group < kMeterGroupCount; ++group) {
        const auto block = static_cast<uint32_t>(bar.meterBlock(group));
        for (uint32_t position = 0; position < bar.meterPositions(group).size(); ++position)
            pool.setMeterValue(block, position, 100, false);
    }
}

void BM_ToolBarMeterRepaint(benchmark::State& state)
{
    application();
    ZEPHRA::View_ToolBar bar(nullptr, nullptr);
    // Done before lightEveryGroup, which asks the bar for the pool block of each group.
    bar.refreshMeterSources();
    lightEveryGroup(bar);
    auto* meter = bar.findChild<UIWidgets::PAButton*>(QStringLiteral("Meter"));
    QImage image(meter->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // The empty flags leave out the window background and the child widgets, which render()
        // draws by default, so only the button's own painting is timed.
        meter->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_ToolBarMeterRepaint);

// The bar is built here only for its strip positions: no meter value is read, and the lit height
// is a constant.
void BM_ToolBarMeterRepaintFloor(benchmark::State& state)
{
    application();
    ZEPHRA::View_ToolBar bar(nullptr, nullptr);
    UIWidgets::ResourceCache& resources = UIWidgets::ResourceCache::instance();
    // The first index is 1 for stereo; the second picks the unlit bar, the lit bar or the unlit
    // over lamp. They are fetched before the loop to keep the lookups out of the timing.
    const QPixmap images[2][3] = {
        { resources.pixmap(QStringLiteral(":/ToolBar/toolbar_meter_mono_off")),
            resources.pixmap(QStringLiteral(":/ToolBar/toolbar_meter_mono")),
            resources.pixmap(QStringLiteral(":/ToolBar/toolbar_meter_over_mono_off")) },
        { resources.pixmap(QStringLiteral(":/ToolBar/toolbar_meter_stereo_off")),
            resources.pixmap(QStringLiteral(":/ToolBar/toolbar_meter_stereo")),
            resources.pixmap(QStringLiteral(":/ToolBar/toolbar_meter_over_stereo_off")) },
    };
    // A lit height of 16 of 32 rows.
    constexpr int lit = 16;
    QImage image(295, 45, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.fillRect(image.rect(), Qt::black);
        for (int32_t group = 0; group < kMeterGroupCount; ++group) {
            if (!meterSource(group).drawn)
                continue;
            const int stereo = meterSource(group).stereo ? 1 : 0;
            const int width = stereo != 0 ? 4 : 5;
            for (int32_t x : bar.meterPositions(group)) {
                // With lit = 16 the unlit image fills y 12 to 27 from its rows 0 to 15, and the
                // lit image continues at y 28 to 44 from its rows 16 to 32, so the two meet
                // without gap or overlap.
                painter.drawPixmap(QRect(x, 12, width, 32 - lit), images[stereo][0], QRect(0, 0, width, 32 - lit));
                painter.drawPixmap(QRect(x, 44 - lit, width, lit + 1), images[stereo][1], QRect(0, 32 - lit, width, lit + 1));
                painter.drawPixmap(QRect(x, 5, width, 4), images[stereo][2], QRect(0, 0, width, 4));
            }
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_ToolBarMeterRepaintFloor);

} // namespace
