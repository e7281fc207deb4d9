#pragma once

#include <gtest/gtest.h>

#include "klib/ConsoleCapture.h"

#include <cstdint>
#include <string>

// One QApplication for the whole test program (offscreen platform), created on first use.
void ensureApplication();

// The operating-system layer and the application for the suite; the debug console captured
// for each test.
class GuiFixture : public testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    // Whether a consistency-check report from `sourceFile` was printed.
    bool reported(const std::string& sourceFile) const;

    DBGC::ConsoleCapture m_console;
};

// Replaces the millisecond clock while it lives.
class ManualClock {
public:
    explicit ManualClock(uint32_t start);
    ~ManualClock();
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    void set(uint32_t now);
    void advance(uint32_t milliseconds);
};
