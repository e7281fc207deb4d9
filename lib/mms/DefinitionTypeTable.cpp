/*
 * Maps the type words of a definition document to type codes by a linear search through a constant
 * table.
 */
#include "mms/DefinitionTypeTable.h"

#include <cstring>

#include "mms/ParameterType.h"

namespace MMS {
namespace Definition {

namespace {

struct TypeEntry
{
    const char* text;
    uint32_t code;
};

// The rows for "float" and "double" give the same code, so the word can't be recovered from the
// code.
constexpr TypeEntry kTypes[] = {
    {"uint8_t", kTypeUInt8}, {"uint16_t", kTypeUInt16}, {"uint32_t", kTypeUInt32}, {"int8_t", kTypeInt8},
    {"int16_t", kTypeInt16}, {"int32_t", kTypeInt32},   {"string", kTypeString},   {"float", kTypeFloat},
    {"double", kTypeFloat},  {"bit", kTypeBit},
};

} // namespace

uint32_t typeCode(const char* text)
{
    if (text == nullptr)
        return 0;
    for (const TypeEntry& entry : kTypes) {
        if (std::strcmp(entry.text, text) == 0)
            return entry.code;
    }
    return 0;
}

} // namespace Definition
} // namespace MMS
