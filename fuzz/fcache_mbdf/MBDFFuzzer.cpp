// Two modes, by the first byte. An input that begins with "#" (as every archive
// does) is read as untrusted archive bytes: whole, lazily block by block,
// written back and read again, and unpacked as an "Archive" into a scratch
// folder. Any other input is a recipe for a folder tree that is packed at
// levels 0 and 6 and unpacked again: every name the writer takes must come back
// byte-identical, every name it refuses must be one the entry-name rule refuses.
#include "FileCache/fcache_ArchiveFile.h"
#include "FileCache/fcache_MBDF.h"
#include "FileCache/fcache_MBDFFileBlock.h"
#include "FileCache/fcache_PathText.h"
#include "support/ScratchFolder.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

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

// Reads the recipe of a folder tree from the input bytes.
class Recipe {
public:
    Recipe(const uint8_t* data, size_t size)
        : m_data(data)
        , m_size(size)
    {
    }
    bool atEnd() const { return m_position >= m_size; }
    uint8_t next() { return atEnd() ? 0 : m_data[m_position++]; }
    // 1 to 24 bytes, each of the full byte range.
    std::string name()
    {
        const size_t length = 1 + next() % 24;
        std::string text;
        for (size_t i = 0; i < length && !atEnd(); ++i)
            text += static_cast<char>(next());
        return text;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_position = 0;
};

std::string contentOf(size_t size, uint32_t seed)
{
    std::string content(size, '\0');
    for (char& c : content) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 24);
    }
    return content;
}

// Relative path to content ("/" marks a folder) of every entry made on disk.
using Tree = std::map<std::string, std::string>;

Tree buildTree(Recipe& recipe, const fs::path& root)
{
    static const size_t kSizes[] = { 0, 1, 1023, 1024, 1025, 2048 };
    constexpr int kMaxEntries = 48;
    constexpr size_t kMaxDepth = 6;
    Tree made;
    std::vector<std::string> folders;
    for (int entries = 0; entries < kMaxEntries && !recipe.atEnd(); ++entries) {
        const uint8_t step = recipe.next();
        if (step % 4 == 3) {
            if (!folders.empty())
                folders.pop_back();
            continue;
        }
        const std::string name = recipe.name();
        // Names the file system itself cannot hold are no test of the archive.
        if (name.find('/') != std::string::npos || name.find('\0') != std::string::npos || name == "." || name == "..")
            continue;
        std::string relative;
        for (const std::string& folder : folders)
            relative += folder + "/";
        relative += name;
        if (made.count(relative) || made.count(relative + "/"))
            continue;
        std::error_code error;
        if (step % 4 == 2 && folders.size() < kMaxDepth) {
            if (!fs::create_directory(root / relative, error))
                continue;
            made[relative + "/"] = std::string();
            folders.push_back(name);
            continue;
        }
        const size_t size = step % 4 == 1 ? recipe.next() : kSizes[recipe.next() % 6];
        const std::string content = contentOf(size, step * 7919u + static_cast<uint32_t>(made.size()));
        std::ofstream out(root / relative, std::ios::binary);
        out << content;
        if (out.good())
            made[relative] = content;
    }
    return made;
}

Tree readTree(const fs::path& root)
{
    Tree found;
    if (!fs::exists(root))
        return found;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // Cut rather than fs::relative, which would normalise the names.
        const std::string relative = entry.path().string().substr(root.string().size() + 1);
        if (entry.is_directory()) {
            found[relative + "/"] = std::string();
        } else {
            std::ifstream in(entry.path(), std::ios::binary);
            found[relative] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    return found;
}

void roundTrip(const uint8_t* data, size_t size, const std::string& folder)
{
    const fs::path source = fs::path(folder) / "tree";
    const fs::path target = fs::path(folder) / "out";
    fs::create_directory(source);
    Recipe recipe(data, size);
    const Tree made = buildTree(recipe, source);
    Tree storable;
    for (const auto& [relative, content] : made) {
        const std::string name = relative.back() == '/' ? relative.substr(0, relative.size() - 1) : relative;
        // The rule on the whole path refuses an entry below a refused folder too.
        if (FILECACHE::entryNameFault(name) == nullptr)
            storable[relative] = content;
    }
    for (const int level : { 0, 6 }) {
        FILECACHE::ArchiveFile packer;
        packer.setRootDirectory(source.c_str());
        // Every name is taken, or the whole listing reports the refusal.
        check((packer.addAllItems() == 0) == (storable.size() == made.size()));
        check(packer.entries().size() == storable.size());
        check(packer.save(folder.c_str(), "packed.bin", "TZ8", 0x56010500, level, 0x5A, nullptr, nullptr) == 0);
        FILECACHE::ArchiveFile reader;
        check(reader.open(folder.c_str(), "packed.bin", "TZ8", 0x56010500) == 0);
        check(reader.extract(target.c_str(), nullptr, nullptr) == 0);
        check(readTree(target) == storable);
        FuzzSupport::removeTree(target.string());
        fs::remove(fs::path(folder) / "packed.bin");
    }
    FuzzSupport::removeTree(source.string());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Block kinds known from the first input on, so that every input is read alike.
    FILECACHE::registerFileBlockFactory();
    const std::string& folder = scratchFolder();
    if (size > 0 && data[0] != '#') {
        roundTrip(data, size, folder);
    } else {
        const std::string input = folder + "/input.bin";
        {
            std::ofstream out(input, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        }
        readWholeAndRewrite(input, folder + "/output.bin");
        readLazily(input);
        unpack(folder);
    }
    // Nothing may have been written outside the scratch folder's own names.
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        check(name == "input.bin" || name == "output.bin");
    }
    return 0;
}
