// One 60 ms meter tick of the overview on a page of eight input strips: every thumbnail of
// every bar repaints its overlay and the window paints what that dirtied. Beside it the floor:
// the same meter images drawn with bare drawPixmap into the same rectangles.
#include <benchmark/benchmark.h>

#include "FakeModel.h"

#include "UI/GUISystem/gui_PAWidget.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "ZephraGUI/Artwork/ArtworkResource.h"
#include "ZephraGUI/Common/widget_ChBar.h"
#include "ZephraGUI/Common/widget_ModuleThumbComp.h"
#include "ZephraGUI/Common/widget_ModuleThumbGate.h"
#include "ZephraGUI/Common/widget_ModuleThumbGateDuck.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <memory>
#include <vector>

namespace {

constexpr int kStrips = 8;

QApplication& application()
{
    static int argc = 1;
    static char name[] = "bench_Main";
    static char* argv[] = { name, nullptr };
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    ZephraArtwork::registerArtwork();
    return *app;
}

// A page of the overview: eight input bars side by side in a shown window.
class Page {
public:
    Page()
    {
        m_window.setModelCollection(&m_model, nullptr);
        m_window.resize(800, 434);
        for (int i = 0; i < kStrips; ++i) {
            auto* bar = new ZEPHRA::Widget_ChBar(
                &m_window, ZEPHRA::ZephraChInfo(ZEPHRA::ZephraChInfo::kInput, i), ZEPHRA::Widget_ChBar::Overview);
            bar->move(i * 100, 0);
            m_bars.push_back(bar);
        }
        m_window.show();
        QCoreApplication::processEvents();
    }
    const std::vector<ZEPHRA::Widget_ChBar*>& bars() const { return m_bars; }
    QWidget& window() { return m_window; }

private:
    // Before any widget.
    QApplication& m_application = application();
    FakeCollection m_model;
    UIWidgets::PAWidget m_window;
    std::vector<ZEPHRA::Widget_ChBar*> m_bars;
};

void BM_OverviewMeterTick(benchmark::State& state)
{
    Page page;
    for (auto _ : state) {
        for (ZEPHRA::Widget_ChBar* bar : page.bars())
            bar->updateMeters();
        // The repaint the tick asked for, done now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    }
}
BENCHMARK(BM_OverviewMeterTick);

// A meter rectangle in window coordinates and the images drawn into it.
struct MeterDrawing {
    QRect rect;
    std::vector<QPixmap> images;
};

std::vector<MeterDrawing> meterDrawings(Page& page)
{
    UIWidgets::ResourceCache& cache = UIWidgets::ResourceCache::instance();
    const auto pixmap = [&cache](const char* path) { return cache.pixmap(QString::fromLatin1(path)); };
    std::vector<MeterDrawing> drawings;
    for (ZEPHRA::Widget_ChBar* bar : page.bars()) {
        for (auto* comp : bar->findChildren<ZEPHRA::Widget_ModuleThumbComp*>()) {
            const QPoint at = comp->mapTo(&page.window(), QPoint());
            const std::vector<QPixmap> layers[] = {
                { pixmap(":/ModuleThumb/Comp/Comp_1_In_bg"), pixmap(":/ModuleThumb/Comp/Comp_1_In_fg") },
                { pixmap(":/ModuleThumb/Comp/Comp_1_GR_bg"), pixmap(":/ModuleThumb/Comp/Comp_1_GR_fg") },
            };
            int layer = 0;
            for (const QRect& rect : comp->meterRegion())
                drawings.push_back({ rect.translated(at), layers[layer++ % 2] });
        }
        for (auto* gate : bar->findChildren<ZEPHRA::Widget_ModuleThumbGate*>()) {
            const QPoint at = gate->mapTo(&page.window(), QPoint());
            for (const QRect& rect : gate->meterRegion())
                drawings.push_back({ rect.translated(at), { pixmap(":/ModuleThumb/Gate/Gate_meter_low") } });
        }
    }
    return drawings;
}

void BM_OverviewMeterTickFloor(benchmark::State& state)
{
    Page page;
    const std::vector<MeterDrawing> drawings = meterDrawings(page);
    QImage image(page.window().size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        for (const MeterDrawing& drawing : drawings) {
            for (const QPixmap& layer : drawing.images)
                painter.drawPixmap(drawing.rect, layer);
        }
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["meters"] = static_cast<double>(drawings.size());
}
BENCHMARK(BM_OverviewMeterTickFloor);

} // namespace
