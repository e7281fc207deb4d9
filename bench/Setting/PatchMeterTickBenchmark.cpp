// One 60 ms meter tick of the PATCH screen's INPUT page: every plate with a level meter repaints
// its indicator, and the window paints what was marked. Beside it its floor: as many bare console
// meters, each repainting its own region in the same kind of window.
#include <benchmark/benchmark.h>

#include "OffscreenApplication.h"

#include "UI/GUISystem/gui_GUISystem.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUISystem/gui_Window.h"
#include "ZephraGUI/Common/widget_Meter.h"
#include "ZephraGUI/Common/widget_PatchPlate.h"
#include "ZephraGUI/Setting/view_SettingPatch.h"

#include <QCoreApplication>

#include <memory>
#include <vector>

namespace {

constexpr int kIndicator = 8;

void paintMarked()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

class Screen {
public:
    Screen()
        : m_gui(nullptr, nullptr)
        , m_window(800, 480, &m_gui)
    {
        m_window.show();
    }
    QWidget& area() { return m_window.centralPAWidget(); }

private:
    UIWidgets::GUISystem m_gui;
    UIWidgets::Window m_window;
};

void BM_PatchInputMeterTick(benchmark::State& state)
{
    offscreenApplication();
    Screen screen;
    UIWidgets::ViewInfo info("LayerService", "View_SettingPatch");
    ZEPHRA::View_SettingPatch view(&info, &screen.area());
    view.setGeometry(0, 46, 800, 434);
    view.show();
    std::vector<ZEPHRA::Widget_PatchPlate*> metered;
    for (ZEPHRA::Widget_PatchPlate* plate : view.plates(ZEPHRA::View_SettingPatch::InputTab)) {
        if (plate->hasMeter())
            metered.push_back(plate);
    }
    paintMarked();
    for (auto _ : state) {
        for (ZEPHRA::Widget_PatchPlate* plate : metered)
            plate->updateMeterIndicator();
        paintMarked();
    }
    state.counters["meters"] = static_cast<double>(metered.size());
}
BENCHMARK(BM_PatchInputMeterTick)->Unit(benchmark::kMicrosecond);

// The INPUT page meters its 16 INPUT, 16 DANTE, 18 USB, 2 playback and 4 effect plates.
constexpr int kMeteredPlates = 56;

void BM_FloorBareMeterRepaints(benchmark::State& state)
{
    offscreenApplication();
    Screen screen;
    std::vector<std::unique_ptr<ZEPHRA::Widget_Meter>> meters;
    for (int i = 0; i < kMeteredPlates; ++i) {
        meters.push_back(std::make_unique<ZEPHRA::Widget_Meter>(&screen.area(), 20, 22, i % 16));
        meters.back()->setGeometry((i % 8) * 81 + 68, 60 + (i / 8) * 56, kIndicator, kIndicator);
        meters.back()->show();
    }
    paintMarked();
    for (auto _ : state) {
        for (const auto& meter : meters)
            meter->update(meter->rect());
        paintMarked();
    }
    state.counters["meters"] = static_cast<double>(meters.size());
}
BENCHMARK(BM_FloorBareMeterRepaints)->Unit(benchmark::kMicrosecond);

} // namespace
