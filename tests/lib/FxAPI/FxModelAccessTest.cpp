/*
 * Exercises FXAPI::FxModelAccess against an in-memory effect slot instead of a live model. The
 * fixture adds a slot to the Collection, hands the Collection to the access object and binds it;
 * after that, calls go in through the access object and their effect is read back from the slot's
 * ModelValue records: value, write origins, observers, holds and releases. The tests cover the
 * tempo rule that turns a note and a tempo into a delay or frequency, binding with and without
 * defaults, following the model, parameter lookup and clamping. setCollection has to come before
 * bindEffect, or binding fails.
 */
#include "FxAPI/fxapi_FxModelAccess.h"
#include "FxAPI/fxapi_FxResult.h"
#include "FxSlotDouble.h"
#include "ModelFramework/ISimpleModelAccessCallback.h"
#include "ModelFramework/SimpleModelCore.h"
#include "klib/KVariant.h"
#include "lib/klib/ConsoleFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using FXAPI::FxModelAccess;
using FXAPI::kFxFailed;
using FXAPI::kFxOk;
using FxSlotDouble::Collection;
using FxSlotDouble::ModelValue;

// Path prefixes of the two slot families; Collection::slotPath appends the slot number and the
// leaf, as in /FX/FX:0/Param:0/PluginName:0.
constexpr const char* kSystemSlots = "/FX/FX";
constexpr const char* kInsertSlots = "/FX/InsFX";
// Differs from 0, the origin that binding uses for its default writes, so the two kinds of write
// can be told apart in writeOrigins.
constexpr uint32_t kOrigin = 7;

// Keeps the reported parameter indexes in order of arrival, repeats included, so a test can check
// both which values were announced and how often.
class RecordingCallback : public ModelFramework::ISimpleModelAccessCallback {
public:
    int32_t onParameterChanged(uint32_t index) override
    {
        changed.push_back(index);
        return 0;
    }
    std::vector<uint32_t> changed;
};

// One system effect slot (FX:0) holding the named effect, bound with its defaults applied.
class FxSlotTest : public ConsoleFixture {
protected:
    // Builds slot 0 afresh, then connects and binds m_access. addSlot replaces existing values of
    // the same paths, so references taken from value() or param() before this call no longer point
    // to anything. Tests that need a damaged slot or another slot number do these steps by hand.
    void bind(const char* effect, bool applyDefaults = true)
    {
        m_model.addSlot(kSystemSlots, 0, effect);
        m_access.setCollection(&m_model);
        // ASSERT_EQ leaves bind() but not the test that called it, so after a failed binding the
        // remaining expectations still run and fail as well.
        ASSERT_EQ(m_access.bindEffect(false, 0, applyDefaults), kFxOk);
    }

    // A failed lookup marks the test as failed and yields 0, so the caller then goes on with
    // parameter 0.
    uint32_t indexOf(const char* name)
    {
        uint32_t index = 0;
        EXPECT_EQ(m_access.indexOf(&index, name), kFxOk) << name;
        return index;
    }
    // Reads the double directly, past m_access. The slot must have been added and k must be 0 to
    // 63, because the result of find() is dereferenced without a check.
    ModelValue& value(uint32_t k) { return *m_model.find(Collection::valuePath(kSystemSlots, 0, k)); }
    ModelValue& param(const char* name) { return value(indexOf(name)); }
    ModelValue& pluginName() { return *m_model.find(Collection::slotPath(kSystemSlots, 0, "PluginName:0")); }
    ModelValue& libraryName() { return *m_model.find(Collection::slotPath(kSystemSlots, 0, "LibraryName:0")); }

    // Declared before m_access and therefore destroyed after it: the access object still has to
    // give back holds and observers on the values that m_model owns.
    Collection m_model;
    FxModelAccess m_access;
};

// ---- tempo rules ------------------------------------------------------------------------

struct TempoRow {
    // One case: sync and tempo overwrite the effect's defaults, then the parameter named by
    // changed is set to newValue and the one named by target is examined.
    const char* effect;
    int32_t sync;
    int32_t tempo;
    const char* changed;
    int32_t newValue;
    const char* target;
    int32_t expectedTarget; // kUntouched when the rule must leave it alone
    // What the changed parameter holds afterwards; it differs from newValue when the write was
    // dropped.
    int32_t expectedChanged;
};
constexpr int32_t kUntouched = 11; // the target's value before the change

class FxTempoRuleTest : public FxSlotTest, public testing::WithParamInterface<TempoRow> { };

TEST_P(FxTempoRuleTest, NoteChangeRewritesItsTarget)
{
    const TempoRow& row = GetParam();
    bind(row.effect);
    // Assigning to .value skips ModelValue::setValue and notifies no observer, so this preparation
    // runs no tempo rule of its own.
    param("SyncOn").value = KVariant(row.sync);
    param("Tempo").value = KVariant(row.tempo);
    param(row.target).value = KVariant(kUntouched);

    // The last argument switches the rule on. The call answers kFxOk even for the row whose note
    // does not exist.
    EXPECT_EQ(m_access.setValue(indexOf(row.changed), KVariant(row.newValue), kOrigin, true), kFxOk);
    EXPECT_EQ(param(row.target).value.getInteger(), row.expectedTarget);
    EXPECT_EQ(param(row.changed).value.getInteger(), row.expectedChanged);
}

// Delays are held in tenths of a millisecond: note length in quarters x tempo x 10, so note 13 at
// 378 gives 4 x 378 x 10 = 15120. The limit belongs to the effect, which is why the same 40000
// ends at 27000 in MonoDelay and at 13500 in PingPongDelay. Chorus, Phaser and DualPitch store a
// table index instead: the first entry that reaches the computed number, or the last entry when
// none does.
const TempoRow kTempoRows[] = {
    { "DelayLCR", 1, 378, "NoteC", 9, "DelayC", 3780, 9 },
    { "DelayLCR", 1, 378, "NoteR", 7, "DelayR", 2520, 7 }, // 1/6 x 4 x 378 is exactly 252
    { "DelayLCR", 1, 378, "NoteL", 6, "DelayL", 1890, 6 },
    { "DelayLCR", 1, 378, "NoteFeedback", 13, "DelayFeedback", 15120, 13 },
    { "MonoDelay", 1, 500, "Note", 14, "Delay", 27000, 14 }, // 40000 clamped
    { "PingPongDelay", 1, 500, "Note", 14, "Delay", 13500, 14 },
    { "StereoDelay", 1, 500, "NoteR", 0, "DelayR", 10, 0 }, // "----": 0, clamped to the minimum
    { "Echo", 1, 358, "NoteFeedbackR", 6, "DelayFeedbackR", 1790, 6 },
    { "Chorus", 1, 500, "Note", 9, "Frequency", 49, 9 }, // 2.05 Hz: first at or above is 2.06 Hz
    { "Phaser", 1, 500, "Note", 2, "Frequency", 104, 2 }, // 12.05 Hz: 12.10 Hz
    { "DualPitch", 1, 500, "Note1", 6, "Delay1", 80, 6 }, // 250 ms: 252.0
    { "DualPitch", 1, 500, "Note2", 14, "Delay2", 127, 14 }, // 4000 ms: beyond the table
    { "MonoDelay", 0, 500, "Note", 14, "Delay", kUntouched, 14 }, // sync off: the note alone
    { "MonoDelay", 1, 500, "Note", 20, "Delay", kUntouched, 9 }, // no such note: nothing written
};

// GoogleTest needs unique names made of letters, digits and underscores. The _SyncOff suffix keeps
// the two MonoDelay rows with note 14 apart.
INSTANTIATE_TEST_SUITE_P(
    Rules, FxTempoRuleTest, testing::ValuesIn(kTempoRows), [](const testing::TestParamInfo<TempoRow>& info) {
        return std::string(info.param.effect) + "_" + info.param.changed + "_" + std::to_string(info.param.newValue)
            + (info.param.sync != 0 ? "" : "_SyncOff");
    });

// The notes and the sync switch come from the defaults that bind() applied; one write to Tempo
// recomputes the four delays. For note 7 that is 500 x 4 / 6 = 333.33 ms, stored as 3333.
TEST_F(FxSlotTest, TempoChangeRewritesEveryTargetFromItsNote)
{
    bind("DelayLCR");
    EXPECT_EQ(m_access.setValue(indexOf("Tempo"), KVariant(500), kOrigin, true), kFxOk);
    EXPECT_EQ(param("Tempo").value.getInteger(), 500);
    EXPECT_EQ(param("DelayL").value.getInteger(), 2500); // note 6, 1/8
    EXPECT_EQ(param("DelayC").value.getInteger(), 5000); // note 9, 1/4
    EXPECT_EQ(param("DelayR").value.getInteger(), 3333); // note 7, 1/6, cut toward zero
    EXPECT_EQ(param("DelayFeedback").value.getInteger(), 5000);
    // Values derived by the rule are written with the origin of the call that set it off.
    EXPECT_EQ(param("DelayC").writeOrigins.back(), kOrigin);
}

TEST_F(FxSlotTest, WithoutApplyRuleOnlyTheNoteIsWritten)
{
    // With the rule switched off the target keeps its old value, although NoteC itself is written.
    bind("DelayLCR");
    param("DelayC").value = KVariant(kUntouched);
    EXPECT_EQ(m_access.setValue(indexOf("NoteC"), KVariant(13), kOrigin, false), kFxOk);
    EXPECT_EQ(param("NoteC").value.getInteger(), 13);
    EXPECT_EQ(param("DelayC").value.getInteger(), kUntouched);
}

// ---- binding ----------------------------------------------------------------------------

TEST_F(FxSlotTest, BindingWithDefaultsWritesDefaultsZeroesAndTheLibraryName)
{
    bind("Chorus");
    EXPECT_EQ(m_access.currentEffect(), 12);
    // Chorus has seven parameters; the other 57 bank values are set to 0. addSlot fills the bank
    // with -1, so a 0 here proves a write.
    const int32_t chorusDefaults[] = { 14, 30, 60, 70, 0, 9, 500 };
    for (uint32_t k = 0; k < 64; ++k) {
        const int32_t expected = k < 7 ? chorusDefaults[k] : 0;
        EXPECT_EQ(value(k).value.getInteger(), expected) << k;
        // Exactly one write per value, with origin 0.
        EXPECT_EQ(value(k).writeOrigins, std::vector<uint32_t> { 0 }) << k;
    }
    EXPECT_STREQ(libraryName().value.getString(), "Chorus");
    EXPECT_EQ(libraryName().releases, 1) << "used once and given back";
}

// The bank must stay unwritten and the library name empty, yet the effect is still recognised from
// the plugin name.
TEST_F(FxSlotTest, BindingWithoutDefaultsWritesNothing)
{
    bind("Echo", false);
    EXPECT_EQ(m_access.currentEffect(), 11);
    for (uint32_t k = 0; k < 64; ++k)
        EXPECT_TRUE(value(k).writeOrigins.empty()) << k;
    EXPECT_STREQ(libraryName().value.getString(), "");
}

TEST_F(FxSlotTest, LibraryNameIsCutToTwentyFourCharacters)
{
    // The name has 36 characters and belongs to no known effect; the library name is written all
    // the same, cut after X, the 24th letter.
    bind("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    EXPECT_STREQ(libraryName().value.getString(), "ABCDEFGHIJKLMNOPQRSTUVWX");
}

// Binding to an unknown effect succeeds: currentEffect() is -1, the bank is zeroed and getCount()
// still reports 64, while queries about a single parameter fail.
TEST_F(FxSlotTest, SlotWithUnknownPluginAnswersNothingPerParameter)
{
    bind("NoSuchEffect");
    EXPECT_EQ(m_access.currentEffect(), -1);
    for (uint32_t k = 0; k < 64; ++k)
        EXPECT_EQ(value(k).value.getInteger(), 0) << k;
    EXPECT_EQ(m_access.getCount(), 64u);
    // Start values of 99 show which outputs a failing call touches: the KVariant getters leave
    // theirs alone, whereas getScaling sets 1, getKind sets 0 and indexOf sets 0.
    KVariant out(int32_t { 99 });
    int32_t number = 99;
    uint32_t index = 99;
    EXPECT_EQ(m_access.getParameterName(0), nullptr);
    EXPECT_EQ(m_access.getParameterType(0), 0u);
    EXPECT_EQ(m_access.getUnit(0), nullptr);
    EXPECT_EQ(m_access.getMinimum(0, &out), kFxFailed);
    EXPECT_EQ(m_access.getMaximum(0, &out), kFxFailed);
    EXPECT_EQ(m_access.getDefault(0, &out), kFxFailed);
    EXPECT_EQ(m_access.getNominal(0, &out), kFxFailed);
    EXPECT_EQ(m_access.getStep(0, &out), kFxFailed);
    EXPECT_EQ(out.getInteger(), 99);
    EXPECT_EQ(m_access.getScaling(0, &number), kFxFailed);
    EXPECT_EQ(number, 1);
    EXPECT_EQ(m_access.getKind(0, &number), kFxFailed);
    EXPECT_EQ(number, 0);
    EXPECT_EQ(m_access.getValue(0, &out, 0), kFxFailed);
    EXPECT_EQ(m_access.setValue(0, KVariant(1), kOrigin, true), kFxFailed);
    EXPECT_EQ(m_access.indexOf(&index, "HPF"), kFxFailed);
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(m_console.text(), "") << "an unknown effect is no consistency failure";
}

TEST_F(FxSlotTest, SlotWithoutPluginNameIsRefusedAndGivesEverythingBack)
{
    m_model.addSlot(kSystemSlots, 0, "Echo");
    // Removed before binding, while nothing holds or observes the value yet.
    m_model.remove(Collection::slotPath(kSystemSlots, 0, "PluginName:0"));
    m_access.setCollection(&m_model);
    EXPECT_EQ(m_access.bindEffect(false, 0, true), kFxFailed);
    EXPECT_EQ(m_console.text(), "****** K_DBGBRK lib/FxAPI/fxapi_FxModelAccess:[109]\n");
    // A refused binding must leave no trace in the model: hold and unhold balance out, no observer
    // stays registered and no default is written.
    for (ModelValue* data : m_model.all()) {
        EXPECT_EQ(data->holds, 0) << data->getPath(nullptr);
        EXPECT_TRUE(data->observers.empty());
        EXPECT_TRUE(data->writeOrigins.empty()) << "no defaults written";
    }
    // The access object is left unbound, so reading a parameter fails too.
    KVariant out;
    EXPECT_EQ(m_access.getValue(0, &out, 0), kFxFailed);
}

TEST_F(FxSlotTest, BindingNeedsACollection)
{
    EXPECT_EQ(m_access.bindEffect(false, 0, true), kFxFailed);
}

// The first argument of bindEffect selects the insert slots and the second the slot number. Value
// 3 is compared with -70, a Flange default, which shows that the writes reach slot 3 of that
// family.
TEST_F(FxSlotTest, InsertSlotsLiveBelowInsFX)
{
    m_model.addSlot(kInsertSlots, 3, "Flange");
    m_access.setCollection(&m_model);
    ASSERT_EQ(m_access.bindEffect(true, 3, true), kFxOk);
    EXPECT_EQ(m_access.currentEffect(), 13);
    EXPECT_EQ(m_model.find(Collection::valuePath(kInsertSlots, 3, 3))->value.getInteger(), -70);
    EXPECT_STREQ(m_model.find(Collection::slotPath(kInsertSlots, 3, "LibraryName:0"))->value.getString(), "Flange");
}

// One absent bank value does not stop the binding. Index 8 then fails for reads and writes, while
// its neighbour 9 still receives its Echo default, 111.
TEST_F(FxSlotTest, MissingValueDataLeavesThatSlotUnusable)
{
    m_model.addSlot(kSystemSlots, 0, "Echo");
    m_model.remove(Collection::valuePath(kSystemSlots, 0, 8));
    m_access.setCollection(&m_model);
    ASSERT_EQ(m_access.bindEffect(false, 0, true), kFxOk);
    KVariant out;
    EXPECT_EQ(m_access.getValue(8, &out, 0), kFxFailed);
    EXPECT_EQ(m_access.setValue(8, KVariant(20), kOrigin, false), kFxFailed);
    EXPECT_EQ(m_access.getValue(9, &out, 0), kFxOk);
    EXPECT_EQ(out.getInteger(), 111);
}

// Two access objects share slot 0. One leaves by binding to slot 1, the other by being destroyed
// at the end of the inner block, so both ways of giving back are checked.
TEST_F(FxSlotTest, RebindingAndDestructionGiveBackWhatWasHeld)
{
    m_model.addSlot(kSystemSlots, 1, "Phaser");
    {
        FxModelAccess access;
        bind("Echo");
        access.setCollection(&m_model);
        ASSERT_EQ(access.bindEffect(false, 0, false), kFxOk);
        EXPECT_EQ(pluginName().holds, 2);
        ASSERT_EQ(m_access.bindEffect(false, 1, false), kFxOk); // m_access moves from slot 0 to slot 1
        EXPECT_EQ(pluginName().holds, 1);
        EXPECT_EQ(pluginName().observers.size(), 1u);
        EXPECT_EQ(value(5).observers.size(), 1u);
    }
    // Two releases per value, one from each access object, with no hold or observer left over.
    for (uint32_t k = 0; k < 64; ++k) {
        EXPECT_EQ(value(k).holds, 0) << k;
        EXPECT_TRUE(value(k).observers.empty()) << k;
        EXPECT_EQ(value(k).releases, 2) << k;
    }
    // The move to slot 1 survives the other object's destruction: m_access still reports Phaser.
    EXPECT_EQ(m_access.currentEffect(), 15);
}

// ---- following the model ----------------------------------------------------------------

TEST_F(FxSlotTest, EffectFollowsThePluginNameAndValueChangesReachTheCallback)
{
    bind("Echo");
    RecordingCallback callback;
    m_access.setCallback(&callback);
    // change() notifies the observers as the model would. Index 63 lies beyond Echo's 16
    // parameters, but as a bank value it is reported too.
    value(8).change(KVariant(20));
    value(63).change(KVariant(1));
    EXPECT_EQ(callback.changed, (std::vector<uint32_t> { 8, 63 }));

    // The effect is looked up again when the plugin name changes, without a new bindEffect, so
    // parameter 0 now carries its Chorus name.
    pluginName().change(KVariant("Chorus", 64));
    EXPECT_EQ(m_access.currentEffect(), 12);
    EXPECT_STREQ(m_access.getParameterName(0), "Frequency");
    EXPECT_EQ(callback.changed.size(), 2u) << "the plugin name is no parameter";

    // Setting even the same collection again counts as new and disconnects the callback, which as
    // a local object dies before m_access.
    m_access.setCollection(&m_model);
    value(8).change(KVariant(21));
    EXPECT_EQ(callback.changed.size(), 2u) << "a new collection drops the callback";
}

// ---- names and attributes ---------------------------------------------------------------

TEST_F(FxSlotTest, IndexOfAcceptsTheEffectsOwnLibraryOnly)
{
    bind("Echo");
    uint32_t index = 99;
    EXPECT_EQ(m_access.indexOf(&index, "Echo/HPF"), kFxOk);
    EXPECT_EQ(index, 8u);
    EXPECT_EQ(m_access.indexOf(&index, "HPF"), kFxOk);
    EXPECT_EQ(index, 8u);
    EXPECT_EQ(m_console.text(), "");

    const struct {
        const char* name;
        bool reported;
    } refused[] = { { "Chorus/HPF", true }, { "Ech/HPF", true }, { "Echo/NoSuchParam", false }, { "hpf", false },
        { "", false } };
    for (const auto& row : refused) {
        m_console.clear();
        // Reset for each row, since a failed lookup has to overwrite the index with 0.
        index = 99;
        EXPECT_EQ(m_access.indexOf(&index, row.name), kFxFailed) << row.name;
        EXPECT_EQ(index, 0u);
        EXPECT_EQ(m_console.text(), row.reported ? "****** K_DBGBRK lib/FxAPI/fxapi_FxParamInfo:[126]\n" : "")
            << row.name;
    }
    EXPECT_EQ(m_access.indexOf(nullptr, "HPF"), kFxFailed);
}

TEST_F(FxSlotTest, AttributesOfTheCurrentEffect)
{
    bind("DualPitch");
    EXPECT_STREQ(m_access.getName(), "FxModel");
    EXPECT_EQ(m_access.getParameterType(indexOf("Pitch1")), 0x1u);
    EXPECT_EQ(m_access.getParameterType(indexOf("Level1")), 0x101u);
    EXPECT_EQ(m_access.getParameterType(indexOf("Tempo")), 0x102u);
    EXPECT_STREQ(m_access.getUnit(indexOf("Tempo")), "ms");
    EXPECT_EQ(m_access.getUnit(indexOf("Pan1")), nullptr);

    KVariant out;
    // 63 is the middle of the pan range 0 to 126, shown as Center by the pan table. Level1 has no
    // nominal value, so the same query fails for it.
    ASSERT_EQ(m_access.getNominal(indexOf("Pan1"), &out), kFxOk);
    EXPECT_EQ(out.getInteger(), 63);
    EXPECT_EQ(out.getType(), KVariant::TypeInt32);
    EXPECT_EQ(m_access.getNominal(indexOf("Level1"), &out), kFxFailed);
    ASSERT_EQ(m_access.getMinimum(indexOf("Fine1"), &out), kFxOk);
    EXPECT_EQ(out.getInteger(), -50);
    ASSERT_EQ(m_access.getMaximum(indexOf("Delay1"), &out), kFxOk);
    EXPECT_EQ(out.getInteger(), 127);
    ASSERT_EQ(m_access.getDefault(indexOf("Fine2"), &out), kFxOk);
    EXPECT_EQ(out.getInteger(), -5);
    ASSERT_EQ(m_access.getStep(indexOf("Fine2"), &out), kFxOk);
    EXPECT_EQ(out.getInteger(), 1);
    int32_t number = 0;
    ASSERT_EQ(m_access.getKind(indexOf("Pan2"), &number), kFxOk);
    EXPECT_EQ(number, 18);
    ASSERT_EQ(m_access.getScaling(indexOf("Pan2"), &number), kFxOk);
    EXPECT_EQ(number, 1);
    // Index 16 is the first past DualPitch's parameters, and 64 the first past the whole bank.
    EXPECT_EQ(m_access.getParameterName(16), nullptr) << "DualPitch has 16";
    EXPECT_EQ(m_access.getParameterName(64), nullptr);
}

// HighRatio accepts 1 to 10, so 200 is stored as 10 and -5 as 1, both with kFxOk. Clamping covers
// numbers only: text is refused, as is an index past the effect's parameters even though the bank
// has a value there.
TEST_F(FxSlotTest, WritesAreClampedToTheParameterRange)
{
    bind("Echo");
    const uint32_t highRatio = indexOf("HighRatio");
    EXPECT_EQ(m_access.setValue(highRatio, KVariant(200), kOrigin, true), kFxOk);
    EXPECT_EQ(value(highRatio).value.getInteger(), 10);
    EXPECT_EQ(m_access.setValue(highRatio, KVariant(-5), kOrigin, true), kFxOk);
    EXPECT_EQ(value(highRatio).value.getInteger(), 1);
    EXPECT_EQ(value(highRatio).writeOrigins.back(), kOrigin);

    KVariant out;
    ASSERT_EQ(m_access.getValue(highRatio, &out, 0), kFxOk);
    EXPECT_EQ(out.getInteger(), 1);

    EXPECT_EQ(m_access.setValue(highRatio, KVariant("7", 8), kOrigin, true), kFxFailed) << "not a number";
    EXPECT_EQ(m_access.setValue(16, KVariant(1), kOrigin, true), kFxFailed) << "Echo has 16 parameters";
    // A refusal by the model data itself also comes back as kFxFailed.
    value(highRatio).refuseWrites = true;
    EXPECT_EQ(m_access.setValue(highRatio, KVariant(5), kOrigin, true), kFxFailed);
}

// ---- through the model core that serves effect views ------------------------------------

TEST_F(FxSlotTest, SimpleModelCoreWritesRunTheTempoRule)
{
    bind("DelayLCR");
    ModelFramework::SimpleModelCore core;
    core.attachAccess(&m_access);
    ModelFramework::IModelData* noteC = nullptr;
    // The length counts the five characters of the name without a terminator.
    ASSERT_EQ(core.getModelDataByPath(&noteC, "NoteC", 5), 0);
    ASSERT_NE(noteC, nullptr);
    noteC->hold();
    param("DelayC").value = KVariant(kUntouched);

    EXPECT_EQ(noteC->setValue(KVariant(13), kOrigin), 0);
    EXPECT_EQ(param("NoteC").value.getInteger(), 13);
    EXPECT_EQ(param("DelayC").value.getInteger(), 15120);

    // The hold and the data object are given back while the access object is still attached to the
    // core.
    noteC->unhold();
    noteC->release();
    core.detachAccess();
}

} // namespace
