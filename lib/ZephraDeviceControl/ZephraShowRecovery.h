#pragma once

#include "MMSFunc/mmsf_LocationsSetAside.h"
#include "MMSFunc/mmsf_ProjectLocations.h"
#include "ZephraCoreServices/ZephraBankChange.h"

#include <cstdint>
#include <functional>
#include <string>

namespace ZEPHRA {

// The user-data folders a memory initialisation or a console's show replaces, set aside until
// the new files and memory images are on the disk, so that a crash comes back to the old state
// or the new one, whole. Targets other than "All" and "Current" replace no folder here. While it
// lives the banks are its own: bank changes of other threads are refused.
class ZephraMemoryFolders {
public:
    explicit ZephraMemoryFolders(const std::string& target,
        MMSFUNC::LocationsSetAside::Operation operation = MMSFUNC::LocationsSetAside::kInitialisation);

    // The folders of the target, from the product settings.
    static MMSFUNC::ProjectLocations foldersOf(const std::string& target);

    // 0, or the failure with nothing changed.
    int32_t setAside();
    // Once the new files and images are written: 0 when they are durable and the old folders
    // go; else the old folders come back, undo() brings the memories back from their images and
    // the failure is answered.
    int32_t commit(const std::function<int32_t()>& undo);
    // The same without the way back: on a failure nothing changed and the old folders stay aside.
    int32_t makeDurable();
    // Drops what the folders hold now and puts the old ones back.
    void putBack();

private:
    ZephraBankChange::Turn m_turn;
    MMSFUNC::ProjectLocations m_folders;
    MMSFUNC::LocationsSetAside m_kept;
};

// What a start found of a project load or memory initialisation that a crash cut short.
class ZephraShowRecovery {
public:
    enum Recovered : uint32_t { kNothing = 0, kLoadUndone = 1, kInitialisationUndone = 2, kSynchronisationUndone = 4 };

    // Puts back the state before such an operation or a bank change, and removes what cut-short
    // extractions left; runs before anything reads the memory images or the banks. The bits of
    // what came back.
    static uint32_t recoverAtStart();
    // The warning that tells the user once what came back, or null.
    static const char* warningFor(uint32_t recovered);
    // Set by a host that tells what came back in a box of its own (takeUntold) before the
    // device-control thread starts: the console's warning then stays away, so it is told once.
    static void setToldByHost(bool toldByHost);
    static bool isToldByHost();
    // What the last recoverAtStart brought back that the editor has not told in a box of its own
    // yet; told once: the bits are cleared.
    static uint32_t takeUntold();
    // The journal of the bank changes over the console's banks and the scene-list image; the
    // functions are the caller's.
    static ZephraBankChange::Setup bankChangeSetup(const std::string& listImage);
    // Tells the user that a console's show did not arrive whole and the editor's was kept, and
    // why when the cause is known.
    static int32_t tellSynchronisationUndone(const std::string& cause = std::string());
};

} // namespace ZEPHRA
