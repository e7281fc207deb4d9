#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace MMSFUNC {

// Makes a load that replaces files inside folders one operation on the disk. Before anything
// changes, open() writes a journal into the held folder, durably: what each bank folder held,
// which prefix its held files carry, and a copy of each image file the load's caller rewrites.
// While the journal is there, rollBack() (or recover() after a crash) takes out every file the
// load added, moves the held files back and puts the images back: the state before the load,
// whole. commit() removes the journal durably, the point at which the new state wins.
class LoadJournal {
public:
    // A bank folder whose files the load may hold as "<heldFolder>/<prefix>-<name>".
    struct Bank {
        std::string prefix;
        std::string folder;
    };

    explicit LoadJournal(std::string heldFolder);

    // The held folder must exist and hold no journal. 0, or the failure with nothing changed.
    int32_t open(const std::vector<Bank>& banks, const std::vector<std::string>& images);
    // The held file of a bank file.
    std::string heldPathOf(const std::string& prefix, const std::string& name) const;
    // 0 once the journal's removal is on the disk; the failure leaves it (rollBack() still works).
    int32_t commit();
    // Puts the state before the load back; 0, or the failure with the journal kept for the next try.
    int32_t rollBack();

    // Ends a load a crash cut short: 1 when its state before was put back, 0 when there was none
    // (a journal cut short while it was written held nothing yet and goes), a failure when
    // something could not go back (the journal stays for the next time). A journal whose folders
    // are no longer the ones at their paths (another set moved or made there since) is reported
    // and kept aside whole, never undone there: 0.
    static int32_t recover(const std::string& heldFolder);
    // True while a journal waits in the held folder.
    static bool isOpen(const std::string& heldFolder);
    // Moves the held folder, journal and held files, to "<heldFolder>.keptAside" (replacing one
    // kept before) and leaves it empty, durably: what it holds is never rolled back. 0, or the
    // failure with it in place.
    static int32_t keepAside(const std::string& heldFolder);

private:
    std::string m_heldFolder;
};

} // namespace MMSFUNC
