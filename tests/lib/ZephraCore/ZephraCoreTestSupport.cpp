/*
 * Brings up what the core tests share and gives them scopes that undo their own changes. A global
 * environment starts the thread layer and the product settings before the first test and stops
 * them after the last. The scope classes save a state or create a folder in the constructor and
 * put it back or remove it in the destructor, so a test that returns early still cleans up.
 */
#include "ZephraCoreTestSupport.h"

#include "TMS/tms.h"
#include "ZephraCore/ZephraProductInfo.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace ZephraCoreTest {

namespace {

    class ZephraCoreEnvironment : public ::testing::Environment {
    public:
        void SetUp() override
        {
            // The thread layer comes up before the product settings, and TearDown goes in the
            // opposite order.
            ASSERT_EQ(tmsInitialize(), 0);
            // The test folder holds no settings file: the product settings keep their defaults.
            ASSERT_EQ(ZEPHRA::ZephraProductInfo::getInstance().initialize(), 0);
        }
        void TearDown() override
        {
            ZEPHRA::ZephraProductInfo::getInstance().finalize();
            EXPECT_EQ(tmsFinalize(), 0);
        }
    };

    // The initialiser registers the environment before main runs; googletest owns the object and
    // deletes it, so nothing here may.
    const auto* const g_Environment = ::testing::AddGlobalTestEnvironment(new ZephraCoreEnvironment);

} // namespace

MixerTypeScope::MixerTypeScope(int32_t type)
    : m_Previous(ZEPHRA::ZephraProductInfo::getInstance().getMixerType(ZEPHRA::ZephraProductInfo::kCurrentType))
{
    EXPECT_EQ(ZEPHRA::ZephraProductInfo::getInstance().setMixerType(type), 0);
}

MixerTypeScope::~MixerTypeScope()
{
    ZEPHRA::ZephraProductInfo::getInstance().setMixerType(m_Previous);
}

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "zcore-XXXXXX").string();
    // mkdtemp overwrites the X's inside the string, hence the writable data(). If it fails m_Path
    // stays empty, and the destructor then removes nothing.
    if (mkdtemp(pattern.data()))
        m_Path = pattern;
    EXPECT_FALSE(m_Path.empty());
}

TempFolder::~TempFolder()
{
    // With an error code remove_all reports a failed removal there instead of throwing out of a
    // destructor.
    std::error_code error;
    if (!m_Path.empty())
        std::filesystem::remove_all(m_Path, error);
}

void TempFolder::write(const std::string& name, const std::string& bytes) const
{
    std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.good()) << file(name);
}

WorkingDirectoryScope::WorkingDirectoryScope(const std::string& path)
    : m_Previous(std::filesystem::current_path().string())
{
    // Throws if the folder cannot be entered; the destructor then does not run, and the old
    // directory is still current.
    std::filesystem::current_path(path);
}

WorkingDirectoryScope::~WorkingDirectoryScope()
{
    std::filesystem::current_path(m_Previous);
}

} // namespace ZephraCoreTest
