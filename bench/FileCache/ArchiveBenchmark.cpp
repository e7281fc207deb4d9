// Packing and unpacking a folder of a few hundred files as an archive, at
// levels 0 and 6, beside their floors: bare zlib on the same bytes, and plain
// copies of the same files with as many syncs as the archive side makes.
#include "FileCache/fcache_ArchiveFile.h"
#include "FileCache/fcache_FileAccessor.h"
#include "FileCache/fcache_MBDF.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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
            m_contents.push_back(std::move(content));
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
    const std::vector<std::string>& contents() const { return m_contents; }

private:
    std::string m_root;
    std::vector<std::string> m_contents;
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

// The floor of the compressed save: zlib at level 6 on the same bytes, one
// stream per file from one reset state, output thrown away.
void BM_ZlibLevel6(benchmark::State& state)
{
    z_stream stream {};
    if (deflateInit(&stream, 6) != Z_OK)
        std::abort();
    std::vector<Bytef> out(compressBound(kFileSize));
    for (auto _ : state) {
        for (const std::string& content : workspace().contents()) {
            deflateReset(&stream);
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
            stream.avail_in = static_cast<uInt>(content.size());
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            if (deflate(&stream, Z_FINISH) != Z_STREAM_END)
                std::abort();
            benchmark::DoNotOptimize(out.data());
        }
    }
    deflateEnd(&stream);
    state.SetBytesProcessed(state.iterations() * kFileCount * static_cast<int64_t>(kFileSize));
}
BENCHMARK(BM_ZlibLevel6)->Unit(benchmark::kMillisecond);

void copyPlain(const std::string& source, const std::string& target)
{
    std::ifstream in(source, std::ios::binary);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out << in.rdbuf();
    if (!out.good())
        std::abort();
}

// The floor of save and extraction: the same files copied one by one. With
// argument 1 every copy is synced through the file layer, as extraction syncs
// every file it writes; with 0 the copies are plain and synced once at the end,
// as a save syncs its one archive.
void BM_PlainCopy(benchmark::State& state)
{
    const bool syncEachFile = state.range(0) != 0;
    const std::string target = workspace().path("copied");
    for (auto _ : state) {
        for (const auto& entry : fs::recursive_directory_iterator(workspace().source())) {
            const fs::path relative = fs::relative(entry.path(), workspace().source());
            const std::string destination = target + "/" + relative.string();
            if (entry.is_directory()) {
                FILECACHE::FileAccessor::makeDirectory(destination.c_str());
            } else if (!syncEachFile) {
                copyPlain(entry.path().string(), destination);
            } else if (FILECACHE::FileAccessor::copyFile(entry.path().c_str(), destination.c_str()) != 0) {
                std::abort();
            }
        }
        if (!syncEachFile) {
            const int folder = ::open(target.c_str(), O_RDONLY | O_DIRECTORY);
            if (folder < 0 || ::syncfs(folder) != 0)
                std::abort();
            ::close(folder);
        }
        state.PauseTiming();
        fs::remove_all(target);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * kFileCount * static_cast<int64_t>(kFileSize));
}
BENCHMARK(BM_PlainCopy)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
