#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace ZEPHRA {

// One version of a project file on disk: its size, its last write and the id every save writes
// into the file anew. Two stamps of one path differ when the file was written in between.
struct ProjectFileStamp {
    qint64 size = -1;
    qint64 modifiedMs = 0;
    QByteArray fileId;

    // The file as it is now; invalid when it does not exist.
    static ProjectFileStamp of(const QString& path);
    bool isValid() const { return size >= 0; }
    bool operator==(const ProjectFileStamp& other) const
    {
        return size == other.size && modifiedMs == other.modifiedMs && fileId == other.fileId;
    }
    bool operator!=(const ProjectFileStamp& other) const { return !(*this == other); }

    // "<size>;<ms>;<hex id>" for the settings file; an unreadable text gives an invalid stamp.
    QString toText() const;
    static ProjectFileStamp fromText(const QString& text);
};

} // namespace ZEPHRA
