// Loading a whole project (extraction into the seven locations, no selector) of a full console,
// and the same project through the selected-item loader (File > Load):
// 2 x 100 scenes, 1000 + 1000 channel presets, 20 Dante presets and the current backups, each
// kind as copies of one stored item under fresh names, and real backups of the current memory
// and the scene list. Beside them the floors, reading the same file's bytes from disk and
// writing the same files with one sync for all, and the shares of the loads: inflating the file
// contents and the selective load's model imports; writing every file with its own sync is kept
// as the cost extraction once had.
#include "FileCache/fcache_BackgroundRemoval.h"
#include "FileCache/fcache_FileAccessor.h"
#include "FileCache/fcache_MBDF.h"
#include "MMSFunc/config/mmsf_LoadItemSelectorForPZ.h"
#include "MMSFunc/config/mmsf_SelectedItemLoaderForPZ.h"
#include "MMSFunc/mmsf_FieldInfo.h"
#include "MMSFunc/mmsf_MBDFMMSFieldBlock.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "MMSFunc/mmsf_ProjectFile.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "os/os.h"
#include "klib/KVariant.h"
#include "support/ListStandIns.h"
#include "support/TestFieldCollection.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int32_t kTZ8 = 6;
constexpr const char* kProjectName = "full.tz8f";

struct Kind {
    const char* location;
    const char* folder;
    int count;
    size_t size;
    const char* extension;
};

// Sizes of the stored items: a scene holds three field images, a preset one channel's.
const Kind kKinds[] = {
    { "Current", "Current", 2, 512 * 1024, ".bup" },
    { "SceneList", "CurrentList", 1, 64 * 1024, ".bup" },
    { "Scene:A", "SceneList/BankA", 100, 48 * 1024, ".tz8s" },
    { "Scene:B", "SceneList/BankB", 100, 48 * 1024, ".tz8s" },
    { "Library:A", "Library/BankA", 1000, 3 * 1024, ".tz8p" },
    { "Library:B", "Library/BankB", 1000, 3 * 1024, ".tz8p" },
    { "Library:DNT", "Library/Dante", 20, 2 * 1024, ".tz8p" },
};

// An image-like item: mostly default zeros with runs of set values, as model images are.
std::string storedItem(size_t size, uint32_t seed)
{
    std::string content(size, '\0');
    uint32_t state = seed;
    for (size_t index = 0; index < size; index += 16) {
        state = state * 1103515245u + 12345u;
        if ((state >> 16) % 3 == 0)
            content[index] = static_cast<char>(state >> 24);
    }
    return content;
}

void writeWhole(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out)
        std::abort();
}

// Rows of the console's field table the selective load reads and writes.
const std::vector<int32_t> kConsoleRows { 0, 1, 2, 3, 5, 10, 11, 12, 13, 15 };

// A backup archive of the fields' images, as the device-control thread writes before a save.
void writeBackup(const std::string& path, const MMSFUNC::FieldCollection& fields, const std::vector<int32_t>& rows)
{
    FILECACHE::MBDF archive;
    const uint8_t fileId[16] = { 1 };
    if (archive.create("Backup", "TZ8", 0, fileId, sizeof(fileId)) != 0)
        std::abort();
    for (int32_t row : rows) {
        MMSFUNC::MBDFMMSFieldBlock block;
        if (block.setFieldImage(fields.fieldInfo(row)->shortName, fields.facade(row), nullptr) != 0
            || archive.addBlock(block) != 0)
            std::abort();
    }
    if (archive.save(path.c_str(), nullptr, nullptr) != 0)
        std::abort();
}

// The current memory and the scene list as real images: the scene list names every scene file,
// so that a selective load follows the same files as the whole load.
void writeModelBackups(const std::string& data)
{
    ListTest::ShippedRowFields project(TZ8_DESCRIPTOR_DIR, kConsoleRows);
    if (!project.isBuilt())
        std::abort();
    MMSFUNC::MMSAddress fileName(&project, 10, nullptr, "Bank/Info/FileName");
    for (int32_t bank = 0; bank < 2; ++bank)
        for (int32_t number = 0; number < 100; ++number) {
            const std::string name = std::to_string(100000 + number) + ".tz8s";
            fileName.setIndices(bank, number, 0, 0, 0);
            if (fileName.setStringValue(name.c_str(), 0) != 0)
                std::abort();
        }
    writeBackup(data + "/Current/CurrentBackupFile.bup", project, { 0, 1, 2, 3, 5, 12, 13, 15 });
    writeBackup(data + "/CurrentList/CurrentListBackupFile.bup", project, { 10 });
}

class Workspace {
public:
    Workspace()
    {
        std::string pattern = (fs::temp_directory_path() / "project-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        m_root = pattern;
        if (chdir(m_root.c_str()) != 0 || osInitialize() != OS_OK
            || ZEPHRA::ZephraProductInfo::getInstance().initialize() != 0
            || ZEPHRA::ZephraProductInfo::getInstance().setMixerType(kTZ8) != 0 || !m_fields.isBuilt())
            std::abort();
        fs::create_directory_symlink(TZ8_DESCRIPTOR_DIR, m_root + "/Descriptor");
        fs::create_directories(projects());
        uint32_t seed = 1;
        for (const Kind& kind : kKinds) {
            const std::string folder = m_root + "/Data/" + kind.folder;
            fs::create_directories(folder);
            MMSFUNC::ProjectFile::registerLocation(kind.location, folder.c_str());
            const std::string item = storedItem(kind.size, seed++);
            for (int index = 0; index < kind.count; ++index) {
                writeWhole(folder + "/" + std::to_string(100000 + index) + kind.extension, item);
                m_files.push_back(&m_items.emplace(kind.location, item).first->second);
                m_names.push_back(std::string(kind.folder) + "/" + std::to_string(100000 + index) + kind.extension);
            }
        }
        writeModelBackups(m_root + "/Data");
        MMSFUNC::ProjectFile project;
        if (project.initialize(&m_fields, projects().c_str()) != 0
            || project.save(kProjectName, "benchmark", "", nullptr, nullptr, 0, 0) != 0)
            std::abort();
        m_loader.setTemporaryFolder(m_root + "/Temp", "");
        if (MMSFUNC::setSelectedItemLoader(&m_loader) != 0)
            std::abort();
    }
    ~Workspace()
    {
        std::error_code error;
        fs::remove_all(m_root, error);
    }

    std::string projects() const { return m_root + "/Projects"; }
    std::string projectPath() const { return projects() + "/" + kProjectName; }
    std::string scratch() const { return m_root + "/Scratch"; }
    std::string data() const { return m_root + "/Data"; }
    MMSFuncTest::TestFieldCollection& fields() { return m_fields; }
    // Every file of the project, in order.
    const std::vector<const std::string*>& files() const { return m_files; }
    // Their names below the data root, in the same order.
    const std::vector<std::string>& names() const { return m_names; }

private:
    std::string m_root;
    MMSFuncTest::TestFieldCollection m_fields;
    ListTest::ShippedRowFields m_console { TZ8_DESCRIPTOR_DIR, kConsoleRows };
    MMSFUNC::SelectedItemLoaderForPZ m_loader { &m_console };
    std::map<std::string, std::string> m_items;
    std::vector<const std::string*> m_files;
    std::vector<std::string> m_names;
};

Workspace& workspace()
{
    static Workspace instance;
    return instance;
}

// The files a load replaced are removed after it on a thread of their own: the last load's are
// gone before the next is timed, as the floor's are.
void waitForRemovals(benchmark::State& state)
{
    state.PauseTiming();
    FILECACHE::BackgroundRemoval::instance().waitUntilIdle();
    state.ResumeTiming();
}

int64_t projectSize()
{
    return static_cast<int64_t>(fs::file_size(workspace().projectPath()));
}

void BM_WholeProjectLoad(benchmark::State& state)
{
    Workspace& space = workspace();
    for (auto _ : state) {
        waitForRemovals(state);
        MMSFUNC::ProjectFile project;
        if (project.initialize(&space.fields(), space.projects().c_str()) != 0
            || project.load(kProjectName, nullptr, nullptr, nullptr, 0) != 0)
            std::abort();
    }
    state.SetBytesProcessed(state.iterations() * projectSize());
    state.counters["files"] = static_cast<double>(space.files().size());
}
BENCHMARK(BM_WholeProjectLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

// File > Load: the same project through the selected-item loader, everything chosen, overriding
// (banks cleaned, presets straight into the banks, the current memory and both scene banks
// imported into running fields of the console's definitions).
void BM_SelectiveProjectLoad(benchmark::State& state)
{
    Workspace& space = workspace();
    MMSFUNC::LoadItemSelectorForPZ selector;
    selector.setSelected(MMSFUNC::LoadItemSelectorForPZ::kEverything, 1);
    for (auto _ : state) {
        waitForRemovals(state);
        MMSFUNC::ProjectFile project;
        if (project.initialize(&space.fields(), space.projects().c_str()) != 0
            || project.load(kProjectName, nullptr, nullptr, &selector, 0) != 0)
            std::abort();
    }
    state.SetBytesProcessed(state.iterations() * projectSize());
}
BENCHMARK(BM_SelectiveProjectLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

// The model-import share of the selective load: the current memory and the scene banks
// imported from the extracted backups.
void BM_SelectiveModelImports(benchmark::State& state)
{
    Workspace& space = workspace();
    ListTest::ShippedRowFields live(TZ8_DESCRIPTOR_DIR, kConsoleRows);
    MMSFUNC::LoadItemSelectorForPZ selector;
    selector.setSelected(MMSFUNC::LoadItemSelectorForPZ::kEverything, 1);
    MMSFUNC::SelectiveImportForPZ import(live, selector, 0);
    FILECACHE::MBDF none;
    FILECACHE::FileAccessor noFile;
    MMSFUNC::SelectiveImportForPZ::SceneBankSources sources;
    sources.currentBackup = space.data() + "/Current/CurrentBackupFile.bup";
    sources.sceneListBackup = space.data() + "/CurrentList/CurrentListBackupFile.bup";
    for (auto _ : state) {
        if (import.importCurrentMemory(sources.currentBackup) != 0
            || import.loadSceneBanks(none, noFile, sources, nullptr) != 0)
            std::abort();
    }
}
BENCHMARK(BM_SelectiveModelImports)->Unit(benchmark::kMillisecond);

// The floor: the project file's bytes read from disk.
void BM_ReadProjectBytes(benchmark::State& state)
{
    const std::string path = workspace().projectPath();
    std::vector<char> buffer(static_cast<size_t>(projectSize()));
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        if (!in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())))
            std::abort();
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * projectSize());
}
BENCHMARK(BM_ReadProjectBytes)->Unit(benchmark::kMillisecond);

// The inflating share: every file's content, deflated at the project's level 6, inflated again
// into memory with one stream reset per file.
void BM_InflateProjectFiles(benchmark::State& state)
{
    std::vector<std::vector<Bytef>> packed;
    size_t largest = 0;
    for (const std::string* file : workspace().files()) {
        uLongf length = compressBound(file->size());
        std::vector<Bytef> bytes(length);
        if (compress2(bytes.data(), &length, reinterpret_cast<const Bytef*>(file->data()), file->size(), 6) != Z_OK)
            std::abort();
        bytes.resize(length);
        packed.push_back(std::move(bytes));
        largest = std::max(largest, file->size());
    }
    std::vector<Bytef> out(largest);
    z_stream stream {};
    if (inflateInit(&stream) != Z_OK)
        std::abort();
    for (auto _ : state) {
        for (std::vector<Bytef>& bytes : packed) {
            inflateReset(&stream);
            stream.next_in = bytes.data();
            stream.avail_in = static_cast<uInt>(bytes.size());
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            if (inflate(&stream, Z_FINISH) != Z_STREAM_END)
                std::abort();
            benchmark::DoNotOptimize(out.data());
        }
    }
    inflateEnd(&stream);
}
BENCHMARK(BM_InflateProjectFiles)->Unit(benchmark::kMillisecond);

// The per-file sync share: every file written through the file layer and synced on its own.
void BM_WriteAndSyncEachFile(benchmark::State& state)
{
    const std::string target = workspace().scratch();
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(target);
        fs::create_directories(target);
        state.ResumeTiming();
        int index = 0;
        for (const std::string* file : workspace().files()) {
            FILECACHE::FileAccessor out;
            const std::string path = target + "/" + std::to_string(index++);
            uint32_t written = 0;
            if (out.open(path.c_str(), FILECACHE::FileAccessor::kCreateOrTruncate) != 0
                || out.write(file->data(), static_cast<uint32_t>(file->size()), &written) != 0 || out.flush() != 0
                || out.close() != 0)
                std::abort();
        }
    }
}
BENCHMARK(BM_WriteAndSyncEachFile)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor of a load's writing: the same files (names and sizes) written into a fresh folder
// through plain POSIX writes, then one file-system sync.
void BM_WriteFilesOneSyncFloor(benchmark::State& state)
{
    const std::string target = workspace().scratch();
    const std::vector<std::string>& names = workspace().names();
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(target);
        for (const Kind& kind : kKinds)
            fs::create_directories(target + "/" + kind.folder);
        state.ResumeTiming();
        for (size_t index = 0; index < names.size(); ++index) {
            const std::string& content = *workspace().files()[index];
            const int fd = ::open((target + "/" + names[index]).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (fd < 0 || ::write(fd, content.data(), content.size()) != static_cast<ssize_t>(content.size())
                || ::close(fd) != 0)
                std::abort();
        }
        const int folder = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
        if (folder < 0 || ::syncfs(folder) != 0 || ::close(folder) != 0)
            std::abort();
    }
    state.counters["files"] = static_cast<double>(names.size());
}
BENCHMARK(BM_WriteFilesOneSyncFloor)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
