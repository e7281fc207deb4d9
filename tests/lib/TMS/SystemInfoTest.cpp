/*
 * Tests a table of typed, named items whose elements each carry a changed flag. Items come from
 * declaration records, changes are collected in a SystemInfoLocalData and applied in one go, and
 * merge carries items and values from one table into another. Reading a flag can clear it, so the
 * order of the isDirty calls matters in these tests. The dump tests run on a thread of the system
 * because the output goes to the log of the calling thread.
 */
#include "TmsTestSupport.h"

#include "TMS/SystemInfo.h"
#include "TMS/SystemInfoDeclaration.h"
#include "TMS/SystemInfoItem.h"
#include "TMS/SystemInfoLocalData.h"
#include "TMS/TMSMutex.h"
#include "TMS/TMSResult.h"

using namespace TMS;
using namespace TmsTest;

namespace {

// Each record gives the name, the number of elements, the type, the lower and upper limit and the
// initial value as text. For a string the upper limit is the greatest length, so Label may hold 16
// characters.
const SystemInfoDeclaration kItems[] = {
    { "ProductState", 1, 0, SystemInfoDeclaration::TYPE_UNSIGNED, "0", "4", "0" },
    { "RunMode", 1, 0, SystemInfoDeclaration::TYPE_UNSIGNED, "0", "2", "0" },
    { "Offsets", 3, 0, SystemInfoDeclaration::TYPE_SIGNED, "-10", "10", "-1" },
    { "Label", 1, 0, SystemInfoDeclaration::TYPE_STRING, nullptr, "16", "abc" },
};

class SystemInfoTest : public TmsFixture {
protected:
    // Both tables need a lock before use. Without one, adding items and reading values give
    // TMS_E_NOT_AVAILABLE, as the unattached table further down shows.
    void SetUp() override
    {
        TmsFixture::SetUp();
        m_Info.attach(&m_Lock);
        m_Other.attach(&m_OtherLock);
    }

    // Collects the changes in list order without checking them against any declaration. Bad names
    // and indexes therefore get through to apply, which is where the tests want them judged.
    static SystemInfoLocalData changes(std::initializer_list<std::tuple<const char*, uint32_t, KVariant>> list)
    {
        SystemInfoLocalData data;
        for (const auto& [name, index, value] : list)
            data.set(name, index, value);
        return data;
    }

    // A failed read is reported with the item's name, but the test goes on with the value left by
    // the call.
    KVariant valueOf(SystemInfo& info, const char* name, uint32_t index = 0)
    {
        KVariant value;
        EXPECT_EQ(info.getValue(value, name, index), 0) << name;
        return value;
    }

    TMSMutex m_Lock { "TMSThread" };
    TMSMutex m_OtherLock { "TMSThread" };
    SystemInfo m_Info;
    SystemInfo m_Other;
};

TEST_F(SystemInfoTest, DeclaredItemsStartAtTheirInitialValues)
{
    EXPECT_FALSE(m_Info.isValid());
    ASSERT_EQ(m_Info.addItems(kItems, 4), 0);
    EXPECT_TRUE(m_Info.isValid());
    EXPECT_EQ(valueOf(m_Info, "RunMode").getType(), KVariant::TypeUInt32);
    EXPECT_EQ(valueOf(m_Info, "RunMode").getInteger(), 0);
    // The single initial value is given to each of the three elements, so the last one, index 2,
    // also starts at -1.
    EXPECT_EQ(valueOf(m_Info, "Offsets", 2).getInteger(), -1);
    EXPECT_STREQ(valueOf(m_Info, "Label").getString(), "abc");
    EXPECT_FALSE(m_Info.isDirty("RunMode", 0, false));
    EXPECT_EQ(m_Info.findItem("Offsets")->getCount(), 3u);
}

TEST_F(SystemInfoTest, StringItemsAreLimitedToTheirMaximumLength)
{
    const SystemInfoDeclaration longText { "Name", 1, 0, SystemInfoDeclaration::TYPE_STRING, nullptr, "4", "abcdef" };
    ASSERT_EQ(m_Info.addItems(&longText, 1), 0);
    EXPECT_STREQ(valueOf(m_Info, "Name").getString(), "abcd");
}

TEST_F(SystemInfoTest, BadRecordStopsTheDeclarationButKeepsTheItemsBefore)
{
    const SystemInfoDeclaration table[] = {
        kItems[0],
        kItems[1],
        { "Broken", 1, 0, 4, "0", "1", "0" },
        kItems[2],
    };
    EXPECT_EQ(m_Info.addItems(table, 4), TMS_E_BAD_ARGUMENT);
    EXPECT_NE(m_Info.findItem("ProductState"), nullptr);
    EXPECT_NE(m_Info.findItem("RunMode"), nullptr);
    EXPECT_EQ(m_Info.findItem("Broken"), nullptr);
    EXPECT_EQ(m_Info.findItem("Offsets"), nullptr);
    EXPECT_EQ(m_Info.addItems(nullptr, 1), TMS_E_BAD_ARGUMENT);
    EXPECT_EQ(m_Info.addItems(kItems, 0), TMS_E_BAD_ARGUMENT);
}

TEST_F(SystemInfoTest, ReadingAndTestingUnknownOrMissingItems)
{
    KVariant value(int32_t(5));
    EXPECT_EQ(m_Info.getValue(value, "RunMode", 0), TMS_E_FAILED) << "not valid yet";
    // A failed read also wipes the value passed in: it held 5 before the call and is invalid
    // afterwards. Callers cannot keep a default in it.
    EXPECT_FALSE(value.isValid());
    EXPECT_FALSE(m_Info.isDirty("RunMode", 0, false));

    ASSERT_EQ(m_Info.addItems(kItems, 4), 0);
    value = int32_t(5);
    EXPECT_EQ(m_Info.getValue(value, "NoSuchItem", 0), TMS_E_UNKNOWN);
    EXPECT_FALSE(value.isValid());
    EXPECT_EQ(m_Info.getValue(value, "RunMode", 1), TMS_E_UNKNOWN);
    EXPECT_EQ(m_Info.getValue(value, nullptr, 0), TMS_E_BAD_ARGUMENT);
    // Once the table is valid, an element that does not exist counts as changed, while a null name
    // counts as unchanged. Before that, the same kind of question was answered with false.
    EXPECT_TRUE(m_Info.isDirty("NoSuchItem", 0, true));
    EXPECT_TRUE(m_Info.isDirty("RunMode", 1, true));
    EXPECT_FALSE(m_Info.isDirty(nullptr, 0, true));

    SystemInfo unattached;
    EXPECT_EQ(unattached.getValue(value, "RunMode", 0), TMS_E_NOT_AVAILABLE);
    EXPECT_EQ(unattached.addItems(kItems, 4), TMS_E_NOT_AVAILABLE);
}

TEST_F(SystemInfoTest, ApplyStoresChangedValuesFlagsThemAndDropsBadOnes)
{
    ASSERT_EQ(m_Info.addItems(kItems, 4), 0);
    // RunMode has one element, so index 1 is out of range, and Unknown is not declared. These two
    // make apply return an error, yet the good changes before and after them are stored.
    const SystemInfoLocalData data = changes({
        { "RunMode", 0, KVariant(uint32_t(1)) },
        { "RunMode", 1, KVariant(uint32_t(1)) },
        { "Unknown", 0, KVariant(uint32_t(1)) },
        { "ProductState", 0, KVariant(uint32_t(0)) },
        { "Offsets", 1, KVariant(int32_t(7)) },
    });
    EXPECT_EQ(m_Info.apply(data), TMS_E_BAD_ARGUMENT);
    EXPECT_EQ(valueOf(m_Info, "RunMode").getInteger(), 1);
    EXPECT_EQ(valueOf(m_Info, "Offsets", 1).getInteger(), 7);
    // The last argument asks for the flag to be cleared by the read. With false the flag is only
    // looked at and stays as it is.
    EXPECT_TRUE(m_Info.isDirty("RunMode", 0, true));
    EXPECT_FALSE(m_Info.isDirty("RunMode", 0, false)) << "cleared by the read";
    EXPECT_FALSE(m_Info.isDirty("ProductState", 0, false)) << "an equal value sets no flag";
    EXPECT_FALSE(m_Info.isDirty("Offsets", 0, false));
    EXPECT_TRUE(m_Info.isDirty("Offsets", 1, false));
}

TEST_F(SystemInfoTest, PendingChangeOfTheSameElementKeepsTheLastValue)
{
    SystemInfoLocalData data;
    EXPECT_EQ(data.set("RunMode", 0, KVariant(uint32_t(1))), 0);
    EXPECT_EQ(data.set("RunMode", 1, KVariant(uint32_t(3))), 0);
    EXPECT_EQ(data.set("RunMode", 0, KVariant(uint32_t(2))), 0);
    EXPECT_EQ(data.set(nullptr, 0, KVariant(uint32_t(2))), TMS_E_BAD_ARGUMENT);
    // Three changes were accepted but two remain, because the second one for element 0 overwrote
    // the value 1 with 2 in its old place. Index 1 is kept here although RunMode has a single
    // element.
    ASSERT_EQ(data.getChanges().size(), 2u);
    EXPECT_EQ(data.getChanges()[0].value.getInteger(), 2);
}

TEST_F(SystemInfoTest, MergeCopiesNewItemsAndChangedValuesWithTheirFlags)
{
    ASSERT_EQ(m_Other.addItems(kItems, 4), 0);
    ASSERT_EQ(m_Other.apply(changes({ { "RunMode", 0, KVariant(uint32_t(2)) } })), 0);

    ASSERT_EQ(m_Info.merge(m_Other), 0);
    EXPECT_TRUE(m_Info.isValid());
    EXPECT_EQ(valueOf(m_Info, "RunMode").getInteger(), 2);
    // The two reads with true also clear the flags, so that the second merge below starts from a
    // clean state and only its own change can set one.
    EXPECT_TRUE(m_Info.isDirty("ProductState", 0, true)) << "new items arrive flagged";
    EXPECT_TRUE(m_Info.isDirty("RunMode", 0, true));

    ASSERT_EQ(m_Other.apply(changes({ { "ProductState", 0, KVariant(uint32_t(1)) } })), 0);
    ASSERT_EQ(m_Info.merge(m_Other), 0);
    EXPECT_TRUE(m_Info.isDirty("ProductState", 0, true));
    EXPECT_FALSE(m_Info.isDirty("RunMode", 0, true)) << "unchanged values are not flagged";
}

TEST_F(SystemInfoTest, MergeRefusesItselfInvalidSourcesAndDifferingDeclarations)
{
    EXPECT_EQ(m_Info.merge(m_Info), TMS_E_BAD_ARGUMENT);
    EXPECT_EQ(m_Info.merge(m_Other), TMS_E_REFUSED) << "the other is not valid";

    // The upper limit is 1 here and 2 in the shared table. This difference alone makes the merge
    // fail and leaves the target invalid, although items it did not have yet are still added.
    const SystemInfoDeclaration narrower { "RunMode", 1, 0, SystemInfoDeclaration::TYPE_UNSIGNED, "0", "1", "0" };
    ASSERT_EQ(m_Info.addItems(&narrower, 1), 0);
    ASSERT_EQ(m_Other.addItems(kItems, 4), 0);
    EXPECT_EQ(m_Info.merge(m_Other), TMS_E_BAD_ARGUMENT);
    EXPECT_FALSE(m_Info.isValid());
    EXPECT_NE(m_Info.findItem("ProductState"), nullptr) << "the other items still arrive";
}

// ---- The dump goes to the calling thread's log --------------------------------------------

class SystemInfoDumpTest : public SystemInfoTest {
protected:
    // Waiting for STOP lets the start-up lines reach the log before it is cleared, so that only
    // the dump remains. The lines are copied before the release, which empties the log.
    std::vector<std::string> dumpOnThread(bool onlyChanged)
    {
        TestThread thread;
        EXPECT_EQ(thread.init("Dumper"), 0);
        EXPECT_TRUE(eventually([&] { return thread.getStatus() == AbstractThread::STOP; }));
        thread.getLogger().clear();
        EXPECT_TRUE(thread.runOnThread([&] { m_Info.dump(onlyChanged); }));
        std::vector<std::string> lines = logLines(thread);
        EXPECT_EQ(thread.release(), 0);
        return lines;
    }
};

TEST_F(SystemInfoDumpTest, ChangedElementsAreMarkedWithAStar)
{
    ASSERT_EQ(m_Info.addItems(kItems, 4), 0);
    ASSERT_EQ(m_Info.apply(changes({ { "Offsets", 1, KVariant(int32_t(5)) } })), 0);
    // An item with one changed element is printed whole, with the star only at that element. The
    // full dump afterwards still shows the star, so dumping does not clear flags, and it lists the
    // items by name.
    EXPECT_EQ(dumpOnThread(true), (std::vector<std::string> { "    [Offsets] = -1 5* -1\n" }));
    EXPECT_EQ(dumpOnThread(false),
        (std::vector<std::string> { "    [Label] = \"abc\"\n", "    [Offsets] = -1 5* -1\n", "    [ProductState] = 0\n",
            "    [RunMode] = 0\n" }));
}

TEST_F(SystemInfoDumpTest, LongItemsContinueOnIndentedLines)
{
    // The value does not fit a signed 32-bit integer, so it also checks unsigned printing. The
    // prefix takes 12 characters and each value 11 with its space, so twelve values need 12 + 132
    // = 144 and cannot fit on one line.
    const SystemInfoDeclaration wide { "Wide", 12, 0, SystemInfoDeclaration::TYPE_UNSIGNED, "0", "0xFFFFFFFF",
        "4000000000" };
    ASSERT_EQ(m_Info.addItems(&wide, 1), 0);
    const std::vector<std::string> lines = dumpOnThread(false);
    ASSERT_GE(lines.size(), 2u);
    const std::string indent(std::string("    [Wide] =").size(), ' ');
    std::string values;
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(lines[i].size(), 127u);
        EXPECT_EQ(lines[i].back(), '\n');
        // The newline is left out of the count. Seven values on a line give 12 + 7 * 11 = 89, the
        // first length above 88, while six give only 78. The last line may be shorter.
        if (i + 1 < lines.size()) {
            EXPECT_GT(lines[i].size() - 1, 128u - 40u) << "a line ends once fewer than 40 bytes remain";
        }
        const std::string start = i == 0 ? "    [Wide] =" : indent;
        ASSERT_EQ(lines[i].compare(0, start.size(), start), 0) << lines[i];
        // Cutting off the prefix or indent and the newline leaves the bare values, so joining the
        // lines shows that none is lost, repeated or split.
        values += lines[i].substr(start.size(), lines[i].size() - start.size() - 1);
    }
    std::string expected;
    for (int i = 0; i < 12; ++i)
        expected += " 4000000000";
    EXPECT_EQ(values, expected);
}

} // namespace
