/*
 * Each constructor only hands its own descriptor to EnumerateExpression, which does the look-ups
 * and conversions. The base keeps a reference rather than a copy, so a descriptor must outlive its
 * expression, as these namespace-scope objects do.
 */
#include "uiexpressions/EnumExpressions.h"

#include "uiexpressions/EnumTables.h"

namespace UIExpressions {

OnOffEnumExpression::OnOffEnumExpression()
    : EnumerateExpression(kOnOffEnum)
{
}

LinkSpeedEnumExpression::LinkSpeedEnumExpression()
    : EnumerateExpression(kLinkSpeedEnum)
{
}

FaultStatusEnumExpression::FaultStatusEnumExpression()
    : EnumerateExpression(kFaultStatusEnum)
{
}

ExtensionCountEnumExpression::ExtensionCountEnumExpression()
    : EnumerateExpression(kExtensionCountEnum)
{
}

WCDIOSyncEnumExpression::WCDIOSyncEnumExpression()
    : EnumerateExpression(kWCDIOSyncEnum)
{
}

WCMasterSyncEnumExpression::WCMasterSyncEnumExpression()
    : EnumerateExpression(kWCMasterSyncEnum)
{
}

} // namespace UIExpressions
