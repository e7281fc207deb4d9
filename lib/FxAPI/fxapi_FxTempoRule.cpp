/*
 * Converts note lengths and tempo into the delay times, table items and rates of
 * tempo-synchronised effects. Each effect has a compile-time descriptor of parameter positions,
 * which fxTempoRule hands to the shared applyTempoRule. That reads the sync switch from the model,
 * combines the changed value it was given with the other half of the note and tempo pair, and
 * writes the result to the target. Nothing is kept between calls.
 */
#include "FxAPI/fxapi_FxTempoRule.h"

#include "FxAPI/fxapi_FxExpressionCollection.h"
#include "ModelFramework/ISimpleModelAccess.h"
#include "expression/ExpressionCollection.h"
#include "expression/IExpression.h"
#include "expression/ValueInfo.h"
#include "klib/KVariant.h"

#include <cmath>

namespace FXAPI {

namespace {

    // How a note length becomes the target's value.
    enum Conversion : uint32_t {
        ConvertTenthsOfMs = 0, // delay time in tenths of a millisecond
        ConvertTimeItem = 2, // the target's table item of that time in ms
        ConvertRateItem = 3, // the target's table item of that rate in Hz
    };

    // Both members are parameter positions within one effect; the note at the first decides what
    // is written to the second.
    struct NoteTarget {
        uint32_t noteIndex;
        uint32_t targetIndex;
    };

    // Only the first pairCount pairs count. Unused slots are zero, which is also a real parameter
    // position, so loops must stop at the count.
    struct TempoDescriptor {
        uint32_t syncIndex;
        uint32_t tempoIndex;
        NoteTarget pairs[4];
        uint32_t pairCount;
        Conversion conversion;
    };

    // The numbers are parameter positions and must follow any reordering of an effect's
    // parameters. For StereoDelay, 7 is the switch, 10 the tempo, note 8 drives parameter 0 and
    // note 9 drives parameter 1.
    constexpr TempoDescriptor descriptorOf(FxTempoEffect effect)
    {
        switch (effect) {
        case FxTempoEffect::MonoDelay:
        case FxTempoEffect::PingPongDelay:
            return { 5, 7, { { 6, 0 } }, 1, ConvertTenthsOfMs };
        case FxTempoEffect::StereoDelay:
            return { 7, 10, { { 8, 0 }, { 9, 1 } }, 2, ConvertTenthsOfMs };
        case FxTempoEffect::DelayLCR:
            return { 11, 16, { { 12, 0 }, { 13, 1 }, { 14, 2 }, { 15, 3 } }, 4, ConvertTenthsOfMs };
        case FxTempoEffect::Echo:
            return { 10, 15, { { 11, 0 }, { 12, 1 }, { 13, 2 }, { 14, 3 } }, 4, ConvertTenthsOfMs };
        case FxTempoEffect::Chorus:
        case FxTempoEffect::Flange:
            return { 4, 6, { { 5, 0 } }, 1, ConvertRateItem };
        case FxTempoEffect::Symphonic:
            return { 3, 5, { { 4, 0 } }, 1, ConvertRateItem };
        case FxTempoEffect::Phaser:
            return { 6, 8, { { 7, 0 } }, 1, ConvertRateItem };
        case FxTempoEffect::DualPitch:
            return { 12, 15, { { 13, 8 }, { 14, 9 } }, 2, ConvertTimeItem };
        }
        // Reached only for a value without a case; such a descriptor has no pairs.
        return {};
    }

    // Note lengths as a fraction of a whole note, by note value 1 to 14 (0 has none).
    struct Fraction {
        int32_t numerator;
        int32_t denominator;
    };
    // Indexed directly by the note value, in the same order as the texts of noteTable: note 5 is
    // 3/32 and reads "16.".
    constexpr Fraction kNoteLengths[] = { { 0, 1 }, { 1, 48 }, { 1, 24 }, { 1, 16 }, { 1, 12 }, { 3, 32 }, { 1, 8 },
        { 1, 6 }, { 3, 16 }, { 1, 4 }, { 3, 8 }, { 1, 2 }, { 3, 4 }, { 1, 1 }, { 2, 1 } };
    constexpr int32_t kLastNote = 14;

    // Fails when the model refuses the read and also when the value it holds does not convert to
    // an integer.
    bool readValue(ModelFramework::ISimpleModelAccess& access, uint32_t index, int32_t& value)
    {
        KVariant read;
        if (access.getValue(index, &read, 0) < 0)
            return false;
        bool ok = false;
        value = read.toInt(&ok);
        return ok;
    }

    // The target's table item whose number first reaches the given one.
    bool itemOfTarget(ModelFramework::ISimpleModelAccess& access, uint32_t target, double number, int32_t& result)
    {
        int32_t kind = 0;
        if (access.getKind(target, &kind) < 0)
            return false;
        const Expression::IExpression* expression = getFxExpressionCollection()->findExpression(kind);
        if (expression == nullptr)
            return false;
        Expression::ValueInfo info;
        if (access.getDefault(target, &info.defaultValue) < 0 || access.getMinimum(target, &info.minimum) < 0
            || access.getMaximum(target, &info.maximum) < 0 || access.getStep(target, &info.step) < 0)
            return false;
        // Most parameters have no nominal value; the item search does not need one.
        access.getNominal(target, &info.nominal);
        info.scaling = 0;
        uint32_t item = 0;
        // Any nonzero answer is a failure, not just a negative one, because expressions also have
        // positive codes such as kFxNoMatch.
        if (expression->itemOfValue(item, KVariant(static_cast<float>(number)), info) != 0)
            return false;
        result = static_cast<int32_t>(item);
        return true;
    }

    bool convertNote(ModelFramework::ISimpleModelAccess& access, uint32_t target, int32_t note, int32_t tempo,
        Conversion conversion, int32_t& result)
    {
        // Note 0 has no length, so its target becomes 0 whatever the tempo, and the rate
        // conversion never divides by that zero length.
        if (note == 0) {
            result = 0;
            return true;
        }
        if (note < 0 || note > kLastNote)
            return false;
        // Multiplied before the division, so whole results stay exact (1/6 x 4 x 378 = 252).
        const Fraction length = kNoteLengths[note];
        // The tempo is the length of a quarter note in milliseconds, hence the 4 for a whole note:
        // note 9 at tempo 500 gives 4 x 1 x 500 / 4 = 500 ms.
        const double milliseconds = 4.0 * length.numerator * tempo / length.denominator;
        switch (conversion) {
        case ConvertTenthsOfMs:
            // Anything below a tenth is dropped: note 5 at tempo 377 lasts 141.375 ms and becomes
            // 1413.
            result = static_cast<int32_t>(std::trunc(milliseconds * 10.0));
            return true;
        case ConvertTimeItem:
            return itemOfTarget(access, target, milliseconds, result);
        case ConvertRateItem:
            // The rate is the inverse of the period; 500 ms is 2 Hz and is searched as 2.05.
            return itemOfTarget(access, target, 1000.0 / milliseconds + 0.05, result);
        }
        return false;
    }

    bool writeTarget(ModelFramework::ISimpleModelAccess& access, uint32_t target, int32_t value, uint32_t origin)
    {
        return access.setValue(target, KVariant(value), origin, false) >= 0;
    }

    // The answer decides whether the change is written, so the model does not hold it yet;
    // newValue has to stand in for the changed parameter.
    bool applyTempoRule(const TempoDescriptor& rule, ModelFramework::ISimpleModelAccess& access, uint32_t changedIndex,
        int32_t newValue, uint32_t origin)
    {
        int32_t sync = 0;
        if (!readValue(access, rule.syncIndex, sync))
            return false;
        if (sync == 0)
            return true;

        if (changedIndex == rule.tempoIndex) {
            for (uint32_t i = 0; i < rule.pairCount; ++i) {
                const NoteTarget& pair = rule.pairs[i];
                int32_t note = 0;
                int32_t converted = 0;
                // A pair that cannot be read or converted is skipped and its target left alone, so
                // the other pairs still follow and the tempo change stands.
                if (readValue(access, pair.noteIndex, note)
                    && convertNote(access, pair.targetIndex, note, newValue, rule.conversion, converted))
                    writeTarget(access, pair.targetIndex, converted, origin);
            }
            return true;
        }

        for (uint32_t i = 0; i < rule.pairCount; ++i) {
            const NoteTarget& pair = rule.pairs[i];
            if (pair.noteIndex != changedIndex)
                continue;
            int32_t tempo = 0;
            int32_t converted = 0;
            if (!readValue(access, rule.tempoIndex, tempo)
                || !convertNote(access, pair.targetIndex, newValue, tempo, rule.conversion, converted))
                return false;
            return writeTarget(access, pair.targetIndex, converted, origin);
        }
        // With sync on, an index that is neither the tempo nor one of the effect's notes is
        // refused.
        return false;
    }

} // namespace

template <FxTempoEffect Effect>
bool fxTempoRule(ModelFramework::ISimpleModelAccess& access, uint32_t changedIndex, int32_t newValue, uint32_t origin)
{
    static constexpr TempoDescriptor kRule = descriptorOf(Effect);
    return applyTempoRule(kRule, access, changedIndex, newValue, origin);
}

// The template body is in this source file, so callers elsewhere link against these
// instantiations. A new effect needs an enumerator, a case in descriptorOf and a line here.
template bool fxTempoRule<FxTempoEffect::MonoDelay>(ModelFramework::ISimpleModelAccess&, uint32_t, int32_t, uint32_t);
template bool fxTempoRule<FxTempoEffect::StereoDelay>(ModelFramework::ISimpleModelAccess&, uint32_t, int32_t, uint32_t);
template bool fxTempoRule<FxTempoEffect::DelayLCR>(ModelFramework::ISimpleModelAccess&, uint32_t, int32_t, uint32_t);
template bool fxTempoRule<FxTempoEffect::Echo>(ModelFramework::ISimpleModelAccess&, uint32_t, int32_t, uint32_t);
template bool fxTempoRule<FxTempoEffect::Chorus>(ModelFramework::ISimpleModelAccess&, uint32_t, int32_t, uint32_t);
template bool fxTempoRule<FxTempoEffect::Flange>(ModelFramework::ISimpleModelAccess&, uint32_t, int32_t, uint32_t);
template bool fxTempoRule<FxTempoEffect::Symphonic>(ModelFramework::ISimpleModelAccess&, uint32_t, int32_t, uint32_t);
template bool fxTempoRule<FxTempoEffect::Phaser>(ModelFramework::ISimpleModelAccess&, uint32_t, int32_t, uint32_t);
template bool fxTempoRule<FxTempoEffect::DualPitch>(ModelFramework::ISimpleModelAccess&, uint32_t, int32_t, uint32_t);
template bool fxTempoRule<FxTempoEffect::PingPongDelay>(
    ModelFramework::ISimpleModelAccess&, uint32_t, int32_t, uint32_t);

} // namespace FXAPI
