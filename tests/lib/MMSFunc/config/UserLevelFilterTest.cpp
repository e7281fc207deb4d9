/*
 * Checks which writes the user-level filter refuses, first on the filter alone and then through
 * the real write paths. The first fixture adds restrictions by hand and asks about raw id and
 * index paths or about addresses. The second replaces the function that creates the filter with
 * one that remembers the result, installs the exclusive filter for the process, and writes one
 * parameter through an address and through model data. A restriction added to the remembered
 * filter must then stop both routes until a refresh rebuilds the lists.
 */
#include "ConsoleTestSupport.h"

#include "MMSFunc/config/mmsf_ConsoleStorageBinding.h"
#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/config/mmsf_UserLevelFilterImplForPZ.h"
#include "MMSFunc/mmsf_ExclusiveUserLevel.h"
#include "MMSFunc/mmsf_ExclusiveUserLevelFilter.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "MMSFunc/mmsf_ProductBindings.h"
#include "MMSFunc/mmsf_RecursiveMutex.h"
#include "ModelFramework/IModelData.h"
#include "ModelFramework/ModelCore.h"
#include "ModelFramework/UserLevelCheck.h"
#include "devctrl/ReadwriteFacade.h"
#include "lib/MMSFunc/support/ModelTestAccess.h"

#include "klib/ConsoleCapture.h"
#include "klib/KVariant.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

using MMSFUNC::UserLevelFilterImplForPZ;
using Restriction = UserLevelFilterImplForPZ::Restriction;

constexpr int32_t kMixing = 0;
constexpr int32_t kStaticSetup = 4;
constexpr int32_t kSecurity = 5;
constexpr int32_t kConsoleSetup = 15;
constexpr int32_t kRefused = static_cast<int32_t>(0x8000000Eu);
// Has the same bits as the -1 of a restriction, but is used on the asking side: the query means
// every element of that level.
constexpr uint32_t kAny = 0xFFFFFFFFu;
constexpr uint32_t kGuiKey = 0x80000000u;

// The number of ids sets the depth, and indexes are filled level by level beside them. The lists
// must fit the arrays of Restriction. For example, ids { 2, 5 } with indexes { -1, 3 } give depth
// 2: any element of node 2, then element 3 of node 5.
Restriction restriction(std::initializer_list<uint32_t> ids, std::initializer_list<int32_t> indexes)
{
    Restriction entry;
    for (uint32_t id : ids)
        entry.ids[entry.depth++] = id;
    uint32_t level = 0;
    for (int32_t index : indexes)
        entry.indexes[level++] = index;
    return entry;
}

class UserLevelFilterImplTest : public ::testing::Test {
protected:
    void setText(int32_t fieldIndex, const char* path, const char* text)
    {
        MMSFUNC::MMSAddress address = MMSFuncTest::addressOf(m_fields, fieldIndex, path, {});
        ASSERT_EQ(address.setStringValue(text, 0), 0);
    }
    void setCurrentUser(int32_t user)
    {
        MMSFuncTest::setIntegerAt(MMSFuncTest::addressOf(m_fields, kStaticSetup, "UserAccount/CurrentUserIndex"), user);
    }
    // The depth passed on is the number of ids, so up to five levels can be asked about and the
    // zeros behind them are not part of the path.
    bool allowed(const char* root, std::initializer_list<uint32_t> ids, std::initializer_list<uint32_t> indexes)
    {
        uint32_t idArray[5] = {};
        uint32_t indexArray[5] = {};
        std::copy(ids.begin(), ids.end(), idArray);
        std::copy(indexes.begin(), indexes.end(), indexArray);
        return m_filter.isPathChangeAllowed(root, idArray, indexArray, static_cast<uint32_t>(ids.size()), 0);
    }

    // refresh() takes no fields and works on those given to initialize(), so they are declared
    // first and outlive the filter.
    ConsoleTest::ShippedFields m_fields { kMixing, kStaticSetup, kSecurity };
    UserLevelFilterImplForPZ m_filter;
};

TEST_F(UserLevelFilterImplTest, RestrictionsCoverTheirPrefixAndIndexMinusOneCoversTheLevel)
{
    ASSERT_EQ(m_filter.initialize(&m_fields), 0);
    ASSERT_EQ(m_filter.addRestriction("Mixing", restriction({ 2, 5 }, { -1, 3 })), 0);
    struct Case {
        const char* root;
        std::initializer_list<uint32_t> ids;
        std::initializer_list<uint32_t> indexes;
        bool allowed;
        const char* why;
    };
    // A query is refused when it is at least as deep as the restriction and agrees on each
    // restricted level. In { 2, 5, 1 } with { 0, 3, 9 } the first two levels match and the third
    // no longer matters, while { 2 } is shorter than the prefix and stays allowed.
    const Case cases[] = {
        { "Mixing", { 2, 5 }, { 0, 3 }, false, "the restricted element" },
        { "Mixing", { 2, 5 }, { 7, 3 }, false, "index -1 covers every element of its level" },
        { "Mixing", { 2, 5 }, { 0, 4 }, true, "index 3 does not restrict element 4" },
        { "Mixing", { 2, 5 }, { 0, kAny }, false, "a wildcard query meets element 3" },
        { "Mixing", { 2, 5, 1 }, { 0, 3, 9 }, false, "everything below the prefix" },
        { "Mixing", { 2 }, { 0 }, true, "the node above the prefix" },
        { "Mixing", { 2, 6 }, { 0, 3 }, true, "another node" },
        { "Setup", { 2, 5 }, { 0, 3 }, true, "a root without list" },
        { nullptr, { 2, 5 }, { 0, 3 }, true, "no root name" },
        { "Mixing", {}, {}, true, "depth 0" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(allowed(c.root, c.ids, c.indexes), c.allowed) << c.why;
    EXPECT_EQ(m_filter.addRestriction("Mixing", Restriction()), ConsoleTest::kFailed) << "depth 0";
    EXPECT_EQ(m_filter.addRestriction(nullptr, restriction({ 1 }, { 0 })), ConsoleTest::kFailed);
}

TEST_F(UserLevelFilterImplTest, AnAddressWithoutRootNameIsAskedUnderItsFieldsFirstRoot)
{
    ASSERT_EQ(m_filter.initialize(&m_fields), 0);
    const MMSFUNC::MMSAddress gain = MMSFuncTest::addressOf(m_fields, kMixing, "InputChannel/Input/Gain", { 4 });
    EXPECT_TRUE(m_filter.isChangeAllowed(gain, 0)) << "this console restricts nothing";
    Restriction entry;
    // Turns the resolved address into a restriction on exactly its own path, so the test needs no
    // knowledge of the numeric ids.
    for (uint32_t level = 0; level < gain.depth(); ++level) {
        entry.ids[level] = gain.idArray()[level];
        entry.indexes[level] = static_cast<int32_t>(gain.indexArray()[level]);
    }
    entry.depth = gain.depth();
    // Filed under the root name "Mixing", which the address itself does not carry; the refusal
    // below shows that the filter found the name through the field.
    ASSERT_EQ(m_filter.addRestriction("Mixing", entry), 0);
    EXPECT_FALSE(m_filter.isChangeAllowed(gain, 0));
    // The neighbouring input differs from the restriction only in its index, 5 instead of 4.
    EXPECT_TRUE(m_filter.isChangeAllowed(MMSFuncTest::addressOf(m_fields, kMixing, "InputChannel/Input/Gain", { 5 }), 0));
}

TEST_F(UserLevelFilterImplTest, OnlyAccountsOfThisConsoleSetTheFilterUp)
{
    // A data format other than "TZ8" makes initialize() fail with a warning.
    setText(kSecurity, "UserAccount/DataFormat", "PZ");
    DBGC::ConsoleCapture console;
    EXPECT_EQ(m_filter.initialize(&m_fields), ConsoleTest::kFailed);
    EXPECT_NE(console.text().find("[W] UserLevelFilterImplForPZ::initialize"), std::string::npos);
    // Adding works even before a successful initialize(), but the entry has no effect yet, as the
    // next check shows.
    ASSERT_EQ(m_filter.addRestriction("Mixing", restriction({ 2 }, { -1 })), 0);
    EXPECT_TRUE(allowed("Mixing", { 2 }, { 0 })) << "an uninitialised filter allows every change";
    EXPECT_EQ(m_filter.refresh(), ConsoleTest::kFailed);

    setText(kSecurity, "UserAccount/DataFormat", "TZ8");
    // A failed attempt does not use up the single initialisation; a successful one does.
    EXPECT_EQ(m_filter.initialize(&m_fields), 0) << "a later call may try again";
    EXPECT_EQ(m_filter.initialize(&m_fields), ConsoleTest::kFailed) << "once only";
}

TEST_F(UserLevelFilterImplTest, RefreshHandlesUsersZeroAndOneAndKeepsTheListsOtherwise)
{
    ASSERT_EQ(m_filter.initialize(&m_fields), 0);
    ASSERT_EQ(m_filter.addRestriction("Mixing", restriction({ 2 }, { -1 })), 0);
    // User 2 is not handled: refresh() fails and must leave the restriction added by hand in
    // force.
    setCurrentUser(2);
    EXPECT_EQ(m_filter.refresh(), ConsoleTest::kFailed);
    EXPECT_FALSE(allowed("Mixing", { 2 }, { 0 })) << "the lists stay as they were";
    // User 1 is handled, so the lists are rebuilt and the entry added by hand is lost.
    setCurrentUser(1);
    EXPECT_EQ(m_filter.refresh(), 0);
    EXPECT_TRUE(allowed("Mixing", { 2 }, { 0 })) << "this console's rights add nothing";
}

// The filter the creator made last: the front end owns it.
UserLevelFilterImplForPZ* g_madeFilter = nullptr;

std::unique_ptr<MMSFUNC::IUserLevelFilterImpl> createRecordedFilter()
{
    auto filter = std::make_unique<UserLevelFilterImplForPZ>();
    // Remembered before the return hands ownership over. The pointer is valid only while the front
    // end that received the filter lives.
    g_madeFilter = filter.get();
    return filter;
}

// The start-up steps of the user-level service: the fields registered and the table's facades
// open, one mutex "UserLevelFilter" shared by the exclusive user level and filter over the
// console's field table, the filter installed for every write of the process.
class InstalledUserLevelFilterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { MMSFUNC::bindConsoleStorage(); }

    void SetUp() override
    {
        // Starting from the current bindings changes this one entry and keeps the rest. It has to
        // be set before m_filter.initialize(), which creates the filter through it.
        MMSFUNC::ProductBindings bindings = MMSFUNC::productBindings();
        bindings.createUserLevelFilterImpl = &createRecordedFilter;
        MMSFUNC::setProductBindings(bindings);
        m_fields.registerWithBroker();
        ASSERT_EQ(MMSFUNC::openFacades(), 0);
        ASSERT_EQ(m_userLevel.initialize(&m_table, &m_mutex), 0);
        ASSERT_EQ(m_filter.initialize(&m_table, &m_mutex), 0);
        ASSERT_NE(g_madeFilter, nullptr);
        // The process keeps a plain pointer to a member of this fixture, so TearDown has to take
        // it out again.
        ModelFramework::setUserLevelFilter(&m_filter);

        m_facade = std::make_unique<DeviceControl::ReadwriteFacade>(
            m_table.facade(kConsoleSetup), kGuiKey, nullptr, nullptr, 0);
        ASSERT_EQ(m_facade->subscribe(0, 1, 0), 0);
        m_core = std::make_unique<ModelFramework::ModelCore>(m_facade.get(), 1, nullptr, kGuiKey);
    }

    void TearDown() override
    {
        // Uninstalled first, because the filter dies with the fixture. The core goes before the
        // facade it was given, and the facade before the field facades are closed.
        ModelFramework::setUserLevelFilter(nullptr);
        m_core.reset();
        m_facade.reset();
        EXPECT_EQ(MMSFUNC::closeFacades(), 0);
        // SetUp changed bindings that are shared by the process, so the console's own are bound
        // again for the tests that follow.
        MMSFUNC::bindConsoleStorage();
    }

    ModelFramework::IModelData* modelData(const char* path)
    {
        ModelFramework::IModelData* data = nullptr;
        EXPECT_EQ(m_core->getModelDataByPath(&data, path, static_cast<uint32_t>(std::strlen(path))), 0) << path;
        return data;
    }

    ConsoleTest::ShippedFields m_fields { kStaticSetup, kSecurity, kConsoleSetup };
    MMSFUNC::FieldCollectionForPZ m_table;
    // One mutex serves both exclusive objects below; it is declared ahead of them and so outlives
    // them.
    MMSFUNC::RecursiveMutex m_mutex { "UserLevelFilter" };
    MMSFUNC::ExclusiveUserLevel m_userLevel;
    MMSFUNC::ExclusiveUserLevelFilter m_filter;
    std::unique_ptr<DeviceControl::ReadwriteFacade> m_facade;
    std::unique_ptr<ModelFramework::ModelCore> m_core;
};

TEST_F(InstalledUserLevelFilterTest, WritesThroughAddressesAndModelDataAskTheConsolesFilter)
{
    DBGC::ConsoleCapture console;
    ConsoleTest::WarningRecorder warnings;
    // The address and the model data lead to the same parameter, which makes a value written by
    // one readable through the other.
    MMSFUNC::MMSAddress bank(&m_table, kConsoleSetup, nullptr, "FaderBank/SelectedBank");
    ASSERT_NE(bank.depth(), 0u);
    ModelFramework::IModelData* data = modelData("/ConsoleSetup/FaderBank:0/SelectedBank:0");
    ASSERT_NE(data, nullptr);

    EXPECT_EQ(bank.setValue(KVariant(int32_t { 2 }), 0), 0);
    EXPECT_EQ(data->setValue(KVariant(int32_t { 3 }), kGuiKey), 0);
    // The 3 was written through the model data and is read through the address.
    EXPECT_EQ(bank.value().getInteger(), 3);
    EXPECT_EQ(console.text().find("No user-level filter installed"), std::string::npos);

    // Only ids and depth are copied; the indexes keep the defaults of Restriction, and the
    // refusals below rely on these covering the elements of the path.
    Restriction entry;
    for (uint32_t level = 0; level < bank.depth(); ++level)
        entry.ids[level] = bank.idArray()[level];
    entry.depth = bank.depth();
    // Goes straight to the filter behind the front end, the same one that both write routes ask.
    ASSERT_EQ(g_madeFilter->addRestriction("ConsoleSetup", entry), 0);

    EXPECT_EQ(bank.setValue(KVariant(int32_t { 4 }), 0), kRefused);
    EXPECT_EQ(warnings.count("WMID_PERMISSION_DENIED"), 1);
    // Only some failure is required here, not the particular code that the address returns.
    EXPECT_NE(data->setValue(KVariant(int32_t { 5 }), kGuiKey), 0);
    EXPECT_EQ(warnings.count("WMID_PERMISSION_DENIED"), 2) << "one warning per refused write";
    // Neither the 4 nor the 5 got through; the last accepted value stands.
    EXPECT_EQ(bank.value().getInteger(), 3);
    EXPECT_FALSE(data->isWritable(kGuiKey));
    // Given back while the core that supplied it still exists; TearDown resets the core.
    data->release();

    // Called on the front end, it drops the restriction added by hand, and the write of 4 that was
    // refused before now succeeds.
    EXPECT_EQ(m_filter.refresh(), 0);
    EXPECT_EQ(bank.setValue(KVariant(int32_t { 4 }), 0), 0) << "refresh rebuilt the lists from the rights";
}

} // namespace
