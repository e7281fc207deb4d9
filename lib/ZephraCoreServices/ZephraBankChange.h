#pragma once

#include "MMSFunc/mmsf_LoadJournal.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace ZEPHRA {

// Makes one change of the scene and library banks (a store, a paste of several items, a cut, a
// delete, an undo) one step on the disk together with the scene-list image that names the scene
// files. Before the change, every file of the banks is held (a hard link, else a copy) under a
// load journal with a copy of the image; when the change ends the image is written, everything
// is made durable and the journal goes. A crash before that point comes back, at the next start,
// to the banks and the image before the change; after it, to the changed ones.
//
// One object is one change; an object made while this thread already runs one joins it, and the
// outermost one ends it. Changes of several threads run one after the other, and take turns with
// the operations that own the banks and the images as a whole (see Turn).
class ZephraBankChange {
public:
    // The banks a change is about: a refusal names them.
    enum class Banks { kScenes, kLibraries };

    // Held by an operation that replaces, reads or writes the banks and the images as a whole (a
    // memory initialisation, a load, a save, a console's show kept aside): taken once a running
    // change has ended, and while it is held a change of another thread is refused with
    // "WMID_SCENEOPE_REFUSED" or "WMID_LIBRARYOPE_REFUSED". A change left by a failed undo is
    // settled first. Turns of one thread nest; they are ended on the thread that took them.
    class Turn {
    public:
        Turn();
        ~Turn();
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
    };

    // What the owner of the images installs; without it changes are not journalled.
    struct Setup {
        std::string heldFolder;
        std::vector<MMSFUNC::LoadJournal::Bank> banks;
        std::vector<std::string> images;
        // Copies a change may leave in the banks that no list names (undo copies): removed as
        // it ends.
        std::vector<std::string> leftovers;
        // Writes the images from the memories; 0, or the failure.
        std::function<int32_t()> writeImages;
        // After a change could not be ended and the disk went back: the memories and lists
        // follow the images again.
        std::function<void()> rereadImages;
    };

    static void install(Setup setup);
    // Waits for a running change to end.
    static void uninstall();
    // Ends a change a crash cut short (see MMSFUNC::LoadJournal::recover) and removes what an
    // ended one left in the held folder. 1 when the state before it came back.
    static int32_t recover(const std::string& heldFolder);

    // Keeps changes out while the caller writes or reads the images itself.
    static std::unique_lock<std::recursive_mutex> excludeChanges();
    // The operation as one change; refused (0x80000000, or the full disk's code) when the change
    // cannot be prepared, and with 0x80000001 while another operation's turn holds the banks.
    static int32_t run(Banks banks, const std::function<int32_t()>& operation);
    // A bank file the console link writes or deletes, as one change: it waits for a change of
    // another thread to end, so that change's undo never takes it away. While another thread's
    // turn holds the banks (a console's show arriving into folders set aside) it belongs to that
    // operation and runs without a journal of its own. The operation's result; when the change
    // could not be prepared or made durable (the operation undone), 0x80000000, or the full
    // disk's code.
    static int32_t runForLink(const std::function<int32_t()>& operation);

    explicit ZephraBankChange(Banks banks);
    // Ends the change when end() was not called.
    ~ZephraBankChange();
    ZephraBankChange(const ZephraBankChange&) = delete;
    ZephraBankChange& operator=(const ZephraBankChange&) = delete;

    // False when the change could not be prepared: nothing may change then.
    bool isReady() const { return m_refusal >= 0; }
    // Ends the change whatever the operation's result was (the memories hold what it did);
    // returns that result, or the failure to make it durable.
    int32_t end(int32_t result);

private:
    std::unique_lock<std::recursive_mutex> m_lock;
    // False when refused for a turn: it never counted as running.
    bool m_joined = false;
    bool m_outermost = false;
    // Why the change could not be prepared (a full disk is told apart), else 0.
    int32_t m_refusal = 0;
    bool m_ended = false;
};

} // namespace ZEPHRA
