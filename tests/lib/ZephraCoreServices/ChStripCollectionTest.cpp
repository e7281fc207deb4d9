/*
 * Tests a collection that keeps banks of channel strips under ids and passes requests on to them.
 * RecordingBank stands in for a real bank and writes a number to a shared log for each call and
 * for its destruction, so one list shows which banks were reached, in what order, and when they
 * were deleted. The selected bank is kept in the console model, which the fixture reads directly.
 * Focus ids and the member lists of a DCA are checked through static functions.
 */
#include "ZephraCoreServices/ZephraChStripCollection.h"

#include "FaderBank/faderbank_DCAChList.h"
#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "klib/KVariant.h"
#include "support/ConsoleModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using ZEPHRA::ZephraChInfo;
using ZEPHRA::ZephraChStripCollection;

// A bank of a few input strips that records what the collection asks of it.
struct RecordingBank : FaderBank::AbstractChStripCollection {
    RecordingBank(uint32_t strips, int32_t firstInput, std::vector<int>& log, int id)
        : strips(strips)
        , firstInput(firstInput)
        , log(log)
        , id(id)
    {
    }
    // The sign and size of a log entry tell the calls apart: bank 3 logs 3 when given the model,
    // 103 on a refresh and -3 when destroyed.
    ~RecordingBank() override { log.push_back(-id); }
    ZephraChInfo getStripChInfo(uint32_t index) const override
    {
        // Past its own strips the bank gives the base class's answer for a strip that does not
        // exist.
        return index < strips ? ZephraChInfo(ZephraChInfo::kInput, firstInput + static_cast<int32_t>(index))
                              : FaderBank::AbstractChStripCollection::getStripChInfo(index);
    }
    uint32_t getStripCount() const override { return strips; }
    int32_t setModelDataCollection(ModelFramework::IModelDataCollection*) override
    {
        log.push_back(id);
        return 0;
    }
    int32_t refreshStrips() override
    {
        log.push_back(100 + id);
        return 0;
    }

    uint32_t strips;
    int32_t firstInput;
    // A reference to the fixture's log, which must outlive the bank because the destructor still
    // writes to it.
    std::vector<int>& log;
    int id;
};

class ChStripCollectionTest : public ConsoleThreadsTest::ConsoleModelTest {
protected:
    static MMSFUNC::MMSAddress selectedBank()
    {
        const MMSFUNC::FieldCollectionForPZ collection;
        return MMSFUNC::MMSAddress(
            &collection, MMSFUNC::FieldCollectionForPZ::kConsoleSetupRow, "ConsoleSetup", "FaderBank/SelectedBank");
    }
    // The model is set up once for the suite, so the selection goes back to 0 for the next test.
    void TearDown() override { selectedBank().setValue(KVariant(0u), 0); }

    std::vector<int> m_Log;
};

TEST_F(ChStripCollectionTest, BanksAnswerForTheirIdsAndTheSelectedBankLivesInTheModel)
{
    auto strips = std::make_unique<ZephraChStripCollection>();
    // The collection takes ownership of the bank; the log entries at the end of this test show it
    // deleting them.
    ASSERT_EQ(strips->addBank(3, new RecordingBank(2, 8, m_Log, 3)), 0);
    ASSERT_EQ(strips->addBank(1, new RecordingBank(4, 0, m_Log, 1)), 0);
    EXPECT_EQ(strips->addBank(2, nullptr), static_cast<int32_t>(0x80000001u));

    EXPECT_EQ(strips->getStripCount(1), 4u);
    EXPECT_EQ(strips->getStripCount(5), 9u) << "no bank under the id";
    // Bank 3 starts at input 8, so its strip 1 is input 9.
    EXPECT_EQ(strips->getBankStripChInfo(3, 1), ZephraChInfo(ZephraChInfo::kInput, 9));
    const ZephraChInfo none = strips->getBankStripChInfo(8, 0);
    EXPECT_EQ(none.getKind(), 0);
    EXPECT_EQ(none.getNumber(), -1);
    // 0x91 lies one past the last strip focus id, 0x90.
    EXPECT_EQ(strips->getStripIndexByFocusId(1, 0x91), -1);

    ASSERT_EQ(strips->setModelDataCollection(nullptr), 0);
    // The banks were added as 3 and then 1, yet they are called by rising id.
    EXPECT_EQ(m_Log, (std::vector<int> { 1, 3 })) << "in id order";

    ASSERT_EQ(strips->selectBank(3), 0);
    EXPECT_EQ(selectedBank().value().toInt(), 3);
    EXPECT_EQ(strips->getSelectedBank(), 3);
    ASSERT_EQ(strips->refreshStrips(), 0);
    // A refresh goes to the selected bank: 100 plus id 3.
    EXPECT_EQ(m_Log.back(), 103);
    ASSERT_EQ(strips->selectBank(9), 0);
    EXPECT_EQ(selectedBank().value().toInt(), 0) << "a bank outside 0..8 is written as 0";
    // 8 is still in range and is kept as the selection, although no bank is registered there.
    ASSERT_EQ(strips->selectBank(8), 0);
    m_Log.clear();
    ASSERT_EQ(strips->refreshStrips(), 0);
    EXPECT_TRUE(m_Log.empty()) << "no bank under the selected id";

    // Registering under a used id deletes the bank it replaces; the rest go with the collection.
    ASSERT_EQ(strips->addBank(1, new RecordingBank(6, 0, m_Log, 11)), 0);
    // Only the deletion is logged: the new bank 11 is not handed the model when it is added.
    EXPECT_EQ(m_Log, (std::vector<int> { -1 }));
    EXPECT_EQ(strips->getStripCount(1), 6u);
    strips.reset();
    // Bank 11 sits under id 1, so it is deleted before bank 3.
    EXPECT_EQ(m_Log, (std::vector<int> { -1, -11, -3 }));
}

TEST_F(ChStripCollectionTest, FocusIdsNameStripsZeroToFortySeven)
{
    EXPECT_EQ(ZephraChStripCollection::makeStripFocusId(0), 0x61);
    // 0x61 plus 47 is 0x90, which a signed char holds as a negative number; the cast makes the
    // comparison work on the unsigned value.
    EXPECT_EQ(static_cast<uint8_t>(ZephraChStripCollection::makeStripFocusId(47)), 0x90);
    // An index outside 0 to 47 gives 0, which is no strip's focus id.
    EXPECT_EQ(ZephraChStripCollection::makeStripFocusId(48), 0);
    EXPECT_EQ(ZephraChStripCollection::makeStripFocusId(-1), 0);
    EXPECT_EQ(ZephraChStripCollection::stripIndexFromFocusId(0x61), 0);
    EXPECT_EQ(ZephraChStripCollection::stripIndexFromFocusId(static_cast<char>(0x90)), 47);
    // 0x60 and 0x91 are the neighbours just outside the range at either end.
    EXPECT_EQ(ZephraChStripCollection::stripIndexFromFocusId(0x60), -1);
    EXPECT_EQ(ZephraChStripCollection::stripIndexFromFocusId(static_cast<char>(0x91)), -1);
}

TEST_F(ChStripCollectionTest, DCAMembersComeFromTheMemberLists)
{
    // Starts with a member in the list, so that a function that merely appended would fail the
    // comparison below.
    std::vector<ZephraChInfo> members { ZephraChInfo(ZephraChInfo::kInput, 1) };
    const ZephraChInfo dca(ZephraChInfo::kDCA, 2);
    ASSERT_EQ(ZephraChStripCollection::getDCAMembers(dca, members), 0);
    EXPECT_EQ(members, FaderBank::DCAChList::getInstance().getMemberList(2)) << "the list is replaced";
}

} // namespace
