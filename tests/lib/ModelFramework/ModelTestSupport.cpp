#include "ModelTestSupport.h"

#include "ModelFramework/UserLevelCheck.h"
#include "os/os.h"
#include "wmsg/ApplicationWarningRecords.h"
#include "wmsg/WarningManager.h"

#include <gtest/gtest.h>

namespace ModelTest {

namespace {

class OsEnvironment : public testing::Environment {
public:
    void SetUp() override { ASSERT_EQ(osInitialize(), OS_OK); }
    // The manager outlives the tests and keeps its lock.
    void TearDown() override { WMSG::WarningManager::getInstance()->release(); }
};

const testing::Environment* const g_environment = testing::AddGlobalTestEnvironment(new OsEnvironment);

} // namespace

bool TestUserLevelFilter::isPathChangeAllowed(
    const char* rootName, const uint32_t* ids, const uint32_t* indexes, uint32_t depth, uint32_t origin)
{
    std::string question = std::string(rootName) + " " + std::to_string(depth) + ":";
    for (uint32_t i = 0; i < depth; ++i)
        question += std::to_string(ids[i]) + (i + 1 < depth ? "," : "");
    question += "/";
    for (uint32_t i = 0; i < depth; ++i)
        question += std::to_string(indexes[i]) + (i + 1 < depth ? "," : "");
    questions.push_back(question + " " + std::to_string(origin));
    return refusedRoots.count(rootName) == 0;
}

ScopedUserLevelFilter::ScopedUserLevelFilter(ModelFramework::IUserLevelFilter* filter)
{
    ModelFramework::setUserLevelFilter(filter);
}

ScopedUserLevelFilter::~ScopedUserLevelFilter()
{
    ModelFramework::setUserLevelFilter(nullptr);
}

WarningRecorder::WarningRecorder()
{
    uint32_t count = 0;
    const WMSG::WarningMessageRecord* records = WMSG::getApplicationWarningRecords(&count);
    m_table.setTable(WMSG::kApplicationTableName, records, count);
    WMSG::WarningManager* manager = WMSG::WarningManager::getInstance();
    EXPECT_EQ(manager->setMessageTable(&m_table), 0);
    EXPECT_EQ(manager->addCallback(this), 0);
}

WarningRecorder::~WarningRecorder()
{
    WMSG::WarningManager::getInstance()->release();
}

void WarningRecorder::onWarningShown(const char* key, int32_t, uint32_t, const char*)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    ++m_counts[key];
}

int WarningRecorder::count(const std::string& key) const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    const auto found = m_counts.find(key);
    return found != m_counts.end() ? found->second : 0;
}

void RecordingObserver::onModelDataChanged(ModelFramework::IModelData* modelData, int32_t reason)
{
    reasons.push_back(reason);
    if (during)
        during(modelData);
}

} // namespace ModelTest
