// One repaint of a type-10 meter (level image, background image, over lamp) into an image,
// beside its floor: the background drawn whole plus one drawPixmap of the lit part.
#include <benchmark/benchmark.h>

#include "ZephraGUI/Common/widget_Meter.h"

#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "ZephraCore/ZephraMeterPool.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace {

const char* const kLevelImage = ":/Common/Meter/meter_selch_standard_fg";
const char* const kBackgroundImage = ":/Common/Meter/meter_selch_standard_bg";
constexpr int32_t kGroup = 0;
constexpr int32_t kPoint = 0;
constexpr uint32_t kPosition = 3;
constexpr uint8_t kLevel = 100;

// A platform already chosen in the environment is kept; otherwise no display is needed. The
// application is never deleted, so its teardown cannot clash with statics destroyed at exit.
QApplication& application()
{
    static int argc = 1;
    static char name[] = "bench_Common";
    static char* argv[] = { name, nullptr };
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// The pool is one shared instance, so levels left from earlier are cleared before the single one
// is set.
void setLevel()
{
    ZEPHRA::ZephraMeterPool& pool = ZEPHRA::ZephraMeterPool::getInstance();
    pool.resetLevels();
    pool.setMeterValue(
        static_cast<uint32_t>(ZEPHRA::ZephraMeterPool::getMeterIndex(kGroup, kPoint)), kPosition, kLevel, false);
}

void BM_TypeTenMeter(benchmark::State& state)
{
    application();
    // Registering the pictures happens once, outside the timed loop.
    setLevel();
    for (const char* path : { kLevelImage, kBackgroundImage, ":/Common/Meter/meter_selch_standard_over_fg",
             ":/Common/Meter/meter_selch_standard_over_bg" })
        UIWidgets::ResourceCache::instance().registerPixmap(QString::fromLatin1(path), true);
    ZEPHRA::Widget_Meter meter(nullptr, kGroup, kPoint, static_cast<int32_t>(kPosition));
    meter.setLevelImage(UIWidgets::BackgroundImage, kLevelImage);
    meter.setBackgroundImage(UIWidgets::BackgroundImage, kBackgroundImage);
    meter.setMeterType(10, 0, 13, 8, 215);
    // The size is read after setMeterType, so the image fits the meter as configured.
    QImage image(meter.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // A painter is opened and closed in each pass, here and in the floor, so its cost is in
        // both results.
        QPainter painter(&image);
        meter.paintMeter(painter, meter.rect());
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_TypeTenMeter);

void BM_TypeTenMeterFloor(benchmark::State& state)
{
    // Must come first, because QPixmap needs a running application object.
    application();
    const QPixmap background(QString::fromLatin1(kBackgroundImage));
    const QPixmap level(QString::fromLatin1(kLevelImage));
    QImage image(8, 228, QImage::Format_ARGB32_Premultiplied);
    // Level 100 on table G lights 75 pixels.
    const QRect lit(0, level.height() - 75, level.width(), 75);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.drawPixmap(0, 13, background);
        // Adding the part's own top left keeps each level row at the height it has in the whole
        // image.
        painter.drawPixmap(QPoint(0, 13) + lit.topLeft(), level, lit);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_TypeTenMeterFloor);

} // namespace
