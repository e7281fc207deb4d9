/*
 * Checks how patches are changed and returned to their defaults, first through the patch functions
 * directly and then through the confirmation dialogs that use them. The tests write known sources
 * to ports or channels, run a reset or confirm a dialog, and read the same addresses back. Dialogs
 * that are given paths are checked against fake model parameters, while default resets and channel
 * runs are checked against the field collections. Those tests read through a collection of their
 * own what the dialog wrote, so the collections must share their data, and a test has to write its
 * starting values before relying on them.
 */
#include "StorageDialogFixture.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "ZephraCore/PatchValue.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Common/util_PatchDefaults.h"
#include "ZephraGUI/Common/view_ConfirmChangePatchSelect.h"
#include "ZephraGUI/Common/view_ConfirmInput.h"
#include "lib/MMSFunc/config/ConsoleTestSupport.h"

#include <string>

namespace {

using MMSFUNC::FieldCollectionForPZ;
using ZEPHRA::PatchValue;
using ZEPHRA::ZephraChInfo;

// Packs a source kind and a number counted from 0 into one id, so kMix with 1 is mix 2. It serves
// input sources such as USB and Dante as well as buses. An id of 0 stands for no source in these
// tests.
uint32_t busId(int32_t kind, int32_t number)
{
    return PatchValue(0, kind, 0, 0, number).toId();
}

// Builds the address of one port: the path names the parameter, and the level says which of its
// dimensions the index selects. The address keeps using the collection after this returns, so the
// collection must outlive it.
MMSFUNC::MMSAddress port(
    const MMSFUNC::FieldCollection& fields, int32_t field, const char* path, uint32_t level, int32_t index)
{
    MMSFUNC::MMSAddress address(&fields, field, nullptr, path);
    EXPECT_GE(address.setIndex(level, index), 0) << path << " " << index;
    return address;
}

// Ids are unsigned but the variant hands out a signed integer, so the value is cast back before it
// is compared.
uint32_t read(const MMSFUNC::MMSAddress& address)
{
    KVariant value;
    EXPECT_GE(address.getValue(value), 0);
    return static_cast<uint32_t>(value.getInteger());
}

// A failed ASSERT leaves just this helper; the calling test carries on, with the failure recorded.
void write(MMSFUNC::MMSAddress address, uint32_t value)
{
    ASSERT_GE(address.setValue(KVariant(value), 0), 0);
}

// Output ports whose defaults are buses (data/patch): omni mix 2, USB mix 3, Dante none,
// recorder mix 2.
class PatchDefaultsTest : public ::testing::Test {
protected:
    struct Port {
        int32_t field;
        const char* path;
        uint32_t level;
        int32_t index;
    };
    // The order of this table fixes the meaning of the eight-value lists in the tests: positions 0
    // and 1 are omni, 2 and 3 USB, 4 and 5 Dante, 6 and 7 recorder. The recorder ports sit one
    // level deeper, hence level 2.
    static constexpr Port kPorts[] = {
        { FieldCollectionForPZ::kProcessingRow, "Omni/OutputPort/Patch/Source", 1, 0 },
        { FieldCollectionForPZ::kProcessingRow, "Omni/OutputPort/Patch/Source", 1, 1 },
        { FieldCollectionForPZ::kProcessingRow, "USBToHost/OutputPort/Patch/Source", 1, 0 },
        { FieldCollectionForPZ::kProcessingRow, "USBToHost/OutputPort/Patch/Source", 1, 1 },
        { FieldCollectionForPZ::kProcessingRow, "Dante/OutputPort/Patch/Source", 1, 0 },
        { FieldCollectionForPZ::kProcessingRow, "Dante/OutputPort/Patch/Source", 1, 1 },
        { FieldCollectionForPZ::kSetupRow, "Recorder/Record/OutputPort/Patch/Source", 2, 0 },
        { FieldCollectionForPZ::kSetupRow, "Recorder/Record/OutputPort/Patch/Source", 2, 1 },
    };
    // Fills the ports in table order. The list may be shorter than the table but not longer, as
    // its positions index kPorts directly.
    void set(const std::vector<uint32_t>& values)
    {
        for (size_t i = 0; i < values.size(); ++i)
            write(address(i), values[i]);
    }
    // Reads back the whole table, so a comparison also catches a write to a port that should have
    // been left alone.
    std::vector<uint32_t> values()
    {
        std::vector<uint32_t> result;
        for (size_t i = 0; i < std::size(kPorts); ++i)
            result.push_back(read(address(i)));
        return result;
    }
    MMSFUNC::MMSAddress address(size_t i)
    {
        return port(m_fields, kPorts[i].field, kPorts[i].path, kPorts[i].level, kPorts[i].index);
    }

    // Numbers count from 0 here, so the mix 2 id is built from 1 and the mix 3 id from 2.
    const uint32_t m_mix2 = busId(PatchValue::kMix, 1);
    const uint32_t m_mix3 = busId(PatchValue::kMix, 2);
    const uint32_t m_stereo = busId(PatchValue::kStereo, 0);
    const uint32_t m_input = busId(PatchValue::kInputChannel, 4);
    // Both rows are loaded from the patch fixture directory. The expected defaults come from that
    // data, so changing it changes the results below.
    ConsoleTest::ShippedFields m_fields { { FieldCollectionForPZ::kProcessingRow, FieldCollectionForPZ::kSetupRow },
        { { FieldCollectionForPZ::kProcessingRow, TZ8_PATCH_FIXTURE_DIR },
            { FieldCollectionForPZ::kSetupRow, TZ8_PATCH_FIXTURE_DIR } } };
};

TEST_F(PatchDefaultsTest, ABusGetsItsDefaultOutputsBackAndLeavesTheOthers)
{
    set({ m_mix3, 0, m_mix2, m_stereo, m_mix2, m_input, m_mix3, m_mix2 });
    // The channel also counts from 0, so this is mix 2. The second omni port starts with no source
    // and is still patched, because mix 2 is its default. The first USB port held mix 2 but
    // defaults to mix 3, so it is emptied and not given mix 3.
    ASSERT_EQ(ZEPHRA::routeBusToDefault(m_fields, ZephraChInfo(ZephraChInfo::kMix, 1)), 0);
    // Default mix 2 -> mix 2 whatever fed it; fed by mix 2 with another default -> unpatched;
    // fed by another source with another default -> as it was.
    EXPECT_EQ(values(), (std::vector<uint32_t> { m_mix2, m_mix2, 0, m_stereo, 0, m_input, m_mix2, m_mix2 }));

    // The stereo bus: only the USB port it feeds changes.
    ASSERT_EQ(ZEPHRA::routeBusToDefault(m_fields, ZephraChInfo(ZephraChInfo::kStereo, 0)), 0);
    // No port in the table has stereo as its default, so the reset can take the bus away from a
    // port but has none to give it back to.
    EXPECT_EQ(values(), (std::vector<uint32_t> { m_mix2, m_mix2, 0, 0, 0, m_input, m_mix2, m_mix2 }));

    // Not a bus: nothing written.
    set({ m_mix3, m_mix3, m_mix3, m_mix3, m_mix3, m_mix3, m_mix3, m_mix3 });
    // An input channel, a DCA and a channel info without a channel cover the ways an argument can
    // fail to name a bus.
    for (const ZephraChInfo& channel :
        { ZephraChInfo(ZephraChInfo::kInput, 1), ZephraChInfo(ZephraChInfo::kDCA, 1), ZephraChInfo() }) {
        EXPECT_LT(ZEPHRA::routeBusToDefault(m_fields, channel), 0);
    }
    EXPECT_EQ(values(), std::vector<uint32_t>(8, m_mix3));
}

TEST_F(PatchDefaultsTest, AllOutputsReturnToTheirDefaultsButTheRecorders)
{
    set(std::vector<uint32_t>(8, m_input));
    // The input id is no port's default, so each port that is reset shows a change. Dante ends at
    // 0 because it has no default source. The recorder ports keep the input, although the reset of
    // a single bus above does write them.
    ASSERT_EQ(ZEPHRA::resetOutputPatches(m_fields), 0);
    EXPECT_EQ(values(), (std::vector<uint32_t> { m_mix2, m_mix2, m_mix3, m_mix3, 0, 0, m_input, m_input }));
}

using ChangePatchSelectTest = DialogsTest::StorageDialogTest<ZEPHRA::View_ConfirmChangePatchSelect>;

TEST_F(ChangePatchSelectTest, OpensOnlyWithAKnownModeAndAnAddress)
{
    // The first two modes put their own question before the message, the others show the message
    // as given. The address property must be present but may be an empty string or an empty list.
    // A missing message gives an empty text, and a mode in the wrong case is refused.
    const struct {
        QVariantMap properties;
        // Null: refused.
        const char* message;
    } cases[] = {
        { parameters({ { "_ConfirmMode", "ChangeOutputPatch" }, { "_MMSAddress", "/a" }, { "_Message", "OMNI 1" } }),
            "Change Output Patch?\nOMNI 1" },
        { parameters({ { "_ConfirmMode", "ChangeInputSelect" }, { "_MMSAddress", "/a" }, { "_Message", "CH 1" } }),
            "Change Input Source?\nCH 1" },
        { parameters({ { "_ConfirmMode", "ChangeAddr" }, { "_MMSAddress", "/a" }, { "_Message", "Patch?" } }),
            "Patch?" },
        { parameters(
              { { "_ConfirmMode", "ChangeAddrList" }, { "_MMSAddress", QStringList() }, { "_Message", "Clear?" } }),
            "Clear?" },
        { parameters({ { "_ConfirmMode", "DefaultInputPatch" }, { "_MMSAddress", "" }, { "_Message", "Default?" } }),
            "Default?" },
        { parameters({ { "_ConfirmMode", "DefaultOutputPatch" }, { "_MMSAddress", "" } }), "" },
        { parameters({ { "_ConfirmMode", "ChangeAddr" } }), nullptr },
        { parameters({ { "_MMSAddress", "/a" } }), nullptr },
        { parameters({ { "_ConfirmMode", "changeaddr" }, { "_MMSAddress", "/a" } }), nullptr },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.message != nullptr ? row.message : "refused");
        if (row.message == nullptr) {
            EXPECT_LT(open(row.properties), 0);
            continue;
        }
        ASSERT_EQ(open(row.properties), 0);
        EXPECT_EQ(m_view->message(), QString::fromLatin1(row.message));
        EXPECT_TRUE(button("OKButton")->isVisible());
    }
}

TEST_F(ChangePatchSelectTest, ChangesWriteTheValueToTheirPaths)
{
    FakeModelData& first = m_model.addParameter("/Mixing/InputChannel:0/Patch:0/Source:0");
    FakeModelData& second = m_model.addParameter("/Mixing/InputChannel:1/Patch:0/Source:0");
    const uint32_t value = busId(PatchValue::kUSBInput, 3);
    // Same order as the two parameters above: front() is the path of first and back() that of
    // second.
    const QStringList both { QStringLiteral("/Mixing/InputChannel:0/Patch:0/Source:0"),
        QStringLiteral("/Mixing/InputChannel:1/Patch:0/Source:0") };
    // The two middle columns are the writes expected at each parameter. A single address is
    // written silently, and just the list mode adds a "clear" warning.
    const struct {
        const char* mode;
        QVariant addresses;
        size_t firstWrites;
        size_t secondWrites;
        int clears;
    } cases[] = {
        { "ChangeOutputPatch", both.front(), 1, 0, 0 },
        { "ChangeAddr", both.back(), 0, 1, 0 },
        { "ChangeAddrList", both, 1, 1, 1 },
        // Nothing to write is still a clear.
        { "ChangeAddrList", QStringList(), 0, 0, 1 },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.mode);
        first.writes.clear();
        second.writes.clear();
        m_guiSystem.closings.clear();
        // Warnings are not cleared between rows, so the row is judged by how much the count grows.
        const int clears = m_warnings.count("WMID_MENU_GENERIC_CLEAR");
        ASSERT_EQ(open(parameters(
                      { { "_ConfirmMode", row.mode }, { "_MMSAddress", row.addresses }, { "_SetValue", value } })),
            0);
        press("OKButton");
        ASSERT_EQ(first.writes.size(), row.firstWrites);
        ASSERT_EQ(second.writes.size(), row.secondWrites);
        // A parameter that should stay untouched has an empty list here; the size checks above
        // have already confirmed that.
        for (const auto* written : { &first, &second }) {
            for (const auto& entry : written->writes) {
                EXPECT_EQ(static_cast<uint32_t>(entry.first.getInteger()), value);
                EXPECT_EQ(entry.second, 0u);
            }
        }
        EXPECT_EQ(m_warnings.count("WMID_MENU_GENERIC_CLEAR") - clears, row.clears);
        EXPECT_EQ(m_guiSystem.count("LayerConfirmation", "View_Test", false), 1u);
    }
}

// The default modes take an empty address and find their ports themselves, so these tests look at
// the field collections and not at fake parameters.
class DefaultPatchTest : public ChangePatchSelectTest {
protected:
    static MMSFUNC::MMSAddress input(const char* path, int32_t index)
    {
        // Static, because the returned address refers to the collection and would be left dangling
        // by a local one.
        static const FieldCollectionForPZ fields;
        return port(fields, FieldCollectionForPZ::kMixingRow, path, 0, index);
    }
    static MMSFUNC::MMSAddress output(int32_t index)
    {
        static const FieldCollectionForPZ fields;
        return port(fields, FieldCollectionForPZ::kProcessingRow, "Omni/OutputPort/Patch/Source", 1, index);
    }
    // An invalid variant leaves the channel property out, which asks for all channels; a valid one
    // limits the reset to that channel or bus.
    void confirm(const char* mode, const QVariant& channel)
    {
        QVariantMap properties = parameters({ { "_ConfirmMode", mode }, { "_MMSAddress", "" } });
        if (channel.isValid())
            properties.insert(QStringLiteral("_ChInfo"), channel);
        ASSERT_EQ(open(properties), 0);
        press("OKButton");
    }
    // A source that is no default of the ports tested here, so a port still holding it was not
    // reset.
    const uint32_t m_source = busId(PatchValue::kDanteInput, 5);
};

TEST_F(DefaultPatchTest, InputPatchesOfOneChannelOrAllReturnToTheirDefaults)
{
    // The checks below pick entries by position: 0 is the input channels, 1 the stereo inputs, 2
    // the effect returns.
    const char* const paths[]
        = { "InputChannel/Patch/Source", "StInChannel/Patch/Source", "FxRtnChannel/Patch/Source" };
    const auto patchAll = [&] {
        for (const char* path : paths) {
            for (int32_t index : { 0, 1 })
                write(input(path, index), m_source);
        }
    };
    patchAll();
    // Stereo input index 1 is the one port that should change. The checks that follow look at its
    // neighbour of the same kind and at the same index of another kind.
    confirm("DefaultInputPatch", ZephraChInfo(ZephraChInfo::kStereoInput, 1).toId());
    EXPECT_EQ(read(input(paths[1], 1)), 0u);
    EXPECT_EQ(read(input(paths[1], 0)), m_source);
    EXPECT_EQ(read(input(paths[0], 1)), m_source);
    EXPECT_EQ(m_warnings.count("WMID_MENU_GENERIC_DONE"), 1);

    // Another kind of channel, or one the model does not have: nothing changes.
    for (const ZephraChInfo& channel :
        { ZephraChInfo(ZephraChInfo::kMix, 0), ZephraChInfo(ZephraChInfo::kInput, 60) }) {
        confirm("DefaultInputPatch", channel.toId());
        EXPECT_EQ(read(input(paths[0], 0)), m_source);
    }
    // One failure for the mix, which has no input patch, and one for input index 60, which is out
    // of range.
    EXPECT_EQ(m_warnings.count("WMID_OPERATION_FAILED"), 2);

    // With no channel given, the ports that survived the single reset go back to 0 too.
    confirm("DefaultInputPatch", QVariant());
    for (const char* path : paths) {
        for (int32_t index : { 0, 1 })
            EXPECT_EQ(read(input(path, index)), 0u) << path << " " << index;
    }
    EXPECT_EQ(m_warnings.count("WMID_MENU_GENERIC_DONE"), 2);
}

TEST_F(DefaultPatchTest, OutputPatchesOfABusOrAllReturnToTheirDefaults)
{
    const uint32_t mix = busId(PatchValue::kMix, 2);
    write(output(0), mix);
    write(output(1), m_source);
    confirm("DefaultOutputPatch", ZephraChInfo(ZephraChInfo::kMix, 2).toId());
    // In this collection the omni defaults are 0, unlike the fixture data used by
    // PatchDefaultsTest, so a reset port ends with no source instead of a mix.
    EXPECT_EQ(read(output(0)), 0u);
    EXPECT_EQ(read(output(1)), m_source);
    EXPECT_EQ(m_warnings.count("WMID_MENU_GENERIC_DONE"), 1);

    // The reset above emptied this port, so it is patched again; otherwise the next check could
    // not tell a refused reset from a successful one.
    write(output(0), mix);
    confirm("DefaultOutputPatch", ZephraChInfo(ZephraChInfo::kInput, 2).toId());
    EXPECT_EQ(read(output(0)), mix);
    EXPECT_EQ(m_warnings.count("WMID_OPERATION_FAILED"), 1);

    // The full reset also clears the second port, whose source is not a bus and which the
    // single-bus reset left alone.
    confirm("DefaultOutputPatch", QVariant());
    EXPECT_EQ(read(output(0)), 0u);
    EXPECT_EQ(read(output(1)), 0u);
    EXPECT_EQ(m_warnings.count("WMID_MENU_GENERIC_DONE"), 2);
}

// Shared by the two dialogs that act on a run of input channels. The base class depends on the
// template parameter, so its members have to be reached through this->.
template <typename View> class InputRunTest : public DialogsTest::StorageDialogTest<View> {
protected:
    static MMSFUNC::MMSAddress channel(const char* path, int32_t index)
    {
        static const FieldCollectionForPZ fields;
        return port(fields, FieldCollectionForPZ::kMixingRow, path, 0, index);
    }
    // The highest index plus one gives the channel count, so the tests follow the model's size
    // instead of fixing a number.
    static int32_t channels()
    {
        static const FieldCollectionForPZ fields;
        return MMSFUNC::MMSAddress(&fields, FieldCollectionForPZ::kMixingRow, nullptr, "InputChannel/Patch/Source")
                   .getMaxIndex(0)
            + 1;
    }
    // Calls executeOk directly instead of pressing the button, because the press would hide the
    // result code. The start counts from 0, while the dialog's text counts from 1.
    int32_t confirm(uint32_t start, uint32_t count, uint32_t selection)
    {
        EXPECT_EQ(
            this->open(this->parameters({ { "_StartCh", start }, { "_ChNumber", count }, { "_Select", selection } })),
            0);
        return this->m_view->executeOk();
    }
};

using ConfirmInputTest = InputRunTest<ZEPHRA::View_ConfirmInput>;

TEST_F(ConfirmInputTest, SwitchesTheRunsInputSelectors)
{
    // Start 0 with 8 channels reads as CH1-8. Selection 7 has no name of its own and shows the
    // same text as 2.
    const struct {
        uint32_t selection;
        const char* message;
    } names[] = { { 0, "Change Input Source?\nCH1-8 All INPUT" }, { 1, "Change Input Source?\nCH1-8 All USB" },
        { 2, "Change Input Source?\nCH1-8 All SLOT" }, { 7, "Change Input Source?\nCH1-8 All SLOT" } };
    for (const auto& row : names) {
        ASSERT_EQ(open(parameters({ { "_StartCh", 0u }, { "_ChNumber", 8u }, { "_Select", row.selection } })), 0);
        EXPECT_EQ(m_view->message(), QString::fromLatin1(row.message));
    }

    // The last valid index. The selectors are all set to 0 first, so a 1 found later must come
    // from this run.
    const int32_t last = channels() - 1;
    for (int32_t index = 0; index <= last; ++index)
        write(channel("InputChannel/Patch/Select", index), 0);
    // Past the last channel: the run stops writing there.
    ASSERT_EQ(confirm(static_cast<uint32_t>(last - 1), 4, 1), 0);
    // The run starts at last - 1 and asks for 4 channels, two more than exist. The channel just
    // below the start must stay 0, the two that exist become 1, and the result is still success.
    EXPECT_EQ(read(channel("InputChannel/Patch/Select", last - 2)), 0u);
    EXPECT_EQ(read(channel("InputChannel/Patch/Select", last - 1)), 1u);
    EXPECT_EQ(read(channel("InputChannel/Patch/Select", last)), 1u);
    EXPECT_EQ(m_warnings.count("WMID_GENERIC_DONE"), 1);
    EXPECT_EQ(m_warnings.count("WMID_PERMISSION_DENIED"), 0);
    EXPECT_EQ(m_guiSystem.count("LayerConfirmation", "View_Test", false), 1u);
}

using ConfirmInputTrovTest = InputRunTest<ZEPHRA::View_ConfirmInputTrov>;

TEST_F(ConfirmInputTrovTest, PatchesTheRunToConsecutiveSources)
{
    const char* const source = "InputChannel/Patch/Source";
    const int32_t last = channels() - 1;
    // The loop below reads up to index 12, so the model needs at least 13 channels.
    ASSERT_GE(last, 12);
    for (int32_t index = 0; index <= last; ++index)
        write(channel(source, index), 0);
    ASSERT_EQ(open(parameters({ { "_StartCh", 8u }, { "_ChNumber", 4u }, { "_Select", 1u } })), 0);
    EXPECT_EQ(m_view->message(), QStringLiteral("Change Input Source?\nCH9-12 All USB"));
    press("OKButton");
    // Covers indexes 7 to 12, one more on each side of the run, to catch a write before its start
    // or past its end.
    for (int32_t index = 7; index <= 12; ++index) {
        // Sources count from the start of the run and not from the channel number: channel index 8
        // gets USB source 0 and index 11 gets USB source 3.
        const uint32_t expected = index >= 8 && index < 12 ? busId(PatchValue::kUSBInput, index - 8) : 0;
        EXPECT_EQ(read(channel(source, index)), expected) << index;
    }
    EXPECT_EQ(m_warnings.count("WMID_GENERIC_DONE"), 1);
    EXPECT_EQ(m_guiSystem.count("LayerConfirmation", "View_Test", false), 1u);

    // Past the last channel: the sources still count from 0.
    ASSERT_EQ(confirm(static_cast<uint32_t>(last), 3, 2), 0);
    // Just the first of the three requested channels exists, and it gets Dante source 0 although
    // its own index is 12 or more.
    EXPECT_EQ(read(channel(source, last)), busId(PatchValue::kDanteInput, 0));

    // Another selection: nothing written, the dialog stays.
    ASSERT_EQ(open(parameters({ { "_StartCh", 0u }, { "_ChNumber", 2u }, { "_Select", 3u } })), 0);
    EXPECT_EQ(m_view->message(), QStringLiteral("Change Input Source?\nCH1-2 All DANTE"));
    // Removes the closings of the earlier dialogs, so an empty record proves that this one stayed
    // open.
    m_guiSystem.closings.clear();
    EXPECT_LT(m_view->executeOk(), 0);
    // Neither earlier run touched channel 0, so it still holds the 0 written at the start.
    EXPECT_EQ(read(channel(source, 0)), 0u);
    EXPECT_TRUE(m_guiSystem.closings.empty());
    EXPECT_EQ(m_warnings.count("WMID_GENERIC_DONE"), 2);
}

} // namespace
