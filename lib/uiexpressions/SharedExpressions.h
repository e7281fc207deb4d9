#pragma once

class KVariant;

namespace UIExpressions {

class DanteClockMuteEnumExpression;
class DanteClockSyncEnumExpression;
class DefaultExpression;
class ExtensionCountEnumExpression;
class FaultStatusEnumExpression;
class LinkSpeedEnumExpression;
class OnOffEnumExpression;
class WCDIOSyncEnumExpression;
class WCMasterSyncEnumExpression;

// The nine process-wide diagnostic expressions, made before main runs and destroyed at exit.
// They have no owner and no model items, and never destroy themselves.
DefaultExpression& sharedDefaultExpression();
OnOffEnumExpression& sharedOnOffEnumExpression();
LinkSpeedEnumExpression& sharedLinkSpeedEnumExpression();
FaultStatusEnumExpression& sharedFaultStatusEnumExpression();
DanteClockSyncEnumExpression& sharedDanteClockSyncEnumExpression();
DanteClockMuteEnumExpression& sharedDanteClockMuteEnumExpression();
ExtensionCountEnumExpression& sharedExtensionCountEnumExpression();
WCDIOSyncEnumExpression& sharedWCDIOSyncEnumExpression();
WCMasterSyncEnumExpression& sharedWCMasterSyncEnumExpression();

// The constant values the diagnostics item table gives its items; never changed.
struct DiagnosticItemValues {
    const KVariant& zero;
    const KVariant& minusOne;
    const KVariant& three;
    const KVariant& value2500;
    const KVariant& minus6000;
    const KVariant& value96000;
    const KVariant& emptyText;
    const KVariant& textZero; // "0"
    const KVariant& textNormal; // "normal"
    const KVariant& textKorvan; // "Korvan"
    const KVariant& textTZ8; // "TZ8"
    const KVariant& textFirstDate; // "19580101T000000"
};
const DiagnosticItemValues& diagnosticItemValues();

} // namespace UIExpressions
