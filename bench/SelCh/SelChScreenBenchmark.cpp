// One 60 ms meter tick of the selected-channel screen for an input (the shown panels' and
// thumbnails' meters asked for their levels and repainted) beside its floor: the same meters
// repainted directly.
#include <benchmark/benchmark.h>

#include "ConsoleScreen.h"
#include "FakeModel.h"
#include "ScreenBenchSupport.h"

#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUIWidget/gui_PAMeter.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleAbstract.h"
#include "ZephraGUI/Main/SelCh/view_SelChView.h"

#include <QApplication>

#include <vector>

namespace {

using ZEPHRA::ZephraChInfo;

// The screen opened on input 1 and shown, its own timer stopped so that the ticks are the
// benchmark's.
class SelChScreen {
public:
    SelChScreen()
    {
        m_screen.window().centralPAWidget().setModelCollection(&m_model, nullptr);
        m_selected.value = KVariant(ZephraChInfo(ZephraChInfo::kInput, 0).toId());
        (void)m_view.eventOpen(QRect(0, 46, 800, 434), {});
        (void)m_view.eventRefresh();
        m_view.show();
        (void)m_view.updateMeters();
        QCoreApplication::processEvents();
        (void)m_view.eventClose();
        m_view.show();
    }
    ZEPHRA::View_SelChView& view() { return m_view; }
    // The panels' meters the tick shows and repaints (the input's delay and library thumbnails
    // have no meter overlay).
    std::vector<QWidget*> meters()
    {
        std::vector<QWidget*> shown;
        for (ZEPHRA::Widget_SelChModuleAbstract* panel : m_view.activePanels()) {
            for (UIWidgets::PAMeter* meter : panel->findChildren<UIWidgets::PAMeter*>()) {
                if (meter->isVisibleTo(&m_view))
                    shown.push_back(meter);
            }
        }
        return shown;
    }

private:
    QApplication& m_application = SelChBench::application();
    SelChBench::QuietConsoleGUI m_gui;
    ConsoleScreen m_screen { m_gui };
    FakeCollection m_model;
    FakeModelData& m_selected = m_model.addParameter("/ConsoleSetup/Common:0/SelectedCH:0");
    UIWidgets::ViewInfo m_info { "LayerMain", "View_SelChView" };
    ZEPHRA::View_SelChView m_view { &m_info, &m_screen.screen() };
};

void BM_SelChScreenMeterTick(benchmark::State& state)
{
    SelChScreen screen;
    for (auto _ : state) {
        (void)screen.view().updateMeters();
        QCoreApplication::processEvents();
    }
    state.counters["meters"] = static_cast<double>(screen.meters().size());
}
BENCHMARK(BM_SelChScreenMeterTick);

void BM_SelChScreenMeterTickFloor(benchmark::State& state)
{
    SelChScreen screen;
    const std::vector<QWidget*> meters = screen.meters();
    for (auto _ : state) {
        for (QWidget* meter : meters)
            meter->update();
        QCoreApplication::processEvents();
    }
    state.counters["meters"] = static_cast<double>(meters.size());
}
BENCHMARK(BM_SelChScreenMeterTickFloor);

} // namespace
