/*
 * Sets up one console model per test suite: the thread layer first, then the shipped fields 0 to
 * 17 registered with the broker, then the facades.
 */
#include "ConsoleModel.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"

namespace ConsoleThreadsTest {

std::unique_ptr<ThreadLayer> ConsoleModelTest::s_Threads;
std::unique_ptr<ConsoleTest::ShippedFields> ConsoleModelTest::s_Fields;

void ConsoleModelTest::SetUpTestSuite()
{
    s_Threads = std::make_unique<ThreadLayer>();
    s_Fields = std::make_unique<ConsoleTest::ShippedFields>(
        std::initializer_list<int32_t> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17 });
    s_Fields->registerWithBroker();
    ASSERT_EQ(MMSFUNC::openFacades(), 0);
}

void ConsoleModelTest::TearDownTestSuite()
{
    // Teardown mirrors the setup, so the facades close while the fields and the thread layer still
    // exist.
    EXPECT_EQ(MMSFUNC::closeFacades(), 0);
    s_Fields.reset();
    s_Threads.reset();
}

} // namespace ConsoleThreadsTest
