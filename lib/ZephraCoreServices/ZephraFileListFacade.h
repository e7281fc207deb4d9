#pragma once

#include <atomic>
#include <cstdint>

namespace MMSFUNC {
class ExclusiveFileList;
class ILibraryListObserver;
class LoadItemSelector;
}

namespace ZEPHRA {

// The front door to the process-wide list of project files and to the project commands that
// "DeviceControl" carries out (change folder, load, save). Instances hold no state; "DeviceControl"
// initialises the list when it starts and finalises it when it stops.
class ZephraFileListFacade {
public:
    static constexpr uint32_t kFileLimit = 500;

    virtual ~ZephraFileListFacade() = default;

    // The list "FileList" in the root (null: "."), at most 500 files; 0x80000000 when initialised
    // already or when any part fails (nothing is kept then).
    static int32_t initializeFileList(const char* root, MMSFUNC::ILibraryListObserver* observer);
    static int32_t finalizeFileList();

    // Null before initialisation.
    MMSFUNC::ExclusiveFileList* getFileList() const;
    // The list re-reads its folder; 0x80000000 before initialisation.
    int32_t refresh() const;
    // Asks a running load or save to stop; the next request clears it. 0.
    int32_t requestAbort() const;
    // Polled by "DeviceControl" while it loads or saves.
    const std::atomic<uint8_t>* getAbortFlag() const;

    // Each posts its command to "DeviceControl" and answers the send result.
    int32_t changeDirectory(const char* folder) const;
    // Needs the file-load right 21: otherwise "WMID_PERMISSION_DENIED" and 0x80000000, nothing is
    // posted and the abort flag is left. "Path" only for a folder, the selector's parameters only
    // with a selector.
    int32_t loadProject(const char* folder, const char* fileName, const MMSFUNC::LoadItemSelector* selector) const;
    int32_t saveProject(const char* folder, const char* nameWithoutExtension, const char* comment,
        const char* oldFileName) const;
};

} // namespace ZEPHRA
