#pragma once

#include "MMSFunc/mmsf_ProjectLocations.h"

#include <atomic>
#include <cstdint>
#include <functional>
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
    // Ends a load a crash cut short, before anything reads the banks: 1 when the state before it
    // was put back, 0 when there was none, else the failure. The base has nothing to end.
    virtual int32_t recoverInterrupted();

    // Run once a load's files are durable and before the load counts as done, so that what the
    // caller keeps of the model (its memory images) changes with the files; a failure undoes the
    // load. Null: nothing to run.
    void setCommitStep(std::function<int32_t()> step);

    // The project locations as they were when the current load began.
    ProjectLocations locationSnapshot() const;
    void setLocationSnapshot(const ProjectLocations& locations);

protected:
    // 0 without a step.
    int32_t runCommitStep() const;

private:
    mutable std::mutex m_snapshotLock;
    ProjectLocations m_snapshot;
    mutable std::mutex m_commitLock;
    std::function<int32_t()> m_commitStep;
};

// The process's one loader slot: 0x80000001 for a null loader or when one is registered
// already (the first stays); the loader is not owned and must live until process end.
int32_t setSelectedItemLoader(SelectedItemLoader* loader);
// The registered loader, or null.
SelectedItemLoader* getSelectedItemLoader();

} // namespace MMSFUNC
