/*
 * Checks that the parameter adaptor reads, writes and watches parameters of a shipped model the
 * way a remote client expects. A model test resolves a path and a channel into a ShippedParameter,
 * hands its address, limits and converter to the adaptor, and then reads the element straight from
 * the facade to see what was really stored. The change tests write through a second facade, the
 * writer, and collect through the first. The head amp and index vector tests at the end need no
 * model and work on plain records.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ShippedModel.h"
#include "devctrl/IFacade.h"
#include "expression/IExpression.h"
#include "expression/SharedExpressions.h"
#include "expression/ValueInfo.h"
#include "klib/KVariant.h"
#include "mms/ParameterInfo.h"
#include "scp/ScpInfoRecords.h"
#include "scp/ScpResult.h"
#include "scp/adaptor/ParameterAdaptor.h"
#include "scp/adaptor/ZephraAdaptorObjects.h"

namespace {

using SCPMMS::ParameterAdaptor;
using SCPMMS::ScpIndexVector;
using SCPMMS::ScpModelAddress;

constexpr int32_t kMixing = 0;
constexpr uint8_t kRemoteOrigin = 0;

// Searches the shared expression table for the entry with this id. An id that is not in the table
// gives null, which setNormalizedValue and getTextValue are expected to refuse.
const Expression::IExpression* expressionOfKind(int32_t kind)
{
    uint32_t count = 0;
    const Expression::ExpressionIdEntry* table = Expression::getGuiExpressionTable(count);
    for (uint32_t i = 0; i < count; ++i) {
        if (table[i].id == kind)
            return table[i].expression;
    }
    return nullptr;
}

// One parameter of the shipped Mixing field, addressed by channel, with its converter.
class ShippedParameter
{
public:
    // A constructor has no result to return, so each failed step returns early and leaves resolved
    // false. Tests must assert resolved before they rely on the ids, the limits or the converter.
    ShippedParameter(DeviceControl::IFacade* facade, const char* path, uint32_t channel) : m_facade(facade)
    {
        // The length counts the terminating zero: "InputChannel/Fader/Level" has 24 characters and
        // is passed as 25.
        if (facade->resolvePath(m_ids, &m_depth, ScpModelAddress::kMaxDepth, nullptr, path,
                                static_cast<uint32_t>(std::strlen(path) + 1)) < 0)
            return;
        // The channel goes into the outermost index. The deeper indexes stay 0, the first element
        // of their level.
        m_indexes[0] = channel;
        MMS::ParameterInfo attributes;
        if (facade->getParameterInfo(&attributes, nullptr, m_ids, m_depth) < 0)
            return;
        info.minimum = attributes.minimum;
        info.maximum = attributes.maximum;
        info.nominal = attributes.nominal;
        info.defaultValue = attributes.defaultValue;
        info.step = attributes.step;
        info.scaling = static_cast<uint32_t>(attributes.scaling);
        // The kind read from the model picks the converter. It is null when the table has no such
        // kind, and resolved still becomes true, so a test that needs a converter has to check it
        // separately.
        converter = expressionOfKind(attributes.kind);
        resolved = true;
    }

    ScpModelAddress address() const { return {m_ids, m_indexes, m_depth}; }
    const uint32_t* ids() const { return m_ids; }
    uint32_t depth() const { return m_depth; }
    // Reads from the facade and not through the adaptor, so an error in the adaptor's own read
    // path cannot hide a wrong write. The result of getValue is not checked here.
    KVariant stored() const
    {
        KVariant value;
        uint8_t status = 0;
        m_facade->getValue(&value, &status, nullptr, m_ids, m_indexes, m_depth, 0);
        return value;
    }

    bool resolved = false;
    Expression::ValueInfo info;
    const Expression::IExpression* converter = nullptr;

private:
    DeviceControl::IFacade* m_facade;
    uint32_t m_ids[ScpModelAddress::kMaxDepth] = {};
    uint32_t m_indexes[ScpModelAddress::kMaxDepth] = {};
    uint32_t m_depth = 0;
};

SCP::ScpString scpText(const std::string& utf8)
{
    // The length given to assignUtf8 leaves out the terminating zero, unlike the path length in
    // ShippedParameter.
    SCP::ScpString text(64, "test");
    static_cast<void>(text.assignUtf8(utf8.c_str(), static_cast<uint32_t>(utf8.size())));
    return text;
}

std::string utf8Of(const SCP::ScpString& text)
{
    // Starts zeroed, so a conversion that writes nothing gives an empty string. The return copies
    // the bytes into a std::string before the buffer goes out of scope.
    char buffer[256] = {};
    static_cast<void>(text.toUtf8(buffer, sizeof(buffer)));
    return buffer;
}

class ParameterAdaptorTest : public testing::Test
{
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests do not run on a
    // model that is not ready.
    void SetUp() override { ASSERT_TRUE(m_model.ready()); }

    DeviceControl::IFacade* facade() const { return m_model.facade(kMixing); }
    // Second access to the same field. What is written here counts as another client's change for
    // facade(), which the change tests depend on.
    DeviceControl::IFacade* writer() const { return m_model.writer(kMixing); }

    ComctrlTest::ShippedModel m_model{"ScpAdaptor/", 0x51, {kMixing}};
    // Const, so the operations called on it have to be const or static members.
    const ParameterAdaptor m_adaptor{};
};

TEST_F(ParameterAdaptorTest, WritesReportWhetherTheModelStoresTheRequest)
{
    const ShippedParameter level(facade(), "InputChannel/Fader/Level", 2);
    ASSERT_TRUE(level.resolved);
    ASSERT_NE(level.converter, nullptr);
    struct Row
    {
        KVariant request;
        int32_t result;
        int32_t stored;
    };
    // above the maximum: the maximum is stored and reported as a change; on a step: as asked
    const std::vector<Row> rows = {
        {KVariant(int32_t{2000}), 1, 1000},
        {KVariant(int32_t{-1000}), 0, -1000},
        {KVariant(int32_t{-1000}), 0, -1000},
        {KVariant(int32_t{-40000}), 1, -32768},
    };
    // The rows run in order on one channel. The second and third both ask for -1000, so writing
    // the value that is already stored must return 0 as well. The last asks for -40000, is held to
    // -32768 and returns 1, like the write above the maximum.
    for (const Row& row : rows) {
        EXPECT_EQ(m_adaptor.setValue(facade(), level.address(), kRemoteOrigin, level.converter, level.info,
                                     row.request),
                  row.result)
            << row.request.getInteger();
        EXPECT_EQ(level.stored().getInteger(), row.stored) << row.request.getInteger();
    }
    // the three address words are checked like every other operation's
    EXPECT_EQ(m_adaptor.setValue(facade(), ScpModelAddress{}, kRemoteOrigin, level.converter, level.info,
                                 KVariant(int32_t{0})),
              SCP::kScpRefused);
    // A null facade gets the same refusal as the empty address, although the other arguments are
    // good.
    EXPECT_EQ(m_adaptor.setValue(nullptr, level.address(), kRemoteOrigin, level.converter, level.info,
                                 KVariant(int32_t{0})),
              SCP::kScpRefused);
}

TEST_F(ParameterAdaptorTest, NormalizedAndRelativeWritesGoThroughTheConverter)
{
    const ShippedParameter level(facade(), "InputChannel/Fader/Level", 4);
    ASSERT_TRUE(level.resolved);
    // Positions count from 0, so 255 of 256 is the last one and has to store the maximum, 1000.
    // The result may be above 0, since a write can succeed and still report a change.
    EXPECT_GE(m_adaptor.setNormalizedValue(facade(), level.address(), kRemoteOrigin, level.converter, level.info,
                                           255, 256),
              0);
    EXPECT_EQ(level.stored().getInteger(), 1000);
    uint32_t index = 0;
    // The way back: the stored 1000 must give position 255 again, so the top of the range survives
    // a round trip.
    EXPECT_EQ(m_adaptor.getNormalizedValue(index, 256, facade(), level.address(), level.converter, level.info), 0);
    EXPECT_EQ(index, 255u);
    // step mode 3 is no mode
    EXPECT_EQ(m_adaptor.setRelativeValue(facade(), level.address(), kRemoteOrigin, level.converter, level.info, -1,
                                         3, 0),
              SCP::kScpRefused);
    // The refused step must not have moved the value from the maximum.
    EXPECT_EQ(level.stored().getInteger(), 1000);
    EXPECT_GE(m_adaptor.setRelativeValue(facade(), level.address(), kRemoteOrigin, level.converter, level.info, -1,
                                         2, 0),
              0);
    // One step down from 1000 has to lower the value. The size of the step is left open.
    EXPECT_LT(level.stored().getInteger(), 1000);
    // Without a converter a position cannot be turned into a model value, so the write is refused.
    EXPECT_EQ(m_adaptor.setNormalizedValue(facade(), level.address(), kRemoteOrigin, nullptr, level.info, 0, 256),
              SCP::kScpRefused);
}

TEST_F(ParameterAdaptorTest, TextsOfMoreThanThirtyOneCharactersAreRefused)
{
    const ShippedParameter level(facade(), "InputChannel/Fader/Level", 5);
    ASSERT_TRUE(level.resolved);
    // Kept for comparison, because the test does not set a starting value of its own.
    const KVariant before = level.stored();
    // 32 characters are one too many. The text is made of digits, so its length and not its
    // content is the reason for the refusal.
    EXPECT_EQ(m_adaptor.setTextValue(facade(), level.address(), kRemoteOrigin, level.converter, level.info,
                                     scpText(std::string(32, '1'))),
              SCP::kScpBadText);
    EXPECT_EQ(level.stored().getInteger(), before.getInteger());
    // With 31 characters the length check passes. What such a huge number leads to is left open;
    // it just must not be reported as a bad text.
    EXPECT_NE(m_adaptor.setTextValue(facade(), level.address(), kRemoteOrigin, level.converter, level.info,
                                     scpText(std::string(31, '1'))),
              SCP::kScpBadText);
    // An empty text is answered with kScpRefused and not with kScpBadText.
    EXPECT_EQ(m_adaptor.setTextValue(facade(), level.address(), kRemoteOrigin, level.converter, level.info,
                                     scpText("")),
              SCP::kScpRefused);
}

// A text for a number stores the number it reads as.
TEST_F(ParameterAdaptorTest, TextWritesStoreTheConvertedValue)
{
    const ShippedParameter level(facade(), "InputChannel/Fader/Level", 7);
    ASSERT_TRUE(level.resolved);
    // The model value is in hundredths of the shown number: "-10.00" is stored as -1000.
    EXPECT_EQ(m_adaptor.setTextValue(facade(), level.address(), kRemoteOrigin, level.converter, level.info,
                                     scpText("-10.00")),
              0);
    EXPECT_EQ(level.stored().getInteger(), -1000);
    // A text without a number is refused and must leave the -1000 of the previous write in place.
    EXPECT_EQ(m_adaptor.setTextValue(facade(), level.address(), kRemoteOrigin, level.converter, level.info,
                                     scpText("loud")),
              SCP::kScpBadArgument);
    EXPECT_EQ(level.stored().getInteger(), -1000);
}

TEST_F(ParameterAdaptorTest, TextReads)
{
    const ShippedParameter level(facade(), "InputChannel/Fader/Level", 6);
    ASSERT_TRUE(level.resolved);
    // Gives the read below a known value: -1000 is shown as some form of -10.
    ASSERT_EQ(m_adaptor.setValue(facade(), level.address(), kRemoteOrigin, level.converter, level.info,
                                 KVariant(int32_t{-1000})),
              0);
    SCP::ScpString text(64, "test");
    EXPECT_EQ(m_adaptor.getTextValue(text, facade(), level.address(), level.converter, level.info), 0);
    // Searches for the digits alone, so the test does not fix the sign character, the decimals or
    // a unit.
    EXPECT_NE(utf8Of(text).find("10"), std::string::npos) << utf8Of(text);

    // an empty stored text reads as an empty text without asking the converter for one
    const ShippedParameter name(facade(), "InputChannel/Label/Name", 0);
    ASSERT_TRUE(name.resolved);
    // Starts with other content, so a length of 0 afterwards proves that the read replaced it.
    SCP::ScpString nameText = scpText("old");
    // The level's converter is passed for a name here. That works because an empty stored text
    // never reaches it; it just has to be there.
    EXPECT_EQ(m_adaptor.getTextValue(nameText, facade(), name.address(), level.converter, name.info), 0);
    EXPECT_EQ(nameText.length(), 0u);
    // A missing converter is refused before the empty text matters, so the order of the two checks
    // is fixed by this line.
    EXPECT_EQ(m_adaptor.getTextValue(nameText, facade(), name.address(), nullptr, name.info), SCP::kScpRefused);
}

TEST_F(ParameterAdaptorTest, IndexesAreValidBelowTheArraySize)
{
    const ShippedParameter level(facade(), "InputChannel/Fader/Level", 0);
    ASSERT_TRUE(level.resolved);
    uint32_t channels = 0;
    // Depth 1 asks for the size of the outermost level, which is the number of channels.
    ASSERT_GE(facade()->getArraySize(&channels, nullptr, level.ids(), 1), 0);
    // Both sides of the limit: the last channel is channels - 1, and channels itself is already
    // outside.
    EXPECT_TRUE(m_adaptor.isValidIndex(facade(), channels - 1, level.ids(), 1));
    EXPECT_FALSE(m_adaptor.isValidIndex(facade(), channels, level.ids(), 1));
    // Index 0 would fit, so the null facade alone must make the answer false.
    EXPECT_FALSE(m_adaptor.isValidIndex(nullptr, 0, level.ids(), 1));
}

// Another client's write is found once: reading the element clears its flag.
TEST_F(ParameterAdaptorTest, ChangesAreCollectedOnce)
{
    const ShippedParameter level(facade(), "InputChannel/Fader/Level", 3);
    ASSERT_TRUE(level.resolved);
    uint32_t indexes[ScpModelAddress::kMaxDepth] = {3, 0, 0, 0, 0};
    // Written through the other client's facade, so that the adaptor's facade has a change to find
    // on channel 3.
    ASSERT_GE(writer()->setValue(KVariant(int32_t{-500}), nullptr, level.ids(), indexes, level.depth(), 0, 1, 0, 0,
                                 nullptr),
              0);
    std::vector<ScpIndexVector> changes;
    uint8_t flag = 0;
    // Two things travel in the result: a negative value is a refusal, and bit 0x8000 tells that at
    // least one change was found.
    int32_t result = m_adaptor.collectChanges(facade(), &flag, changes, level.ids(), nullptr, level.depth(), 0);
    ASSERT_GE(result, 0);
    EXPECT_NE(result & 0x8000, 0);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].index[0], 3u);
    // Emptied here, so that the check below does not depend on the second call emptying the list
    // itself.
    changes.clear();
    // The first collection has cleared the flag of channel 3. With no write in between, neither
    // the bit nor an entry may come back.
    result = m_adaptor.collectChanges(facade(), &flag, changes, level.ids(), nullptr, level.depth(), 0);
    EXPECT_EQ(result & 0x8000, 0);
    EXPECT_TRUE(changes.empty());
    // Without ids there is no parameter to look at, so the call is refused.
    EXPECT_EQ(m_adaptor.collectChanges(facade(), &flag, changes, nullptr, nullptr, level.depth(), 0),
              SCP::kScpRefused);
}

// The model's link group 3 is remote group 2.
TEST_F(ParameterAdaptorTest, LinkGroupChangesCountFromZero)
{
    const ShippedParameter fader(facade(), "ChannelLink/Input/Fader", 0);
    ASSERT_TRUE(fader.resolved);
    // The first index is the channel, the second the link group in the model's own counting.
    uint32_t indexes[ScpModelAddress::kMaxDepth] = {0, 3, 0, 0, 0};
    ASSERT_GE(writer()->setValue(KVariant(uint32_t{1}), nullptr, fader.ids(), indexes, fader.depth(), 0, 1, 0, 0,
                                 nullptr),
              0);
    // Two leftover entries at the start. Ending with exactly one shows that the call replaces the
    // content of the list and does not append to it.
    std::vector<ScpIndexVector> changes(2);
    uint8_t flag = 0;
    // The link adaptor is used here in place of the plain one, because it shifts the group index:
    // 3 in the model becomes 3 - 1 = 2 for the remote side.
    const int32_t result =
        ZEPHRA::ScpAdaptors::chLink.collectChanges(facade(), &flag, changes, fader.ids(), nullptr, fader.depth(), 0);
    ASSERT_GE(result, 0);
    EXPECT_NE(result & 0x8000, 0);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].index[1], 2u);
}

TEST(HeadAmpGainInfoTest, TheRemoteRangeIsTheModelsDividedByItsScalingWithoutAFacade)
{
    const struct {
        int32_t minimum;
        int32_t maximum;
        int32_t scaling;
        int32_t remoteMinimum;
        int32_t remoteMaximum;
    } cases[] = {
        {-600, 6600, 100, -6, 66}, // the shipped head amp; reads give -6 and writes reach 66
        {0, 64, 1, 0, 64},
        {-600, 6600, 0, -600, 6600}, // no scaling counts as 1
    };
    for (const auto& row : cases) {
        SCP::ScpParameterInfo info;
        info.minimum = row.minimum;
        info.maximum = row.maximum;
        info.scaling = row.scaling;
        // Type and access start with values other than 0, so the checks below can tell that the
        // call reset them.
        info.type = 3;
        info.access = 1;
        // Facade and ids are null, so the result has to come from the record alone: 6600 / 100 =
        // 66 and -600 / 100 = -6.
        ASSERT_EQ(ZEPHRA::ScpAdaptors::haGain.adjustParameterInfo(info, nullptr, nullptr, 0), SCP::kScpOk);
        EXPECT_EQ(info.minimum, row.remoteMinimum) << row.minimum;
        EXPECT_EQ(info.maximum, row.remoteMaximum) << row.maximum;
        // The limits are already divided, so the scaling must become 1; otherwise a reader would
        // divide a second time.
        EXPECT_EQ(info.scaling, 1);
        EXPECT_EQ(info.ynum, 1);
        EXPECT_EQ(info.defaultValue.getInteger(), 0);
        EXPECT_EQ(info.type, 0);
        EXPECT_EQ(info.access, 0);
    }
}

TEST(ScpIndexVectorTest, CopiesTakeOnlyACountThatFits)
{
    ScpIndexVector two;
    two.index[0] = 4;
    two.index[1] = 7;
    two.index[2] = 9;  // beyond the count
    two.count = 2;
    // Copying takes as many indexes as the count says. The 9 in the third place lies beyond the
    // count of 2, so the copy holds 0 there.
    const ScpIndexVector copy = two;
    EXPECT_EQ(copy.count, 2u);
    EXPECT_EQ(copy.index[0], 4u);
    EXPECT_EQ(copy.index[1], 7u);
    EXPECT_EQ(copy.index[2], 0u);

    ScpIndexVector six = two;
    // Six is more than the index array can take. The vector itself may carry such a count; copying
    // is where it matters.
    six.count = 6;
    // Holds 4 and 7 before the assignment, so the zeros below prove that old indexes are cleared
    // and not left behind.
    ScpIndexVector target = two;
    target = six;
    // The count is taken over unchanged even though no index was copied, so a reader of the copy
    // still sees a count that does not fit.
    EXPECT_EQ(target.count, 6u);
    for (uint32_t value : target.index)
        EXPECT_EQ(value, 0u);
}

} // namespace
