#pragma once

namespace MMSFUNC {

struct ProductBindings;

// Puts the creators of the console's recall safe, focus recall, isolate, library recall filter and
// global paste implementations into the bindings.
void bindRecallImplementations(ProductBindings& bindings);

} // namespace MMSFUNC
