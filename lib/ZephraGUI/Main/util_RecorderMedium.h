#pragma once

namespace ZEPHRA {

// Whether the recorder's file list has a usable medium to show in the tool bar. The recorder file
// list does not exist yet: until it does this answers false, so the recorder indicator stays dark.
bool recorderListHasUsableMedium();

} // namespace ZEPHRA
