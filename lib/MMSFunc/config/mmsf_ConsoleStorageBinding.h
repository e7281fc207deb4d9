#pragma once

namespace MMSFUNC {

// Installs the console's implementations behind the storage library's product bindings: the
// model-access bindings, the creators of the front ends' implementations (user levels and the
// user-level filter included) and the storage bindings of the project files. Also routes the
// GUI model data's refused writes to the console's reporter and registers the console's load
// item selector and load estimate as Qt meta-types. Called once at start-up, before any storage
// front end is initialised.
void bindConsoleStorage();

} // namespace MMSFUNC
