#pragma once

#include <cstdint>
#include <poll.h>
#include <vector>

namespace ComControl {

class DirectorySynchronizer;

// Ticks a unit's directory synchronisers with one poll over all their folder watches: each reads
// its watch only when the poll found changes waiting (or its watch holds some already), not on
// every tick.
class FolderChangePoll {
public:
    void tick(DirectorySynchronizer* synchronizers, uint32_t count, uint32_t elapsedMs);

private:
    std::vector<pollfd> m_watches;
};

} // namespace ComControl
