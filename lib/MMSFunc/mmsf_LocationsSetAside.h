#pragma once

#include "MMSFunc/mmsf_ProjectLocations.h"

#include <cstdint>
#include <string>
#include <vector>

namespace MMSFUNC {

// The project location folders, each moved whole to a hidden sibling (".<name>.aside.kept") while
// a whole project is extracted into fresh empty ones, so that a failed or aborted extraction can
// put them back. A marker file beside the first (".<name>.aside.loading") says a load is under
// way: after a crash, recover() puts the kept folders back while it is there, and removes them
// once it is gone; the marker's removal, made durable, is the point at which the new files win.
// Unless discarded, the kept folders are put back when the object goes. A memory initialisation
// and a console's replacing of the show set their folders aside the same way, each under a
// marker of its own.
class LocationsSetAside {
public:
    enum Operation : uint32_t { kLoad = 1, kInitialisation = 2, kSynchronisation = 4 };

    explicit LocationsSetAside(Operation operation = kLoad);
    ~LocationsSetAside();
    LocationsSetAside(const LocationsSetAside&) = delete;
    LocationsSetAside& operator=(const LocationsSetAside&) = delete;

    // Ends what an earlier load left: its kept folders go back while its marker is there,
    // else they and the folders of finished loads are removed in the background. Whatever
    // cannot be put back stays for the next time. The Operation bits of what was put back.
    static uint32_t recover(const ProjectLocations& locations);

    // Moves every existing location folder aside and makes an empty one in its place. 0, or
    // 0x80000000 with everything already put back.
    int32_t setAside(const ProjectLocations& locations);
    // Removes what the folders hold now and puts the kept ones back.
    void restore();
    // Called once the new files are durable: the marker goes, durably, and the kept folders are
    // removed in the background. 0, or the failure (nothing removed; restore() still works).
    int32_t discard();

private:
    struct Folder {
        std::string location; // the folder itself, also when the location names a link to it
        std::string kept; // empty when nothing was set aside
    };

    static bool putBack(const Folder& folder);

    std::vector<Folder> m_folders;
    Operation m_operation;
    std::string m_marker;
    bool m_open = false;
};

} // namespace MMSFUNC
