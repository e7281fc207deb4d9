#pragma once

#include "klib/KVariant.h"

#include <QFileInfo>
#include <QString>

#include <cstdint>

namespace ZEPHRA {

// One preset or scene file of a PC folder, opened anew for every read or write through the
// console's own item classes. Only an existing file of the item's suffix (any case) is opened.
namespace ManagerItemFile {

    enum class Kind { LibraryPreset, Scene };

    // "tz8p" or "tz8s".
    QString suffixOf(Kind kind);
    bool isItemFile(const QFileInfo& file, Kind kind);

    // The value at the path ("Info/Title", ...), empty when the file cannot be read or has none.
    KVariant readValue(const QFileInfo& file, Kind kind, const char* path);
    // The file's time stamp as "MM/dd/yyyy HH:mm:ss", empty when it has none.
    QString readTimeStamp(const QFileInfo& file, Kind kind);
    // Scene only: 2 when protected, 1 when not; empty when the file cannot be read.
    KVariant readSceneProtect(const QFileInfo& file);
    // Writes the value and saves the file. True only when opening, writing and saving succeed.
    bool writeValue(const QFileInfo& file, Kind kind, const char* path, const KVariant& value);

    // A text value as a UTF-8 string of at most the KVariant limit.
    KVariant textValue(const QString& text);

} // namespace ManagerItemFile

} // namespace ZEPHRA
