/*
 * Sets up the operating-system layer for the test program and implements the helpers that stand in
 * for a filter and an observer. Both helpers write down what they were asked or told, so that a
 * test can compare it afterwards.
 */
#include "ModelTestSupport.h"

#include "ModelFramework/UserLevelCheck.h"
#include "os/os.h"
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

// Registered during static initialization, before the tests run. GoogleTest takes ownership of the
// environment and deletes it.
const testing::Environment* const g_environment = testing::AddGlobalTestEnvironment(new OsEnvironment);

} // namespace

// The question is recorded before the answer is decided, so refused changes are listed too.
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

// Removes whatever filter is installed and does not bring back an earlier one, so scopes should
// not be nested.
ScopedUserLevelFilter::~ScopedUserLevelFilter()
{
    ModelFramework::setUserLevelFilter(nullptr);
}


// The reason is stored first, so code run by during already finds the current call in the list.
void RecordingObserver::onModelDataChanged(ModelFramework::IModelData* modelData, int32_t reason)
{
    reasons.push_back(reason);
    if (during)
        during(modelData);
}

} // namespace ModelTest
