#pragma once

#include "MMSFunc/mmsf_ProjectLocations.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

namespace FILECACHE {
class FileAccessor;
class IMBDFObserver;
class MBDF;
}

namespace MMSFUNC {

class LoadItemSelector;

// Loads the chosen parts of an open project instead of extracting it whole. ProjectFile hands a
// project to the registered loader when a load carries a selector: it first copies its location
// table into the loader's snapshot, then asks preCheck and, when that agrees, load. The base
// loads nothing: load answers 0, temporaryDirectory 0x80000000, preCheck true.
class SelectedItemLoader {
public:
    SelectedItemLoader();
    virtual ~SelectedItemLoader();
    SelectedItemLoader(const SelectedItemLoader&) = delete;
    SelectedItemLoader& operator=(const SelectedItemLoader&) = delete;

    // openedProject is open read-only on projectPath; project holds its block headers with the
    // data unloaded. A non-zero abort byte asks to stop.
    virtual int32_t load(const char* projectPath, FILECACHE::FileAccessor& openedProject, FILECACHE::MBDF& project,
        const std::atomic<uint8_t>* abortFlag, FILECACHE::IMBDFObserver* observer, LoadItemSelector* selector,
        uint8_t writeOrigin);
    virtual int32_t temporaryDirectory(std::string& folder);
    // False refuses the load before anything changed.
    virtual bool preCheck(FILECACHE::MBDF& project, FILECACHE::IMBDFObserver* observer, LoadItemSelector* selector,
        const std::atomic<uint8_t>* abortFlag);

    // The project locations as they were when the current load began.
    ProjectLocations locationSnapshot() const;
    void setLocationSnapshot(const ProjectLocations& locations);

private:
    mutable std::mutex m_snapshotLock;
    ProjectLocations m_snapshot;
};

// The process's one loader slot: 0x80000001 for a null loader or when one is registered
// already (the first stays); the loader is not owned and must live until process end.
int32_t setSelectedItemLoader(SelectedItemLoader* loader);
// The registered loader, or null.
SelectedItemLoader* getSelectedItemLoader();

} // namespace MMSFUNC
