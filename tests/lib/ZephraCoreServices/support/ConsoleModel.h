#pragma once

#include "ConsoleThreads.h"
#include "lib/MMSFunc/config/ConsoleTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

// All 18 fields of the shipped definitions registered with the broker and reachable through the
// console's field table, with the thread layer up, for the life of one test suite.
namespace ConsoleThreadsTest {

// Loads product settings of an application type ("editor", "none", ...) from a settings file of
// its own, on mixer type "TZ8".
void loadApplicationType(const char* type);

class ConsoleModelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    static std::unique_ptr<ThreadLayer> s_Threads;
    static std::unique_ptr<ConsoleTest::ShippedFields> s_Fields;
};

} // namespace ConsoleThreadsTest
