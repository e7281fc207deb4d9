/*
 * Turns type codes and variant values into display texts. The hexadecimal form is made from a
 * decimal text, with the type code setting the number of digits.
 */
#include "MMSExplorer/ExplorerTypes.h"

#include "klib/KVariant.h"

namespace UI {

QString explorerTypeName(uint32_t code)
{
    switch (code) {
    case ExplorerType::kInt8: return QStringLiteral("Signed BYTE");
    case ExplorerType::kInt16: return QStringLiteral("Signed Short");
    case ExplorerType::kInt32: return QStringLiteral("Signed Long");
    case ExplorerType::kUInt8: return QStringLiteral("Unsigned BYTE");
    case ExplorerType::kUInt16: return QStringLiteral("Unsigned Short");
    case ExplorerType::kUInt32: return QStringLiteral("Unsigned Long");
    case ExplorerType::kString: return QStringLiteral("String");
    case ExplorerType::kFloat: return QStringLiteral("float");
    default: return QString();
    }
}

QString explorerValueText(const KVariant& value)
{
    switch (value.getType()) {
    case KVariant::TypeInt32: return QString::number(value.getInteger());
    // The cast shows the bits as unsigned, so those of -1 appear as 4294967295.
    case KVariant::TypeUInt32: return QString::number(static_cast<uint32_t>(value.getInteger()));
    case KVariant::TypeString: return QString::fromUtf8(value.getString());
    case KVariant::TypeFloat: return QString::number(static_cast<double>(value.toFloat()), 'g', 6);
    default: return QString();
    }
}

QString explorerHexText(const QString& decimalText, uint32_t code)
{
    bool ok = false;
    // Parsed with 64 bits so that both -1 and 4294967295 fit; the cast turns either into
    // 0xFFFFFFFF.
    const uint32_t bits = static_cast<uint32_t>(decimalText.toLongLong(&ok));
    if (!ok)
        return decimalText;
    int digits = 0;
    switch (code) {
    case ExplorerType::kInt8:
    case ExplorerType::kUInt8: digits = 2; break;
    case ExplorerType::kInt16:
    case ExplorerType::kUInt16: digits = 4; break;
    case ExplorerType::kInt32:
    case ExplorerType::kUInt32: digits = 8; break;
    default: return decimalText;
    }
    // Eight digits need their own case, since shifting a 32-bit value by 32 is undefined. Two
    // digits give (1 << 8) - 1 = 0xFF, so -2 becomes 0xFE.
    const uint32_t mask = digits == 8 ? 0xFFFFFFFFu : (1u << (digits * 4)) - 1;
    // Only the digits are put in upper case; the prefix keeps its small x.
    return QStringLiteral("0x") + QStringLiteral("%1").arg(bits & mask, digits, 16, QLatin1Char('0')).toUpper();
}

} // namespace UI
