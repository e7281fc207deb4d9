// The recorder's cost at the editor's start (observing every parameter of the 18 shipped roots)
// and while recording: draining a batch of changes into the event list, against the floor of the
// same drain with one do-nothing observer per element.
#include <benchmark/benchmark.h>

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_FieldInfo.h"
#include "ModelFramework/ModelCore.h"
#include "TestRecPlay/ContentsTableModel.h"
#include "TestRecPlay/MMSEventTableModel.h"
#include "TestRecPlay/TestRecPlayModel.h"
#include "devctrl/ReadwriteFacade.h"
#include "devctrl/devctrl_MMSMutex.h"
#include "klib/KVariant.h"
#include "mms/Field.h"
#include "mms/MmsDefinitionReader.h"
#include "os/os.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kGuiKey = 0x80000000u;
constexpr uint32_t kOtherKey = 0x40000000u;

// Size including the terminating zero, so "Mixing" gives 7. The text must not be null.
uint32_t sizeOf(const char* text)
{
    return static_cast<uint32_t>(std::strlen(text) + 1);
}

// One shipped root as the GUI sees it, and a facade for writes from elsewhere.
struct Root {
    // Builds one root bottom up: the field from its definition, two facades on that field, then
    // the model core on the GUI facade. A failed step aborts the program, so no benchmark runs on
    // a half-built root.
    explicit Root(const char* name)
    {
        // One lock shared by the fields of all roots. Being static, it is made with the first root
        // and outlives any of them.
        static DeviceControl::MMSMutex lock;
        field = std::make_unique<MMS::Field>(nullptr, &lock);
        const std::string file = std::string("mms_") + name + ".xml";
        // endConfigure runs only when the build returned 0, because the condition stops at the
        // first failure.
        if (mmsBuildFieldFromXmlFile(field.get(), name, sizeOf(name), name, sizeOf(name), TZ8_DESCRIPTOR_DIR,
                sizeOf(TZ8_DESCRIPTOR_DIR), file.c_str(), sizeOf(file.c_str()), kMmsDefinitionModePrepare)
                != 0
            || field->endConfigure(1) != 0)
            std::abort();
        gui = std::make_unique<DeviceControl::ReadwriteFacade>(field.get(), kGuiKey, nullptr, nullptr, 0);
        other = std::make_unique<DeviceControl::ReadwriteFacade>(field.get(), kOtherKey, nullptr, nullptr, 0);
        if (gui->subscribe(0, 1, 0) != 0 || other->subscribe(0, 1, 0) != 0)
            std::abort();
        core = std::make_unique<ModelFramework::ModelCore>(gui.get(), 1, nullptr, kGuiKey);
    }

    // Members are destroyed in reverse order, so the core goes before the facade it was given and
    // the facades go before the field. Keep this order when adding members.
    std::unique_ptr<MMS::Field> field;
    std::unique_ptr<DeviceControl::ReadwriteFacade> gui;
    std::unique_ptr<DeviceControl::ReadwriteFacade> other;
    std::unique_ptr<ModelFramework::ModelCore> core;
};

// The program around the recorder: application, a scratch working folder and the 18 roots.
struct Console {
    // The platform variable has to be set before QApplication is constructed, since Qt chooses its
    // platform plug-in there. Test mode and the change of working folder come before the roots, so
    // standard and relative paths already point away from the user's own folders when they are
    // built.
    Console()
    {
        osInitialize();
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication keeps a reference to argc and uses argv for its whole life, so both must be
        // static and not locals of this constructor.
        static int argc = 1;
        static char name[] = "bench_TestRecPlay";
        static char* argv[] = { name, nullptr };
        application = std::make_unique<QApplication>(argc, argv);
        QStandardPaths::setTestModeEnabled(true);
        QDir::setCurrent(work.path());
        MMSFUNC::FieldCollectionForPZ table;
        // Roots are appended in table order, so a root's position equals its table row. mixing()
        // depends on that.
        for (int32_t index = 0; index < table.fieldCount(); ++index)
            roots.push_back(std::make_unique<Root>(table.fieldInfo(index)->fieldName));
    }

    Root& mixing() const { return *roots[MMSFUNC::FieldCollectionForPZ::kMixingRow]; }

    std::unique_ptr<QApplication> application;
    QTemporaryDir work;
    std::vector<std::unique_ptr<Root>> roots;
};

// Created on first use and never deleted, so neither the application nor the roots are torn down
// during static destruction at exit. The benchmarks share it, and values written by one are still
// in the fields when the next starts.
Console& console()
{
    static Console* instance = new Console();
    return *instance;
}

// The recorder's three models as its window links them.
struct Recorder {
    // Both table models receive the address of model, and model is then told about them, so the
    // links exist in both directions before either initialize() call.
    Recorder()
        : contents(nullptr, &model)
        , events(nullptr, &model)
    {
        model.setContentsTableModel(&contents);
        model.setMMSEventTableModel(&events);
        model.initialize();
        events.initialize();
    }
    // Runs while all three models still exist, as members are destroyed only after this body.
    ~Recorder() { events.finishRun(); }

    // Must stay the first member: the other two are constructed with its address and have to be
    // destroyed before it.
    UI::TestRecPlayModel model { nullptr };
    UI::ContentsTableModel contents;
    UI::MMSEventTableModel events;
};

// Every graphic-EQ band gain of every mix (6 x 31 parameters), so that none of the changes merge.
constexpr uint32_t kMixes = 6;
constexpr uint32_t kBands = 31;

// Writes 6 x 31 = 186 elements directly on the field. Each band gets value minus its number, so
// -100 gives -100 for band 0 down to -130 for band 30. The callers alternate with -200, whose
// values run to -230, so the two batches never give an element the same value.
void writeChanges(Root& mixing, int32_t value)
{
    static const char* const kPath = "Mix/GEQ/Band/Gain";
    for (uint32_t mix = 0; mix < kMixes; ++mix) {
        for (uint32_t band = 0; band < kBands; ++band) {
            // One index for each part of the path: the mix, 0 for GEQ, the band, and 0 for Gain.
            const uint32_t indexes[] = { mix, 0, band, 0 };
            const KVariant gain(static_cast<int32_t>(value - static_cast<int32_t>(band)));
            // Only a negative result is a failure; zero and positive codes are accepted.
            if (mixing.field->setValueByPath(gain, "Mixing", kPath, sizeOf(kPath), indexes, 4, 0, 0, 0, 0,
                    kOtherKey, nullptr)
                < 0)
                std::abort();
        }
    }
}

// Times the construction of a Recorder and the attaching of all roots. The release is paused out,
// but the Recorder is destroyed at the end of the iteration, after timing has resumed, so its
// teardown is part of the figure.
void BM_AddModelOverTheShippedRoots(benchmark::State& state)
{
    Console& c = console();
    int observers = 0;
    for (auto _ : state) {
        Recorder recorder;
        for (const auto& root : c.roots)
            recorder.model.addModel(root->core.get());
        // Read before releaseModels(), while the models are still attached.
        observers = recorder.model.observerCount();
        state.PauseTiming();
        recorder.model.releaseModels();
        state.ResumeTiming();
    }
    state.counters["observers"] = observers;
}
// The iteration count is fixed at three, so the library does not search for one by repeated trial
// runs.
BENCHMARK(BM_AddModelOverTheShippedRoots)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DrainWhileRecording(benchmark::State& state)
{
    Console& c = console();
    Recorder recorder;
    recorder.model.setOutputFolder(QDir(c.work.filePath(QStringLiteral("rec"))));
    QDir().mkpath(c.work.filePath(QStringLiteral("rec")));
    recorder.model.addModel(c.mixing().core.get());
    // After SkipWithError the loop body is not entered, but the code below the loop still runs, so
    // the model is released in that case too.
    if (recorder.model.record() != 0)
        state.SkipWithError("recording did not start");
    int32_t value = -100;
    for (auto _ : state) {
        // The writes are kept out of the measurement, leaving the time of processChanges() alone.
        // Each iteration needs a fresh batch, as the drain before it has consumed the last one.
        state.PauseTiming();
        writeChanges(c.mixing(), value);
        value = value == -100 ? -200 : -100;
        state.ResumeTiming();
        c.mixing().core->processChanges();
    }
    state.counters["changes"] = kMixes * kBands;
    // A plain counter, reported as it was set and not divided by the iterations. It is read after
    // the loop, so it grows with whatever number of iterations the library chose.
    state.counters["events"] = recorder.events.count();
    // The core belongs to the static Console and lives on after this function, while the recorder
    // does not, so the two are separated before the recorder is destroyed.
    recorder.model.releaseModels();
}
BENCHMARK(BM_DrainWhileRecording)->Unit(benchmark::kMillisecond);

// The floor: the same drain with the recorder idle, so that each element's observer is told and
// does nothing.
void BM_DrainFloorDoNothingObservers(benchmark::State& state)
{
    Console& c = console();
    Recorder recorder;
    // No output folder is set and record() is not called; otherwise the steps match
    // BM_DrainWhileRecording, so the difference between the two is the cost of recording.
    recorder.model.addModel(c.mixing().core.get());
    int32_t value = -100;
    for (auto _ : state) {
        state.PauseTiming();
        writeChanges(c.mixing(), value);
        value = value == -100 ? -200 : -100;
        state.ResumeTiming();
        c.mixing().core->processChanges();
    }
    state.counters["observers"] = recorder.model.observerCount();
    recorder.model.releaseModels();
}
BENCHMARK(BM_DrainFloorDoNothingObservers)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
