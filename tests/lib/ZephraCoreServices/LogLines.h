/*
 * Gathers what a ThreadLogger recorded into one string, so a test can search it or count
 * occurrences. The constructor prepares the logger with the member lock and the destructor
 * releases it while that lock still exists; the logger is held by reference and must outlive this
 * object.
 */
#pragma once

#include "TMS/TMSMutex.h"
#include "TMS/ThreadLogger.h"

#include <gtest/gtest.h>

#include <string>

// A thread log ring the tests read back as one text.
class LogLines {
public:
    explicit LogLines(TMS::ThreadLogger& logger)
        : m_Logger(logger)
    {
        EXPECT_EQ(m_Logger.prepare(&m_Lock, "test", 256), 0);
    }
    ~LogLines() { m_Logger.release(); }

    std::string text()
    {
        std::string all;
        char line[TMS::ThreadLogger::kLineSize];
        for (uint32_t i = 0; i < m_Logger.getCount(); ++i)
            if (m_Logger.getLine(i, line, sizeof line) >= 0)
                all += line;
        return all;
    }
    size_t count(const std::string& piece)
    {
        const std::string all = text();
        size_t found = 0;
        // Resumes one character on, so overlapping matches count: "aa" is found twice in "aaa".
        for (size_t at = all.find(piece); at != std::string::npos; at = all.find(piece, at + 1))
            ++found;
        return found;
    }

private:
    TMS::TMSMutex m_Lock { "LogLines" };
    TMS::ThreadLogger& m_Logger;
};
