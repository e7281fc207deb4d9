#pragma once

#include <cstdint>

namespace MMSFUNC {

struct ProductBindings;

// The console's storage bindings of the project files and the file list (installed by
// bindConsoleStorage). They run on whatever thread uses those.

// Registers the seven project locations from the product settings' user-data folders (the
// first registration of a name wins, so later changes of the folders move nothing); 0.
int32_t registerProjectLocations();
// Asks "DeviceControl" to flush the storage ("FlushStorage", a user message). From another
// thread the send waits while the receiver's ring is full; on "DeviceControl" itself it is
// posted without waiting, which would only wait for the thread's own ring. The send's result.
int32_t requestFlushStorage();

// Puts the storage bindings into the bindings, selectedItemLoaderInstance (the process's one
// SelectedItemLoaderForPZ) among them.
void bindStorageFunctions(ProductBindings& bindings);

} // namespace MMSFUNC
