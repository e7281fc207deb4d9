// Every expression test program takes its locale from the environment, as the Qt
// application object does; run again under a comma-decimal LC_ALL, the same expected texts
// prove that no number text depends on the user's locale.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

namespace {

class ProcessLocaleEnvironment : public ::testing::Environment {
public:
    void SetUp() override { std::setlocale(LC_ALL, ""); }
};

::testing::Environment* const g_processLocale = ::testing::AddGlobalTestEnvironment(new ProcessLocaleEnvironment);

// The comma-locale run sets TZ8_EXPECT_COMMA_DECIMAL; it fails here if the locale could not
// be set up, rather than passing without having tested anything.
TEST(ProcessLocale, CommaDecimalLocaleIsActiveWhenTheRunAsksForIt)
{
    if (std::getenv("TZ8_EXPECT_COMMA_DECIMAL") != nullptr) {
        EXPECT_STREQ(std::localeconv()->decimal_point, ",");
    }
}

} // namespace
