#include "ConsoleTestSupport.h"
#include "RecallTestScene.h"

#include "MMSFunc/config/mmsf_ConsoleStorageBinding.h"
#include "MMSFunc/config/mmsf_CopyPasteFilterImplForPZ.h"
#include "MMSFunc/config/mmsf_FocusRecallImplForPZ.h"
#include "MMSFunc/config/mmsf_GlobalPasteImplForPZ.h"
#include "MMSFunc/config/mmsf_IsolateImplForPZ.h"
#include "MMSFunc/config/mmsf_RecallSafeImplForPZ.h"
#include "MMSFunc/mmsf_NullFilter.h"
#include "MMSFunc/mmsf_ProductBindings.h"

#include "klib/KVariant.h"

#include <gtest/gtest.h>

namespace {

using RecallTest::Probe;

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
        RecallTest::writeValue(fields.facade(kSceneInfo), "Focus/PZ/Target", {}, KVariant(target));
        ASSERT_EQ(impl.initialize(&fields, 0, fields.facade(kSceneInfo)), 0);
        ASSERT_EQ(impl.update(0), 0);
        RecallTest::StoredScene scene(fields);
        RecallTest::changeAll(fields, probes);
        scene.recallThrough(impl);
    }

    MMSFUNC::FocusRecallImplForPZ impl;
};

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
    recallWithTarget(0x21, probes);
    RecallTest::expectOutcomes(fields, probes);
    EXPECT_TRUE(impl.isActive());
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
    recallWithTarget(0x80000000u, probes);
    RecallTest::expectOutcomes(fields, probes);
}

TEST_F(FocusRecallImplTest, InitializeNeedsTheSettingsOfThisConsole)
{
    EXPECT_EQ(impl.initialize(&fields, 0, nullptr), ConsoleTest::kFailed);
    RecallTest::writeText(fields.facade(kSceneInfo), "Focus/DataFormat", {}, "TZ");
    EXPECT_EQ(impl.initialize(&fields, 0, fields.facade(kSceneInfo)), ConsoleTest::kFailed);
    EXPECT_EQ(impl.update(0), ConsoleTest::kFailed);
}

TEST_F(FocusRecallImplTest, SelectionNeedsDataAndSize)
{
    ASSERT_EQ(impl.initialize(&fields, 0, fields.facade(kSceneInfo)), 0);
    const uint8_t map[2] = {};
    EXPECT_EQ(impl.setSelected(kFx, map, sizeof(map)), 0);
    EXPECT_TRUE(impl.isActive());
    EXPECT_EQ(impl.setSelected(kFx, nullptr, sizeof(map)), ConsoleTest::kFailed);
    EXPECT_FALSE(impl.isActive());
    EXPECT_EQ(&impl.filter(7), &impl.filter(kMixing));
    EXPECT_EQ(impl.clear(), 0);
    EXPECT_FALSE(impl.isSelected(kMixing));
}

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
    EXPECT_EQ(impl.initialize(&fields, 0, nullptr), ConsoleTest::kFailed);

    RecallTest::StoredScene scene(fields);
    std::vector<Probe> probes {
        { kMixing, "InputChannel/Patch/Source", { 2 }, 0x1400005, true },
        { kMixing, "Mix/SendPoint/Pre", { 5 }, 1, true },
        { kMixing, "InputChannel/Fader/Level", { 2 }, 500, false },
        { kMixing, "Stereo/Fader/Level", { 1 }, 500, row.keepsStereoFader },
        { kMixing, "Stereo/Fader/On", { 0 }, 1, row.keepsStereoFader },
    };
    RecallTest::changeAll(fields, probes);
    RecallTest::writeText(fields.facade(kMixing), "Matrix/Label/Name", { 1 }, "Pasted");
    scene.recallThrough(impl);
    RecallTest::expectOutcomes(fields, probes);
    EXPECT_EQ(RecallTest::readText(fields.facade(kMixing), "Matrix/Label/Name", { 1 }) == "Pasted", row.keepsNames);
}

INSTANTIATE_TEST_SUITE_P(Modes, CopyPasteFilterImplTest,
                         ::testing::Values(CopyPasteCase { 0, true, false }, CopyPasteCase { 1, false, true },
                                           CopyPasteCase { 7, false, true }));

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
    EXPECT_EQ(impl.paste("scene.tz8s"), ConsoleTest::kFailed);
}

TEST(ConsoleRecallBindingTest, FrontEndsGetTheConsolesImplementations)
{
    const MMSFUNC::ProductBindings previous = MMSFUNC::productBindings();
    MMSFUNC::bindConsoleStorage();
    const MMSFUNC::ProductBindings bound = MMSFUNC::productBindings();
    MMSFUNC::setProductBindings(previous);

    ASSERT_NE(bound.createRecallSafeImpl, nullptr);
    ASSERT_NE(bound.createFocusRecallImpl, nullptr);
    ASSERT_NE(bound.createIsolateImpl, nullptr);
    ASSERT_NE(bound.createGlobalPasteImpl, nullptr);
    EXPECT_NE(dynamic_cast<MMSFUNC::RecallSafeImplForPZ*>(bound.createRecallSafeImpl().get()), nullptr);
    EXPECT_NE(dynamic_cast<MMSFUNC::FocusRecallImplForPZ*>(bound.createFocusRecallImpl().get()), nullptr);
    EXPECT_NE(dynamic_cast<MMSFUNC::IsolateImplForPZ*>(bound.createIsolateImpl().get()), nullptr);
    EXPECT_NE(dynamic_cast<MMSFUNC::GlobalPasteImplForPZ*>(bound.createGlobalPasteImpl().get()), nullptr);
}

} // namespace
