#pragma once

#include "ZephraGUI/Setting/widget_SettingPatchScrollAreaCore.h"

#include <cstdint>

namespace ZEPHRA {

// The input sources of the mixer type in the order the patch grids show them (DANTE second on
// the type with Dante, last and disabled on the other); `count` receives their number.
const SettingPatchPlateItem* inputPatchSources(int32_t mixerType, int32_t& count);

// The kind of a patch grid's empty cell.
constexpr int32_t kSettingPatchEmptyKind = 255;

} // namespace ZEPHRA
