// What an idle editor costs on each main screen: the whole editor offscreen in a fresh home,
// nothing touched. For 5 s on each screen it prints the process's CPU time per second of wall
// time (all threads, getrusage) and the frames the window painted per second, first with the
// console offline, then linked to the test console (a program of its own) streaming level meters
// at a console's rate, each at 100, 150 and 200 % (the zoomed rows carry the zoom):
//   idle <screen> <cpu %> <paints/s>
//   connected <screen>@200 <cpu %> <paints/s>
// and first the floor: the same window holding a static picture of the same size. At each zoom it
// also prints the median wait of a switch between the overview and CH VIEW and, offline, of a
// scene recall on the overview, from the request until the editor sleeps again with the answer
// painted:
//   idle wait-recall@150 <s>
//   connected wait-switch <s>
// With --waits-only it prints only the wait rows.
#include "ConsoleLink.h"
#include "MainScreens.h"
#include "RunningEditor.h"

#include "UI/GUISystem/gui_ViewLayer.h"
#include "ZephraCoreServices/ZephraSceneList.h"
#include "ZephraCoreServices/ZephraSceneListFacade.h"
#include "core/ZephraApplication.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientWindow.h"
#include "editor/ZephraGraphicsView.h"
#include "klib/KVariant.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QGraphicsScene>
#include <QPixmap>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using ZEPHRA::ZephraClientGUI;

namespace {

constexpr int kIdleMs = 5000;
// Opening animations (the overview's fade, the navigation's slide) end well within this.
constexpr int kSettleMs = 1500;
// The link's message slides in and out after the link comes up: not the connected editor's idle work.
constexpr int kLinkSettleMs = 6000;
constexpr int kWaitRepeats = 5;
// Only a wait that never ends reaches this.
constexpr int kWaitMaxMs = 30000;
const char* const kLevel = "/Mixing/InputChannel:0/Fader:0/Level:0";
// Set by --waits-only: the idle rows and the floor are left out.
bool gWaitsOnly = false;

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

// Seconds from the request until the event loop is about to sleep with the answer there and a frame
// painted since the request: what a user waits for the screen to show it. -1 when it never came.
// The loop announces each wait before it looks for work; it sleeps only when none is due, such as
// the frame that a change has asked for.
double secondsUntilShown(QObject* viewport, const std::function<void()>& request, const std::function<bool()>& answered)
{
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    const FrameCounter counter(viewport);
    QElapsedTimer wall;
    qint64 shownNs = -1;
    const QMetaObject::Connection sleeping = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [&] {
        if (shownNs < 0 && counter.frames() > 0 && answered() && !dispatcher->hasPendingEvents())
            shownNs = wall.nsecsElapsed();
    });
    wall.start();
    request();
    while (shownNs < 0 && wall.elapsed() < kWaitMaxMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QObject::disconnect(sleeping);
    return shownNs < 0 ? -1.0 : double(shownNs) / 1e9;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1.0 : values[values.size() / 2];
}

const EditorTest::MainScreen* screenNamed(const char* name)
{
    const auto& screens = EditorTest::mainScreens();
    const auto screen = std::find_if(screens.begin(), screens.end(),
        [name](const EditorTest::MainScreen& each) { return std::string(each.name) == name; });
    return screen != screens.end() ? &*screen : nullptr;
}

// A switch from the overview to CH VIEW and back, kWaitRepeats times: the median of each round's
// mean. The overview repaints the whole window and CH VIEW half of it; a median over both ways alone
// would fall on whichever of the two is nearer the middle.
double switchWait(ZephraClientGUI& gui)
{
    QObject* viewport = gui.mainWindow()->graphicsView()->viewport();
    std::vector<double> waits;
    for (int repeat = 0; repeat < kWaitRepeats; ++repeat) {
        double round = 0.0;
        for (const char* name : { "CHVIEW", "overview-upper" }) {
            const EditorTest::MainScreen* screen = screenNamed(name);
            if (screen == nullptr)
                return -1.0;
            const QString view = QString::fromLatin1(screen->view);
            const double wait = secondsUntilShown(
                viewport, [&] { (void)gui.openView(view, screen->properties, true); },
                [&] { return gui.layerOfView(view).currentView() == view; });
            round = wait < 0.0 || round < 0.0 ? -1.0 : round + wait / 2.0;
            EditorTest::settle(kSettleMs);
        }
        waits.push_back(round);
    }
    return median(waits);
}

// A recall of a scene that puts the first channel's fader back, on the overview. -1 when it failed.
double recallWait(ZephraClientGUI& gui)
{
    ZEPHRA::ZephraSceneList* bank = ZEPHRA::ZephraSceneListFacade().getSceneList(0);
    const EditorTest::MainScreen* overview = screenNamed("overview-upper");
    if (bank == nullptr || overview == nullptr || !EditorTest::openMainScreen(gui, *overview)
        || bank->store("A01", "A01", "", "", 0, 0) < 0
        || !EditorTest::spinUntil([&] { return bank->getHandleByKey("A01").isValid(); }))
        return -1.0;
    const KVariant stored = gui.getParameterValue(kLevel);
    const KVariant moved(int32_t(stored.getInteger() == -3000 ? -2000 : -3000));
    QObject* viewport = gui.mainWindow()->graphicsView()->viewport();
    // The recall writes the model in its own thread; the screens show it once the editor has taken
    // the recall, on its next event tick.
    bool taken = false;
    const QMetaObject::Connection recalled
        = QObject::connect(&gui, &ZephraClientGUI::sceneRecalled, [&taken] { taken = true; });
    std::vector<double> waits;
    for (int repeat = 0; repeat < kWaitRepeats; ++repeat) {
        if (gui.setParameterValue(kLevel, moved) != 0
            || !EditorTest::spinUntil([&] { return gui.getParameterValue(kLevel) == moved; })) {
            waits.clear();
            break;
        }
        EditorTest::settle(kSettleMs);
        taken = false;
        waits.push_back(secondsUntilShown(
            viewport, [&] { (void)bank->recall(bank->getHandleByKey("A01"), 0); },
            [&] { return taken && gui.getParameterValue(kLevel) == stored; }));
    }
    QObject::disconnect(recalled);
    return median(waits);
}

void reportWait(const char* run, const std::string& what, double seconds)
{
    std::printf("%s %s %.3f\n", run, what.c_str(), seconds);
    std::fflush(stdout);
}

// The view's zooms; a zoomed row's screen name carries its suffix.
struct Zoom {
    int32_t index;
    const char* suffix;
};
constexpr Zoom kZooms[] = { { 0, "" }, { 1, "@150" }, { 2, "@200" } };

// False when the window refused the zoom or never came to show it.
bool zoomTo(ZephraClientGUI& gui, const Zoom& zoom)
{
    ZEPHRA::ZephraClientWindow& window = *gui.mainWindow();
    const qreal scale = 1.0 + 0.5 * zoom.index;
    if (window.graphicsView()->transform().m11() != scale)
        (void)window.setZoom(zoom.index);
    return EditorTest::spinUntil([&window, scale] { return window.graphicsView()->transform().m11() == scale; });
}

// Each main screen's idle cost at the zoom the view has.
void measureScreens(benchmark::State& state, ZephraClientGUI& gui, const char* run, const char* suffix)
{
    QObject* viewport = gui.mainWindow()->graphicsView()->viewport();
    for (const EditorTest::MainScreen& screen : EditorTest::mainScreens()) {
        const std::string name = std::string(screen.name) + suffix;
        if (!EditorTest::openMainScreen(gui, screen)) {
            std::printf("%s %s did-not-open\n", run, name.c_str());
            continue;
        }
        EditorTest::settle(kSettleMs);
        report(state, run, name.c_str(), measureIdle(viewport));
    }
}

// Linked, the console carries out a recall, and the test console's never puts the fader back:
// only the offline run recalls.
void idleScreens(benchmark::State& state, ZephraClientGUI& gui, const char* run, bool recalls)
{
    for (const Zoom& zoom : kZooms) {
        if (!zoomTo(gui, zoom)) {
            std::printf("%s zoom%s refused\n", run, zoom.suffix);
            continue;
        }
        if (!gWaitsOnly)
            measureScreens(state, gui, run, zoom.suffix);
        reportWait(run, std::string("wait-switch") + zoom.suffix, switchWait(gui));
        if (recalls)
            reportWait(run, std::string("wait-recall") + zoom.suffix, recallWait(gui));
    }
    (void)zoomTo(gui, kZooms[0]);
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
    idleScreens(state, gui, "connected", false);
}

void BM_IdleScreens(benchmark::State& state)
{
    for (auto _ : state) {
        const EditorTest::ConsoleLinkSetup link;
        EditorTest::withRunningEditor([&state, &link](ZephraClientGUI& gui) {
            EditorTest::settle(kSettleMs);
            if (!gWaitsOnly)
                report(state, "idle", "floor", measureFloor(*gui.mainWindow()->graphicsView()));
            idleScreens(state, gui, "idle", true);
            connectedScreens(state, gui, link.meterPort());
        });
    }
}
BENCHMARK(BM_IdleScreens)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    // Taken out before the editor reads its arguments: it would open it as a project file.
    const auto end
        = std::remove_if(argv + 1, argv + argc, [](const char* arg) { return std::string(arg) == "--waits-only"; });
    gWaitsOnly = end != argv + argc;
    argc = static_cast<int>(end - argv);
    const EditorTest::FreshHome home;
    ZEPHRA::ZephraApplication application(argc, argv);
    EditorTest::nameApplication();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
