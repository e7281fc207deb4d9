#pragma once

#include <cstdint>

class KVariant;

// Posting a warning by key from any thread, through the process-wide
// WMSG::WarningManager; each answers the manager's result (0 or 0x80000000).

int32_t showWarning(const char* key);
// `argument` (may be null) fills "%1".
int32_t showWarningWithArgs(const char* key, const KVariant* argument);
// The values fill "%1", "%2" and "%3" in this order; null ones are skipped.
int32_t showWarningWithValues(const char* key, const KVariant* first, const KVariant* second, const KVariant* third);
// `text` is shown in place of the warning's own message.
int32_t showWarningWithText(const char* key, const char* text);
