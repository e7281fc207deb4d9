// The library pane's PC folder model over 1000 presets: listing the folder and reading every cell
// of 30 rows (each cell opens its preset anew), beside reading those files' bytes alone (the floor).
#include "MMSFunc/config/ConsoleTestSupport.h"
#include "MMSFunc/config/mmsf_ConsoleStorageBinding.h"
#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/config/mmsf_StereoLinkControl.h"
#include "MMSFunc/mmsf_LibraryItem.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "devctrl/MMSBroker.h"
#include "editor/LibSceneManager/ZephraEditorLibraryFileModel.h"
#include "os/os.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int kPresetCount = 1000;
constexpr int kShownRows = 30;

// 1000 presets of the first input channel in a scratch folder, written once per run by the
// console's own item class on running fields of the shipped definitions.
class PresetFolder {
public:
    static PresetFolder& instance()
    {
        static PresetFolder folder;
        return folder;
    }
    QString path() const { return m_folder.path(); }

private:
    PresetFolder()
        : m_folder(QDir::current().absoluteFilePath("bench-presets-XXXXXX"))
    {
        static int argc = 1;
        static char name[] = "bench_editor_manager_files";
        static char* argv[] = { name, nullptr };
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
        // The console model the presets are made for.
        constexpr int32_t kTZ8 = 6;
        if (osInitialize() != OS_OK || ZEPHRA::ZephraProductInfo::getInstance().initialize() != 0
            || ZEPHRA::ZephraProductInfo::getInstance().setMixerType(kTZ8) != 0
            || DeviceControl::MMSBroker::getInstance()->initialize(ConsoleTest::modelLock(), nullptr) != 0)
            std::fprintf(stderr, "no model broker\n");
        ConsoleTest::linkDescriptorFolder();
        MMSFUNC::bindConsoleStorage();
        MMSFUNC::setStereoLinkControlFactory(&ConsoleTest::makePairLinks);
        m_fields = std::make_unique<ConsoleTest::ShippedFields>(std::initializer_list<int32_t> { 0, 1, 2, 3, 6, 7, 12, 13 });
        m_fields->registerWithBroker();
        if (MMSFUNC::openFacades() != 0)
            std::fprintf(stderr, "no field collection\n");
        for (int i = 0; i < kPresetCount; ++i) {
            MMSFUNC::LibraryItem item;
            const std::string file = "Preset" + std::to_string(i) + ".tz8p";
            const std::string title = "Preset " + std::to_string(i);
            if (item.initialize(m_fields.get(), m_folder.path().toUtf8().constData()) != 0
                || item.store("CH", 0, file.c_str(), title.c_str(), "Comment", "Vocal", nullptr, 0, 0) != 0)
                std::fprintf(stderr, "preset %d not stored\n", i);
        }
    }

    // The fields go back to the broker before they are deleted.
    ~PresetFolder() { MMSFUNC::closeFacades(); }

    QTemporaryDir m_folder;
    std::unique_ptr<ConsoleTest::ShippedFields> m_fields;
};

// The floor: the bytes of every listed preset and of the 30 shown ones once per cell.
void BM_PresetBytes(benchmark::State& state)
{
    const QString folder = PresetFolder::instance().path();
    const QStringList names = QDir(folder).entryList({ "*.tz8p" }, QDir::Files);
    for (auto _ : state) {
        qint64 bytes = 0;
        for (int row = 0; row < names.size(); ++row) {
            const int reads = 1 + (row < kShownRows ? 9 : 0);
            for (int read = 0; read < reads; ++read) {
                QFile file(QDir(folder).filePath(names[row]));
                if (file.open(QIODevice::ReadOnly))
                    bytes += file.readAll().size();
            }
        }
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_PresetBytes)->Unit(benchmark::kMillisecond);

void BM_ListAndShow30Rows(benchmark::State& state)
{
    const QString folder = PresetFolder::instance().path();
    ZEPHRA::ZephraEditorLibraryFileModel model;
    if (!model.setFolder(folder))
        state.SkipWithError("folder refused");
    for (auto _ : state) {
        model.refresh();
        int cells = 0;
        for (int row = 0; row < kShownRows && row < model.rowCount(); ++row) {
            for (int column = 0; column < model.columnCount(); ++column)
                cells += model.data(model.index(row, column)).isValid() ? 1 : 0;
        }
        benchmark::DoNotOptimize(cells);
    }
    state.counters["rows"] = model.rowCount();
}
BENCHMARK(BM_ListAndShow30Rows)->Unit(benchmark::kMillisecond);

} // namespace
