/*
 * Offers a fixed list with one storage root, built when the singleton is first asked for and only
 * copied out afterwards.
 */
#include "ZephraCoreServices/ZephraStorageMountChecker.h"

#include "ZephraCore/ZephraProductInfo.h"

#include <cstring>

namespace ZEPHRA {

bool ZephraStorageMountChecker::MountPoint::operator==(const MountPoint& other) const
{
    // Every field counts, so a caller can tell a listed mount point from one that differs in a
    // single flag.
    return device == other.device && second == other.second && folder == other.folder && fourth == other.fourth
        && std::memcmp(flags, other.flags, sizeof(flags)) == 0;
}

ZephraStorageMountChecker& ZephraStorageMountChecker::getInstance()
{
    static ZephraStorageMountChecker instance;
    return instance;
}

ZephraStorageMountChecker::ZephraStorageMountChecker()
{
    MountPoint root;
    root.device = "/dev/pc";
    // Read once: a storage path changed later does not reach the list.
    root.folder = ZephraProductInfo::getInstance().getStoragePath();
    root.flags[0] = 1;
    m_MountPoints.push_back(root);
}

int32_t ZephraStorageMountChecker::getMountPoints(std::vector<MountPoint>& points) const
{
    if (&points != &m_MountPoints)
        points = m_MountPoints;
    return 0;
}

int32_t ZephraStorageMountChecker::registerObserver(IZephraStorageMountCallback*)
{
    return 0;
}

} // namespace ZEPHRA
