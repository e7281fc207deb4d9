#pragma once

#include "OtherFamilyAccounts.h"

#include "ZephraCoreServices/ZephraUserLevelFacade.h"
#include "lib/MMSFunc/support/FrontEndTestBindings.h"

#include <gtest/gtest.h>

#include <memory>

namespace OtherFamilyTest {

// A suite over the other family's accounts: current account 1, every model change allowed by the
// write filter; the user levels are taken down after each test (a test initialises them once its
// rights are stored).
class OtherFamilyRightsFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_Accounts = std::make_unique<OtherFamilyAccounts>(); }
    static void TearDownTestSuite() { s_Accounts.reset(); }
    void SetUp() override
    {
        OtherFamilyAccounts::selectAccount(1);
        m_Bindings.nextUserLevel();
        ON_CALL(m_Bindings.nextUserLevelFilter(), isChangeAllowed).WillByDefault(::testing::Return(true));
    }
    void TearDown() override { ZEPHRA::ZephraUserLevelFacade::finalizeUserLevel(); }

    inline static std::unique_ptr<OtherFamilyAccounts> s_Accounts;
    FrontEndTest::ScopedFrontEndBindings m_Bindings;
};

} // namespace OtherFamilyTest
