#pragma once

#include <string>

namespace ZEPHRA {

class ZephraGPIOCollection;

// The two-character board sheet version from the revision inputs (an input that cannot be read
// counts as off): "0" + 1 (input 35), 2 (36), 4 (37), then one hexadecimal digit of
// 1 (input 5), 2 (6), 4 (7), 8 (8).
std::string composeSheetVersion(ZephraGPIOCollection& ports);

} // namespace ZEPHRA
