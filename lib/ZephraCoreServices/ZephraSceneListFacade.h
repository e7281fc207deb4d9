#pragma once

#include <cstdint>

namespace MMSFUNC {
class ILibraryListObserver;
}

namespace ZEPHRA {

class ZephraSceneList;

// The front door to the two process-wide scene banks, "BankA" and "BankB" (100 scenes each).
// Instances hold no state; "DeviceControl" initialises the banks when it starts and finalises
// them when it stops.
class ZephraSceneListFacade {
public:
    static constexpr int32_t kBankCount = 2;
    static constexpr uint32_t kBankCapacity = 100;

    virtual ~ZephraSceneListFacade() = default;

    // Each bank in root + "/" + its name (root null: "."); 0x80000000 when initialised already
    // or when any part fails (nothing is kept then).
    static int32_t initializeLists(const char* root, MMSFUNC::ILibraryListObserver* observer);
    static int32_t finalizeLists();

    // Null for an index outside the banks or before initialisation.
    ZephraSceneList* getSceneList(int32_t index) const;
    // Every bank re-reads its folder; 0x80000000 before initialisation.
    int32_t refreshAll() const;
};

} // namespace ZEPHRA
