/*
 * Checks what user rights and a second set of item classes change in the copy buffer. The thread
 * layer, the Mixing field and the accounts are built once and shared by the tests, while the
 * account selection, the user-level bindings and the buffer are renewed for each one. The rights
 * test stores its rights before it initializes the user level, then tries the writing operations
 * on a denied channel. The class test asks about pairs of channels directly and needs nothing in
 * the buffer.
 */
#include "ZephraCoreServices/ZephraCopyBuffer.h"
#include "ZephraCoreServices/ZephraUserLevelFacade.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "ZephraCore/ZephraChInfo.h"
#include "klib/KVariant.h"
#include "lib/MMSFunc/config/ConsoleTestSupport.h"
#include "lib/MMSFunc/support/FrontEndTestBindings.h"
#include "support/ConsoleThreads.h"
#include "support/OtherFamilyAccounts.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace ZEPHRA;
namespace Buffer = ZEPHRA::ZephraCopyBuffer;

constexpr int32_t kNotPermitted = static_cast<int32_t>(0x80000006u);

const ZephraChInfo kInput0(ZephraChInfo::kInput, 0);
const ZephraChInfo kInput1(ZephraChInfo::kInput, 1);

// The other family's accounts, which keep channel rights, over the shipped Mixing field; the
// copy buffer takes the other family's item classes in this process.
class CopyBufferRightsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_Threads = std::make_unique<ConsoleThreadsTest::ThreadLayer>();
        s_Mixing = std::make_unique<ConsoleTest::ShippedFields>(std::initializer_list<int32_t> { 0 });
        s_Mixing->registerWithBroker();
        s_Accounts = std::make_unique<OtherFamilyTest::OtherFamilyAccounts>();
    }
    static void TearDownTestSuite()
    {
        // Released in the reverse of the order they were built in, so the accounts go while the
        // field and the threads still exist. Left alone, these statics would last until the
        // program exits.
        s_Accounts.reset();
        s_Mixing.reset();
        s_Threads.reset();
    }
    void SetUp() override
    {
        OtherFamilyTest::OtherFamilyAccounts::selectAccount(1);
        m_Bindings.nextUserLevel();
        // The mocked filter allows changes by default, so a refusal in a test comes from the
        // stored channel rights and not from the filter.
        ON_CALL(m_Bindings.nextUserLevelFilter(), isChangeAllowed).WillByDefault(::testing::Return(true));
        ASSERT_EQ(Buffer::initialize(), 0);
    }
    void TearDown() override
    {
        Buffer::finalize();
        // The class test never initializes the user level, so the result of this call is not
        // checked.
        ZephraUserLevelFacade::finalizeUserLevel();
    }

    static MMSFUNC::MMSAddress peqOn(int32_t channel)
    {
        const MMSFUNC::FieldCollectionForPZ collection;
        MMSFUNC::MMSAddress address(&collection, 0, nullptr, "InputChannel/PEQ/On");
        EXPECT_EQ(address.setIndex(0, channel), 0);
        return address;
    }

    static std::unique_ptr<ConsoleThreadsTest::ThreadLayer> s_Threads;
    static std::unique_ptr<ConsoleTest::ShippedFields> s_Mixing;
    static std::unique_ptr<OtherFamilyTest::OtherFamilyAccounts> s_Accounts;
    FrontEndTest::ScopedFrontEndBindings m_Bindings;
};

std::unique_ptr<ConsoleThreadsTest::ThreadLayer> CopyBufferRightsTest::s_Threads;
std::unique_ptr<ConsoleTest::ShippedFields> CopyBufferRightsTest::s_Mixing;
std::unique_ptr<OtherFamilyTest::OtherFamilyAccounts> CopyBufferRightsTest::s_Accounts;

TEST_F(CopyBufferRightsTest, WithoutTheRightOnTheTargetNothingIsWritten)
{
    // Input 1 lacks class 4 (the processing modules); input 0 has every class.
    OtherFamilyTest::OtherFamilyAccounts::storeRight("InputChannel/Target", 1, 0, 0x177);
    // Clearing bit 4 turns 0x177 into 0x167, so the two inputs differ in that single right.
    OtherFamilyTest::OtherFamilyAccounts::storeRight("InputChannel/Target", 1, 1, 0x177 & ~(1u << 4));
    ASSERT_EQ(ZephraUserLevelFacade::initializeUserLevel(), 0);
    // The source holds 1 and the target 0, so a paste that slipped past the check would show up as
    // a 1 on input 1.
    ASSERT_EQ(peqOn(0).setValue(KVariant(1), 0), 0);
    ASSERT_EQ(peqOn(1).setValue(KVariant(0), 0), 0);
    ASSERT_EQ(Buffer::copy(kCopyPEQ, kInput0), 0) << "copying needs no right";

    EXPECT_FALSE(Buffer::canPaste(kInput1));
    EXPECT_EQ(Buffer::paste(kInput1), kNotPermitted);
    EXPECT_EQ(Buffer::compare(kInput1), kNotPermitted);
    EXPECT_EQ(Buffer::returnToDefault(kCopyPEQ, kInput1), kNotPermitted);
    EXPECT_EQ(peqOn(1).value().toInt(), 0);
    EXPECT_EQ(Buffer::getCopiedKind(), kCopyPEQ);
    // The counterpart to the refusals: the same buffer is accepted on input 0, so neither the item
    // class nor an empty buffer caused them.
    EXPECT_TRUE(Buffer::canPaste(kInput0));
}

TEST_F(CopyBufferRightsTest, TheOtherFamilysItemClassesApply)
{
    // Two of these rows come out the other way under the classes in CopyBufferTest.cpp: there a
    // whole channel does go from a stereo input to an FX return, and FX returns cannot exchange an
    // FX item.
    const struct {
        int32_t kind;
        ZephraChInfo source;
        ZephraChInfo target;
        bool same;
    } cases[] = {
        { kCopyPEQ, kInput0, ZephraChInfo(ZephraChInfo::kInput2, 0), false }, // 0x41 against 0x42
        { kCopyPEQ, ZephraChInfo(ZephraChInfo::kStereoInput, 0), ZephraChInfo(ZephraChInfo::kFxReturn, 1), true },
        { kCopyFX, ZephraChInfo(ZephraChInfo::kFxReturn, 0), ZephraChInfo(ZephraChInfo::kStereoMix, 2), true },
        { kCopyChannel, ZephraChInfo(ZephraChInfo::kStereoInput, 0), ZephraChInfo(ZephraChInfo::kFxReturn, 0), false },
        { kCopyDelay, ZephraChInfo(ZephraChInfo::kStereoInput, 0), ZephraChInfo(ZephraChInfo::kMatrix, 0), true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Buffer::isSameItemClass(c.kind, c.source, c.target), c.same)
            << "kind " << c.kind << " " << c.source.getName(ZephraChInfo::kNameDebug) << " -> "
            << c.target.getName(ZephraChInfo::kNameDebug);
}

} // namespace
