/*
 * Checks which parameters each recall filter of the console spares. The focus and copy-paste tests
 * run a real round trip: set up the filter, store the scene, change the probed values, recall
 * through the filter and compare. The library tests only ask the filter which addresses it marks,
 * after one setting was changed from a known baseline. The last tests cover the isolate and global
 * paste implementations, which limit and paste nothing, and the factories that hand out the
 * console's implementations.
 */
#include "ConsoleTestSupport.h"
#include "RecallTestScene.h"

#include "MMSFunc/config/mmsf_ConsoleStorageBinding.h"
#include "MMSFunc/config/mmsf_CopyPasteFilterImplForPZ.h"
#include "MMSFunc/config/mmsf_FocusRecallImplForPZ.h"
#include "MMSFunc/config/mmsf_GlobalPasteImplForPZ.h"
#include "MMSFunc/config/mmsf_IsolateImplForPZ.h"
#include "MMSFunc/config/mmsf_LibraryFilterImplForPZ.h"
#include "MMSFunc/config/mmsf_RecallSafeImplForPZ.h"
#include "MMSFunc/mmsf_NullFilter.h"
#include "MMSFunc/mmsf_ProductBindings.h"

#include "klib/KVariant.h"
#include "lib/MMSFunc/support/ModelTestAccess.h"

#include <gtest/gtest.h>

namespace {

using RecallTest::Probe;

// These index the console's fields. The first three must stay 0 to 2, because StoredScene walks
// just those numbers.
constexpr int32_t kMixing = 0;
constexpr int32_t kProcessing = 1;
constexpr int32_t kFx = 2;
constexpr int32_t kSceneInfo = 12;

// Focus recall over the shipped definitions, the scene's information field holding the target.
class FocusRecallImplTest : public ::testing::Test {
protected:
    ConsoleTest::ShippedFields fields { kMixing, kProcessing, kFx, kSceneInfo };

    void recallWithTarget(uint32_t target, std::vector<Probe>& probes)
    {
        // The target is written first because initialize and update take the settings from this
        // field. The scene is then captured before the probes change, so that it holds the old
        // values. A failed assertion leaves only this helper, and the calling test still goes on
        // to compare.
        RecallTest::writeValue(fields.facade(kSceneInfo), "Focus/PZ/Target", {}, KVariant(target));
        ASSERT_EQ(impl.initialize(&fields, 0, fields.facade(kSceneInfo)), 0);
        ASSERT_EQ(impl.update(0), 0);
        RecallTest::StoredScene scene(fields);
        RecallTest::changeAll(fields, probes);
        scene.recallThrough(impl);
    }

    MMSFUNC::FocusRecallImplForPZ impl;
};

// Without a target nothing is spared: all three in-scene fields come back and the filter reports
// itself inactive.
TEST_F(FocusRecallImplTest, TargetZeroRecallsTheWholeScene)
{
    std::vector<Probe> probes {
        { kMixing, "InputChannel/Fader/Level", { 0 }, 500, false },
        { kProcessing, "BuiltIn/InputPort/HeadAmp/Gain", { 0, 1 }, 3000, false },
        { kFx, "FX/MixBalance", { 0 }, 50, false },
    };
    recallWithTarget(0, probes);
    RecallTest::expectOutcomes(fields, probes);
    EXPECT_FALSE(impl.isActive());
}

TEST_F(FocusRecallImplTest, EffectsAndOutputBusesRecallOnlyThose)
{
    std::vector<Probe> probes {
        { kFx, "FX/MixBalance", { 1 }, 50, false },
        { kMixing, "Mix/Fader/Level", { 3 }, 500, false },
        { kMixing, "Stereo/Fader/Level", { 0 }, 500, false },
        { kMixing, "InputChannel/Fader/Level", { 0 }, 500, true },
        { kMixing, "StInChannel/Fader/Level", { 1 }, 500, true },
        { kMixing, "DCA/Fader/Level", { 0 }, 500, true },
        { kProcessing, "BuiltIn/InputPort/HeadAmp/Gain", { 0, 1 }, 3000, true },
    };
    // 0x21 is 0x01 plus 0x20. The FX balance and the Mix and Stereo faders return to their stored
    // values, while the input and DCA faders stay at 500 and the head amp gain at 3000.
    recallWithTarget(0x21, probes);
    RecallTest::expectOutcomes(fields, probes);
    EXPECT_TRUE(impl.isActive());
    // Selected means that something is marked to be spared, here the input and DCA faders, and not
    // that the field is recalled.
    EXPECT_TRUE(impl.isSelected(kMixing));
}

TEST_F(FocusRecallImplTest, GroupBitAloneRecallsDcasButNotInputs)
{
    std::vector<Probe> probes {
        { kMixing, "DCA/Fader/Level", { 2 }, 500, false },
        { kMixing, "InputChannel/Fader/Level", { 0 }, 500, true },
        { kMixing, "StInChannel/Fader/Level", { 0 }, 500, true },
        { kMixing, "FxRtnChannel/Fader/Level", { 0 }, 500, true },
        { kMixing, "Mix/Fader/Level", { 0 }, 500, true },
    };
    // 0x10 is a single bit. DCA 2 returns to its stored level, while the input, stereo input, FX
    // return and Mix faders all stay at 500.
    recallWithTarget(0x10, probes);
    RecallTest::expectOutcomes(fields, probes);
}

TEST_F(FocusRecallImplTest, SendBitRecallsTheSendsOnly)
{
    std::vector<Probe> probes {
        { kMixing, "InputChannel/ToMix/Level", { 5, 3 }, 500, false },
        { kMixing, "InputChannel/ToFX/Level", { 2, 1 }, 500, false },
        { kMixing, "InputChannel/ToMatrix/Level", { 2, 1 }, 500, true },
        { kMixing, "InputChannel/Fader/Level", { 5 }, 500, true },
    };
    // This is the top bit of the 32-bit target, so the target has to stay unsigned on its way
    // through KVariant. The sends to Mix and FX come back; the send to Matrix and the channel's
    // own fader keep 500.
    recallWithTarget(0x80000000u, probes);
    RecallTest::expectOutcomes(fields, probes);
}

TEST_F(FocusRecallImplTest, InitializeNeedsTheSettingsOfThisConsole)
{
    // A missing information field and one whose data format is "TZ" are both refused. No
    // initialize has succeeded by then, so update fails as well.
    EXPECT_EQ(impl.initialize(&fields, 0, nullptr), ConsoleTest::kFailed);
    RecallTest::writeText(fields.facade(kSceneInfo), "Focus/DataFormat", {}, "TZ");
    EXPECT_EQ(impl.initialize(&fields, 0, fields.facade(kSceneInfo)), ConsoleTest::kFailed);
    EXPECT_EQ(impl.update(0), ConsoleTest::kFailed);
}

TEST_F(FocusRecallImplTest, SelectionNeedsDataAndSize)
{
    ASSERT_EQ(impl.initialize(&fields, 0, fields.facade(kSceneInfo)), 0);
    // A map with no bit set still counts as a selection and makes the filter active. Null data
    // with a size is refused and also drops the earlier selection, so isActive turns false.
    const uint8_t map[2] = {};
    EXPECT_EQ(impl.setSelected(kFx, map, sizeof(map)), 0);
    EXPECT_TRUE(impl.isActive());
    EXPECT_EQ(impl.setSelected(kFx, nullptr, sizeof(map)), ConsoleTest::kFailed);
    EXPECT_FALSE(impl.isActive());
    // An index outside the three in-scene fields gets the Mixing filter. The addresses are
    // compared, so it has to be the same object and not an equal one.
    EXPECT_EQ(&impl.filter(7), &impl.filter(kMixing));
    EXPECT_EQ(impl.clear(), 0);
    EXPECT_FALSE(impl.isSelected(kMixing));
}

// One paste mode and the two results that depend on it; what holds in every mode is fixed in the
// test itself.
struct CopyPasteCase {
    uint8_t mode;
    bool keepsNames;
    bool keepsStereoFader;
};

class CopyPasteFilterImplTest : public ::testing::TestWithParam<CopyPasteCase> {
protected:
    ConsoleTest::ShippedFields fields { kMixing, kProcessing, kFx };
};

TEST_P(CopyPasteFilterImplTest, PasteLeavesTheModesScopeAlone)
{
    const CopyPasteCase& row = GetParam();
    MMSFUNC::CopyPasteFilterImplForPZ impl(row.mode);
    ASSERT_EQ(impl.initialize(&fields, 0, nullptr), 0);
    EXPECT_TRUE(impl.isActive());
    // An instance can be initialised only once; a second call fails even with the same arguments.
    EXPECT_EQ(impl.initialize(&fields, 0, nullptr), ConsoleTest::kFailed);

    RecallTest::StoredScene scene(fields);
    // The patch and the send point are kept in every mode and the channel fader is always
    // recalled. Only the two stereo probes follow the mode.
    std::vector<Probe> probes {
        { kMixing, "InputChannel/Patch/Source", { 2 }, 0x1400005, true },
        { kMixing, "Mix/SendPoint/Pre", { 5 }, 1, true },
        { kMixing, "InputChannel/Fader/Level", { 2 }, 500, false },
        { kMixing, "Stereo/Fader/Level", { 1 }, 500, row.keepsStereoFader },
        { kMixing, "Stereo/Fader/On", { 0 }, 1, row.keepsStereoFader },
    };
    RecallTest::changeAll(fields, probes);
    // Probe holds integers only, so the name is changed and compared by hand. It is written after
    // the scene was captured, so "Pasted" survives only where the filter spares names.
    RecallTest::writeText(fields.facade(kMixing), "Matrix/Label/Name", { 1 }, "Pasted");
    scene.recallThrough(impl);
    RecallTest::expectOutcomes(fields, probes);
    EXPECT_EQ(RecallTest::readText(fields.facade(kMixing), "Matrix/Label/Name", { 1 }) == "Pasted", row.keepsNames);
}

// Mode 0 keeps names and recalls the stereo fader, mode 1 does the reverse, and mode 7 gives the
// same result as mode 1.
INSTANTIATE_TEST_SUITE_P(Modes, CopyPasteFilterImplTest,
                         ::testing::Values(CopyPasteCase { 0, true, false }, CopyPasteCase { 1, false, true },
                                           CopyPasteCase { 7, false, true }));

// The library recall filter with every library setting off, head-amp control on and every remote
// device taking recalls; each row changes one setting.
struct LibraryFilterCase {
    const char* what;
    const char* setting;
    int32_t element;
    uint32_t value;
    bool namesKept;
    bool portTwoKept;
    bool portThreeKept;
    bool effectsKept;
};

class LibraryFilterImplTest : public ::testing::TestWithParam<LibraryFilterCase> {
protected:
    static constexpr int32_t kSetup = 3;

    void SetUp() override
    {
        // Each setting is written explicitly, so the rows don't depend on the defaults in the
        // shipped definitions.
        for (const char* setting : { "Library/PZ/Filter/HA", "Library/PZ/Filter/InputSelect", "Library/PZ/Filter/Name",
                 "Library/PZ/Filter/SendTo", "Library/PZ/Filter/FX", "Library/PZ/Filter/InsFX",
                 "Library/PZ/Filter/GEQ" })
            set(setting, 0, 0);
        set("HAControl/On", 0, 1);
        for (int32_t device = 0; device < 16; ++device)
            RecallTest::writeValue(fields.facade(kSetup), "Dante/RemoteDevice/WithRecall", { 0, device, 0 },
                KVariant(static_cast<uint32_t>(1)));
    }

    // The element goes in the second index level and the others are 0, so device 2 is addressed as
    // { 0, 2, 0, 0 }.
    void set(const char* setting, int32_t element, uint32_t value)
    {
        RecallTest::writeValue(fields.facade(kSetup), setting, { 0, element, 0, 0 }, KVariant(value));
    }

    // Asks the filter about one address without storing or recalling a scene; true means that a
    // recall would leave the parameter alone.
    bool kept(int32_t kind, const char* path, std::initializer_list<int32_t> indexes)
    {
        return MMSFuncTest::isSelected(impl.filter(kind), MMSFuncTest::addressOf(fields, kind, path, indexes));
    }

    ConsoleTest::ShippedFields fields { kMixing, kProcessing, kFx, kSetup };
    MMSFUNC::LibraryFilterImplForPZ impl;
};

TEST_P(LibraryFilterImplTest, SettingsChooseWhatARecallLeavesAlone)
{
    const LibraryFilterCase& row = GetParam();
    // The baseline row has no setting, so SetUp's values stand. The change has to come before
    // initialize and update, which build the filter from the settings.
    if (row.setting != nullptr)
        RecallTest::writeValue(fields.facade(kSetup), row.setting, { 0, row.element, 0, 0 }, KVariant(row.value));
    ASSERT_EQ(impl.update(0), ConsoleTest::kFailed) << "not initialised";
    ASSERT_EQ(impl.initialize(&fields, 0, nullptr), 0);
    ASSERT_EQ(impl.update(0), 0);

    EXPECT_TRUE(impl.isActive());
    // The input fader is marked and the send to Mix is not, whatever the row's setting.
    EXPECT_TRUE(kept(kMixing, "InputChannel/Fader/Level", { 3, 0, 0 })) << "always kept";
    EXPECT_FALSE(kept(kMixing, "InputChannel/ToMix/Level", { 3, 1, 0 }));
    EXPECT_EQ(kept(kMixing, "InputChannel/Label/Name", { 3, 0, 0 }), row.namesKept);
    EXPECT_EQ(kept(kMixing, "FxBus/Label/Name", { 1, 0, 0 }), row.namesKept);
    // Ports 2 and 3 are checked side by side to tell a setting for all head amps from one that
    // concerns a single remote device.
    EXPECT_EQ(kept(kProcessing, "Dante/InputPort/HeadAmp/Gain", { 0, 2, 0, 0 }), row.portTwoKept);
    EXPECT_EQ(kept(kProcessing, "Dante/InputPort/HeadAmp/Gain", { 0, 3, 0, 0 }), row.portThreeKept);
    // One marked port is enough for the whole Processing field to count as selected.
    EXPECT_EQ(impl.isSelected(kProcessing), row.portTwoKept || row.portThreeKept);
    EXPECT_EQ(impl.isSelected(kFx), row.effectsKept);
}

// The four flags stand for names, port 2, port 3 and effects. The head-amp setting keeps both
// ports, while switching off recall for device 2 keeps port 2 alone.
INSTANTIATE_TEST_SUITE_P(Settings, LibraryFilterImplTest,
    ::testing::Values(LibraryFilterCase { "every setting off", nullptr, 0, 0, false, false, false, false },
        LibraryFilterCase { "names", "Library/PZ/Filter/Name", 0, 1, true, false, false, false },
        LibraryFilterCase {
            "insert effects mark nothing", "Library/PZ/Filter/InsFX", 0, 1, false, false, false, false },
        LibraryFilterCase { "head amps", "Library/PZ/Filter/HA", 0, 1, false, true, true, false },
        LibraryFilterCase { "effects", "Library/PZ/Filter/FX", 0, 1, false, false, false, true },
        LibraryFilterCase {
            "remote device 2 without recall", "Dante/RemoteDevice/WithRecall", 2, 0, false, true, false, false }));

// Initialising and selecting with null arguments succeed but change nothing: every in-scene field
// gets the one shared NullFilter, compared by address.
TEST(IsolateImplTest, NeverLimitsAnUndo)
{
    MMSFUNC::IsolateImplForPZ impl;
    EXPECT_EQ(impl.initialize(nullptr, 0, nullptr), 0);
    EXPECT_EQ(impl.setSelected(0, nullptr, 0), 0);
    for (int32_t kind = 0; kind < 3; ++kind) {
        EXPECT_FALSE(impl.isSelected(kind));
        EXPECT_EQ(&impl.filter(kind), &MMSFUNC::NullFilter::instance());
    }
    EXPECT_FALSE(impl.isActive());
}

TEST(GlobalPasteImplTest, PasteIsNotSupported)
{
    MMSFUNC::GlobalPasteImplForPZ impl;
    EXPECT_EQ(impl.initialize(nullptr, 0, 0), 0);
    // Initialising succeeds, so the failure comes from paste itself.
    EXPECT_EQ(impl.paste("scene.tz8s"), ConsoleTest::kFailed);
}

TEST(ConsoleRecallBindingTest, FrontEndsGetTheConsolesImplementations)
{
    // The bindings are global to the process. They are copied and put back before the first
    // assertion, so a failing one cannot leave the console's bindings to later tests.
    const MMSFUNC::ProductBindings previous = MMSFUNC::productBindings();
    MMSFUNC::bindConsoleStorage();
    const MMSFUNC::ProductBindings bound = MMSFUNC::productBindings();
    MMSFUNC::setProductBindings(previous);

    ASSERT_NE(bound.createRecallSafeImpl, nullptr);
    ASSERT_NE(bound.createFocusRecallImpl, nullptr);
    ASSERT_NE(bound.createIsolateImpl, nullptr);
    ASSERT_NE(bound.createGlobalPasteImpl, nullptr);
    ASSERT_NE(bound.createLibraryFilterImpl, nullptr);
    // The casts check the concrete type, since any implementation would pass a null check. The
    // assertions above must come first, because an empty factory cannot be called.
    EXPECT_NE(dynamic_cast<MMSFUNC::LibraryFilterImplForPZ*>(bound.createLibraryFilterImpl().get()), nullptr);
    EXPECT_NE(dynamic_cast<MMSFUNC::RecallSafeImplForPZ*>(bound.createRecallSafeImpl().get()), nullptr);
    EXPECT_NE(dynamic_cast<MMSFUNC::FocusRecallImplForPZ*>(bound.createFocusRecallImpl().get()), nullptr);
    EXPECT_NE(dynamic_cast<MMSFUNC::IsolateImplForPZ*>(bound.createIsolateImpl().get()), nullptr);
    EXPECT_NE(dynamic_cast<MMSFUNC::GlobalPasteImplForPZ*>(bound.createGlobalPasteImpl().get()), nullptr);
}

} // namespace
