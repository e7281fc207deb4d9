/*
 * Stores a scene, changes values in the live fields, recalls the scene and checks which changes
 * survive under the recall safe settings. Each probe names a field, a path, its indices and the
 * changed value, and says whether that value must stay (true) or give way to the scene (false).
 * Settings have to be written before the update that reads them, and the scene has to be stored
 * before the probes change. Further tests cover failures, the state between calls, and the undo
 * cache. Tests that swap the global bindings put them back through a scope object.
 */
#include "ConsoleTestSupport.h"
#include "RecallTestScene.h"

#include "MMSFunc/config/mmsf_RecallCreatorsForPZ.h"
#include "MMSFunc/config/mmsf_RecallSafeImplForPZ.h"
#include "MMSFunc/mmsf_RecallUndoCacheForPZ.h"
#include "MMSFunc/mmsf_AbstractFilter.h"
#include "MMSFunc/mmsf_NullFilter.h"
#include "MMSFunc/mmsf_ProductBindings.h"
#include "MMSFunc/mmsf_RecallSafe.h"
#include "ZephraCore/PatchValue.h"
#include "klib/DataLogger.h"

#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <string>

namespace {

using RecallTest::Probe;

// Indices into the field collection, also used as the field kinds that filter, apply and
// isSelected take.
constexpr int32_t kMixing = 0;
constexpr int32_t kProcessing = 1;
constexpr int32_t kSetup = 3;
constexpr int32_t kVolatile = 6;

// Packs a source kind and port number into the integer form that the "Patch/Source" values hold;
// the other parts stay 0.
int32_t patchOf(int32_t kind, int32_t number)
{
    return static_cast<int32_t>(ZEPHRA::PatchValue(0, kind, 0, 0, number).toId());
}

// A recall of a stored scene through the console's recall safe, over the shipped definitions.
class RecallSafeImplTest : public ::testing::Test {
protected:
    // Declared before impl, so it is destroyed after it and outlives the object that was
    // initialised with its address.
    ConsoleTest::ShippedFields fields { kMixing, kProcessing, 2, kSetup, kVolatile };

    MMS::IField* field(int32_t index) { return fields.facade(index); }

    void setSetting(const char* path, int32_t channel, int32_t value)
    {
        // The channel is the third index of a setting; failingSettingAccess relies on the same
        // position.
        RecallTest::writeInteger(field(kSetup), path, { 0, 0, channel }, value);
    }

    // The settings are made, a scene is stored, the probes change, the scene is recalled.
    void recall(std::vector<Probe>& probes)
    {
        ASSERT_EQ(impl.initialize(&fields, 0, nullptr), 0);
        ASSERT_EQ(impl.update(0), 0);
        // Captures the values before the probes change them, so a recalled value differs from a
        // protected one.
        RecallTest::StoredScene scene(fields);
        RecallTest::changeAll(fields, probes);
        scene.recallThrough(impl);
    }

    MMSFUNC::RecallSafeImplForPZ impl;
};

// The target of channel 3 is left unset here, which stands for the whole channel and not for
// nothing.
TEST_F(RecallSafeImplTest, WholeInputChannelAndItsPatchedHeadAmpAreLeftAlone)
{
    // Channels 3 and 4 are patched to ports 5 and 6. Only channel 3 is safe, so the gain of port 5
    // stays and that of port 6 is recalled.
    RecallTest::writeInteger(field(kMixing), "InputChannel/Patch/Source", { 3 },
                             patchOf(ZEPHRA::PatchValue::kBuiltInInput, 5));
    RecallTest::writeInteger(field(kMixing), "InputChannel/Patch/Source", { 4 },
                             patchOf(ZEPHRA::PatchValue::kBuiltInInput, 6));
    setSetting("RecallSafe/PZ/InputChannel/SafeOn", 3, 1);
    std::vector<Probe> probes {
        { kMixing, "InputChannel/Fader/Level", { 3 }, 500, true },
        { kMixing, "InputChannel/Fader/On", { 3 }, 1, true },
        { kMixing, "InputChannel/Input/Gain", { 3 }, 1200, true },
        { kMixing, "InputChannel/ToMix/Level", { 3, 4 }, 500, true },
        { kMixing, "InputChannel/MuteGroup/Assign", { 3, 5 }, 1, true },
        { kMixing, "InputChannel/ChannelLink/GroupId", { 3 }, 3, false },
        { kMixing, "InputChannel/Fader/Level", { 4 }, 500, false },
        { kProcessing, "BuiltIn/InputPort/HeadAmp/Gain", { 0, 5 }, 3000, true },
        { kProcessing, "BuiltIn/InputPort/HeadAmp/Gain", { 0, 6 }, 3000, false },
    };
    recall(probes);
    RecallTest::expectOutcomes(fields, probes);
    EXPECT_TRUE(impl.isActive());
    // The head amp gain lies in the processing field, so a safe channel in the mixing field
    // selects both; field 2 has no part in it.
    EXPECT_TRUE(impl.isSelected(kMixing));
    EXPECT_TRUE(impl.isSelected(kProcessing));
    EXPECT_FALSE(impl.isSelected(2));
}

TEST_F(RecallSafeImplTest, FaderOnBitAloneProtectsOnlyTheFaderOn)
{
    setSetting("RecallSafe/PZ/InputChannel/SafeOn", 3, 1);
    // Bit 9 of the target stands for the fader's on switch. A target other than 0 narrows the
    // protection to its bits, so level, gain and sends of the same channel are recalled.
    setSetting("RecallSafe/PZ/InputChannel/Target", 3, 1 << 9);
    std::vector<Probe> probes {
        { kMixing, "InputChannel/Fader/On", { 3 }, 1, true },
        { kMixing, "InputChannel/Fader/Level", { 3 }, 500, false },
        { kMixing, "InputChannel/Input/Gain", { 3 }, 1200, false },
        { kMixing, "InputChannel/ToMix/On", { 3, 0 }, 1, false },
        { kMixing, "InputChannel/Fader/On", { 2 }, 1, false },
    };
    recall(probes);
    RecallTest::expectOutcomes(fields, probes);
}

TEST_F(RecallSafeImplTest, HeadAmpBitProtectsThePortPatchedAtRecallTime)
{
    setSetting("RecallSafe/PZ/StInChannel/SafeOn", 1, 1);
    // Bit 1 covers the head amp, which belongs to the patched port; the channel's own fader is
    // therefore recalled.
    setSetting("RecallSafe/PZ/StInChannel/Target", 1, 1 << 1);
    std::vector<Probe> probes {
        { kMixing, "StInChannel/Fader/Level", { 1 }, 500, false },
        { kProcessing, "Dante/InputPort/HeadAmp/Gain", { 0, 7 }, 3000, true },
        { kProcessing, "Dante/InputPort/HeadAmp/Gain", { 0, 2 }, 3000, false },
    };
    // Written out instead of calling recall, because the patch has to change between the update
    // and the storing of the scene.
    ASSERT_EQ(impl.initialize(&fields, 0, nullptr), 0);
    ASSERT_EQ(impl.update(0), 0);
    // Patched after the update: the port is found when the recall applies the filter.
    RecallTest::writeInteger(field(kMixing), "StInChannel/Patch/Source", { 1 },
                             patchOf(ZEPHRA::PatchValue::kDanteInput, 7));
    RecallTest::StoredScene scene(fields);
    RecallTest::changeAll(fields, probes);
    scene.recallThrough(impl);
    RecallTest::expectOutcomes(fields, probes);
}

TEST_F(RecallSafeImplTest, MixWithSendProtectsEverySendIntoThatMix)
{
    setSetting("RecallSafe/PZ/Mix/SafeOn", 2, 1);
    // Bit 8 is the fader level, so the mix's own on switch is recalled.
    setSetting("RecallSafe/PZ/Mix/Target", 2, 1 << 8);
    // With this set, the sends into mix 2 are safe in level, on and pre, from input, stereo input
    // and effect return channels alike, although the target names just the level. Sends into mix 1
    // and into a matrix are recalled.
    setSetting("RecallSafe/PZ/Mix/WithSend", 2, 1);
    std::vector<Probe> probes {
        { kMixing, "Mix/Fader/Level", { 2 }, 500, true },
        { kMixing, "Mix/Fader/On", { 2 }, 1, false },
        { kMixing, "InputChannel/ToMix/Level", { 0, 2 }, 500, true },
        { kMixing, "InputChannel/ToMix/On", { 15, 2 }, 1, true },
        { kMixing, "StInChannel/ToMix/Level", { 1, 2 }, 500, true },
        { kMixing, "FxRtnChannel/ToMix/Pre", { 3, 2 }, 1, true },
        { kMixing, "InputChannel/ToMix/Level", { 0, 1 }, 500, false },
        { kMixing, "InputChannel/ToMatrix/Level", { 0, 0 }, 500, false },
    };
    recall(probes);
    RecallTest::expectOutcomes(fields, probes);
}

TEST_F(RecallSafeImplTest, MixSetupElementProtectsItsPairOfMixes)
{
    // Element 1 covers mixes 2 and 3, that is 2 * 1 and 2 * 1 + 1. Mixes 1 and 4 on either side
    // show where the pair ends, and the fader of mix 2 shows that the setup is covered and not the
    // whole mix.
    setSetting("RecallSafe/PZ/MixSetup/SafeOn", 1, 1);
    std::vector<Probe> probes {
        { kMixing, "Mix/Signal/Relation", { 2 }, 1, true },
        { kMixing, "Mix/SendPoint/Pre", { 3 }, 1, true },
        { kMixing, "Mix/Signal/Relation", { 1 }, 1, false },
        { kMixing, "Mix/SendPoint/Pre", { 4 }, 1, false },
        { kMixing, "Mix/Fader/Level", { 2 }, 500, false },
    };
    recall(probes);
    RecallTest::expectOutcomes(fields, probes);
}

TEST_F(RecallSafeImplTest, TemporaryRecallSafeProtectsTheNextRecall)
{
    // This switch lies in the volatile field and takes two indices, the second being the channel;
    // no setting in the setup field is touched.
    RecallTest::writeInteger(field(kVolatile), "TemporaryRecallSafe/Stereo/On", { 0, 1 }, 1);
    std::vector<Probe> probes {
        { kMixing, "Stereo/Fader/Level", { 1 }, 500, true },
        { kMixing, "Stereo/Output/Gain", { 1 }, 300, true },
        { kMixing, "Stereo/Fader/Level", { 0 }, 500, false },
    };
    recall(probes);
    RecallTest::expectOutcomes(fields, probes);
}

TEST_F(RecallSafeImplTest, DanteRemoteDeviceWithoutRecallKeepsItsPort)
{
    // Switching off recall for device 4 protects the gain of port 4, while port 5 shows that its
    // neighbour still follows the scene.
    RecallTest::writeInteger(field(kSetup), "Dante/RemoteDevice/WithRecall", { 0, 4 }, 0);
    std::vector<Probe> probes {
        { kProcessing, "Dante/InputPort/HeadAmp/Gain", { 0, 4 }, 3000, true },
        { kProcessing, "Dante/InputPort/HeadAmp/Gain", { 0, 5 }, 3000, false },
    };
    recall(probes);
    RecallTest::expectOutcomes(fields, probes);
}

TEST_F(RecallSafeImplTest, NothingSafeRecallsEverything)
{
    std::vector<Probe> probes {
        { kMixing, "InputChannel/Fader/Level", { 0 }, 500, false },
        { kProcessing, "BuiltIn/InputPort/HeadAmp/Gain", { 0, 0 }, 3000, false },
        { 2, "FX/MixBalance", { 1 }, 50, false },
    };
    recall(probes);
    RecallTest::expectOutcomes(fields, probes);
    // Being active does not mean that something is protected; isSelected tells that for each
    // field.
    EXPECT_TRUE(impl.isActive());
    EXPECT_FALSE(impl.isSelected(kMixing));
}

// Bindings changed by a test, the previous ones back at the end.
struct ScopedBindings {
    // Has to come before bindings, which starts as a copy of it; a test changes that copy and then
    // calls install.
    const MMSFUNC::ProductBindings previous = MMSFUNC::productBindings();
    MMSFUNC::ProductBindings bindings = previous;

    void install() const { MMSFUNC::setProductBindings(bindings); }
    // Runs also when a failed ASSERT leaves the test early, so later tests do not meet the changed
    // bindings.
    ~ScopedBindings() { MMSFUNC::setProductBindings(previous); }
};

// Keeps the "[W]" lines logged while it lives.
class WarningLines : public DBGC::ILogStore {
public:
    // Listens from construction on, so it must be created before the calls whose warnings are
    // wanted.
    WarningLines() { DBGC::DataLogger::getInstance().attachStore(this); }
    ~WarningLines() override { DBGC::DataLogger::getInstance().detachStore(); }

    int32_t append(uint32_t, uint32_t, const char*, int32_t, const char* message) override
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        // The marker has to be at the very start of the line; lines are joined without a
        // separator, so tests search the text for parts of it.
        if (std::strncmp(message, "[W]", 3) == 0)
            m_text += message;
        return 0;
    }
    std::string text() const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_text;
    }

private:
    mutable std::mutex m_mutex;
    std::string m_text;
};

// Reads of the "SafeOn" of input channel 3 and the "Target" of input channel 5 fail.
int32_t failingSettingAccess(int32_t accessKind, KVariant& value, const MMSFUNC::MMSAddress& address,
                             uint8_t* changed, uint8_t option, uint32_t subscriber)
{
    char path[128] = {};
    if (address.getPath(path, sizeof(path)) == 0) {
        // "StInChannel/SafeOn" does not contain this fragment, so the stereo input settings stay
        // readable.
        const bool safeOn3 = std::strstr(path, "InputChannel/SafeOn") && address.getIndex(2) == 3;
        const bool target5 = std::strstr(path, "InputChannel/Target") && address.getIndex(2) == 5;
        if (safeOn3 || target5)
            return ConsoleTest::kFailed;
    }
    // Everything else goes to the real access, as does an address whose path cannot be told.
    return MMSFUNC::accessAddressOnField(accessKind, value, address, changed, option, subscriber);
}

TEST_F(RecallSafeImplTest, UnreadableSettingsAreLoggedAndCountAsZero)
{
    setSetting("RecallSafe/PZ/InputChannel/SafeOn", 3, 1);
    setSetting("RecallSafe/PZ/InputChannel/SafeOn", 5, 1);
    // If this target could be read, it would protect just the on switch of channel 5. The fader
    // level staying unchanged is thus proof that it counted as 0.
    setSetting("RecallSafe/PZ/InputChannel/Target", 5, 1 << 9);
    std::vector<Probe> probes {
        // The switch of channel 3 counts as off: nothing of it is safe.
        { kMixing, "InputChannel/Fader/On", { 3 }, 1, false },
        // The target of channel 5 counts as 0: the whole channel is safe.
        { kMixing, "InputChannel/Fader/Level", { 5 }, 500, true },
    };
    WarningLines warnings;
    {
        // Installed after the settings are written and gone before the outcomes are read, so the
        // failing access covers just the recall.
        ScopedBindings failing;
        failing.bindings.mmsAddressAccess = &failingSettingAccess;
        failing.install();
        recall(probes);
    }
    RecallTest::expectOutcomes(fields, probes);
    EXPECT_NE(warnings.text().find("RecallSafeImplForPZ::update - Cannot read 'RecallSafe/PZ/InputChannel/SafeOn' of channel 3"),
              std::string::npos)
        << warnings.text();
    EXPECT_NE(warnings.text().find("'RecallSafe/PZ/InputChannel/Target' of channel 5"), std::string::npos);
}

TEST_F(RecallSafeImplTest, OtherDataFormatFailsInitialize)
{
    RecallTest::writeText(field(kSetup), "RecallSafe/DataFormat", {}, "TZ");
    EXPECT_EQ(impl.initialize(&fields, 0, nullptr), ConsoleTest::kFailed);
    // A refused initialize leaves the object unusable, so the update fails as well.
    EXPECT_EQ(impl.update(0), ConsoleTest::kFailed);
}

TEST_F(RecallSafeImplTest, FrontEndReportsTheSettingsOfAnotherFormat)
{
    ScopedBindings console;
    // Adds the console's recall creators to the copy of the bindings, which the front end needs to
    // get its implementation.
    MMSFUNC::bindRecallImplementations(console.bindings);
    console.install();
    MMSFUNC::RecallSafe accepted;
    // The same fields are accepted first, so the refusal below can come only from the changed data
    // format.
    EXPECT_EQ(accepted.initialize(0, &fields, 0, nullptr), 0);
    EXPECT_TRUE(accepted.isActive());

    RecallTest::writeText(field(kSetup), "RecallSafe/DataFormat", {}, "TZ");
    MMSFUNC::RecallSafe refused;
    EXPECT_EQ(refused.initialize(0, &fields, 0, nullptr), ConsoleTest::kFailed);
    EXPECT_FALSE(refused.isActive());
}

TEST_F(RecallSafeImplTest, SecondInitializeFails)
{
    // The setup field is handed over directly here, where the other tests pass null; both forms
    // are accepted.
    ASSERT_EQ(impl.initialize(&fields, 0, field(kSetup)), 0);
    EXPECT_EQ(impl.initialize(&fields, 0, field(kSetup)), ConsoleTest::kFailed);
}

TEST_F(RecallSafeImplTest, SelectionTakesEffectAtTheNextRecall)
{
    ASSERT_EQ(impl.initialize(&fields, 0, nullptr), 0);
    ASSERT_EQ(impl.update(0), 0);
    const uint8_t map[4] = {};
    // A map of length 0 is refused and leaves the object active.
    EXPECT_EQ(impl.setSelected(kMixing, map, 0), ConsoleTest::kFailed);
    EXPECT_TRUE(impl.isActive());
    // The first apply uses up the active state left by the update. After a valid selection, the
    // next apply makes the object active again.
    EXPECT_EQ(impl.apply(kMixing), 0);
    EXPECT_FALSE(impl.isActive());
    EXPECT_EQ(impl.setSelected(kMixing, map, sizeof(map)), 0);
    EXPECT_EQ(impl.apply(kMixing), 0);
    EXPECT_TRUE(impl.isActive());
}

TEST_F(RecallSafeImplTest, UnknownFieldKindGivesTheNullFilter)
{
    ASSERT_EQ(impl.initialize(&fields, 0, nullptr), 0);
    // Kind 3 has no filter of its own; callers get the shared null filter instead of a null
    // pointer or an error.
    EXPECT_EQ(&impl.filter(3), &MMSFUNC::NullFilter::instance());
    EXPECT_NE(impl.filter(kMixing).data(), nullptr);
    EXPECT_EQ(impl.clear(), 0);
    EXPECT_FALSE(impl.isActive());
}

TEST(RecallUndoCacheTest, HoldsSwapsAndDropsSnapshots)
{
    ConsoleTest::ShippedFields fields { kMixing };
    MMSFUNC::RecallUndoCacheForPZ cache;
    cache.setCollection(&fields);
    EXPECT_TRUE(cache.isEmpty());
    std::vector<MMSFUNC::DataSnapshot> taken(1);
    ASSERT_EQ(taken[0].capture(fields.facade(kMixing), nullptr), 0);
    // Exchanges contents with the caller's vector; the cache was empty, so that vector comes back
    // empty.
    cache.swap(taken);
    EXPECT_FALSE(cache.isEmpty());
    EXPECT_TRUE(taken.empty());
    cache.clear();
    EXPECT_TRUE(cache.isEmpty());
    // Clearing drops the snapshots but keeps the collection, so it need not be set again.
    EXPECT_EQ(cache.collection(), &fields);
}

} // namespace
