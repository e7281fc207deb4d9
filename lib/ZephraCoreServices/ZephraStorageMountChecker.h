#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ZEPHRA {

class IZephraStorageMountCallback;

// The storage media the views offer. The editor has exactly one root, the storage folder of the
// product settings, which never goes away: no mount change is ever reported.
class ZephraStorageMountChecker {
public:
    struct MountPoint {
        std::string device; // "/dev/pc"
        std::string second;
        std::string folder; // the storage folder; the label and disk-information scripts get it
        std::string fourth; // the format script's first argument
        uint8_t flags[5] = {};

        bool operator==(const MountPoint& other) const;
    };

    static ZephraStorageMountChecker& getInstance();

    // Copies the mount points into the caller's list; 0.
    int32_t getMountPoints(std::vector<MountPoint>& points) const;
    // The editor's roots never change: the observer is not kept. 0.
    int32_t registerObserver(IZephraStorageMountCallback* observer);

private:
    ZephraStorageMountChecker();

    std::vector<MountPoint> m_MountPoints;
};

} // namespace ZEPHRA
