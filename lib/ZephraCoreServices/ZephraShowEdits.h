#pragma once

namespace ZEPHRA {

// Whether the show in memory is still what was last loaded or saved: "DeviceControl" tells the
// first change after a load or save, and each load or save that made memory and file one again.
// The calls come from that thread; the console GUI system installs its operations while it lives.
struct ShowEditListener {
    void (*edited)() = nullptr;
    // The file the show now is, as the completion of its load or save names it; an empty name:
    // the show is again the one the window names, as it was then (a put-back).
    void (*settled)(const char* filePath) = nullptr;
};
void setShowEditListener(const ShowEditListener& listener);
void notifyShowEdited();
void notifyShowSettled(const char* filePath);

} // namespace ZEPHRA
