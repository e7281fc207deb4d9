// Packing and unpacking a folder of a few hundred files as an archive, at
// levels 0 and 6, beside plain copies of the same files (the floor).
#include "FileCache/fcache_ArchiveFile.h"
#include "FileCache/fcache_FileAccessor.h"
#include "FileCache/fcache_MBDF.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kFileCount = 300;
constexpr size_t kFileSize = 16 * 1024;
constexpr uint32_t kVersion = 0x56010000;
constexpr uint8_t kKey = 0x3C;

// A scratch folder with the source tree, made once and removed at exit.
class Workspace {
public:
    Workspace()
    {
        std::string pattern = (fs::temp_directory_path() / "fcache-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        m_root = pattern;
        uint32_t state = 1;
        for (int i = 0; i < kFileCount; ++i) {
            const fs::path folder = fs::path(source()) / ("group" + std::to_string(i / 50));
            fs::create_directories(folder);
            std::string content;
            content.reserve(kFileSize);
            // Text-like data: words from a small vocabulary, so that deflate has work to do.
            static const char* const words[] = { "fader ", "scene ", "channel ", "bus ", "gain ", "mute ", "\n" };
            while (content.size() < kFileSize) {
                state = state * 1103515245u + 12345u;
                content += words[(state >> 16) % 7];
            }
            content.resize(kFileSize);
            std::ofstream(folder / ("file" + std::to_string(i) + ".txt"), std::ios::binary) << content;
        }
    }
    ~Workspace()
    {
        std::error_code error;
        fs::remove_all(m_root, error);
    }

    std::string source() const { return m_root + "/source"; }
    std::string path(const std::string& name) const { return m_root + "/" + name; }
    const std::string& root() const { return m_root; }

private:
    std::string m_root;
};

Workspace& workspace()
{
    static Workspace instance;
    return instance;
}

std::string archiveName(int level)
{
    return "tree" + std::to_string(level) + ".tz8f";
}

void saveArchive(int level)
{
    FILECACHE::ArchiveFile archive;
    archive.setRootDirectory(workspace().source().c_str());
    if (archive.addAllItems() != 0
        || archive.save(
               workspace().root().c_str(), archiveName(level).c_str(), "TZ8", kVersion, level, kKey, nullptr, nullptr)
            != 0)
        std::abort();
}

void BM_SaveArchive(benchmark::State& state)
{
    const int level = static_cast<int>(state.range(0));
    for (auto _ : state)
        saveArchive(level);
    state.SetBytesProcessed(state.iterations() * kFileCount * static_cast<int64_t>(kFileSize));
    state.counters["archive_bytes"] = static_cast<double>(fs::file_size(workspace().path(archiveName(level))));
}
BENCHMARK(BM_SaveArchive)->Arg(0)->Arg(6)->Unit(benchmark::kMillisecond);

void BM_LoadArchiveIndex(benchmark::State& state)
{
    const int level = static_cast<int>(state.range(0));
    saveArchive(level);
    const std::string path = workspace().path(archiveName(level));
    for (auto _ : state) {
        FILECACHE::MBDF archive;
        if (archive.load(path.c_str(), false, nullptr, nullptr) != 0)
            std::abort();
        benchmark::DoNotOptimize(archive.blockCount());
    }
}
BENCHMARK(BM_LoadArchiveIndex)->Arg(0)->Arg(6)->Unit(benchmark::kMillisecond);

void BM_OpenAndExtractArchive(benchmark::State& state)
{
    const int level = static_cast<int>(state.range(0));
    saveArchive(level);
    const std::string target = workspace().path("extracted");
    for (auto _ : state) {
        FILECACHE::ArchiveFile archive;
        if (archive.open(workspace().root().c_str(), archiveName(level).c_str(), "TZ8", kVersion) != 0
            || archive.extract(target.c_str(), nullptr, nullptr) != 0)
            std::abort();
        state.PauseTiming();
        fs::remove_all(target);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * kFileCount * static_cast<int64_t>(kFileSize));
}
BENCHMARK(BM_OpenAndExtractArchive)->Arg(0)->Arg(6)->Unit(benchmark::kMillisecond);

// The floor: the same files copied one by one through the file layer.
void BM_PlainCopy(benchmark::State& state)
{
    const std::string target = workspace().path("copied");
    for (auto _ : state) {
        for (const auto& entry : fs::recursive_directory_iterator(workspace().source())) {
            const fs::path relative = fs::relative(entry.path(), workspace().source());
            const std::string destination = target + "/" + relative.string();
            if (entry.is_directory()) {
                FILECACHE::FileAccessor::makeDirectory(destination.c_str());
            } else if (FILECACHE::FileAccessor::copyFile(entry.path().c_str(), destination.c_str()) != 0) {
                std::abort();
            }
        }
        state.PauseTiming();
        fs::remove_all(target);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * kFileCount * static_cast<int64_t>(kFileSize));
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);

} // namespace
