// Reads untrusted bytes as an archive: whole, lazily block by block, written
// back and read again, and unpacked as an "Archive" into a scratch folder.
#include "FileCache/fcache_ArchiveFile.h"
#include "FileCache/fcache_MBDF.h"
#include "FileCache/fcache_MBDFFileBlock.h"
#include "support/ScratchFolder.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const std::string& scratchFolder()
{
    return FuzzSupport::scratchFolder("fcache-mbdf-fuzz");
}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void readWholeAndRewrite(const std::string& input, const std::string& output)
{
    FILECACHE::MBDF archive;
    if (archive.load(input.c_str(), true, nullptr, nullptr) != 0)
        return;
    check(archive.isValid());
    // What was read must be written, and what was written must be read.
    check(archive.save(output.c_str(), nullptr, nullptr) == 0);
    FILECACHE::MBDF again;
    check(again.load(output.c_str(), true, nullptr, nullptr) == 0);
    check(again.blockCount() == archive.blockCount());
}

void readLazily(const std::string& input)
{
    FILECACHE::MBDF archive;
    if (archive.load(input.c_str(), false, nullptr, nullptr) != 0)
        return;
    for (auto it = archive.begin(); it != archive.end(); ++it) {
        if (archive.loadBlock(it, nullptr) == 0)
            archive.unloadBlock(it);
    }
}

void unpack(const std::string& folder)
{
    FILECACHE::ArchiveFile archive;
    if (archive.open(folder.c_str(), "input.bin", nullptr, 0) != 0)
        return;
    const fs::path target = fs::path(folder) / "out";
    archive.extract(target.c_str(), nullptr, nullptr);
    FuzzSupport::removeTree(target.string());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Block kinds known from the first input on, so that every input is read alike.
    FILECACHE::registerFileBlockFactory();
    const std::string& folder = scratchFolder();
    const std::string input = folder + "/input.bin";
    {
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    readWholeAndRewrite(input, folder + "/output.bin");
    readLazily(input);
    unpack(folder);
    // Nothing may have been written outside the scratch folder's own names.
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        check(name == "input.bin" || name == "output.bin");
    }
    return 0;
}
