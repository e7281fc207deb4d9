/*
 * Checks that a backup file stores the fields of one backup group and brings their values back.
 * setup() chooses the group, the collection and the folder, and has to succeed before write() or
 * read(), which take bare file names. The fixture changes field values around these calls to see
 * what was restored. Archives with foreign, partial or damaged content are built by hand, and the
 * last tests examine the field and filter blocks on their own.
 */
#include "MMSFunc/mmsf_AbstractFilter.h"
#include "MMSFunc/mmsf_BackupFile.h"
#include "MMSFunc/mmsf_DataSnapshot.h"
#include "MMSFunc/mmsf_FieldInfo.h"
#include "MMSFunc/mmsf_MBDFMMSFieldBlock.h"
#include "MMSFunc/mmsf_MBDFMMSFilterBlock.h"
#include "support/ModelTestAccess.h"
#include "support/TestFieldCollection.h"

#include "FileCache/fcache_MBDF.h"
#include "mms/Field.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using MMSFUNC::BackupFile;
using MMSFUNC::FieldInfo;
using MMSFUNC::MBDFMMSFieldBlock;
using MMSFUNC::MBDFMMSFilterBlock;
using MMSFUNC::MMSAddress;
using MMSFuncTest::integerAt;
using MMSFuncTest::setIntegerAt;

// The top bit makes these codes negative as int32_t, so checks for a result of at least 0 reject
// them all.
constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
constexpr int32_t kBadArgument = static_cast<int32_t>(0x80000001u);
constexpr int32_t kOtherDocument = static_cast<int32_t>(0x80000009u);
constexpr int32_t kUnreadable = static_cast<int32_t>(0x8000000Bu);
constexpr uint8_t kFileId[16] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 };

// The test fields with the Mixing and Setup fields both in backup group 1; a field's facade can
// be withdrawn to make its capture fail.
class GroupedCollection : public MMSFUNC::FieldCollection {
public:
    // Copies the rows so that a group can be changed without touching the original collection,
    // where Setup stays in its own group. The collection itself is held by reference and must
    // outlive this object.
    explicit GroupedCollection(const MMSFuncTest::TestFieldCollection& fields)
        : m_fields(fields)
    {
        for (int32_t index = 0; index < fields.fieldCount(); ++index)
            m_rows.push_back(*fields.fieldInfo(index));
        m_rows[MMSFuncTest::kSetupField].backupGroup = 1;
    }

    // Everything except the withdrawn field is passed on to the real collection, so the facades
    // act on the same values the tests read.
    MMS::IField* facade(int32_t fieldIndex) const override
    {
        return fieldIndex == m_withdrawn ? nullptr : m_fields.facade(fieldIndex);
    }
    // An index outside the rows yields a shared empty record instead of null, so a caller can
    // always read the result.
    const FieldInfo* fieldInfo(int32_t fieldIndex) const override
    {
        return fieldIndex >= 0 && fieldIndex < fieldCount() ? &m_rows[fieldIndex] : &MMSFUNC::kEmptyFieldInfo;
    }
    int32_t fieldCount() const override { return static_cast<int32_t>(m_rows.size()); }
    int32_t reserved4() const override { return 0; }

    void withdraw(int32_t fieldIndex) { m_withdrawn = fieldIndex; }

private:
    const MMSFuncTest::TestFieldCollection& m_fields;
    std::vector<FieldInfo> m_rows;
    // Starts at a value that is no row's index, so no existing field is withdrawn.
    int32_t m_withdrawn = -1;
};

class BackupFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running on a half-built collection.
        ASSERT_TRUE(m_fields.isBuilt());
        // Both fields of the group are subscribed, so the test that expects no trigger calls after
        // a read has subscriptions that could have caused some.
        for (int32_t index : { MMSFuncTest::kMixingField, MMSFuncTest::kSetupField })
            ASSERT_GE(m_fields.field(index).subscribe(0, 0x10000 + index, 1, 0), 0);
        // Group 1 holds Mixing and Setup here; tests that need another group or collection call
        // setup() again.
        ASSERT_EQ(m_backup.setup(1, &m_grouped, m_folder.path("backup").c_str()), 0);
    }

    // The indexes can be left out for a path without array levels, such as "Master".
    MMSAddress mixing(const char* path, std::initializer_list<int32_t> indexes = {}) const
    {
        return MMSFuncTest::addressOf(m_fields, MMSFuncTest::kMixingField, path, indexes);
    }
    MMSAddress setup(const char* path) const
    {
        return MMSFuncTest::addressOf(m_fields, MMSFuncTest::kSetupField, path);
    }

    // An archive of the given top block and blocks, saved into the backup folder.
    void writeArchive(const char* name, const char* documentType, const char* product,
        const std::vector<const MBDFMMSFieldBlock*>& blocks) const
    {
        FILECACHE::MBDF archive;
        ASSERT_EQ(archive.create(documentType, product, 0, kFileId, sizeof(kFileId)), 0);
        for (const MBDFMMSFieldBlock* block : blocks)
            ASSERT_EQ(archive.addBlock(*block), 0);
        ASSERT_EQ(archive.save(m_folder.path("backup/" + std::string(name)).c_str(), nullptr, nullptr), 0);
    }

    // Captures the field's present values, so set them before the call. The name need not be the
    // field's own, which lets a test store a block no field will claim.
    void fillBlock(MBDFMMSFieldBlock& block, const char* name, int32_t fieldIndex) const
    {
        ASSERT_EQ(block.setFieldImage(name, m_fields.facade(fieldIndex), nullptr), 0);
    }

    // The order of these members matters: m_fields takes a pointer to the trigger and m_grouped
    // keeps a reference to m_fields, so each must be constructed before, and destroyed after, its
    // user.
    MMSFuncTest::CountingTrigger m_trigger;
    MMSFuncTest::TestFieldCollection m_fields { nullptr, &m_trigger };
    GroupedCollection m_grouped { m_fields };
    MMSFuncTest::ScratchFolder m_folder;
    BackupFile m_backup;
};

TEST_F(BackupFileTest, BackupOfAnEmptyGroupIsTopAndEndBlocksOnly)
{
    ASSERT_EQ(m_backup.setup(3, &m_fields, m_folder.path("backup").c_str()), 0);
    ASSERT_EQ(m_backup.write("empty.bin"), 0);
    // With no field in group 3 the whole file is the fixed frame of 108 bytes, and reading it back
    // is still a success.
    EXPECT_EQ(m_folder.readFile("backup/empty.bin").size(), 108u);
    EXPECT_EQ(m_backup.read("empty.bin"), 0);
}

TEST_F(BackupFileTest, WriteStoresTheGroupInIndexOrderAndReadRestoresQuietly)
{
    setIntegerAt(mixing("Channel/Level", { 3 }), -30);
    setIntegerAt(setup("Common/SelectedCH"), 17);
    ASSERT_EQ(m_backup.write("backup1.bin"), 0);

    FILECACHE::MBDF archive;
    // Loaded directly through the archive class, so the content is checked without relying on
    // read().
    ASSERT_EQ(archive.load(m_folder.path("backup/backup1.bin").c_str(), true, nullptr, nullptr), 0);
    EXPECT_TRUE(archive.isDocumentType("Backup"));
    EXPECT_TRUE(archive.isProduct("TZ8"));
    std::vector<std::string> names;
    for (auto it = archive.begin(); it != archive.end(); ++it) {
        // Loading must recreate the specific block class, not just some block with the right name.
        EXPECT_NE(dynamic_cast<const MBDFMMSFieldBlock*>(&archive.blockAt(it)), nullptr);
        names.push_back(archive.blockAt(it).name());
    }
    EXPECT_EQ(names, (std::vector<std::string> { "Mixing", "Setup" }));

    // Both values are moved away from the saved ones, so finding -30 and 17 again can only come
    // from the read.
    setIntegerAt(mixing("Channel/Level", { 3 }), 0);
    setIntegerAt(setup("Common/SelectedCH"), 2);
    // The counter is cleared after the values are set, so it covers the read alone.
    m_trigger.calls = 0;
    ASSERT_EQ(m_backup.read("backup1.bin"), 0);
    EXPECT_EQ(integerAt(mixing("Channel/Level", { 3 })), -30);
    EXPECT_EQ(integerAt(setup("Common/SelectedCH")), 17);
    EXPECT_EQ(m_trigger.calls, 0);
}

TEST_F(BackupFileTest, OnlyTheFieldsOfTheGroupAreStored)
{
    // Uses the plain collection, where Setup is in group 2 and Mixing is not; the grouped copy
    // would have put both in group 1.
    ASSERT_EQ(m_backup.setup(2, &m_fields, m_folder.path("backup").c_str()), 0);
    ASSERT_EQ(m_backup.write("backup2.bin"), 0);
    FILECACHE::MBDF archive;
    ASSERT_EQ(archive.load(m_folder.path("backup/backup2.bin").c_str(), true, nullptr, nullptr), 0);
    ASSERT_EQ(archive.blockCount(), 1u);
    EXPECT_EQ(archive.blockAt(archive.begin()).name(), "Setup");
}

// The name becomes part of the generated test name, so it must be unique and made of letters,
// digits or underscores.
struct ForeignCase {
    const char* name;
    const char* documentType;
    const char* product;
};

class BackupFileForeignTest : public BackupFileTest, public testing::WithParamInterface<ForeignCase> { };

TEST_P(BackupFileForeignTest, OtherDocumentTypeOrProductChangesNothing)
{
    // The block is a good one for a field of the group, so a refusal can only be due to the
    // document type or the product.
    MBDFMMSFieldBlock block;
    fillBlock(block, "Mixing", MMSFuncTest::kMixingField);
    writeArchive("foreign.bin", GetParam().documentType, GetParam().product, { &block });
    // Set after the block was filled, so a restore by mistake would replace the 4.
    setIntegerAt(mixing("Master"), 4);
    EXPECT_EQ(m_backup.read("foreign.bin"), kOtherDocument);
    EXPECT_EQ(integerAt(mixing("Master")), 4);
}

// Each case differs from the accepted pair "Backup" and "TZ8" in one part only, so both parts are
// shown to be checked.
INSTANTIATE_TEST_SUITE_P(Foreign, BackupFileForeignTest,
    testing::Values(ForeignCase { "Scene", "Scene", "TZ8" }, ForeignCase { "OtherProduct", "Backup", "PZ" }),
    [](const testing::TestParamInfo<ForeignCase>& info) { return info.param.name; });

TEST_F(BackupFileTest, UnreadableFilesAnswer8000000B)
{
    EXPECT_EQ(m_backup.read("missing.bin"), kUnreadable);
    ASSERT_EQ(m_backup.write("good.bin"), 0);
    std::string bytes = m_folder.readFile("backup/good.bin");
    // Starts from a file that was written correctly and cuts off its last 20 bytes, so the
    // beginning is intact and only the end is missing.
    bytes.resize(bytes.size() - 20);
    {
        std::FILE* file = std::fopen(m_folder.path("backup/cut.bin").c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        // Closed before the read so that the buffered bytes are on disk.
        std::fclose(file);
    }
    EXPECT_EQ(m_backup.read("cut.bin"), kUnreadable);
    // No name at all is answered with the general failure, not with the code for an unreadable
    // file.
    EXPECT_EQ(m_backup.read(nullptr), kFailed);
}

TEST_F(BackupFileTest, MissingAndUnknownBlocksLeaveOtherFieldsAlone)
{
    setIntegerAt(setup("Common/SelectedCH"), 9);
    MBDFMMSFieldBlock setupBlock;
    fillBlock(setupBlock, "Setup", MMSFuncTest::kSetupField);
    MBDFMMSFieldBlock unknownBlock;
    fillBlock(unknownBlock, "NoSuchField", MMSFuncTest::kMixingField);
    MBDFMMSFieldBlock otherGroupBlock;
    fillBlock(otherGroupBlock, "SceneInfo", MMSFuncTest::kSceneInfoField);
    // The unknown block stands before Setup, so restoring Setup shows that a skipped block does
    // not end the reading. SceneInfo is a real field but lies outside group 1.
    writeArchive("partial.bin", "Backup", "TZ8", { &unknownBlock, &setupBlock, &otherGroupBlock });

    setIntegerAt(setup("Common/SelectedCH"), 1);
    // Set after the unknown block captured Mixing's image; the 8 would be lost if that block were
    // applied in spite of its name.
    setIntegerAt(mixing("Master"), 8);
    ASSERT_EQ(m_backup.read("partial.bin"), 0);
    EXPECT_EQ(integerAt(setup("Common/SelectedCH")), 9);
    EXPECT_EQ(integerAt(mixing("Master")), 8);
}

TEST_F(BackupFileTest, ADamagedImageFailsAndStopsFurtherRestores)
{
    // The Mixing block holds bytes that are no image; the Setup block after it is not restored.
    const uint8_t junk[64] = { 0x12, 0x34 };
    MMSFUNC::DataSnapshot damaged;
    // setData() accepts the bytes without judging them, so the damage comes to light only when the
    // block is restored.
    ASSERT_EQ(damaged.setData(m_fields.facade(MMSFuncTest::kMixingField), nullptr, junk, sizeof(junk)), 0);
    MBDFMMSFieldBlock damagedBlock;
    ASSERT_EQ(damagedBlock.setSnapshot("Mixing", damaged), 0);
    setIntegerAt(setup("Common/SelectedCH"), 9);
    MBDFMMSFieldBlock setupBlock;
    fillBlock(setupBlock, "Setup", MMSFuncTest::kSetupField);
    writeArchive("damaged.bin", "Backup", "TZ8", { &damagedBlock, &setupBlock });
    // The block holds 9 and the field now holds 1. Finding 1 after the failed read proves that the
    // Setup block was not applied.
    setIntegerAt(setup("Common/SelectedCH"), 1);
    EXPECT_EQ(m_backup.read("damaged.bin"), kFailed);
    EXPECT_EQ(integerAt(setup("Common/SelectedCH")), 1);
}

TEST_F(BackupFileTest, AFailingWriteKeepsThePreviousImage)
{
    ASSERT_EQ(m_backup.write("backup1.bin"), 0);
    const std::string previous = m_folder.readFile("backup/backup1.bin");
    // Setup comes after Mixing in index order, so the failure happens when part of the group could
    // already have been captured.
    m_grouped.withdraw(MMSFuncTest::kSetupField);
    EXPECT_EQ(m_backup.write("backup1.bin"), kFailed);
    // The file is compared byte for byte, so a partly written replacement would be noticed as
    // well.
    EXPECT_EQ(m_folder.readFile("backup/backup1.bin"), previous);
    EXPECT_EQ(m_backup.write(nullptr), kFailed);
}

TEST_F(BackupFileTest, SetupWithGroupZeroChangesNothing)
{
    // A refused setup() leaves the earlier group and folder in force, which is why the next write
    // lands in "backup" and not in "elsewhere".
    EXPECT_EQ(m_backup.setup(0, &m_fields, m_folder.path("elsewhere").c_str()), kFailed);
    ASSERT_EQ(m_backup.write("still.bin"), 0);
    EXPECT_EQ(m_folder.readFile("backup/still.bin").empty(), false);
    EXPECT_FALSE(m_folder.readFile("elsewhere/still.bin").size() > 0);

    // An object that never had a successful setup() refuses both directions.
    BackupFile unset;
    EXPECT_EQ(unset.write("x.bin"), kFailed);
    EXPECT_EQ(unset.read("x.bin"), kFailed);
}

TEST_F(BackupFileTest, SetupCreatesMissingParents)
{
    BackupFile backup;
    // None of the three folder levels is created by the test itself.
    ASSERT_EQ(backup.setup(1, &m_grouped, m_folder.path("a/b/c").c_str()), 0);
    ASSERT_EQ(backup.write("deep.bin"), 0);
    EXPECT_FALSE(m_folder.readFile("a/b/c/deep.bin").empty());
}

TEST_F(BackupFileTest, FieldAndFilterBlocksKeepSignatureNameAndData)
{
    MMSFUNC::DataSnapshot snapshot;
    ASSERT_EQ(snapshot.capture(m_fields.facade(MMSFuncTest::kMixingField), nullptr), 0);
    MBDFMMSFieldBlock fieldBlock;
    ASSERT_EQ(fieldBlock.setSnapshot("Mixing", snapshot), 0);
    EXPECT_TRUE(fieldBlock.isValid());
    EXPECT_EQ(fieldBlock.signature(), "#MMS FIELD");
    EXPECT_EQ(fieldBlock.tagText(), "#MMS FIELD");
    // A field block leaves its first part empty and carries the snapshot's bytes unchanged in the
    // second.
    EXPECT_EQ(fieldBlock.sizeA(), 0u);
    ASSERT_EQ(fieldBlock.sizeB(), snapshot.size());
    EXPECT_EQ(std::memcmp(fieldBlock.dataB(), snapshot.data(), snapshot.size()), 0);

    MMSFUNC::AbstractFilter filter;
    ASSERT_EQ(filter.initialize(&m_fields, MMSFuncTest::kMixingField, true), 0);
    MBDFMMSFilterBlock filterBlock;
    ASSERT_EQ(filterBlock.setFilter("AVeryLongShortName", filter), 0);
    EXPECT_TRUE(filterBlock.isValid());
    EXPECT_EQ(filterBlock.signature(), "#MMS FILTER");
    // Block names are cut to 12 characters: "AVeryLongShortName" keeps "AVeryLongSho".
    EXPECT_EQ(filterBlock.name(), "AVeryLongSho");
    ASSERT_EQ(filterBlock.sizeB(), filter.size());

    // Has to come before the load below, so that the filter block is read back as its own class
    // and the cast to it succeeds.
    MMSFUNC::registerFilterBlockFactory();
    FILECACHE::MBDF archive;
    ASSERT_EQ(archive.create("Archive", "TZ8", 0, kFileId, sizeof(kFileId)), 0);
    ASSERT_EQ(archive.addBlock(fieldBlock), 0);
    ASSERT_EQ(archive.addBlock(filterBlock), 0);
    const std::string path = m_folder.path("blocks.bin");
    ASSERT_EQ(archive.save(path.c_str(), nullptr, nullptr), 0);
    // A second archive object does the loading, so what it finds comes from the file and not from
    // the blocks added above.
    FILECACHE::MBDF again;
    ASSERT_EQ(again.load(path.c_str(), true, nullptr, nullptr), 0);
    ASSERT_EQ(again.blockCount(), 2u);
    const auto* readField = dynamic_cast<const MBDFMMSFieldBlock*>(&again.blockAt(again.begin()));
    // Blocks come back in the order they were added, so the filter block is the second one.
    const auto* readFilter = dynamic_cast<const MBDFMMSFilterBlock*>(&again.blockAt(again.begin() + 1));
    ASSERT_NE(readField, nullptr);
    ASSERT_NE(readFilter, nullptr);
    EXPECT_EQ(readField->name(), "Mixing");
    ASSERT_EQ(readFilter->sizeB(), filter.size());
    EXPECT_EQ(std::memcmp(readFilter->dataB(), filter.data(), filter.size()), 0);
}

TEST_F(BackupFileTest, BlocksRefuseEmptyContent)
{
    MBDFMMSFieldBlock fieldBlock;
    // An empty snapshot, a missing facade and an unknown root are all refused with the same code.
    EXPECT_EQ(fieldBlock.setSnapshot("Mixing", MMSFUNC::DataSnapshot()), kBadArgument);
    EXPECT_FALSE(fieldBlock.isValid());
    EXPECT_EQ(fieldBlock.setFieldImage("Mixing", nullptr, nullptr), kBadArgument);
    EXPECT_EQ(
        fieldBlock.setFieldImage("Mixing", m_fields.facade(MMSFuncTest::kMixingField), "NoSuchRoot"), kBadArgument);
    // Checked again after the refused calls: none of them may leave the block looking filled.
    EXPECT_FALSE(fieldBlock.isValid());
    MBDFMMSFilterBlock filterBlock;
    EXPECT_EQ(filterBlock.setFilter("Mixing", MMSFUNC::AbstractFilter()), kBadArgument);
    EXPECT_FALSE(filterBlock.isValid());
}

} // namespace
