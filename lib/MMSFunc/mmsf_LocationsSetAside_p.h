#pragma once

#include "MMSFunc/mmsf_ProjectLocations.h"

#include <cstdint>
#include <string>
#include <vector>

namespace MMSFUNC {

// The entries of the project location folders, moved into hidden sibling folders while a whole
// project is extracted, so that an aborted or failed extraction can put them back. Unless
// discarded, they are put back when the object goes.
class LocationsSetAside {
public:
    LocationsSetAside() = default;
    ~LocationsSetAside();
    LocationsSetAside(const LocationsSetAside&) = delete;
    LocationsSetAside& operator=(const LocationsSetAside&) = delete;

    // Empties every existing location folder; a missing one holds nothing to keep. 0, or
    // 0x80000000 with everything already put back when an entry could not be listed or moved.
    int32_t setAside(const ProjectLocations& locations);
    // Removes what the folders hold now and moves the kept entries back.
    void restore();
    // Deletes the kept entries.
    void discard();

private:
    struct Folder {
        std::string location;
        std::string aside;
        std::vector<std::string> names;
    };

    static std::string asideFolderFor(const std::string& location);

    std::vector<Folder> m_folders;
    bool m_open = false;
};

} // namespace MMSFUNC
