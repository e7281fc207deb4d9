/*
 * Turns the numeric indexes of the information records into the texts sent to clients. The
 * position of a text in its table is its index, so new texts belong at the end. The results are
 * string literals, which callers must not free.
 */
#include "osc/OscInfoRecords.h"

#include <cstddef>

namespace KOSC {
namespace {

template <size_t N>
const char* nameAt(const char* const (&names)[N], uint32_t index)
{
    // N comes from the table itself, so the bound follows when a text is added: with six ui texts,
    // index 5 gives "knob" and 6 gives "?".
    return index < N ? names[index] : "?";
}

} // namespace

const char* meterTypeName(uint32_t index)
{
    static const char* const kNames[] = {"level", "hold", "gr", "vu"};
    return nameAt(kNames, index);
}

const char* valueTypeName(uint32_t index)
{
    static const char* const kNames[] = {"integer", "freq", "binary", "string"};
    return nameAt(kNames, index);
}

const char* uiName(uint32_t index)
{
    static const char* const kNames[] = {"any", "fader", "latchsw", "unlatchsw", "list", "knob"};
    return nameAt(kNames, index);
}

const char* attribName(uint32_t index)
{
    static const char* const kNames[] = {"rw", "r", "w"};
    return nameAt(kNames, index);
}

const char* sceneAttribName(uint32_t index)
{
    static const char* const kNames[] = {"empty", "user", "preinst", "reserve"};
    return nameAt(kNames, index);
}

} // namespace KOSC
