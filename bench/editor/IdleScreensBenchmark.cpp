// What an idle editor costs on each main screen: the whole editor offscreen in a fresh home,
// nothing touched. For 5 s on each screen it prints the process's CPU time per second of wall
// time (all threads, getrusage) and the frames the window painted per second, first with the
// console offline, then linked to the test console (a program of its own) streaming level meters
// at a console's rate:
//   idle <screen> <cpu %> <paints/s>
//   connected <screen> <cpu %> <paints/s>
// and first the floor: the same window holding a static picture of the same size.
#include "ConsoleLink.h"
#include "MainScreens.h"
#include "RunningEditor.h"

#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientWindow.h"
#include "core/ZephraApplication.h"
#include "editor/ZephraGraphicsView.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QGraphicsScene>
#include <QPixmap>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <string>

using ZEPHRA::ZephraClientGUI;

namespace {

constexpr int kIdleMs = 5000;
// Opening animations (the overview's fade, the navigation's slide) end well within this.
constexpr int kSettleMs = 1500;
// The link's message slides in and out after the link comes up: not the connected editor's idle work.
constexpr int kLinkSettleMs = 6000;

// Counts the paint events of one widget: each is a frame of the window.
class FrameCounter : public QObject {
public:
    explicit FrameCounter(QObject* watched)
        : m_watched(watched)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~FrameCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    int frames() const { return m_frames; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_watched && event->type() == QEvent::Paint)
            ++m_frames;
        return false;
    }

private:
    QObject* m_watched;
    int m_frames = 0;
};

double cpuSeconds()
{
    rusage usage {};
    if (getrusage(RUSAGE_SELF, &usage) != 0)
        return 0.0;
    const auto seconds = [](const timeval& value) { return double(value.tv_sec) + double(value.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct IdleCost {
    double cpuPercent;
    double paintsPerSecond;
};

// Lets the editor run untouched for kIdleMs in an event loop as the program's own runs it, asleep
// until an event is due (a test's wait wakes every few milliseconds and would be measured too).
IdleCost measureIdle(QObject* viewport)
{
    const FrameCounter counter(viewport);
    const double cpuBefore = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QEventLoop loop;
    QTimer::singleShot(kIdleMs, &loop, &QEventLoop::quit);
    loop.exec();
    const double seconds = double(wall.nsecsElapsed()) / 1e9;
    return { 100.0 * (cpuSeconds() - cpuBefore) / seconds, counter.frames() / seconds };
}

void report(benchmark::State& state, const char* run, const char* screen, const IdleCost& cost)
{
    std::printf("%s %s %.2f %.1f\n", run, screen, cost.cpuPercent, cost.paintsPerSecond);
    std::fflush(stdout);
    state.counters[std::string(run) + " " + screen + " cpu%"] = cost.cpuPercent;
}

// The same window with its scene swapped for a static picture of what it showed.
IdleCost measureFloor(ZEPHRA::ZephraGraphicsView& view)
{
    QGraphicsScene* editorScene = view.scene();
    QGraphicsScene picture;
    picture.addPixmap(view.grab());
    view.setScene(&picture);
    EditorTest::settle(kSettleMs);
    const IdleCost cost = measureIdle(view.viewport());
    view.setScene(editorScene);
    return cost;
}

void idleScreens(benchmark::State& state, ZephraClientGUI& gui, const char* run)
{
    ZEPHRA::ZephraGraphicsView* view = gui.mainWindow()->graphicsView();
    for (const EditorTest::MainScreen& screen : EditorTest::mainScreens()) {
        if (!EditorTest::openMainScreen(gui, screen)) {
            std::printf("%s %s did-not-open\n", run, screen.name);
            continue;
        }
        EditorTest::settle(kSettleMs);
        report(state, run, screen.name, measureIdle(view->viewport()));
    }
}

void connectedScreens(benchmark::State& state, ZephraClientGUI& gui, uint16_t meterPort)
{
    const EditorTest::ConsoleProgram console(meterPort);
    if (console.port() == 0 || !EditorTest::linkToConsole(gui, console.port())) {
        std::printf("connected did-not-connect\n");
        state.SkipWithError("the editor did not connect to the test console");
        return;
    }
    EditorTest::settle(kLinkSettleMs);
    idleScreens(state, gui, "connected");
}

void BM_IdleScreens(benchmark::State& state)
{
    for (auto _ : state) {
        const EditorTest::ConsoleLinkSetup link;
        EditorTest::withRunningEditor([&state, &link](ZephraClientGUI& gui) {
            EditorTest::settle(kSettleMs);
            report(state, "idle", "floor", measureFloor(*gui.mainWindow()->graphicsView()));
            idleScreens(state, gui, "idle");
            connectedScreens(state, gui, link.meterPort());
        });
    }
}
BENCHMARK(BM_IdleScreens)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    const EditorTest::FreshHome home;
    ZEPHRA::ZephraApplication application(argc, argv);
    EditorTest::nameApplication();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
