#pragma once

namespace MMSFUNC {

// Installs the console's implementations behind the storage library's product bindings: the
// model-access bindings and the creators of the front ends' implementations. Also routes the
// GUI model data's refused writes to the console's reporter and registers the console's load
// item selector as a Qt meta-type. Called once at start-up, before any storage front end is
// initialised.
void bindConsoleStorage();

} // namespace MMSFUNC
