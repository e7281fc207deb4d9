// Feeds typed text to every expression's fromText. The first three bytes choose the value
// information and the expression; the rest is the text, handed over in a buffer of exactly
// its length without a terminator, so a reader that ignores the length is caught.
#include "expression/DelayTimeFeetExpression.h"
#include "expression/DelayTimeFrameExpression.h"
#include "expression/DelayTimeMeterExpression.h"
#include "expression/DelayTimeSampleExpression.h"
#include "expression/EditorLevelExpression.h"
#include "expression/SharedExpressions.h"
#include "expression/ValueFormat.h"
#include "expression/ValueInfo.h"
#include "klib/KVariant.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Plain integers keep the table below constexpr; makeInfo turns a row into the variants that the
// expressions take.
struct InfoShape {
    int32_t minimum;
    int32_t maximum;
    int32_t step;
    uint32_t scaling;
};

// Typical ranges and the degenerate ones an unbound widget gives.
constexpr InfoShape kShapes[]
    = { { -32768, 1000, 1, 100 }, { -9600, 2400, 100, 100 }, { -63, 63, 1, 1 }, { 0, 1000000, 10, 1000 },
          { 0, 0, 0, 0 }, { 0, 1, 1, 1 }, { 100, 65535, 1, 100 }, { -2147483647 - 1, 2147483647, -7, 10 } };

Expression::ValueInfo makeInfo(const InfoShape& shape)
{
    Expression::ValueInfo info;
    info.minimum.setInt32(shape.minimum);
    info.maximum.setInt32(shape.maximum);
    info.step.setInt32(shape.step);
    info.scaling = shape.scaling;
    return info;
}

// The five named expressions are function statics, so the pointers returned stay valid after the
// call. Order matters: an input picks by index, so adding or moving an entry changes which
// expression a saved input reaches.
std::vector<const Expression::IExpression*> expressions()
{
    static const Expression::EditorLevelExpression editorLevel;
    static const Expression::DelayTimeFeetExpression feet;
    static const Expression::DelayTimeMeterExpression metres;
    static const Expression::DelayTimeFrameExpression frames;
    static const Expression::DelayTimeSampleExpression samples;
    std::vector<const Expression::IExpression*> all = { &editorLevel, &feet, &metres, &frames, &samples };
    uint32_t count = 0;
    const Expression::ExpressionIdEntry* table = Expression::getGuiExpressionTable(count);
    for (uint32_t i = 0; i < count; ++i)
        all.push_back(table[i].expression);
    return all;
}

// Runs the opposite conversions on a parsed value. The capacity must not exceed the 300 bytes of
// the local buffer; the caller passes 0 to 39.
void convertBack(const Expression::IExpression& expression, const KVariant& value, const Expression::ValueInfo& info,
    uint32_t capacity)
{
    char text[300];
    uint32_t length = 0;
    const int32_t result = expression.toText(text, length, capacity, value, info, 0x1FF);
    // With capacity 5, a successful text has at most four characters and its zero; strnlen
    // returning 5 means no zero was found. Capacity 0 is left out because strnlen would return 0
    // and match it.
    if (result == 0 && capacity != 0 && strnlen(text, capacity) == capacity)
        std::abort(); // an unterminated text
    // Position and step results are not compared with anything; these calls only have to return
    // without crashing.
    uint32_t position = 0;
    expression.toPosition(position, value, info);
    KVariant stepped;
    expression.stepValue(stepped, value, info, 3, 10, 2);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    static const std::vector<const Expression::IExpression*> all = expressions();
    // The remainder keeps any byte inside the table: with eight shapes, byte 10 gives index 2, the
    // range -63 to 63.
    const Expression::ValueInfo info = makeInfo(kShapes[data[0] % (sizeof kShapes / sizeof kShapes[0])]);
    const Expression::IExpression& expression = *all[data[1] % all.size()];
    const uint32_t capacity = data[2] % 40;

    const size_t length = size - 3;
    std::unique_ptr<char[]> text(new char[length == 0 ? 1 : length]);
    std::memcpy(text.get(), data + 3, length);

    int32_t status = 0;
    // Runs on the same unterminated text whichever expression was chosen; its result and status
    // are ignored.
    parseSI(text.get(), static_cast<uint32_t>(length), &status);
    KVariant value;
    // fromText runs first, so isValid sees what it left behind: a refused text that still set a
    // value is converted back too.
    if (expression.fromText(value, text.get(), static_cast<uint32_t>(length), info) >= 0 || value.isValid())
        convertBack(expression, value, info, capacity);
    return 0;
}
