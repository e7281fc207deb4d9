#pragma once

#include <cstdint>

namespace FSW {

// Every sync the layer makes (a file's flush, a replacing copy, a file
// system's sync) passes this gate first. Tests count syncs through it or make
// them fail; a gate answering anything but FSW_OK stops the sync with that code.
using SyncGate = int32_t (*)(void* context);

// A null gate lets syncs go straight to the disk.
void setSyncGate(SyncGate gate, void* context);

// FSW_OK, or the gate's code for a sync that must not be made.
int32_t passSyncGate();

// Every rename the layer makes passes this gate first, the same way: tests see the disk as it is
// before each one, or make it fail.
void setRenameGate(SyncGate gate, void* context);

// FSW_OK, or the gate's code for a rename that must not be made.
int32_t passRenameGate();

} // namespace FSW
