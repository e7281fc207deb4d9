#pragma once

#include <QMetaType>

#include <cstdint>

namespace MMSFUNC {

// The estimate of a project load that would overflow the library banks: the number of presets
// library banks A and B would hold afterwards. Counts are never negative.
struct LoadPreCheckResult {
    static constexpr const char* kMetaTypeName = "MMSFUNC::LoadPreCheckResult";

    uint32_t libraryA = 0;
    uint32_t libraryB = 0;

    // Registers the Qt meta-type under kMetaTypeName (once; later calls only answer the id).
    static int registerMetaType();
};

// Tells the user that a load was refused by its estimate. The console GUI system installs its
// own, which posts the estimate to the GUI thread; until then (and after null) the refusal is
// only logged. Safe from any thread.
using LoadPreCheckNotifier = void (*)(const LoadPreCheckResult& estimate);
void setLoadPreCheckNotifier(LoadPreCheckNotifier notifier);
void notifyLoadPreCheck(const LoadPreCheckResult& estimate);

} // namespace MMSFUNC

Q_DECLARE_METATYPE(MMSFUNC::LoadPreCheckResult)
