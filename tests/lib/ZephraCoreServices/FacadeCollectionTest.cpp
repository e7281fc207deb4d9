/*
 * Takes a facade collection through its life, from initialize over buildFacade to releaseFacade,
 * and checks its log, its filters and its preparation for a sync. The fields are registered and
 * opened once and shared by the tests, while each test gets a new collection with its own logger.
 * A collection must be initialised with a name and a logger before it can build, so the tests that
 * need facades start with that call.
 */
#include "ZephraCoreServices/ZephraFacadeCollection.h"

#include "LogLines.h"
#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_AbstractFilter.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "ZephraCore/ZephraMMSFieldInfo.h"
#include "lib/MMSFunc/config/ConsoleTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using ZEPHRA::ZephraFacadeCollection;

namespace {

constexpr int32_t kConsoleSetup = MMSFUNC::FieldCollectionForPZ::kConsoleSetupRow;

// All 18 fields of the shipped definitions registered with the broker once for the program.
class FacadeCollectionTest : public ::testing::Test {
protected:
    // The fields have to be registered with the broker before openFacades is called. The teardown
    // runs the other way round and closes the facades while the field objects still exist.
    static void SetUpTestSuite()
    {
        s_Fields = std::make_unique<ConsoleTest::ShippedFields>(std::initializer_list<int32_t> {
            0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17 });
        s_Fields->registerWithBroker();
        ASSERT_EQ(MMSFUNC::openFacades(), 0);
    }
    static void TearDownTestSuite()
    {
        EXPECT_EQ(MMSFUNC::closeFacades(), 0);
        s_Fields.reset();
    }

    TMS::ThreadLogger m_Logger;
    // Built from m_Logger, so it must stay declared after it: members are constructed in
    // declaration order.
    LogLines m_Log { m_Logger };
    ZephraFacadeCollection m_Collection;
    static std::unique_ptr<ConsoleTest::ShippedFields> s_Fields;
};

std::unique_ptr<ConsoleTest::ShippedFields> FacadeCollectionTest::s_Fields;

TEST_F(FacadeCollectionTest, NothingWorksBeforeTheCollectionIsNamed)
{
    EXPECT_EQ(m_Collection.buildFacade(1, 6, 0x80000000u, false), ConsoleTest::kFailed);
    EXPECT_EQ(m_Collection.releaseFacade(), ConsoleTest::kFailed);
    EXPECT_EQ(m_Collection.printLog("x"), ConsoleTest::kFailed) << "no sink yet";
    EXPECT_EQ(m_Collection.getFacade(0), nullptr);
}

TEST_F(FacadeCollectionTest, OpensEverySynchronisedFieldAndReopensOnASecondBuild)
{
    ASSERT_EQ(m_Collection.initialize("GUI", &m_Logger), 0);
    ASSERT_EQ(m_Collection.buildFacade(1, 6, 0x80000000u, false), 0);
    for (int32_t i = 0; i < ZephraFacadeCollection::kFacadeCount; ++i) {
        EXPECT_NE(m_Collection.getFacade(i), nullptr) << i;
        EXPECT_EQ(m_Collection.getFilterData(i), nullptr) << "no filters were asked for";
    }
    EXPECT_EQ(m_Collection.getFacade(18), nullptr) << "the fading field never gets a facade";
    EXPECT_EQ(ZephraFacadeCollection::getFieldName(18), nullptr);
    EXPECT_EQ(m_Collection.getFacade(-1), nullptr);
    EXPECT_STREQ(ZephraFacadeCollection::getFieldName(15), "ConsoleSetup");
    // The subscriber ID is logged in hexadecimal, so 0x80000000 appears as 80000000. A count of
    // exactly one shows that the whole build reports success once, not once per facade.
    EXPECT_EQ(m_Log.count("[i] ZephraFacadeCollection[GUI]::buildFacade - got all MMS Facade [subscribeID = 80000000].\n"),
        1u);

    ASSERT_EQ(m_Collection.buildFacade(1, 6, 0x80000001u, false), 0);
    // A copy of the log taken before the last release, so the positions compared below concern the
    // second build only.
    const std::string log = m_Log.text();
    // The log is never cleared, so the counts add up: 18 releases caused by the second build, then
    // 18 more from the explicit release make 36.
    EXPECT_EQ(m_Log.count("was released.\n"), 18u);
    EXPECT_LT(log.find("'MMS Facade[ConsoleStatus]' was released"), log.find("subscribeID = 80000001"))
        << "every facade is given back before the collection opens them again";

    EXPECT_EQ(m_Collection.releaseFacade(), 0);
    EXPECT_EQ(m_Collection.getFacade(0), nullptr);
    EXPECT_EQ(m_Log.count("was released.\n"), 36u);
}

// Only the console setup has a path list: every parameter is marked (not sent live) but those
// below the listed paths, each of which must resolve in the shipped definition.
TEST_F(FacadeCollectionTest, WithFiltersOnlyTheConsoleSetupGetsOneMarkingAllButTheListedPaths)
{
    ASSERT_EQ(m_Collection.initialize("Sync", &m_Logger), 0);
    ASSERT_EQ(m_Collection.buildFacade(1, 1, 0x10005u, true), 0);
    // The comparison works in both directions: the console setup must have a filter and each other
    // field must have none.
    for (int32_t i = 0; i < ZephraFacadeCollection::kFacadeCount; ++i)
        EXPECT_EQ(m_Collection.getFilterData(i) != nullptr, i == kConsoleSetup) << i;
    EXPECT_EQ(m_Log.count("[W]"), 0u) << m_Log.text();

    const MMSFUNC::FieldCollectionForPZ fields;
    // Three reference filters from which the expected map is worked out: one initialised with
    // true, one with false, and one that starts like the second and then has the listed paths
    // selected.
    MMSFUNC::AbstractFilter everything;
    MMSFUNC::AbstractFilter nothing;
    MMSFUNC::AbstractFilter listed;
    ASSERT_EQ(everything.initialize(&fields, kConsoleSetup, true), 0);
    ASSERT_EQ(nothing.initialize(&fields, kConsoleSetup, false), 0);
    ASSERT_EQ(listed.initialize(&fields, kConsoleSetup, false), 0);
    const ZEPHRA::ZephraMMSFieldInfo* row = ZephraFacadeCollection::getFieldInfo(kConsoleSetup);
    // Pins the length of the path list, so adding or removing a path in the field table means
    // changing this number too.
    ASSERT_EQ(row->filterPathCount, 12u);
    for (uint32_t n = 0; n < row->filterPathCount; ++n) {
        MMSFUNC::MMSAddress address(&fields, kConsoleSetup, "ConsoleSetup", row->filterPaths[n]);
        // The listed paths carry no indexes, so wildcards are set to make each one stand for all
        // the elements below it.
        address.setAllWildcards();
        ASSERT_EQ(listed.select(address), 0) << row->filterPaths[n];
    }

    ASSERT_EQ(m_Collection.getFilterSize(kConsoleSetup), everything.size());
    const uint8_t* map = m_Collection.getFilterData(kConsoleSetup);
    size_t unmarked = 0;
    for (uint32_t byte = 0; byte < everything.size(); ++byte) {
        // A byte in which the selection changed anything belongs to a listed path. If nothing held
        // 0, everything 1 and listed 1 for a byte, the byte would count as listed and the
        // collection's map would have to hold 0 there; with listed at 0 it would have to hold 1.
        const bool isListed = listed.data()[byte] != nothing.data()[byte];
        ASSERT_EQ(map[byte], isListed ? nothing.data()[byte] : everything.data()[byte]) << "byte " << byte;
        unmarked += isListed ? 1 : 0;
    }
    // Together the two bounds keep the loop from passing on a trivial map, where no byte or every
    // byte is listed.
    EXPECT_GT(unmarked, 0u);
    EXPECT_LT(unmarked, everything.size());

    ASSERT_EQ(m_Collection.releaseFacade(), 0);
    // Releasing the facades drops the filter as well, so a pointer from getFilterData, such as map
    // above, must not be used after this.
    EXPECT_EQ(m_Collection.getFilterData(kConsoleSetup), nullptr);
    EXPECT_EQ(m_Collection.getFilterSize(kConsoleSetup), 0u);
}

// Run when a console connection is made: the query must not take a pending change away from the
// collection's subscriber, or the change would never reach the console.
TEST_F(FacadeCollectionTest, PreparingForSyncLeavesPendingChangesPending)
{
    // The same ID is used to build the facades and to ask for changes, because a pending change is
    // tracked per subscriber.
    constexpr uint32_t kSubscriber = 0x10005u;
    ASSERT_EQ(m_Collection.initialize("Sync", &m_Logger), 0);
    EXPECT_EQ(m_Collection.prepareFacadesForSync(), 0) << "no facade open yet";
    ASSERT_EQ(m_Collection.buildFacade(1, 1, kSubscriber, false), 0);

    const MMSFUNC::FieldCollectionForPZ fields;
    MMSFUNC::MMSAddress selected(&fields, kConsoleSetup, "ConsoleSetup", "Common/SelectedCH");
    ASSERT_EQ(selected.setValue(KVariant(int32_t { 5 }), 0), 0);
    // Proves that the change is pending before the call under test; without this the same check
    // afterwards would show less.
    ASSERT_TRUE(selected.isChanged(0, kSubscriber));

    EXPECT_EQ(m_Collection.prepareFacadesForSync(), 0);
    EXPECT_TRUE(selected.isChanged(0, kSubscriber));
    ASSERT_EQ(m_Collection.releaseFacade(), 0);
}

} // namespace
