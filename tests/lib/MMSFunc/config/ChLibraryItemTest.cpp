/*
 * Checks channel presets as files: storing, loading, recalling, protecting, deleting and importing
 * them. store() captures channels from the live fields and writes an archive with a "Preset"
 * information block first, followed by data blocks for each channel, each tagged with its kind and
 * number. load() turns such a file back into records for recall(), while loadOrImport() also
 * converts presets of the other family. Tests read archives back directly or through a second
 * item, so a result cannot come from the storing item's memory. Each test works in a folder of its
 * own.
 */
#include "ConsoleTestSupport.h"
#include "RecallTestScene.h"

#include "MMSFunc/config/mmsf_ChLibraryItemImplForPZ.h"
#include "MMSFunc/config/mmsf_InformationFieldsForPZ.h"
#include "MMSFunc/config/mmsf_LibraryFilterImplForPZ.h"
#include "MMSFunc/config/mmsf_StereoLinkControl.h"
#include "MMSFunc/mmsf_LockedFieldFactory.h"
#include "MMSFunc/mmsf_MBDFMMSFieldBlock.h"
#include "MMSFunc/mmsf_RecallSafe.h"
#include "ZephraCore/PatchValue.h"

#include "FileCache/fcache_MBDF.h"
#include "klib/KVariant.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using MMSFUNC::ChLibraryItemImplForPZ;
using RecallTest::readInteger;
using RecallTest::readText;
using RecallTest::writeInteger;
using RecallTest::writeText;

constexpr int32_t kMixing = 0;
constexpr int32_t kProcessing = 1;
constexpr int32_t kFx = 2;
constexpr int32_t kSetup = 3;
// Preset information lives in a field of its own, so it has to be in the ShippedFields list along
// with the four console fields.
constexpr int32_t kPresetInfo = 13;
constexpr int32_t kFailed = ConsoleTest::kFailed;
// loadOrImport() returns this for an archive that it can neither adopt nor convert, whereas load()
// answers kFailed for the same file.
constexpr int32_t kOtherDocument = static_cast<int32_t>(0x80000009u);

// Blocks of an archive as (name, tag) in file order.
std::vector<std::pair<std::string, std::string>> blocksOf(const fs::path& file)
{
    std::vector<std::pair<std::string, std::string>> blocks;
    FILECACHE::MBDF archive;
    // A file that cannot be loaded gives an empty list, which then fails the comparison in the
    // calling test.
    if (archive.load(file.c_str(), true, nullptr, nullptr) != 0)
        return blocks;
    for (auto position = archive.begin(); position != archive.end(); ++position) {
        const FILECACHE::MBDFAbstractBlock& block = archive.blockAt(position);
        // Other kinds of block are skipped. The tag contains zero bytes, so the string is built
        // from pointer and length; as a C string, "CH" with number 3 would end after "CH".
        if (block.signature() == MMSFUNC::MBDFMMSFieldBlock::kSignature)
            blocks.emplace_back(block.name(),
                std::string(reinterpret_cast<const char*>(block.dataA()), static_cast<size_t>(block.sizeA())));
    }
    return blocks;
}

// Builds the 8-byte tag of a channel block: the code, zero bytes up to seven, then the channel
// number. tag("CH", 3) is 'C', 'H', five zeros and the byte 3.
std::string tag(const char* code, uint8_t index)
{
    std::string text(code);
    text.resize(7, '\0');
    return text + static_cast<char>(index);
}

// Channel presets over running fields of the shipped definitions, in a scratch library folder;
// input channels 2/3 and mixes 0/1 are linked.
class ChLibraryItemTest : public testing::Test {
protected:
    // Runs once before the first fixture is constructed, so it is done by the time the
    // ShippedFields member is built.
    static void SetUpTestSuite()
    {
        ConsoleTest::linkDescriptorFolder();
    }

    void SetUp() override
    {
        MMSFUNC::setStereoLinkControlFactory(&ConsoleTest::makePairLinks);
        // The test's own name is part of the folder, so two tests never share files.
        folder
            = fs::absolute(std::string("ch_library_") + testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted earlier run may have left; a leftover file would disturb the
        // checks for files that must not exist.
        fs::remove_all(folder);
        fs::create_directories(folder);
        folderText = folder.string();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on an item
        // without a folder.
        ASSERT_EQ(item.initialize(&fields, folderText.c_str()), 0);
    }

    void TearDown() override
    {
        // The link factory is global, so it has to be reset for the tests that follow.
        MMSFUNC::setStereoLinkControlFactory(nullptr);
        fs::remove_all(folder);
    }

    MMS::IField* field(int32_t index) { return fields.facade(index); }

    // Gives a channel a built-in input port as its source. Without one, a stored channel has no
    // "Process" block.
    void patchInput(int32_t channel, int32_t number)
    {
        const ZEPHRA::PatchValue value(0, ZEPHRA::PatchValue::kBuiltInInput, 0, 0, number);
        RecallTest::writeValue(field(kMixing), "InputChannel/Patch/Source", { channel }, KVariant(value.toId()));
    }

    // Reads one information value as text, so strings and numbers can be compared alike: a count
    // of 2 comes back as "2". A negative element means a path without indexes.
    std::string info(ChLibraryItemImplForPZ& preset, const char* path, int32_t element = -1)
    {
        KVariant value;
        // The first index is 0 and the second picks the channel entry, so element 1 of
        // "Info/ChType" is addressed as { 0, 1 }.
        const int32_t indexes[] = { 0, element };
        EXPECT_EQ(preset.getValue(path, element >= 0 ? indexes : nullptr, element >= 0 ? 2 : 0, value, 0), 0) << path;
        return value.getString() ? value.getString() : std::to_string(value.toInt());
    }

    // A preset of the other family: the information block and the given channel blocks.
    void writeOtherFamilyPreset(const char* name, const char* code, const std::vector<uint32_t>& channels,
        const std::vector<std::pair<const char*, MMSFUNC::DataSnapshot*>>& blocks, bool withInformation = true)
    {
        FILECACHE::MBDF archive;
        const uint8_t id[16] = { 3 };
        // A failing ASSERT returns from this helper only. The calling test goes on and fails
        // later, when the preset is loaded.
        ASSERT_EQ(archive.create("Preset", "PZ", 1, id, 16), 0);
        // The factory lends this field; it is given back with releaseField() once the information
        // block has been made from it.
        MMS::IField* information = MMSFUNC::presetInfoFactory().createField("Root");
        ASSERT_NE(information, nullptr);
        for (size_t element = 0; element < channels.size(); ++element) {
            writeText(information, "Info/ChType", { 0, int32_t(element) }, code);
            writeInteger(information, "Info/Ch", { 0, int32_t(element) }, int32_t(channels[element]));
        }
        writeText(information, "Info/Title", {}, "Theirs");
        // Leaving the block out produces an archive whose channel blocks have no information
        // before them, which the import has to reject.
        if (withInformation) {
            ASSERT_EQ(MMSFUNC::addInformationBlock(archive, "Preset", information, "Root"), 0);
        }
        MMSFUNC::presetInfoFactory().releaseField(&information);
        for (size_t position = 0; position < blocks.size(); ++position) {
            MMSFUNC::MBDFMMSFieldBlock block;
            // Blocks take the channels in turn. With { 3 } and two blocks both are tagged 3; with
            // { 7, 6 } the first gets 7 and the second 6. channels must not be empty, or the
            // remainder would divide by zero.
            const std::string blockTag = tag(code, uint8_t(channels[position % channels.size()]));
            ASSERT_EQ(block.setSnapshot(blocks[position].first, *blocks[position].second), 0);
            // The length is passed explicitly because the tag contains zero bytes.
            ASSERT_EQ(block.setDataA(reinterpret_cast<const uint8_t*>(blockTag.data()), 8), 0);
            ASSERT_EQ(archive.addBlock(block), 0);
        }
        ASSERT_EQ(archive.save((folder / name).c_str(), nullptr, nullptr), 0);
    }

    // Declared before item, which is initialized with its address, so item is destroyed first.
    ConsoleTest::ShippedFields fields { kMixing, kProcessing, kFx, kSetup, kPresetInfo };
    fs::path folder;
    std::string folderText;
    ChLibraryItemImplForPZ item;
};

TEST_F(ChLibraryItemTest, StoringALinkedPairWritesBothChannelsAndReadsBack)
{
    // Both channels need a built-in port; otherwise the archive would lack their "Process" blocks.
    patchInput(2, 4);
    patchInput(3, 5);
    writeText(field(kMixing), "InputChannel/Label/Name", { 3 }, "Vocal");
    writeInteger(field(kMixing), "InputChannel/PEQ/On", { 3 }, 1);
    // Channel 3 is requested, so it leads in the information and in the file, and its linked
    // partner 2 follows.
    ASSERT_EQ(item.store("CH", 3, "pair.tz8p", "Lead", "c", nullptr, "me", 0, 0), 0);
    EXPECT_EQ(info(item, "Info/IncludedChNum"), "2");
    EXPECT_EQ(info(item, "Info/ChType", 1), "CH");
    EXPECT_EQ(info(item, "Info/Ch", 0), "3");
    EXPECT_EQ(info(item, "Info/Ch", 1), "2");
    // The name in the information comes from the label of the requested channel.
    EXPECT_EQ(info(item, "Info/Name"), "Vocal");
    EXPECT_EQ(info(item, "Info/ProductName"), "TZ8");
    // Storing also writes to the live channel: the new preset's title is entered as its last
    // recalled one.
    EXPECT_EQ(readText(field(kMixing), "InputChannel/Library/LastRecallPreset/Title", { 3 }), "Lead");
    using Blocks = std::vector<std::pair<std::string, std::string>>;
    // The archive groups blocks by channel: the information first, both blocks of channel 3, then
    // both of channel 2. The information block has an empty tag.
    EXPECT_EQ(blocksOf(folder / "pair.tz8p"),
        (Blocks { { "Preset", "" }, { "Mixing", tag("CH", 3) }, { "Process", tag("CH", 3) }, { "Mixing", tag("CH", 2) },
            { "Process", tag("CH", 2) } }));

    // A second item has no records of its own, so whatever it recalls must come from the file.
    ChLibraryItemImplForPZ reader;
    ASSERT_EQ(reader.initialize(&fields, folderText.c_str()), 0);
    ASSERT_EQ(reader.load("pair.tz8p", true), 0);
    ASSERT_EQ(reader.records().size(), 2u);
    EXPECT_TRUE(reader.isLoaded());
    EXPECT_EQ(reader.records()[1].channel, MMSFUNC::ChannelRef(1, 2));
    // Switches the live EQ off, so that it can only be on again through the recall.
    writeInteger(field(kMixing), "InputChannel/PEQ/On", { 3 }, 0);
    EXPECT_GE(reader.recall("CH", 3, "ALL", nullptr, 0), 0);
    EXPECT_EQ(readInteger(field(kMixing), "InputChannel/PEQ/On", { 3 }), 1);
    EXPECT_EQ(reader.unload(), 0);
    EXPECT_FALSE(reader.isLoaded());
}

TEST_F(ChLibraryItemTest, EffectPresetsStoreTheirRack)
{
    // The rack has no title of its own in the Mixing field: the store still succeeds.
    ASSERT_EQ(item.store("FX", 1, "rack.tz8p", "Plate", nullptr, nullptr, nullptr, 0, 0), 0);
    using Blocks = std::vector<std::pair<std::string, std::string>>;
    // A rack stored as "FX" has no "Mixing" block, whereas "FXBS" below stores one in addition to
    // its rack.
    EXPECT_EQ(blocksOf(folder / "rack.tz8p"), (Blocks { { "Preset", "" }, { "FX", tag("FX", 1) } }));
    ASSERT_EQ(item.store("FXBS", 0, "bus.tz8p", "Hall", nullptr, nullptr, nullptr, 0, 0), 0);
    EXPECT_FALSE(fs::exists(folder / "rack.tz8p")) << "the item moved to its new file";
    EXPECT_EQ(blocksOf(folder / "bus.tz8p"),
        (Blocks { { "Preset", "" }, { "Mixing", tag("FXBS", 0) }, { "FX", tag("FXBS", 0) } }));
    // The title given to store() also becomes the name of the live rack.
    EXPECT_EQ(readText(field(kFx), "FX/Param/LibraryName", { 0 }), "Hall");
}

TEST_F(ChLibraryItemTest, RecallWritesTitleAndLabelsForAllOnly)
{
    writeText(field(kMixing), "Mix/Label/Name", { 4 }, "Wedge");
    ASSERT_EQ(item.store("MX", 4, "mix.tz8p", "Monitor", nullptr, "Cat", nullptr, 0, 0), 0);
    // Mix 5 gets a label of its own, to show when a recall keeps it and when it is replaced by
    // "Wedge".
    writeText(field(kMixing), "Mix/Label/Name", { 5 }, "Other");

    // A recall of one module succeeds without touching title or label; only "ALL" writes them.
    EXPECT_GE(item.recall("MX", 5, "EQ", nullptr, 0), 0);
    EXPECT_EQ(readText(field(kMixing), "Mix/Library/LastRecallPreset/Title", { 5 }), "");
    EXPECT_EQ(readText(field(kMixing), "Mix/Label/Name", { 5 }), "Other");

    // The library's recall filter keeps the channel's library state, and its names on request.
    MMSFUNC::LibraryFilterImplForPZ libraryFilter;
    ASSERT_EQ(libraryFilter.initialize(&fields, 0, nullptr), 0);
    MMSFUNC::RecallSafe recallSafe;
    ASSERT_EQ(recallSafe.attach(&libraryFilter), 0);
    writeInteger(field(kSetup), "Library/PZ/Filter/Name", {}, 1);
    // The setting was written to the field only. recallSafe has to be updated before it takes
    // effect, here and after the next change.
    ASSERT_EQ(recallSafe.update(), 0);
    EXPECT_GE(item.recall("MX", 5, "ALL", &recallSafe, 0), 0);
    // The name option protects the label alone: the title of the recalled preset is still entered.
    EXPECT_EQ(readText(field(kMixing), "Mix/Library/LastRecallPreset/Title", { 5 }), "Monitor");
    EXPECT_EQ(readText(field(kMixing), "Mix/Label/Name", { 5 }), "Other");

    writeInteger(field(kSetup), "Library/PZ/Filter/Name", {}, 0);
    ASSERT_EQ(recallSafe.update(), 0);
    EXPECT_GE(item.recall("MX", 5, "ALL", &recallSafe, 0), 0);
    // With the option back at 0, the same recall replaces "Other" with the stored "Wedge".
    EXPECT_EQ(readText(field(kMixing), "Mix/Label/Name", { 5 }), "Wedge");
    // The category was an argument of store(), not a label of mix 4, and it still arrives in the
    // target's label.
    EXPECT_EQ(readText(field(kMixing), "Mix/Label/Category", { 5 }), "Cat");
    EXPECT_EQ(item.recall("XX", 5, "ALL", nullptr, 0), kFailed);
}

TEST_F(ChLibraryItemTest, ProtectionAndOtherFilesAreRefused)
{
    // The kind has to be checked before anything is written, since a refused store must not leave
    // a file behind.
    EXPECT_EQ(item.store("DNTP", 0, "patch.tz8p", "t", nullptr, nullptr, nullptr, 0, 0), kFailed);
    EXPECT_FALSE(fs::exists(folder / "patch.tz8p"));
    ASSERT_EQ(item.store("CH", 0, "kept.tz8p", "Kept", nullptr, nullptr, nullptr, 0, 0), 0);
    // Remembered to show that the refused changes below do not write the file again.
    const auto written = fs::last_write_time(folder / "kept.tz8p");
    ASSERT_EQ(item.setValue("Info/Protect", nullptr, 0, KVariant(uint8_t(1)), 0), 0);
    // Protection has its own result code, 0x80000007, both for storing over the preset and for
    // changing its title.
    EXPECT_EQ(
        item.store("CH", 0, "kept.tz8p", "New", nullptr, nullptr, nullptr, 0, 0), static_cast<int32_t>(0x80000007u));
    EXPECT_EQ(item.setStringValue("Info/Title", nullptr, 0, "x", 0), static_cast<int32_t>(0x80000007u));
    EXPECT_EQ(fs::last_write_time(folder / "kept.tz8p"), written);

    FILECACHE::MBDF archive;
    const uint8_t id[16] = { 9 };
    // Two archives that are wrong in one respect each: this one has the right product but is a
    // "Scene", the next is a "Preset" of an unknown product.
    ASSERT_EQ(archive.create("Scene", "TZ8", 1, id, 16), 0);
    ASSERT_EQ(archive.save((folder / "scene.tz8p").c_str(), nullptr, nullptr), 0);
    FILECACHE::MBDF other;
    ASSERT_EQ(other.create("Preset", "XY", 1, id, 16), 0);
    ASSERT_EQ(other.save((folder / "other.tz8p").c_str(), nullptr, nullptr), 0);
    ChLibraryItemImplForPZ reader;
    ASSERT_EQ(reader.initialize(&fields, folderText.c_str()), 0);
    // Starts at 1, so the 0 expected below shows that the call sets it even when it refuses the
    // file.
    uint8_t converted = 1;
    for (const char* name : { "scene.tz8p", "other.tz8p" }) {
        EXPECT_EQ(reader.load(name, true), kFailed) << name;
        EXPECT_EQ(reader.loadOrImport(name, &converted, nullptr, true), kOtherDocument) << name;
        EXPECT_EQ(converted, 0);
    }
    // A preset of this console is adopted unread.
    EXPECT_EQ(reader.loadOrImport("kept.tz8p", &converted, nullptr, true), 0);
    EXPECT_EQ(reader.fileName(), "kept.tz8p");
    // Adopting takes over the file name without reading the contents, so the title is still empty
    // although the file has one.
    EXPECT_EQ(info(reader, "Info/Title"), "");
    // Deletes the file and forgets its name, which is why the second remove() finds nothing to do
    // and still succeeds.
    EXPECT_EQ(reader.remove(), 0);
    EXPECT_FALSE(fs::exists(folder / "kept.tz8p"));
    EXPECT_EQ(reader.remove(), 0) << "no file name: nothing to delete";
}

TEST_F(ChLibraryItemTest, ImportsAStereoMixOfTheOtherFamily)
{
    writeInteger(field(kMixing), "Mix/PEQ/On", { 0 }, 1);
    MMSFUNC::DataSnapshot mix;
    MMSFUNC::MMSAddress mixZero(&fields, kMixing, nullptr, "Mix");
    ASSERT_EQ(mix.capture(field(kMixing), nullptr, mixZero, 0), 0);
    // The EQ is on only while the snapshot is taken. Switched off again, the live mix cannot be
    // the source of the value checked at the end.
    writeInteger(field(kMixing), "Mix/PEQ/On", { 0 }, 0);
    MMSFUNC::DataSnapshot port;
    MMSFUNC::MMSAddress portZero(&fields, kProcessing, nullptr, "BuiltIn/InputPort");
    ASSERT_EQ(port.capture(field(kProcessing), nullptr, portZero, 0), 0);
    MMSFUNC::MMSAddress gain(&fields, kProcessing, nullptr, "BuiltIn/InputPort/HeadAmp/Gain");
    // The snapshot accepts a gain of 9000 without limiting it, so the value reaches the import as
    // written.
    ASSERT_EQ(port.putValue(gain, KVariant(int32_t(9000))), 0);
    ASSERT_EQ(port.value(gain).toInt(), 9000) << "the other family reaches further";
    // Both blocks belong to one channel, so they get the same tag and have to end up in a single
    // record.
    writeOtherFamilyPreset("theirs.pzp", "MXst", { 3 }, { { "Mixing", &mix }, { "Process", &port } });

    uint8_t converted = 0;
    // Given a new name, the import writes the converted preset there and deletes the original
    // file.
    ASSERT_EQ(item.loadOrImport("theirs.pzp", &converted, "ours.tz8p", true), 0);
    EXPECT_EQ(converted, 1);
    EXPECT_FALSE(fs::exists(folder / "theirs.pzp"));
    EXPECT_EQ(item.fileName(), "ours.tz8p");
    ASSERT_EQ(item.records().size(), 1u);
    // The other family's "MXst" number 3 becomes kind 5, element 0, which the information below
    // shows as "MX".
    EXPECT_EQ(item.records()[0].channel, MMSFUNC::ChannelRef(5, 0));
    // The gain is limited during the import: the 9000 in the file becomes 6600.
    EXPECT_EQ(item.records()[0].processing.value(gain).toInt(), 6600);
    EXPECT_EQ(info(item, "Info/ChType", 0), "MX");
    // One stereo mix yields one record, so the second channel entry has to be empty.
    EXPECT_EQ(info(item, "Info/ChType", 1), "");
    EXPECT_EQ(info(item, "Info/ProductName"), "TZ8");
    EXPECT_EQ(info(item, "Info/Title"), "Theirs");
    // Recalled onto mix 4, whose EQ was never switched on, so the 1 can only come from the
    // imported snapshot.
    EXPECT_GE(item.recall("MX", 4, "EQ", nullptr, 0), 0);
    EXPECT_EQ(readInteger(field(kMixing), "Mix/PEQ/On", { 4 }), 1);

    // A channel block before the "Preset" block fails the import; the file stays.
    writeOtherFamilyPreset("bad.pzp", "CH", { 0 }, { { "Mixing", &mix } }, false);
    EXPECT_EQ(item.loadOrImport("bad.pzp", &converted, "bad.tz8p", true), kFailed);
    // The flag was 1 from the import above, so a failed import has to reset it.
    EXPECT_EQ(converted, 0);
    EXPECT_TRUE(fs::exists(folder / "bad.pzp"));
    EXPECT_FALSE(fs::exists(folder / "bad.tz8p"));
}

TEST_F(ChLibraryItemTest, ImportedPairsKeepTheirOrder)
{
    MMSFUNC::DataSnapshot left;
    MMSFUNC::DataSnapshot right;
    // Only the first snapshot has its EQ on, which makes the two blocks differ in content as well
    // as in tag.
    writeInteger(field(kMixing), "StInChannel/PEQ/On", { 0 }, 1);
    MMSFUNC::MMSAddress stereoInput(&fields, kMixing, nullptr, "StInChannel");
    ASSERT_EQ(left.capture(field(kMixing), nullptr, stereoInput, 0), 0);
    writeInteger(field(kMixing), "StInChannel/PEQ/On", { 0 }, 0);
    ASSERT_EQ(right.capture(field(kMixing), nullptr, stereoInput, 0), 0);
    // Stored as channel 7 then 6: the list is reversed.
    writeOtherFamilyPreset("pair.pzp", "STIN", { 7, 6 }, { { "Mixing", &left }, { "Mixing", &right } });
    uint8_t converted = 0;
    // Without a new name the converted preset keeps the old one, and the item goes on as
    // "pair.pzp".
    ASSERT_EQ(item.loadOrImport("pair.pzp", &converted, nullptr, true), 0);
    EXPECT_EQ(converted, 1);
    EXPECT_EQ(item.fileName(), "pair.pzp");
    ASSERT_EQ(item.records().size(), 2u);
    // Channels 7 and 6 become elements 1 and 0. The stored order is kept, so the higher element
    // stays first and the list is not sorted.
    EXPECT_EQ(item.records()[0].channel, MMSFUNC::ChannelRef(2, 1));
    EXPECT_EQ(item.records()[1].channel, MMSFUNC::ChannelRef(2, 0));
    EXPECT_EQ(info(item, "Info/IncludedChNum"), "2");
    // The information is rewritten to match the records: its first channel is now "1" and no
    // longer the 7 from the file.
    EXPECT_EQ(info(item, "Info/Ch", 0), "1");
}

} // namespace
