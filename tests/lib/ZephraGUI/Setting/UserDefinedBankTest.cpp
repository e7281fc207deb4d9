/*
 * Checks that the page for a user-defined key follows a change of bank while it is open. Both
 * banks hold the same key with different functions, so the selection shows which bank the page
 * reads, and the writes after OK show which one it stores to.
 */
#include "ServiceViewFixture.h"

#include "ZephraGUI/Setting/view_SettingUserDefinedKey.h"

#include <memory>
#include <string>

namespace {

// The shipped model holds one bank: two banks of a fake model show the page following the bank.
class UserDefinedBankTest : public ServiceTest::ServiceViewFixture {
protected:
    // The key number is fixed at 4 and must agree with the _Index the page is opened with.
    static std::string key(int bank, const char* item)
    {
        return "/ConsoleSetup/UserDefinedKeys:0/Bank:" + std::to_string(bank) + "/Key:4/" + item + ":0";
    }
    // Provides the four parameters of the key in one bank; each bank has to be filled before the
    // page is opened or switched to it.
    void assign(int bank, const char* function, const char* parameter1)
    {
        m_model.addParameter(key(bank, "Function")).value = KVariant(function, 32);
        m_model.addParameter(key(bank, "Parameter1")).value = KVariant(parameter1, 32);
        m_model.addParameter(key(bank, "Parameter2")).value = KVariant("", 32);
        m_model.addParameter(key(bank, "Option")).value = KVariant("", 64);
    }
};

TEST_F(UserDefinedBankTest, ABankChangeRebindsTheSameControlAndReloads)
{
    FakeModelData& bank = m_model.addParameter("/ConsoleSetup/UserDefinedKeys:0/BankSelect:0");
    assign(0, "CH SELECT", "DEC");
    assign(1, "TAP TEMPO", "");
    UIWidgets::ViewInfo info("LayerIncoming", "View_SettingUserDefinedKey");
    ZEPHRA::View_SettingUserDefinedKey page(&info, &m_screen.screen());
    ASSERT_EQ(page.open(QRect(0, 46, 800, 434), parameters({ { "_Index", 4 } })), 0);
    EXPECT_EQ(page.selectedFunction(), 3);
    EXPECT_EQ(page.selectedParameter1(), 1);

    // The bank is changed in the model and then reported, as a change from elsewhere would be. The
    // key stays 4, while both selections are loaded anew.
    bank.value = KVariant(int32_t { 1 });
    bank.notify(1);
    EXPECT_EQ(page.controlIndex(), 4);
    EXPECT_EQ(page.selectedFunction(), 15);
    EXPECT_EQ(page.selectedParameter1(), 0);
    EXPECT_EQ(page.executeOk(), 0);
    EXPECT_EQ(m_model.parameter(key(1, "Function"))->writes.size(), 1u);
    // OK must write to the bank shown now, so the one the page was opened on stays untouched.
    EXPECT_TRUE(m_model.parameter(key(0, "Function"))->writes.empty());
}

} // namespace
