// The EQ page's curve render after one handle move (a band's gain changed, curves computed,
// areas and the focused band's own line stroked, clipped and filled into the 640 x 368 picture)
// beside its floor: the same polylines, computed once, stroked, clipped and filled.
#include <benchmark/benchmark.h>

#include "TMS/tms.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraGUI/Artwork/ArtworkResource.h"
#include "ZephraGUI/Main/SelCh/view_SelChEQ.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

QApplication& application()
{
    static int argc = 1;
    static char name[] = "bench_SelCh";
    static char* argv[] = { name, nullptr };
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static const bool runtime
        = [] { return tmsInitialize() == 0 && ZEPHRA::ZephraProductInfo::getInstance().initialize() == 0; }();
    (void)runtime;
    static QApplication* app = new QApplication(argc, argv);
    ZephraArtwork::registerArtwork();
    return *app;
}

constexpr size_t kLowMid = ZEPHRA::EQParameterSnapshot::FirstBand + 1;
constexpr int32_t kLowMidRecord = 3;

// EQ on, the high-pass on at 80 Hz, a 12 dB bell at 1 kHz and a 6 dB high shelf at 8 kHz, as
// the console scales them.
ZEPHRA::EQParameterSnapshot snapshot()
{
    ZEPHRA::EQParameterSnapshot eq;
    eq.on = 1;
    eq.filters[ZEPHRA::EQParameterSnapshot::Hpf] = { 0, 1, 12, 800, 0, 0, 10, 0, 0 };
    const struct {
        int32_t type;
        uint32_t frequency;
        int32_t gain;
    } bands[] = { { 0, 1000, 0 }, { 0, 10000, 1200 }, { 0, 40000, 0 }, { 1, 80000, 600 } };
    for (size_t i = 0; i < 4; ++i)
        eq.filters[ZEPHRA::EQParameterSnapshot::FirstBand + i]
            = { bands[i].type, 0, 0, bands[i].frequency, bands[i].gain, 400, 10, 100, 100 };
    return eq;
}

void BM_EQPageCurveRender(benchmark::State& state)
{
    application();
    ZEPHRA::SelChEQGraph graph(ZEPHRA::View_SelChEQ::graphGeometry());
    ZEPHRA::EQParameterSnapshot eq = snapshot();
    QPixmap picture(640, 368);
    int32_t step = 0;
    for (auto _ : state) {
        // The handle moved: its gain differs on every render.
        eq.filters[kLowMid].gain = 1200 - 50 * (step++ % 8);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        graph.paintCurve(painter, eq, ZEPHRA::ZephraChInfo::kInput, kLowMidRecord, false);
        painter.end();
        benchmark::DoNotOptimize(&picture);
    }
}
BENCHMARK(BM_EQPageCurveRender);

void BM_EQPageCurveRenderFloor(benchmark::State& state)
{
    application();
    ZEPHRA::SelChEQGraph graph(ZEPHRA::View_SelChEQ::graphGeometry());
    const size_t drawn = graph.computeCurves(snapshot(), ZEPHRA::ZephraChInfo::kInput);
    QPainterPath area;
    area.addPolygon(graph.areaPolygon(graph.bandCurve().sum()));
    const QPolygonF own
        = graph.rowPolygon(graph.bandCurve().refinedPositions(), graph.bandCurve().row(1), drawn);
    const ZEPHRA::SelChEQGraph::Geometry& geometry = ZEPHRA::View_SelChEQ::graphGeometry();
    const QPixmap fill
        = UIWidgets::ResourceCache::instance().pixmap(QString::fromLatin1(geometry.styles[2].fillImage));
    const QPen& pen = graph.pen(2);
    QPixmap picture(640, 368);
    for (auto _ : state) {
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setClipRect(geometry.clip);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(Qt::white));
        painter.drawPolyline(own);
        painter.strokePath(area, pen);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setClipPath(area, Qt::ReplaceClip);
        painter.drawPixmap(0, geometry.fillTop, fill);
        painter.end();
        benchmark::DoNotOptimize(&picture);
    }
}
BENCHMARK(BM_EQPageCurveRenderFloor);

} // namespace
