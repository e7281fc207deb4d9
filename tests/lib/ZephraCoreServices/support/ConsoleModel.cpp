/*
 * Sets up the two things console tests depend on: product settings read from a throwaway file, and
 * a suite-wide model with threads, fields and open facades. The two are independent, so a test
 * that needs a certain application type calls loadApplicationType itself.
 */
#include "ConsoleModel.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "ZephraCore/ZephraProductInfo.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <stdlib.h>

namespace ConsoleThreadsTest {

namespace {

    constexpr int32_t kTZ8 = 6;

} // namespace

void loadApplicationType(const char* type)
{
    // mkdtemp replaces the six X in this string, so afterwards pattern holds the real folder name
    // that the lines below use.
    std::string pattern = (std::filesystem::temp_directory_path() / "zlists-settings-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // Scene items read the definitions below the system data path.
    std::ofstream(pattern + "/SystemSetting.ini") << "[ProductInfo]\nApplicationType = " << type
                                                  << "\n[Setting]\nSystemDataPath = " TZ8_DESCRIPTOR_DIR "/..\n";
    const std::filesystem::path previous = std::filesystem::current_path();
    // load takes no path and finds the file through the current directory. That directory belongs
    // to the whole process, so it is switched only for the load, and restored before the folder is
    // removed.
    std::filesystem::current_path(pattern);
    ZEPHRA::ZephraProductInfo& settings = ZEPHRA::ZephraProductInfo::getInstance();
    EXPECT_EQ(settings.load(), 0);
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(pattern);
    // The settings file names no mixer type, so it is set here after the load.
    EXPECT_EQ(settings.setMixerType(kTZ8), 0);
}

std::unique_ptr<ThreadLayer> ConsoleModelTest::s_Threads;
std::unique_ptr<ConsoleTest::ShippedFields> ConsoleModelTest::s_Fields;

// Threads come first, then the fields, then the facades that work on the registered fields.
void ConsoleModelTest::SetUpTestSuite()
{
    s_Threads = std::make_unique<ThreadLayer>();
    s_Fields = std::make_unique<ConsoleTest::ShippedFields>(
        std::initializer_list<int32_t> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17 });
    s_Fields->registerWithBroker();
    ASSERT_EQ(MMSFUNC::openFacades(), 0);
}

// Undoes the set-up backwards, so the facades close while fields and threads are still there.
void ConsoleModelTest::TearDownTestSuite()
{
    EXPECT_EQ(MMSFUNC::closeFacades(), 0);
    s_Fields.reset();
    s_Threads.reset();
}

} // namespace ConsoleThreadsTest
