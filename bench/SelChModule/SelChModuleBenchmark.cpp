// One redraw of the EQ panel's response curve into its picture (curves computed, areas stroked,
// clipped and filled) beside its floor: the same areas, computed once, stroked, clipped and
// filled. And one repaint of the graph on its 60 ms tick beside two bare pixmap copies.
#include <benchmark/benchmark.h>

#include "FakeModel.h"

#include "TMS/tms.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraGUI/Artwork/ArtworkResource.h"
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleEQ.h"
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleEQGraph.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <string>
#include <vector>

namespace {

QApplication& application()
{
    static int argc = 1;
    static char name[] = "bench_SelChModule";
    static char* argv[] = { name, nullptr };
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static const bool runtime = [] {
        // The panel asks the product settings for the application type.
        return tmsInitialize() == 0 && ZEPHRA::ZephraProductInfo::getInstance().initialize() == 0;
    }();
    (void)runtime;
    static QApplication* app = new QApplication(argc, argv);
    ZephraArtwork::registerArtwork();
    return *app;
}

// EQ on, the high-pass on at 80 Hz, a 12 dB bell at 1 kHz and a 6 dB high shelf at 8 kHz, as
// the console scales them.
ZEPHRA::EQParameterSnapshot snapshot()
{
    ZEPHRA::EQParameterSnapshot eq;
    eq.on = 1;
    auto& hpf = eq.filters[ZEPHRA::EQParameterSnapshot::Hpf];
    hpf = { 0, 1, 12, 800, 0, 0, 10, 0, 0 };
    const struct {
        int32_t type;
        uint32_t frequency;
        int32_t gain;
    } bands[] = { { 0, 1000, 0 }, { 0, 10000, 120 }, { 0, 40000, 0 }, { 1, 80000, 60 } };
    for (size_t i = 0; i < 4; ++i)
        eq.filters[ZEPHRA::EQParameterSnapshot::FirstBand + i]
            = { bands[i].type, 0, 0, bands[i].frequency, bands[i].gain, 20, 10, 10, 10 };
    return eq;
}

void BM_EQPanelCurveRedraw(benchmark::State& state)
{
    application();
    ZEPHRA::SelChEQGraph graph;
    const ZEPHRA::EQParameterSnapshot eq = snapshot();
    QPixmap picture(434, 279);
    for (auto _ : state) {
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        graph.paintCurve(painter, eq, ZEPHRA::ZephraChInfo::kInput, 3, false);
        painter.end();
        benchmark::DoNotOptimize(&picture);
    }
}
BENCHMARK(BM_EQPanelCurveRedraw);

void BM_EQPanelCurveRedrawFloor(benchmark::State& state)
{
    application();
    ZEPHRA::SelChEQGraph graph;
    (void)graph.computeCurves(snapshot(), ZEPHRA::ZephraChInfo::kInput);
    QPainterPath total;
    total.addPolygon(graph.areaPolygon(graph.bandCurve().sum()));
    const QPixmap fill = UIWidgets::ResourceCache::instance().pixmap(
        QString::fromLatin1(ZEPHRA::SelChEQGraph::curveStyles()[2].fillImage));
    const QPen& pen = graph.pen(2);
    QPixmap picture(434, 279);
    for (auto _ : state) {
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setClipRect(QRect(8, 7, 422, 254));
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.strokePath(total, pen);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setClipPath(total, Qt::ReplaceClip);
        painter.drawPixmap(0, 7, fill);
        painter.end();
        benchmark::DoNotOptimize(&picture);
    }
}
BENCHMARK(BM_EQPanelCurveRedrawFloor);

void BM_EQPanelGraphRepaint(benchmark::State& state)
{
    application();
    FakeCollection model;
    UIWidgets::PAWidget host;
    host.setModelCollection(&model, nullptr);
    ZEPHRA::Widget_SelChModuleEQ panel(&host);
    panel.setChInfo(ZEPHRA::ZephraChInfo(ZEPHRA::ZephraChInfo::kInput, 0));
    UIWidgets::PABase& graph = *panel.graph();
    QImage image(graph.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // The graph's own paint, its handles left out.
        graph.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_EQPanelGraphRepaint);

void BM_EQPanelGraphRepaintFloor(benchmark::State& state)
{
    application();
    const QPixmap background
        = UIWidgets::ResourceCache::instance().pixmap(QStringLiteral(":/SelChView/EQ/EQ_bg_graph"));
    QPixmap curve(434, 279);
    curve.fill(Qt::transparent);
    QImage image(434, 279, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.drawPixmap(0, 0, background);
        painter.drawPixmap(0, 0, curve);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_EQPanelGraphRepaintFloor);

} // namespace
