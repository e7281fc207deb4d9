#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace FILECACHE {

// The one point at which an operation that wrote many files makes them
// durable together, instead of a sync for each file: once everything is
// written and before anything the user had is removed.
class DurablePoint {
public:
    // A file or folder the operation wrote into.
    void add(const std::string& path);
    // One file-system sync for each file system holding an added path; a path
    // that does not exist holds nothing written and is passed over. The first
    // failure is answered: the operation then has not succeeded.
    int32_t commit();

private:
    std::vector<std::string> m_paths;
};

} // namespace FILECACHE
