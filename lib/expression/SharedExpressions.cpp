/*
 * Owns one instance of each expression and publishes them as a table of id and pointer pairs. The
 * table is built on first use from function-local statics, and several ids may point to the same
 * instance. getGuiExpressionTable hands out the whole table, while getExpressionCollection copies
 * a leading part of it into its own collection through addExpressionTable. That part is cut off by
 * position, so the row order matters as well as the ids.
 */
#include "expression/SharedExpressions.h"

#include "expression/AnalogInputGainExpression.h"
#include "expression/AutoMixerWeightExpression.h"
#include "expression/ChannelColorExpression.h"
#include "expression/ChannelGainExpression.h"
#include "expression/DelayTimeExpression.h"
#include "expression/DimmerLevelExpression.h"
#include "expression/DynamicsDecayExpression.h"
#include "expression/DynamicsGainExpression.h"
#include "expression/DynamicsHoldExpression.h"
#include "expression/DynamicsPMCompAttackExpression.h"
#include "expression/DynamicsPMCompRatioExpression.h"
#include "expression/DynamicsPMCompReleaseExpression.h"
#include "expression/DynamicsRangeExpression.h"
#include "expression/DynamicsThresholdExpression.h"
#include "expression/EnumExpressions.h"
#include "expression/ExpressionCollection.h"
#include "expression/ExpressionResult.h"
#include "expression/FadeTimeExpression.h"
#include "expression/FrequencyExpression.h"
#include "expression/LevelExpression.h"
#include "expression/MSDecodeSideGainExpression.h"
#include "expression/OnOffExpression.h"
#include "expression/PEQGainExpression.h"
#include "expression/PEQInputLevelExpression.h"
#include "expression/PEQQExpression.h"
#include "expression/PanExpression.h"
#include "expression/PatchPointExpression.h"
#include "expression/RelationExpression.h"
#include "expression/SlopeExpression.h"
#include "expression/TableOnlyExpressions.h"
#include "klib/Report.h"

#include <array>
#include <mutex>

namespace Expression {

namespace {

    // One shared instance of each expression class that has an id.
    struct SharedInstances {
        DefaultExpression defaultExpression { 30, 330 };
        ABSelectExpression abSelect;
        AnalogInputGainExpression analogInputGain;
        AutoMixerWeightExpression autoMixerWeight;
        BusTypeExpression busType;
        ChannelColorExpression channelColor;
        ChannelGainExpression channelGain;
        DelayTimeExpression delayTime;
        DimmerLevelExpression dimmerLevel;
        DynamicsDecayExpression decay;
        DynamicsDeEsserFilterTypeExpression deEsserFilterType;
        DynamicsGainExpression dynamicsGain;
        DynamicsHoldExpression hold;
        DynamicsKeyinSourceExpression keyinSource;
        DynamicsKeyinSurroundLinkExpression keyinSurroundLink;
        DynamicsKneeExpression knee;
        DynamicsPMCompAttackExpression pmAttack;
        DynamicsPMCompRatioExpression pmRatio;
        DynamicsPMCompReleaseExpression pmRelease;
        DynamicsRangeExpression range;
        DynamicsThresholdExpression threshold;
        DynamicsTypeExpression dynamicsType;
        FadeTimeExpression fadeTime;
        // Serves ids 11, 24, 28 and 35, so state added to this class would be shared by four
        // parameter kinds.
        FrequencyExpression frequency;
        GateAttackExpression gateAttack;
        IconNameExpression iconName;
        LevelExpression level;
        MSDecodeSideGainExpression sideGain;
        OnOffExpression onOff;
        PanExpression pan;
        PanModeExpression panMode;
        PatchPointExpression patchPoint;
        PEQGainExpression eqGain;
        PEQInputLevelExpression eqInputLevel;
        // Serves ids 17 and 38.
        PEQQExpression eqQ;
        PEQTypeExpression eqType;
        RelationExpression relation;
        SignalStereoInputTypeExpression stereoInputType;
        SignalTypeExpression signalType;
        // Built with the default arguments, so it covers the slope table from its first entry;
        // serves ids 25 and 29.
        SlopeExpression slope;
        // Has no entries on purpose: StringTableExpression then falls back to DefaultExpression
        // for stepping, toText and the step count, and reports kResultNotSupported for item
        // queries.
        StringTableExpression emptyStringTable { 30, 330, nullptr, 0 };
    };

    // Must equal the number of rows in makeGuiTable. Too many rows do not compile, but too few do:
    // std::array fills the rest with id 0 and a null expression.
    constexpr uint32_t kGuiTableSize = 46;
    // The channel-names window knows the kinds up to the empty string table.
    constexpr int32_t kLastSharedId = 43;

    using ExpressionTable = std::array<ExpressionIdEntry, kGuiTableSize>;

    // The rows hold addresses of members of e, so e must outlive the returned table and must not
    // be moved.
    ExpressionTable makeGuiTable(SharedInstances& e)
    {
        // Each row sits at the index equal to its id. getExpressionCollection depends on this when
        // it takes the first kLastSharedId + 1 rows, so a new kind belongs at the end, not in
        // between.
        return { {
            { 0, &e.defaultExpression },
            { 1, &e.abSelect },
            { 2, &e.analogInputGain },
            { 3, &e.busType },
            { 4, &e.channelColor },
            { 5, &e.channelGain },
            { 6, &e.delayTime },
            { 7, &e.dimmerLevel },
            { 8, &e.pmAttack },
            { 9, &e.decay },
            { 10, &e.deEsserFilterType },
            { 11, &e.frequency },
            { 12, &e.dynamicsGain },
            { 13, &e.hold },
            { 14, &e.keyinSource },
            { 15, &e.keyinSurroundLink },
            { 16, &e.knee },
            { 17, &e.eqQ },
            { 18, &e.range },
            { 19, &e.pmRatio },
            { 20, &e.pmRelease },
            { 21, &e.threshold },
            { 22, &e.dynamicsType },
            { 23, &e.gateAttack },
            { 24, &e.frequency },
            { 25, &e.slope },
            { 26, &e.iconName },
            { 27, &e.level },
            { 28, &e.frequency },
            { 29, &e.slope },
            { 30, &e.sideGain },
            { 31, &e.onOff },
            { 32, &e.pan },
            { 33, &e.panMode },
            { 34, &e.patchPoint },
            { 35, &e.frequency },
            { 36, &e.eqGain },
            { 37, &e.eqInputLevel },
            { 38, &e.eqQ },
            { 39, &e.eqType },
            { 40, &e.relation },
            { 41, &e.stereoInputType },
            { 42, &e.signalType },
            { 43, &e.emptyStringTable },
            { 44, &e.autoMixerWeight },
            { 45, &e.fadeTime },
        } };
    }

    const ExpressionTable& guiTable()
    {
        // Declared before the table because the table's initializer takes addresses inside it.
        // Both are statics, so their first construction is thread-safe and the pointers stay valid
        // between calls.
        static SharedInstances instances;
        static const ExpressionTable table = makeGuiTable(instances);
        return table;
    }

} // namespace

const ExpressionIdEntry* getGuiExpressionTable(uint32_t& count)
{
    // The caller gets a pointer into the static table itself, not a copy, and must neither free it
    // nor read past count rows.
    count = kGuiTableSize;
    return guiTable().data();
}

int32_t addExpressionTable(IExpressionCollection& collection, const ExpressionIdEntry* table, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i) {
        // An id without an expression is skipped and does not count as a failure.
        if (table[i].expression == nullptr)
            continue;
        // The first failure ends the loop, and entries added before it stay in the collection. The
        // collection receives the bare pointer, so the expression has to stay alive as long as the
        // collection uses it.
        const int32_t added = collection.addExpression(table[i].id, table[i].expression);
        if (added != kResultOk)
            return added;
    }
    return kResultOk;
}

ExpressionCollection* getExpressionCollection()
{
    static ExpressionCollection collection;
    static std::once_flag filled;
    // call_once makes concurrent first callers wait until the collection is filled, so none of
    // them sees it half full. The lambda needs no capture because collection is a static.
    std::call_once(filled, [] {
        const ExpressionTable& table = guiTable();
        // Ids start at 0, so the last id 43 means 44 rows; ids 44 and 45, the auto mixer weight
        // and the fade time, stay out of this collection.
        const uint32_t shared = kLastSharedId + 1;
        // Once the lambda has returned, the flag is set, so a failed fill is not tried again on
        // later calls.
        if (addExpressionTable(collection, table.data(), shared) != kResultOk)
            K_DBGBRK();
    });
    return &collection;
}

} // namespace Expression
