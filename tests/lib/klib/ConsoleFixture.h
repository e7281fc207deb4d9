/*
 * Provides the shared set-up for klib tests: a fixture that brackets a suite with osInitialize and
 * osFinalize, and a log store that keeps records in memory. The store attaches itself to the
 * DataLogger singleton while it lives.
 */
#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "klib/ConsoleCapture.h"
#include "klib/DataLogger.h"
#include "os/os.h"

// The operating-system layer for the suite, the debug console captured for each test.
class ConsoleFixture : public testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_EQ(osInitialize(), OS_OK); }
    static void TearDownTestSuite() { EXPECT_EQ(osFinalize(), OS_OK); }

    void SetUp() override { ASSERT_TRUE(m_console.isActive()); }

    // GoogleTest builds a new fixture object for each test, so the capture is constructed before
    // SetUp checks it and ends with the test.
    DBGC::ConsoleCapture m_console;
};

// A log store that keeps every record, for the tests.
class RecordingStore : public DBGC::ILogStore
{
public:
    struct Record
    {
        uint32_t kind;
        uint32_t level;
        std::string file;
        int32_t line;
        std::string message;
    };

    RecordingStore() { DBGC::DataLogger::getInstance().attachStore(this); }
    ~RecordingStore() override { DBGC::DataLogger::getInstance().detachStore(); }

    int32_t append(uint32_t kind, uint32_t level, const char* file, int32_t line, const char* message) override
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        // A null file is kept as "(none)", since a std::string cannot be built from null.
        m_records.push_back({kind, level, file != nullptr ? file : "(none)", line, message});
        return 0;
    }

    std::vector<Record> records() const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        // Returns a copy made under the lock, so a test can walk through it while append adds
        // more.
        return m_records;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Record> m_records;
};
