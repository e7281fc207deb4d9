/*
 * Checks how stored account rights turn into the answers of ZephraUserLevelFacade. A test writes
 * rights for an account and item, calls initializeUserLevel, then queries global rights, channel
 * rights or the text dump. The current account is 1, so values stored for account 0 must have no
 * effect. A right written after initialisation is seen by the next query without a second call.
 */
#include "ZephraCoreServices/ZephraUserLevelFacade.h"

#include "UserLevelFacadeSupport.h"
#include "ZephraCore/ZephraChInfo.h"
#include "klib/KVariant.h"
#include "support/OtherFamilyRightsFixture.h"

#include <gtest/gtest.h>

#include <string>

using ZEPHRA::ZephraChInfo;
using ZEPHRA::ZephraUserLevelFacade;

namespace {

// The other family's accounts, current account 1.
class OtherFamilyUserLevelTest : public OtherFamilyTest::OtherFamilyRightsFixture {
protected:
    static void store(const std::string& path, int32_t account, int32_t item, const KVariant& value)
    {
        OtherFamilyTest::OtherFamilyAccounts::store(path, account, item, value);
    }
    static void storeRight(const char* path, int32_t account, int32_t item, uint32_t value)
    {
        OtherFamilyTest::OtherFamilyAccounts::storeRight(path, account, item, value);
    }

    ZephraUserLevelFacade m_Facade;
};

TEST_F(OtherFamilyUserLevelTest, GlobalRightsFollowTheCurrentAccount)
{
    storeRight("General/Network", 0, 0, 1);
    storeRight("General/Network", 1, 0, 0);
    storeRight("General/FileLoad", 1, 0, 1);
    storeRight("SceneList/Edit", 1, 0, 0);
    // The third argument picks the sub-item: 0 is refused and 1 is granted for the same right,
    // which the queries with right 0 check.
    storeRight("SceneList/Edit", 1, 1, 1);
    ASSERT_EQ(ZephraUserLevelFacade::initializeUserLevel(), 0);

    EXPECT_FALSE(m_Facade.isPermitted(ZephraUserLevelFacade::kRightNetwork, 0)) << "account 0's grant is not ours";
    EXPECT_TRUE(m_Facade.isPermitted(ZephraUserLevelFacade::kRightFileLoad, 0));
    EXPECT_FALSE(m_Facade.isPermitted(0, 0));
    EXPECT_TRUE(m_Facade.isPermitted(0, 1)) << "the second sub-item of a scene right";
    // An index past the table is permitted while a negative one is refused, so the two
    // out-of-range sides do not behave alike.
    EXPECT_TRUE(m_Facade.isPermitted(23, 0)) << "above the table";
    EXPECT_FALSE(m_Facade.isPermitted(-1, 0));
}

TEST_F(OtherFamilyUserLevelTest, ChannelRightsApplyOnlyTheKindsClasses)
{
    // DCA: NAME, FADER and OTHER apply (mask 0x141).
    const ZephraChInfo dca(ZephraChInfo::kDCA, 2);
    const ZephraChInfo mix(ZephraChInfo::kMix, 1);
    // 0x1FF has the nine class bits 0 to 8 set; clearing bit 6 leaves 0x1BF, so INSEL is granted
    // in storage but FADER is not.
    storeRight("DCA/Target", 1, 2, 0x1FF & ~(1u << 6));
    // 0x1D9 sets bits 0, 3, 4, 6, 7 and 8, the classes that the dump shows for a mix. Class 10
    // asks for them together and passes even though WITHSEND is 0.
    storeRight("Mix/Target", 1, 1, 0x1D9);
    storeRight("Mix/WithSend", 1, 1, 0);
    ASSERT_EQ(ZephraUserLevelFacade::initializeUserLevel(), 0);

    const struct {
        const ZephraChInfo& channel;
        int32_t rightClass;
        bool permitted;
    } cases[] = {
        { dca, 0, true }, // NAME
        { dca, 2, false }, // INSEL is stored but not a DCA class
        { dca, 6, false }, // FADER not granted
        { dca, 10, false }, // not every DCA class
        { mix, 10, true },
        { mix, 9, false }, // WITHSEND has its own flag
        { mix, 5, false }, // SEND is not a mix class
    };
    for (const auto& c : cases)
        EXPECT_EQ(m_Facade.isChPermitted(c.channel, c.rightClass), c.permitted)
            << c.channel.getKind() << " class " << c.rightClass;

    // 0x141 is bits 0, 6 and 8. Class 10 now passes although the bits outside the DCA mask are
    // clear.
    storeRight("DCA/Target", 1, 2, 0x141);
    EXPECT_TRUE(m_Facade.isChPermitted(dca, 10)) << "NAME, FADER and OTHER all granted";
    EXPECT_TRUE(m_Facade.isChPermitted(ZephraChInfo(ZephraChInfo::kFxBus, 0), 6)) << "a kind without rights";
    EXPECT_TRUE(m_Facade.isChPermitted(ZephraChInfo(), 6)) << "no channel";
}

TEST_F(OtherFamilyUserLevelTest, LocksWithTheOtherFamilysPasswordAndDumpsTheRightsTable)
{
    store("Account/UserName", 1, 0, KVariant("Operator", 32));
    store("Account/Password", 1, 0, KVariant("letmein", 32));
    storeRight("DCA/Target", 1, 0, 0x141);
    storeRight("Mix/WithSend", 1, 0, 1);
    storeRight("SceneList/Recall", 1, 1, 1);
    ASSERT_EQ(ZephraUserLevelFacade::initializeUserLevel(), 0);
    EXPECT_EQ(m_Facade.getStartupLock(), 1);

    RecordingPrinter printer;
    ASSERT_EQ(m_Facade.dumpAccount(printer, 1), 0);
    const std::string& dump = printer.text;
    EXPECT_EQ(dump.find("letmein"), std::string::npos);
    // A dash marks a class that the kind does not have, unlike 0 for one that is refused. The DCA
    // row is 0x141 spread over its columns; the mix row has no stored target bits, yet WITHSEND
    // shows its separate flag.
    const char* lines[] = {
        "UserName  : Operator\n",
        "Password  : (set)\n",
        "-------------------------------\n",
        "          : NAME HA INSEL FX/GEQ PROC SEND FADER GAIN/PHY OTHER WITHSEND\n",
        "DCA      0: 1    -  -     -      -    -    1     -        1     -       \n",
        "Mix      0: 0    -  -     0      0    -    0     0        0     1       \n",
        "InputChannel 39: ",
        "SceneList Recall    : 0\n                    : 1\n",
        "General Preference  : 0\n",
    };
    for (const char* line : lines)
        EXPECT_NE(dump.find(line), std::string::npos) << line << "\n" << dump;
}

} // namespace
