/*
 * Writes patch sources into the registered console parameters and checks that the GUI helpers find
 * the port or channel that holds a given source. It also checks the fonts and the language name
 * used for help. The suite registers the parameter fields and opens the facades once, before an
 * address is used, and takes them down in the opposite order. Parameters and the mixer type
 * outlive a single test, so patch() notes what it wrote and TearDown() undoes it.
 */
#include "ZephraGUI/ZephraGUIUtil.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "ZephraCore/PatchValue.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCore/ZephraPortInfo.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "lib/MMSFunc/config/ConsoleTestSupport.h"

#include "UI/GUISystem/gui_ResourceCache.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <memory>
#include <utility>
#include <vector>

using namespace ZEPHRA;
using Fields = MMSFUNC::FieldCollectionForPZ;

namespace {

// Channel kinds in the numbering of ZephraChInfo, which takes them as plain integers.
constexpr int32_t kMixKind = 9;
constexpr int32_t kStereoKind = 13;
constexpr int32_t kMatrixKind = 14;
constexpr int32_t kInputKind = 3;
constexpr int32_t kStereoInputKind = 5;

// Mixing, Processing, Setup and StaticSetup of the shipped definitions, registered once; every
// written patch source is set back to 0 after each test.
class PatchSearchTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_fields = std::make_unique<ConsoleTest::ShippedFields>(std::initializer_list<int32_t> {
            Fields::kMixingRow, Fields::kProcessingRow, Fields::kSetupRow, Fields::kStaticSetupRow });
        s_fields->registerWithBroker();
        ASSERT_EQ(MMSFUNC::openFacades(), 0);
        // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so
        // these are static and not locals that end with this function.
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = { name, nullptr };
        // An application may already exist in the process, and Qt allows just one. In that case
        // s_application stays null and its reset at the end does nothing.
        if (QGuiApplication::instance() == nullptr)
            s_application = std::make_unique<QGuiApplication>(argc, argv);
    }
    static void TearDownTestSuite()
    {
        // The facades are closed while the fields they were opened on still exist.
        EXPECT_EQ(MMSFUNC::closeFacades(), 0);
        s_fields.reset();
        s_application.reset();
    }
    void TearDown() override
    {
        // Writes 0 through the stored addresses, which keep their element and index. The value
        // beside each address is not needed for this.
        for (auto& [address, _] : m_written)
            address.setValue(KVariant(static_cast<int32_t>(0)), 0);
        // Type 6 is what the tests start from, and the port search order depends on it, so a test
        // that chose type 5 must not leave it behind.
        ZephraProductInfo::getInstance().setMixerType(6);
    }

    // Stores a source and reads it back, so a value that the parameter changed or refused is
    // noticed here and not as a puzzling search result. The address is kept for TearDown() after
    // all checks have passed. A failed assertion ends this helper but not the calling test.
    void patch(int32_t field, const char* path, uint32_t element, int32_t index, uint32_t value)
    {
        const Fields fields;
        MMSFUNC::MMSAddress address(&fields, field, nullptr, path);
        address.setUserLevelExempt();
        ASSERT_EQ(address.setIndex(element, index), 0) << path;
        ASSERT_EQ(address.setValue(KVariant(static_cast<int32_t>(value)), 0), 0) << path << " " << index;
        KVariant back;
        ASSERT_EQ(address.getValue(back), 0);
        ASSERT_EQ(static_cast<uint32_t>(back.toInt()), value) << path;
        m_written.emplace_back(address, value);
    }
    // Gives the id that an output port stores when this channel feeds it. It uses EXPECT because a
    // fatal assertion can't be used in a function that returns a value.
    static uint32_t outputOf(int32_t kind, int32_t number, int32_t offset = 0)
    {
        PatchValue value;
        EXPECT_EQ(ZephraGUIUtil::channelOutputPatchValue(ZephraChInfo(kind, number), offset, value), 0);
        return value.toId();
    }

    static std::unique_ptr<ConsoleTest::ShippedFields> s_fields;
    static std::unique_ptr<QGuiApplication> s_application;
    std::vector<std::pair<MMSFUNC::MMSAddress, uint32_t>> m_written;
};

std::unique_ptr<ConsoleTest::ShippedFields> PatchSearchTest::s_fields;
std::unique_ptr<QGuiApplication> PatchSearchTest::s_application;

TEST_F(PatchSearchTest, ChannelOutputValueByBusKind)
{
    const struct {
        int32_t kind;
        int32_t offset;
        int32_t patchKind;
    } rows[] = { { kMixKind, 0, PatchValue::kMix }, { kMixKind, 1, PatchValue::kMix },
        { kStereoKind, 0, PatchValue::kStereo }, { kMatrixKind, 1, PatchValue::kMatrix },
        { kInputKind, 0, PatchValue::kNone } };
    // The number is the channel's plus the offset, so channel 2 with offset 1 gives 3. An input
    // channel is no bus: the call still returns 0 and gives the number 2, but with the kind kNone.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        PatchValue value;
        EXPECT_EQ(ZephraGUIUtil::channelOutputPatchValue(ZephraChInfo(row.kind, 2), row.offset, value), 0);
        EXPECT_EQ(value.getKind(), row.patchKind);
        EXPECT_EQ(value.getNumber(), 2 + row.offset);
    }
}

TEST_F(PatchSearchTest, OutputPortsFollowTheMixerTypesRuleOrder)
{
    const uint32_t mix = outputOf(kMixKind, 1);
    // OMNI is written first on purpose: m_written.front() is used further down to take just this
    // patch away again.
    patch(Fields::kProcessingRow, "Omni/OutputPort/Patch/Source", 1, 3, mix);
    patch(Fields::kProcessingRow, "USBToHost/OutputPort/Patch/Source", 1, 1, mix);
    patch(Fields::kProcessingRow, "Dante/OutputPort/Patch/Source", 1, 2, mix);

    // Type 5 searches OMNI, USB, recorder, Dante; the others OMNI, Dante, USB, recorder.
    ASSERT_EQ(ZephraProductInfo::getInstance().setMixerType(5), 0);
    ZephraPortInfo port(ZephraPortInfo::kNone, 0, 0);
    bool several = false;
    ASSERT_EQ(ZephraGUIUtil::outputPortOfChannel(ZephraChInfo(kMixKind, 1), 0, port, several), 0);
    EXPECT_EQ(port.getKind(), ZephraPortInfo::kOmniOutput);
    EXPECT_EQ(port.getNumber(), 3);
    // The same mix is also on USB port 1 and Dante port 2, so the first match is not the only one.
    EXPECT_TRUE(several);

    // Without OMNI: type 5 finds USB first, type 6 Dante first.
    m_written.front().first.setValue(KVariant(static_cast<int32_t>(0)), 0);
    ASSERT_EQ(ZephraGUIUtil::firstOutputPortOfChannel(ZephraChInfo(kMixKind, 1), 0, port), 0);
    EXPECT_EQ(port.getKind(), ZephraPortInfo::kUSBOutput);
    EXPECT_EQ(port.getNumber(), 1);
    ASSERT_EQ(ZephraProductInfo::getInstance().setMixerType(6), 0);
    ASSERT_EQ(ZephraGUIUtil::outputPortOfChannel(ZephraChInfo(kMixKind, 1), 0, port, several), 0);
    EXPECT_EQ(port.getKind(), ZephraPortInfo::kDanteOutput);
    EXPECT_EQ(port.getNumber(), 2);
    EXPECT_TRUE(several);

    // The right side of the pair feeds nothing.
    ASSERT_EQ(ZephraGUIUtil::outputPortOfChannel(ZephraChInfo(kMixKind, 1), 1, port, several), 0);
    EXPECT_EQ(port.getKind(), ZephraPortInfo::kNone);
    EXPECT_EQ(port.getNumber(), 0);
    EXPECT_FALSE(several);
}

TEST_F(PatchSearchTest, ChannelOfSourceLowestIndexWinsAndNoMatchKeepsTheChannel)
{
    const uint32_t source = PatchValue(0, PatchValue::kBuiltInInput, 0, 0, 4).toId();
    // The three patches are written in an order that can't explain the result. The stereo input
    // has the lowest index, 1, but input channels are searched first, and among those 5 comes
    // before 7.
    patch(Fields::kMixingRow, "StInChannel/Patch/Source", 0, 1, source);
    patch(Fields::kMixingRow, "InputChannel/Patch/Source", 0, 7, source);
    patch(Fields::kMixingRow, "InputChannel/Patch/Source", 0, 5, source);

    ZephraChInfo channel;
    bool several = false;
    ASSERT_EQ(ZephraGUIUtil::channelOfSource(source, channel, several), 0);
    EXPECT_EQ(channel.getKind(), kInputKind);
    EXPECT_EQ(channel.getNumber(), 5);
    EXPECT_TRUE(several);

    // Unlike the port search, a channel search without a match returns 0 and leaves the caller's
    // channel alone, so the caller has to preset it.
    const ZephraChInfo before(kStereoInputKind, 0);
    channel = before;
    ASSERT_EQ(ZephraGUIUtil::firstChannelOfSource(PatchValue(0, PatchValue::kDanteInput, 0, 0, 9).toId(), channel), 0);
    EXPECT_EQ(channel.getKind(), before.getKind());
    EXPECT_EQ(channel.getNumber(), before.getNumber());
}

TEST_F(PatchSearchTest, QueryWithoutRulesFailsAndModeZeroStopsAtTheFirstMatch)
{
    ZephraGUIUtil::PatchMatch match;
    // The count says three rules but the pointer is null, which has to fail without touching the
    // match.
    EXPECT_EQ(ZephraGUIUtil::findPatchSource({ nullptr, 3, 1, 0 }, match), ConsoleTest::kFailed);
    EXPECT_FALSE(match.found);

    const uint32_t mix = outputOf(kMatrixKind, 0);
    patch(Fields::kProcessingRow, "Omni/OutputPort/Patch/Source", 1, 0, mix);
    patch(Fields::kProcessingRow, "Omni/OutputPort/Patch/Source", 1, 2, mix);
    // The second rule names a path that doesn't exist. Both searches below have to succeed with it
    // in the list, as the first rule already supplies the matches.
    const ZephraGUIUtil::PatchRule rules[] = { { Fields::kProcessingRow, "Omni/OutputPort/Patch/Source", 1, 4, 2 },
        { Fields::kProcessingRow, "NoSuch/Path", 0, 4, 3 } };
    // With the last field 0 the search ends at index 0 and doesn't see the second match at index
    // 2, so several stays false. With 1 it looks further and sets it.
    ASSERT_EQ(ZephraGUIUtil::findPatchSource({ rules, 2, static_cast<int32_t>(mix), 0 }, match), 0);
    EXPECT_TRUE(match.found);
    EXPECT_EQ(match.index, 0);
    EXPECT_FALSE(match.several);
    // A new object, so that nothing left from the first search can pass the check.
    ZephraGUIUtil::PatchMatch both;
    ASSERT_EQ(ZephraGUIUtil::findPatchSource({ rules, 2, static_cast<int32_t>(mix), 1 }, both), 0);
    EXPECT_TRUE(both.several);
}

TEST_F(PatchSearchTest, HelpLanguageGroups)
{
    // The case of the letters doesn't matter, as "persian" and "CHINESE TW" show. A name without a
    // group of its own, such as English, falls into group 1.
    const std::pair<const char*, int32_t> rows[] = { { "Arabic", 2 }, { "persian", 2 }, { "Simplified Chinese", 3 },
        { "CHINESE TW", 4 }, { "Korean", 5 }, { "Hindi", 6 }, { "Tagalog", 7 }, { "thai", 8 }, { "English", 1 },
        { "", 1 } };
    for (const auto& [language, group] : rows)
        EXPECT_EQ(ZephraGUIUtil::helpLanguageGroup(QString::fromLatin1(language)), group) << language;

    // Every group has the same face so far: what shows is the sizes, read language or not.
    const Fields fields;
    MMSFUNC::MMSAddress language(&fields, Fields::kStaticSetupRow, nullptr, "Preference/Help/Language");
    language.setUserLevelExempt();
    EXPECT_EQ(ZephraGUIUtil::helpLanguage(), QStringLiteral("Arabic")) << "place 0";
    // The parameter holds a place in the language list: 0 is Arabic and 16 is Korean, while 30
    // lies past the end and gives an empty name.
    ASSERT_EQ(language.setValue(KVariant(static_cast<int32_t>(16)), 0), 0);
    EXPECT_EQ(ZephraGUIUtil::helpLanguage(), QStringLiteral("Korean"));
    ASSERT_EQ(language.setValue(KVariant(static_cast<int32_t>(30)), 0), 0);
    EXPECT_EQ(ZephraGUIUtil::helpLanguage(), QString()) << "past the list";
    // This address did not go through patch(), so TearDown() doesn't know it and the test has to
    // restore it itself.
    language.setValue(KVariant(static_cast<int32_t>(0)), 0);
    EXPECT_EQ(ZephraGUIUtil::applyHelpLanguageFonts(), 0);
    // One size for each font key from 16 to 22, so key 16 has 12 pixels and key 22 has 24.
    const int sizes[] = { 12, 13, 14, 15, 16, 18, 24 };
    for (uint32_t key = 16; key <= 22; ++key)
        EXPECT_EQ(UIWidgets::ResourceCache::instance().font(key).pixelSize(), sizes[key - 16]) << key;
}

} // namespace
