#pragma once

#include <QString>

#include <cstdint>

namespace ZEPHRA {

// What a save cut short by a crash left beside the project file it was writing (its hidden
// copies and temporaries) goes at the next start, before anything saves again. The number of
// entries removed, 0 without a file, or 0x80000000 when they could not all be removed.
int32_t removeLeftoversOfSave(const QString& projectFilePath);

} // namespace ZEPHRA
