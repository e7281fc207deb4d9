#include "os/os.h"

#include <gtest/gtest.h>

// The operating-system layer runs for the whole test program: mutexes and task ids need it.
namespace {

class OsLayerEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_EQ(osInitialize(), OS_OK); }
    void TearDown() override { EXPECT_EQ(osFinalize(), OS_OK); }
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new OsLayerEnvironment);

} // namespace
