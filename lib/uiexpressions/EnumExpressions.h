#pragma once

#include "uiexpressions/EnumerateExpression.h"

namespace UIExpressions {

// The diagnostics enumerations that show an item's own text; they differ only in their items.

// "OFF", "ON".
class OnOffEnumExpression : public EnumerateExpression {
public:
    OnOffEnumExpression();
};

// Network link speed in Mbit/s: (none), "10" ... "100,000(100G)".
class LinkSpeedEnumExpression : public EnumerateExpression {
public:
    LinkSpeedEnumExpression();
};

// "none", "warning", "error", "fault".
class FaultStatusEnumExpression : public EnumerateExpression {
public:
    FaultStatusEnumExpression();
};

// Number of extensions, "0" to "16".
class ExtensionCountEnumExpression : public EnumerateExpression {
public:
    ExtensionCountEnumExpression();
};

// Word-clock lock of the digital I/O: "Unknown (No clock)" ... "Sync'ed".
class WCDIOSyncEnumExpression : public EnumerateExpression {
public:
    WCDIOSyncEnumExpression();
};

// Word-clock master lock: "Unlock", "Trying to lock", "Locked".
class WCMasterSyncEnumExpression : public EnumerateExpression {
public:
    WCMasterSyncEnumExpression();
};

} // namespace UIExpressions
