#pragma once

#include <QString>

#include <cstdint>

namespace ZEPHRA {

// Takes a console item whose file was moved out of its bank away through the bank's own list
// (the item or scene slot holding that file), never by deleting the file behind the list. kind
// is that of the manager's drag data (2 library presets, 3 scenes). 0; 0x80000000 when no bank
// list holds the file, the item is protected or the list refuses.
int32_t removeConsoleSource(int kind, const QString& filePath);

// The path names a file of one of the console's banks of that kind (2 library, 3 scenes), so a
// cut of it goes through removeConsoleSource rather than the file system.
bool isConsoleBankFile(int kind, const QString& filePath);

} // namespace ZEPHRA
