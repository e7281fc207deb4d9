/*
 * Gives each cache test a private temporary folder and file helpers that work relative to it. The
 * suite brackets its tests with osInitialize and osFinalize; per test, SetUp stores the folder in
 * m_root and starts the console capture, and TearDown undoes both. The helpers build their names
 * through path(), so they need a finished SetUp.
 */
#include "FileCacheFixture.h"

#include "os/os.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

void FileCacheFixture::SetUpTestSuite()
{
    ASSERT_EQ(osInitialize(), OS_OK);
}

void FileCacheFixture::TearDownTestSuite()
{
    EXPECT_EQ(osFinalize(), OS_OK);
}

void FileCacheFixture::SetUp()
{
    // mkdtemp writes the chosen name over the six X characters, so pattern must be a writable
    // buffer and holds the folder's real path afterwards.
    std::string pattern = (fs::temp_directory_path() / "fcache-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_root = pattern;
    m_console.reset(new DBGC::ConsoleCapture());
    ASSERT_TRUE(m_console->isActive());
}

void FileCacheFixture::TearDown()
{
    m_console.reset();
    // Entries made read-only by a test must not keep the folder alive.
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(m_root, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error))
        fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add, error);
    fs::remove_all(m_root, error);
}

std::string FileCacheFixture::path(const std::string& relative) const
{
    return m_root + "/" + relative;
}

void FileCacheFixture::writeFile(const std::string& relative, const std::string& content) const
{
    std::ofstream out(path(relative), std::ios::binary | std::ios::trunc);
    out << content;
    // A failed assertion returns from this helper only; the calling test runs on.
    ASSERT_TRUE(out.good()) << relative;
}

void FileCacheFixture::writeBytes(const std::string& relative, const std::vector<uint8_t>& bytes) const
{
    writeFile(relative, std::string(bytes.begin(), bytes.end()));
}

std::string FileCacheFixture::readFile(const std::string& relative) const
{
    std::ifstream in(path(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> FileCacheFixture::readBytes(const std::string& relative) const
{
    const std::string text = readFile(relative);
    return std::vector<uint8_t>(text.begin(), text.end());
}

bool FileCacheFixture::exists(const std::string& relative) const
{
    // symlink_status does not follow links, so a dangling link still counts as existing.
    return fs::exists(fs::symlink_status(path(relative)));
}

void FileCacheFixture::makeDirectory(const std::string& relative) const
{
    fs::create_directories(path(relative));
}

std::vector<std::string> FileCacheFixture::listNames(const std::string& relative) const
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path(relative)))
        names.push_back(entry.path().filename().string());
    // Directory iteration order is unspecified; sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}
