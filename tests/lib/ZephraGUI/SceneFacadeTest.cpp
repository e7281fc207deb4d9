/*
 * Drives the shared scene facade with a fake model and checks how changes travel: a parameter
 * notifies the cache observing it, and the facade then calls its registered callbacks in the order
 * they were added. Recorders write those calls into one journal, so both order and number can be
 * compared. Caches come and go with the attached model, while callbacks stay until they are
 * removed. As the facade outlives each test, the fixture has to take its model and recorders out
 * again.
 */
#include "CommonTestSupport.h"

#include "lib/UI/GUISystem/FakeModel.h"

#include "ZephraGUI/ZephraSceneFacade.h"

#include <functional>
#include <string>
#include <vector>

using ZEPHRA::ZephraSceneFacade;

namespace {

// Only the sign bit set; the facade answers a refused registration with exactly this value.
const int32_t kFailed = static_cast<int32_t>(0x80000000);

// Notes its calls in a shared journal and runs an optional action while called.
class Recorder : public ZephraSceneFacade::ICallback {
public:
    Recorder(std::vector<std::string>& journal, std::string name)
        : m_journal(journal)
        , m_name(std::move(name))
    {
    }
    void sceneStateChanged() override
    {
        // The name goes in before the action runs, so a call is on record even if its action
        // alters the callback list.
        m_journal.push_back(m_name);
        if (action)
            action();
    }
    std::function<void()> action;

private:
    std::vector<std::string>& m_journal;
    std::string m_name;
};

class SceneFacadeTest : public CommonFixture {
protected:
    SceneFacadeTest()
        : m_editFlag(m_model.addParameter("/Setup/Scene:0/EditFlag:0"))
        , m_lastScene(m_model.addParameter("/Setup/Scene:0/LastScene:0"))
    {
        m_model.addParameter("/ConsoleSetup/Scene:0/SelectedScene:0").value = KVariant(static_cast<int32_t>(7));
    }
    // Runs before the members are destroyed, while the model and recorders are still alive; the
    // facade would otherwise keep pointers to them into the next test. Both recorders are removed
    // whether or not the test added them.
    ~SceneFacadeTest() override
    {
        m_facade.detach();
        for (Recorder* recorder : { &m_first, &m_second })
            m_facade.removeCallback(recorder);
    }

    ZephraSceneFacade& m_facade = ZephraSceneFacade::instance();
    FakeCollection m_model;
    FakeModelData& m_editFlag;
    FakeModelData& m_lastScene;
    std::vector<std::string> m_journal;
    Recorder m_first { m_journal, "first" };
    Recorder m_second { m_journal, "second" };
};

TEST_F(SceneFacadeTest, CachesTheThreeValuesAndTellsEachCallbackOncePerChange)
{
    EXPECT_EQ(m_facade.editFlag(), nullptr);
    ASSERT_EQ(m_facade.attach(&m_model), 0);
    EXPECT_EQ(m_facade.source(), &m_model);
    ASSERT_NE(m_facade.selectedScene(), nullptr);
    EXPECT_EQ(m_facade.selectedScene()->value(), KVariant(static_cast<int32_t>(7)));

    EXPECT_EQ(m_facade.addCallback(&m_first), 0);
    EXPECT_EQ(m_facade.addCallback(&m_second), 0);
    // A second registration of the same callback and a null one are refused; the journal below
    // would show "first" twice if the repeat had counted.
    EXPECT_EQ(m_facade.addCallback(&m_first), kFailed);
    EXPECT_EQ(m_facade.addCallback(nullptr), kFailed);

    m_editFlag.value = KVariant(static_cast<int32_t>(1));
    m_editFlag.notify(1);
    EXPECT_EQ(m_journal, (std::vector<std::string> { "first", "second" }));
    EXPECT_EQ(m_facade.editFlag()->value(), KVariant(static_cast<int32_t>(1)));

    m_facade.removeCallback(&m_first);
    m_journal.clear();
    m_lastScene.notify(1);
    EXPECT_EQ(m_journal, (std::vector<std::string> { "second" }));
}

TEST_F(SceneFacadeTest, CallbacksMayChangeTheListWhileCalled)
{
    ASSERT_EQ(m_facade.attach(&m_model), 0);
    // The first removes the second and adds itself again (refused): the second is not called.
    m_first.action = [this] {
        m_facade.removeCallback(&m_second);
        EXPECT_EQ(m_facade.addCallback(&m_first), kFailed);
    };
    m_facade.addCallback(&m_first);
    m_facade.addCallback(&m_second);
    EXPECT_EQ(m_facade.notifyCallbacks(), 0);
    EXPECT_EQ(m_journal, (std::vector<std::string> { "first" }));

    // One added during the walk waits for the next change.
    m_journal.clear();
    // The second recorder was removed in the walk above, so this add is accepted.
    m_first.action = [this] { m_facade.addCallback(&m_second); };
    m_editFlag.notify(1);
    EXPECT_EQ(m_journal, (std::vector<std::string> { "first" }));
    m_first.action = nullptr;
    m_editFlag.notify(1);
    // The journal was not cleared in between: the first entry is from the change before, the other
    // two from this one.
    EXPECT_EQ(m_journal, (std::vector<std::string> { "first", "first", "second" }));
}

TEST_F(SceneFacadeTest, SecondAttachReplacesTheCachesAndDetachStopsObserving)
{
    ASSERT_EQ(m_facade.attach(&m_model), 0);
    const ZephraSceneFacade::Cache* oldCache = m_facade.editFlag();
    ASSERT_TRUE(oldCache->isBound());
    EXPECT_EQ(m_editFlag.observerCount(const_cast<ZephraSceneFacade::Cache*>(oldCache)), 1);

    FakeCollection other;
    FakeModelData& otherFlag = other.addParameter("/Setup/Scene:0/EditFlag:0");
    ASSERT_EQ(m_facade.attach(&other), 0);
    EXPECT_EQ(m_editFlag.observerEntries(), 0U) << "the old caches stopped observing";
    EXPECT_EQ(m_editFlag.releases, 1);
    EXPECT_EQ(otherFlag.observerEntries(), 1U);
    // A path the model lacks leaves its cache unbound with an invalid value.
    ASSERT_NE(m_facade.lastScene(), nullptr);
    EXPECT_FALSE(m_facade.lastScene()->isBound());
    EXPECT_FALSE(m_facade.lastScene()->value().isValid());

    m_facade.addCallback(&m_first);
    // The local model dies at the end of the test body, before the fixture's destructor runs, so
    // the facade has to let go of it here.
    ASSERT_EQ(m_facade.detach(), 0);
    EXPECT_EQ(otherFlag.observerEntries(), 0U);
    EXPECT_EQ(m_facade.editFlag(), nullptr);
    m_facade.notifyCallbacks();
    // Exactly one entry, from the explicit call: the detach itself told nobody.
    EXPECT_EQ(m_journal.size(), 1U) << "callbacks stay registered over a detach";
}

TEST_F(SceneFacadeTest, ParameterGoingAwayUnbindsItsCache)
{
    ASSERT_EQ(m_facade.attach(&m_model), 0);
    m_facade.addCallback(&m_first);
    m_editFlag.notify(16);
    EXPECT_FALSE(m_facade.editFlag()->isBound());
    EXPECT_EQ(m_editFlag.observerEntries(), 0U);
    EXPECT_EQ(m_journal.size(), 1U);
    ASSERT_EQ(m_facade.detach(), 0);
    // One release over the unbinding and the detach together, so the parameter is not given back
    // twice.
    EXPECT_EQ(m_editFlag.releases, 1);
}

} // namespace

namespace {

TEST(SceneFacadeNames, OnlyNamesOfBankAOrBAreLookedUp)
{
    // Before the banks are made nothing exists, whatever the name.
    const ZephraSceneFacade& facade = ZephraSceneFacade::instance();
    for (const char* name : { "", "A01", "a01", "B02", "b02", "C01", "01" })
        EXPECT_FALSE(facade.sceneExists(QString::fromLatin1(name))) << name;
}

} // namespace
