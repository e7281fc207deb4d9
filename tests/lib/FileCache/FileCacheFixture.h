#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "klib/ConsoleCapture.h"

// A fresh temporary folder per test and the debug console captured, so that
// tests can read the "[E]" and "[i]" lines the code reports.
class FileCacheFixture : public testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    void SetUp() override;
    void TearDown() override;

    // root + "/" + relative
    std::string path(const std::string& relative) const;
    const std::string& root() const { return m_root; }

    void writeFile(const std::string& relative, const std::string& content) const;
    void writeBytes(const std::string& relative, const std::vector<uint8_t>& bytes) const;
    std::string readFile(const std::string& relative) const;
    std::vector<uint8_t> readBytes(const std::string& relative) const;
    bool exists(const std::string& relative) const;
    void makeDirectory(const std::string& relative) const;
    std::vector<std::string> listNames(const std::string& relative) const;

    std::string consoleText() const { return m_console->text(); }
    void clearConsole() { m_console->clear(); }

private:
    std::string m_root;
    std::unique_ptr<DBGC::ConsoleCapture> m_console;
};
