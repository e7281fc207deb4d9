/*
 * Builds one set of expression objects, one for each effect expression id, and registers them in a
 * collection under those ids. The first call of the getter constructs the whole set and later
 * calls return the same collection. Since the collection is handed the addresses of sibling
 * members, the set lives in a single static object that stays in place.
 */
#include "FxAPI/fxapi_FxExpressionCollection.h"

#include "FxAPI/fxapi_FxDelay2Expression.h"
#include "FxAPI/fxapi_FxExpression.h"
#include "FxAPI/fxapi_FxValueTables.h"
#include "FxAPI/fxapi_GetFxValueInfo_Step.h"
#include "FxAPI/fxapi_GetFxValueInfo_Table.h"
#include "expression/ExpressionCollection.h"
#include "klib/Report.h"

namespace FXAPI {

namespace {

    constexpr uint32_t kLowPosition = 30;
    constexpr uint32_t kHighPosition = 330;

    FxExpression fx(const IGetFxValueInfo& valueInfo, int32_t multiplier = 0)
    {
        return FxExpression(&valueInfo, multiplier, kLowPosition, kHighPosition);
    }

    // The step value informations and the expressions, in id order.
    struct FxExpressions {
        // Declared before the expressions because fx() passes on their addresses and members are
        // initialised in declaration order.
        const GetFxValueInfo_Step integers { "%.0f", 1.0, 0.0 };
        const GetFxValueInfo_Step tenths { "%.1f", 0.1, 0.0 };
        const GetFxValueInfo_Step hundredths { "%.2f", 0.01, 0.0 };
        const GetFxValueInfo_Step twentieths { "%.2f", 0.05, 0.05 };
        const GetFxValueInfo_Step fives { "%.0f", 5.0, 0.0 };
        // Delay times are stored in tenths of a millisecond and shown with their unit.
        const GetFxValueInfo_Step tenthMilliseconds { "%.1fms", 0.1, 0.0 };

        // The place in this list is the id, so an entry must stand at its enum value.
        // tenthMilliseconds comes last, at 20, and is the one entry with a multiplier of 10
        // instead of 0.
        FxExpression expressions[FxExprDelayCoarse] = {
            fx(integers),
            fx(tenths),
            fx(hundredths),
            fx(twentieths),
            fx(fives),
            fx(reverbTimeTable()),
            fx(filterFrequencyTable()),
            fx(earlyReflectionTypeTable()),
            fx(gateTypeTable()),
            fx(noteTable()),
            fx(roomSizeTable()),
            fx(modulationFrequencyTable()),
            fx(modulationDelayTable()),
            fx(initialDelayTable()),
            fx(pitchDelayTable()),
            fx(highDampFrequencyTable()),
            fx(onOffTable()),
            fx(evenNumberTable()),
            fx(panTable()),
            fx(balanceTable()),
            fx(tenthMilliseconds, 10),
        };
        FxDelay2Expression coarseDelay { &integers, kLowPosition, kHighPosition };

        // Declared last, hence destroyed first, while the expressions registered in it still
        // exist.
        Expression::ExpressionCollection collection;

        FxExpressions()
        {
            for (int32_t id = 0; id < FxExprDelayCoarse; ++id)
                add(id, expressions[id]);
            add(FxExprDelayCoarse, coarseDelay);
        }

        void add(int32_t id, Expression::IExpression& expression)
        {
            // A nonzero answer means the id was not registered and triggers the debug break.
            if (collection.addExpression(id, &expression) != 0)
                K_DBGBRK();
        }
    };

} // namespace

Expression::ExpressionCollection* getFxExpressionCollection()
{
    // A function-local static is built once, also when two threads ask first at once.
    static FxExpressions expressions;
    return &expressions.collection;
}

} // namespace FXAPI
