#pragma once

#include <QString>

#include <cstdint>

class KVariant;

namespace UI {

constexpr int32_t kExplorerFailed = static_cast<int32_t>(0x80000000u);

// Type codes of IExplorerModelData::getType: one bit per parameter type.
namespace ExplorerType {
constexpr uint32_t kOther = 0; // a parameter of another type (bits)
constexpr uint32_t kInt8 = 1;
constexpr uint32_t kInt16 = 2;
constexpr uint32_t kInt32 = 4;
constexpr uint32_t kUInt8 = 8;
constexpr uint32_t kUInt16 = 16;
constexpr uint32_t kUInt32 = 32;
constexpr uint32_t kString = 64;
constexpr uint32_t kFloat = 128;
constexpr uint32_t kNone = 256; // a collection, a failed query or nothing bound
constexpr uint32_t kIntegerMask = 0x3F;
constexpr uint32_t kSignedMask = 0x07;
constexpr uint32_t kUnsignedMask = 0x38;
constexpr uint32_t kTextOrFloatMask = 0xC0;

inline bool isInteger(uint32_t code)
{
    return code != kNone && (code & kIntegerMask) != 0;
}
} // namespace ExplorerType

// "Signed BYTE" ... "float"; empty for 0, 256 and unknown codes.
QString explorerTypeName(uint32_t code);
// Integers in decimal, a text as itself, a float in 'g' with 6 digits; other values empty.
QString explorerValueText(const KVariant& value);
// The hexadecimal form of a decimal value text for an integer type ("-1" as signed 8-bit gives
// "0xFF"); other types keep the text.
QString explorerHexText(const QString& decimalText, uint32_t code);

} // namespace UI
