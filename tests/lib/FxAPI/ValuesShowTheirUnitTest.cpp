// Every value of a time shows its unit in every range, so that no figure reads as another value
// beside its neighbours ("19.60" beside "9620m", "500.0" beside "50.5ms").
#include "FxAPI/fxapi_FxExpressionCollection.h"
#include "FxAPI/fxapi_FxParamInfo.h"
#include "expression/DynamicsDecayExpression.h"
#include "expression/DynamicsHoldExpression.h"
#include "expression/DynamicsPMCompReleaseExpression.h"
#include "expression/ExpressionCollection.h"
#include "expression/IExpression.h"
#include "expression/ValueInfo.h"
#include "klib/KVariant.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Builds the range that the expressions are given. Raw integers go in, the step is fixed at 1 and
// the default sits at the minimum, so a test only has to choose the bounds and the scaling.
Expression::ValueInfo makeInfo(int32_t minimum, int32_t maximum, uint32_t scaling)
{
    Expression::ValueInfo info;
    info.minimum.setInt32(minimum);
    info.maximum.setInt32(maximum);
    info.step.setInt32(1);
    info.nominal.setInt32(0);
    info.defaultValue.setInt32(minimum);
    info.scaling = scaling;
    return info;
}

// Any result of toText other than 0 gives "(refused)". That ends in none of the units, so a value
// the expression cannot show fails the unit check with a readable text instead of an empty one.
std::string textOf(const Expression::IExpression& expression, const KVariant& value, const Expression::ValueInfo& info)
{
    char buffer[32] = {};
    uint32_t length = 0;
    if (expression.toText(buffer, length, sizeof buffer, value, info, 0) != 0)
        return "(refused)";
    // The copy ends at the first zero byte or at 32 bytes, so a text that fills the buffer without
    // a terminator is not read past its end.
    return std::string(buffer, strnlen(buffer, sizeof buffer));
}

// The text must be longer than the tail: "ms" alone is no value. For "9.6ms" the last two of five
// characters are compared.
bool endsWith(const std::string& text, const char* tail)
{
    const size_t size = std::strlen(tail);
    return text.size() > size && text.compare(text.size() - size, size, tail) == 0;
}

// The dynamics times as the model describes them: every entry of the time's table, from its
// first to its last, shows milliseconds ("m") or seconds ("s") and reads back as itself.
struct DynamicsTime {
    const char* name;
    const Expression::IExpression* expression;
    Expression::ValueInfo info;
};

const Expression::DynamicsHoldExpression kHold;
const Expression::DynamicsDecayExpression kDecay;
const Expression::DynamicsPMCompReleaseExpression kRelease;

// Walks each table upwards from the minimum with stepValue, turning every entry into text and
// back. The ASSERT lines leave the whole test, later times included, while the EXPECT lines let
// the walk go on.
TEST(ValuesShowTheirUnitTest, EveryDynamicsTimeShowsItsUnitAndReadsBack)
{
    const DynamicsTime times[] = {
        { "Hold", &kHold, makeInfo(20, 1960000, 100) },
        { "Decay", &kDecay, makeInfo(3340, 42700000, 1000) },
        { "Release", &kRelease, makeInfo(8500, 42700000, 1000) },
    };
    for (const DynamicsTime& time : times) {
        SCOPED_TRACE(time.name);
        KVariant value;
        value.setUInt32(static_cast<uint32_t>(time.info.minimum.getInteger()));
        int entries = 0;
        bool seconds = false;
        for (;;) {
            ++entries;
            const std::string text = textOf(*time.expression, value, time.info);
            EXPECT_TRUE(endsWith(text, "m") || endsWith(text, "s"))
                << value.getInteger() << " shows \"" << text << "\"";
            seconds = seconds || endsWith(text, "s");
            KVariant typed;
            ASSERT_EQ(time.expression->fromText(typed, text.c_str(), static_cast<uint32_t>(text.size()), time.info), 0)
                << text;
            EXPECT_EQ(typed.getInteger(), value.getInteger()) << "\"" << text << "\" reads back as another value";
            // Tested after the text and the reading back, so the maximum is checked too before the
            // walk ends.
            if (value.getInteger() >= time.info.maximum.getInteger())
                break;
            KVariant next;
            ASSERT_GE(time.expression->stepValue(next, value, time.info, 1, 0, Expression::StepFine), 0);
            // Each step must strictly rise. A step that stayed on its value would otherwise keep
            // this loop running for good.
            ASSERT_GT(next.getInteger(), value.getInteger());
            value = next;
        }
        // A step that jumped from the minimum straight to the maximum would pass every check above
        // with only two entries.
        EXPECT_GT(entries, 100);
        EXPECT_TRUE(seconds) << "no entry reaches the seconds";
    }
}

// The effects' delay times, in the whole range of every delay parameter of the catalogue.
TEST(ValuesShowTheirUnitTest, EveryEffectDelayTimeShowsMilliseconds)
{
    uint32_t count = 0;
    const FXAPI::FxInfo* effects = FXAPI::getFxCatalogue(count);
    ASSERT_NE(effects, nullptr);
    int delays = 0;
    for (uint32_t e = 0; e < count; ++e) {
        for (uint32_t p = 0; p < effects[e].paramCount; ++p) {
            const FXAPI::FxParamInfo& param = effects[e].params[p];
            // The parameters are picked by name, wherever "Delay" with a capital D stands in it.
            if (std::strstr(param.name, "Delay") == nullptr)
                continue;
            SCOPED_TRACE(std::string(effects[e].pluginName) + "/" + param.name);
            ASSERT_NE(param.unit, nullptr);
            ASSERT_STREQ(param.unit, "ms");
            const Expression::IExpression* expression = FXAPI::getFxExpressionCollection()->findExpression(param.kind);
            ASSERT_NE(expression, nullptr);
            const Expression::ValueInfo info = makeInfo(param.minimum, param.maximum, 1);
            ++delays;
            // Runs through every integer of the range, not just the steps. The first value without
            // its unit ends this parameter only, so one bad expression does not flood the output.
            for (int32_t v = param.minimum; v <= param.maximum; ++v) {
                const std::string text = textOf(*expression, KVariant(v), info);
                if (!endsWith(text, "ms")) {
                    ADD_FAILURE() << v << " shows \"" << text << "\"";
                    break;
                }
            }
        }
    }
    // Keeps the test from passing without having checked anything, should the names in the
    // catalogue change.
    EXPECT_GT(delays, 10);
}

} // namespace
