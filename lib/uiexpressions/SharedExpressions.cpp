/*
 * Keeps one instance of each diagnostic expression and of each constant for the diagnostics item
 * table, and lends them out by reference. The objects are namespace-scope variables of one file,
 * so the language constructs them from top to bottom and destroys them in reverse order. The
 * accessors return a reference without creating anything on demand, so a call from another file's
 * static initialiser may come before the object is built.
 */
#include "uiexpressions/SharedExpressions.h"

#include "klib/KVariant.h"
#include "uiexpressions/DanteClockMuteEnumExpression.h"
#include "uiexpressions/DanteClockSyncEnumExpression.h"
#include "uiexpressions/DefaultExpression.h"
#include "uiexpressions/EnumExpressions.h"

#include <cstdint>

namespace UIExpressions {

namespace {

    // Goes with each text constant below as its second argument; the longest of them,
    // "19580101T000000", has 15 characters.
    constexpr uint32_t kTextLimit = 32;

    // Made during static initialisation, so they exist before main.
    DefaultExpression g_defaultExpression;
    OnOffEnumExpression g_onOff;
    LinkSpeedEnumExpression g_linkSpeed;
    FaultStatusEnumExpression g_faultStatus;
    DanteClockSyncEnumExpression g_danteClockSync;
    DanteClockMuteEnumExpression g_danteClockMute;
    ExtensionCountEnumExpression g_extensionCount;
    WCDIOSyncEnumExpression g_wcDioSync;
    WCMasterSyncEnumExpression g_wcMasterSync;

    const KVariant g_zero { int32_t { 0 } };
    const KVariant g_minusOne { int32_t { -1 } };
    const KVariant g_three { int32_t { 3 } };
    const KVariant g_value2500 { int32_t { 2500 } };
    const KVariant g_minus6000 { int32_t { -6000 } };
    const KVariant g_value96000 { int32_t { 96000 } };
    const KVariant g_emptyText { "", kTextLimit };
    const KVariant g_textZero { "0", kTextLimit };
    const KVariant g_textNormal { "normal", kTextLimit };
    const KVariant g_textKorvan { "Korvan", kTextLimit };
    const KVariant g_textTZ8 { "TZ8", kTextLimit };
    const KVariant g_textFirstDate { "19580101T000000", kTextLimit };

    // The members are references of one type filled by position, so a swapped pair would still
    // compile and hand out the wrong constant. Keep this list in the field order of
    // DiagnosticItemValues.
    const DiagnosticItemValues g_values { g_zero, g_minusOne, g_three, g_value2500, g_minus6000, g_value96000,
        g_emptyText, g_textZero, g_textNormal, g_textKorvan, g_textTZ8, g_textFirstDate };

} // namespace

DefaultExpression& sharedDefaultExpression()
{
    return g_defaultExpression;
}

OnOffEnumExpression& sharedOnOffEnumExpression()
{
    return g_onOff;
}

LinkSpeedEnumExpression& sharedLinkSpeedEnumExpression()
{
    return g_linkSpeed;
}

FaultStatusEnumExpression& sharedFaultStatusEnumExpression()
{
    return g_faultStatus;
}

DanteClockSyncEnumExpression& sharedDanteClockSyncEnumExpression()
{
    return g_danteClockSync;
}

DanteClockMuteEnumExpression& sharedDanteClockMuteEnumExpression()
{
    return g_danteClockMute;
}

ExtensionCountEnumExpression& sharedExtensionCountEnumExpression()
{
    return g_extensionCount;
}

WCDIOSyncEnumExpression& sharedWCDIOSyncEnumExpression()
{
    return g_wcDioSync;
}

WCMasterSyncEnumExpression& sharedWCMasterSyncEnumExpression()
{
    return g_wcMasterSync;
}

const DiagnosticItemValues& diagnosticItemValues()
{
    return g_values;
}

} // namespace UIExpressions
