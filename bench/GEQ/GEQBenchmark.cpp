// One response paint of the graphic-EQ overview after a gain change (snapshot, band records,
// coefficients, grid refinement, 31 response rows, polygon, curve and dots) beside its floor: the
// same polygon, computed once, drawn with drawPath. And one repaint of the overview with its
// curve layer cached (background, highlight, layer) beside three bare drawPixmaps.
#include <benchmark/benchmark.h>

#include "FakeModel.h"
#include "OffscreenApplication.h"

#include "UI/GUISystem/gui_PAWidget.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "ZephraGUI/Common/widget_GEQ.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <string>
#include <vector>

namespace {

const std::string kChannel = "/Mixing/Mix:0";

// Binds "#SEL_CH" to the first mix, as the graphic-EQ view does.
class ChannelHost : public UIWidgets::PAWidget {
public:
    bool evaluateParameterAddress(UIWidgets::PAWidget&, QString& parameter) override
    {
        if (!parameter.contains(QLatin1String("#SEL_CH")))
            return false;
        parameter.replace(QLatin1String("#SEL_CH"), QString::fromStdString(kChannel));
        return true;
    }
};

// GEQ on, every band with the console's gain range; a few bands boosted and cut.
std::vector<FakeModelData*> fillModel(FakeCollection& model)
{
    model.addParameter(kChannel + "/GEQ:0/On:0").value = KVariant(static_cast<int32_t>(1));
    std::vector<FakeModelData*> gains;
    for (int band = 0; band < 31; ++band) {
        FakeModelData& gain = model.addParameter(kChannel + "/GEQ:0/Band:" + std::to_string(band) + "/Gain:0");
        gain.minimum = KVariant(static_cast<int32_t>(-1500));
        gain.maximum = KVariant(static_cast<int32_t>(1500));
        gain.scaling = 100;
        gain.value = KVariant(static_cast<int32_t>(band % 5 == 0 ? 600 : band % 7 == 0 ? -900 : 0));
        gains.push_back(&gain);
    }
    return gains;
}

struct Editor {
    Editor()
        : gains(fillModel(model))
    {
        host.setModelCollection(&model, nullptr);
        geq = new ZEPHRA::Widget_GEQ(&host, 0, ZEPHRA::ZephraChInfo(ZEPHRA::ZephraChInfo::kMix, 0), nullptr);
        overview = geq->findChild<QWidget*>(QStringLiteral("GraphOverview"));
    }

    FakeCollection model;
    std::vector<FakeModelData*> gains;
    ChannelHost host;
    ZEPHRA::Widget_GEQ* geq = nullptr;
    QWidget* overview = nullptr;
};

void BM_GEQResponsePaint(benchmark::State& state)
{
    offscreenApplication();
    Editor editor;
    QImage image(editor.overview->size(), QImage::Format_ARGB32_Premultiplied);
    int32_t gain = 0;
    for (auto _ : state) {
        gain = gain == 0 ? 450 : 0;
        editor.gains[12]->value = KVariant(gain);
        QPainter painter(&image);
        editor.geq->paintResponse(*editor.overview, painter);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_GEQResponsePaint);

void BM_GEQResponsePaintFloor(benchmark::State& state)
{
    offscreenApplication();
    Editor editor;
    uint32_t width = 0;
    bool on = false;
    QPainterPath path;
    path.addPolygon(editor.geq->responsePolygon(editor.overview->height(), width, on));
    const QPen outline(QColor(57, 222, 0), 2);
    QImage image(editor.overview->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(outline);
        painter.setBrush(QColor(50, 191, 0, 77));
        painter.drawPath(path);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_GEQResponsePaintFloor);

void BM_GEQOverviewCachedRepaint(benchmark::State& state)
{
    offscreenApplication();
    Editor editor;
    QImage image(editor.overview->size(), QImage::Format_ARGB32_Premultiplied);
    // The first repaint fills the curve layer; the analyser adds nothing at silent levels.
    {
        QPainter painter(&image);
        editor.geq->paintOverview(*editor.overview, painter);
    }
    for (auto _ : state) {
        QPainter painter(&image);
        editor.geq->paintOverview(*editor.overview, painter);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_GEQOverviewCachedRepaint);

void BM_GEQOverviewCachedRepaintFloor(benchmark::State& state)
{
    offscreenApplication();
    Editor editor;
    UIWidgets::ResourceCache& resources = UIWidgets::ResourceCache::instance();
    const QPixmap background = resources.pixmap(QStringLiteral(":/GEQ/GEQ_bg_graph"));
    const QPixmap highlight = resources.pixmap(QStringLiteral(":/GEQ/GEQ_bg_graph_highlight"));
    QPixmap layer(editor.overview->size());
    layer.fill(Qt::transparent);
    QImage image(editor.overview->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.drawPixmap(0, 0, background);
        painter.drawPixmap(0, 0, highlight);
        painter.drawPixmap(0, 0, layer);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_GEQOverviewCachedRepaintFloor);

} // namespace
