// The SEND FROM page's reaction when the selection moves between a mix and a matrix (rebinding,
// the row's re-layout, the strips' controls, pans and menu, the kind's scroll offset), the row's
// re-layout alone (strips shown, hidden and moved, plate corners, content width), and their
// floor: the same strips shown, hidden and moved to the same places, and the content resized.
#include <benchmark/benchmark.h>

#include "ConsoleScreen.h"
#include "FakeModel.h"
#include "ScreenBenchSupport.h"

#include "UI/GUISystem/gui_ViewInfo.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Main/SelCh/view_SelChSendFrom.h"

#include <QApplication>

#include <array>
#include <vector>

namespace {

using ZEPHRA::ZephraChInfo;

// The page opened on a mix, on the console screen.
class SendFromPage {
public:
    SendFromPage()
    {
        m_screen.window().centralPAWidget().setModelCollection(&m_model, nullptr);
        select(m_selections[0]);
        (void)m_view.eventOpen(QRect(0, 46, 800, 434), {});
        (void)m_view.refresh();
        m_view.show();
        QCoreApplication::processEvents();
    }
    void select(const ZephraChInfo& channel) { m_selected.value = KVariant(channel.toId()); }
    // Moves the selection to the other bus.
    void toggle()
    {
        m_current = 1 - m_current;
        select(m_selections[static_cast<size_t>(m_current)]);
        (void)m_view.modelValueChanged(0, m_view.modelData(0));
    }
    // Moves the selection and lays out the row only.
    void toggleRow()
    {
        m_current = 1 - m_current;
        select(m_selections[static_cast<size_t>(m_current)]);
        (void)m_view.refreshChannel();
        (void)m_view.relayout();
    }
    ZEPHRA::View_SelChSendFrom& view() { return m_view; }
    int current() const { return m_current; }

private:
    QApplication& m_application = SelChBench::application();
    SelChBench::QuietConsoleGUI m_gui;
    ConsoleScreen m_screen { m_gui };
    FakeCollection m_model;
    FakeModelData& m_selected = m_model.addParameter("/ConsoleSetup/Common:0/SelectedCH:0");
    UIWidgets::ViewInfo m_info { "LayerMain", "View_SelChSendFrom" };
    ZEPHRA::View_SelChSendFrom m_view { &m_info, &m_screen.screen() };
    const std::array<ZephraChInfo, 2> m_selections { ZephraChInfo(ZephraChInfo::kMix, 0),
        ZephraChInfo(ZephraChInfo::kMatrix, 1) };
    int m_current = 0;
};

void BM_SendFromRelayout(benchmark::State& state)
{
    SendFromPage page;
    for (auto _ : state)
        page.toggle();
    state.counters["strips"] = static_cast<double>(page.view().strips().size());
}
BENCHMARK(BM_SendFromRelayout);

void BM_SendFromRowLayout(benchmark::State& state)
{
    SendFromPage page;
    for (auto _ : state)
        page.toggleRow();
}
BENCHMARK(BM_SendFromRowLayout);

// Where each strip stands (-1: hidden) and how wide the content is, for one selection.
struct Placement {
    std::vector<int> x;
    QSize content;
};

Placement placementOf(ZEPHRA::View_SelChSendFrom& view)
{
    Placement placement;
    for (UIWidgets::PAWidget* strip : view.strips())
        placement.x.push_back(strip->isVisibleTo(&view) ? strip->x() : -1);
    placement.content = view.content()->size();
    return placement;
}

void BM_SendFromRelayoutFloor(benchmark::State& state)
{
    SendFromPage page;
    std::array<Placement, 2> placements;
    placements[static_cast<size_t>(page.current())] = placementOf(page.view());
    page.toggle();
    placements[static_cast<size_t>(page.current())] = placementOf(page.view());
    const QList<UIWidgets::PAWidget*>& strips = page.view().strips();
    int current = page.current();
    for (auto _ : state) {
        current = 1 - current;
        const Placement& placement = placements[static_cast<size_t>(current)];
        for (int i = 0; i < strips.size(); ++i) {
            const int x = placement.x[static_cast<size_t>(i)];
            strips[i]->setVisible(x >= 0);
            if (x >= 0)
                strips[i]->move(x, 0);
        }
        page.view().content()->resize(placement.content);
    }
}
BENCHMARK(BM_SendFromRelayoutFloor);

} // namespace
