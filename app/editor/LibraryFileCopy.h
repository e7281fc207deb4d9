#pragma once

#include <QString>

#include <cstdint>

namespace ZEPHRA {

// Copies a library preset file that came from outside the editor. Only a regular file of at most
// kMaxLibraryFileBytes is copied; an existing destination is never replaced. The copy gets the
// permissions of a file the editor wrote itself, not the source's (which may be world-writable).
// 0, or 0x80000000 with nothing left at the destination.
namespace LibraryFileCopy {

    // Far above any library preset: a larger file is refused before anything is written.
    constexpr qint64 kMaxLibraryFileBytes = 16 * 1024 * 1024;

    int32_t copy(const QString& sourcePath, const QString& destinationPath);

} // namespace LibraryFileCopy

} // namespace ZEPHRA
