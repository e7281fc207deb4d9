/*
 * Creates a uniquely named directory for each test and offers helpers that take paths relative to
 * it. SetUp stores the directory in m_root, from which path builds the names the other helpers
 * use, so a derived fixture with its own SetUp must call this one first.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Each test works in a fresh temporary directory, removed afterwards with the
// standard library, so that a fault in the layer cannot hide its own mess.
class TempDirFixture : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "fsw-test-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, and pattern
        // holds the real name afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
    }

    void TearDown() override
    {
        std::error_code error;
        // The error_code overload does not throw for file system errors; a failed cleanup is
        // ignored.
        std::filesystem::remove_all(m_root, error);
    }

    std::string path(const std::string& relative) const { return m_root + "/" + relative; }

    void writeFile(const std::string& relative, const std::string& content) const
    {
        std::ofstream out(path(relative), std::ios::binary | std::ios::trunc);
        out << content;
        ASSERT_TRUE(out.good()) << relative;
    }

    std::string readFile(const std::string& relative) const
    {
        std::ifstream in(path(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    bool exists(const std::string& relative) const
    {
        // symlink_status does not follow links, so a dangling link still counts as existing.
        return std::filesystem::exists(std::filesystem::symlink_status(path(relative)));
    }

    void makeReadOnly(const std::string& relative) const
    {
        std::filesystem::permissions(path(relative),
            std::filesystem::perms::owner_write | std::filesystem::perms::group_write
                | std::filesystem::perms::others_write,
            std::filesystem::perm_options::remove);
    }

    std::string m_root;
};
