#pragma once

#include "TestRecPlay/MMSEvent.h"

#include <QDateTime>
#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>

class QIODevice;

namespace UI {

// The three files of one recording, side by side in one folder: the contents file (".cnt")
// names the snapshot (".tz8s") and the event file (".csv"). Text lines end in CR LF; text is
// UTF-8. Everything read is bounded: a file is untrusted input.
namespace RecordingFiles {

constexpr int32_t kFailed = static_cast<int32_t>(0x80000000);
// Longest line read from a contents file; a longer one names no file.
constexpr int kMaxNameLineLength = 4096;
// Longest event line read; a longer one is skipped.
constexpr int kMaxEventLineLength = 64 * 1024;
// Most events read from one event file; the rest of the file is left unread.
constexpr int kMaxEvents = 1000000;

struct ContentsNames {
    QString snapshotPath; // empty: no snapshot
    QString eventPath;    // empty: no event file
};

// Stores the current state into the given snapshot path; its result is not needed.
using SnapshotStore = std::function<void(const QString& snapshotPath)>;

// "yyyyMMddhhmmss.cnt" of the local time.
QString newRecordingFileName(const QDateTime& localTime);

// Creates contentsPath (base name up to the last dot), its snapshot through storeSnapshot and an
// empty event file. 0; or 0x80000000 with failedPath naming the file that could not be written
// (the contents file when nothing was made, else the event file: the contents file stays).
int32_t createContentsFile(const QString& contentsPath, const SnapshotStore& storeSnapshot,
    QString* failedPath);

// The two names of a contents file, each a plain name in the contents file's folder (folders
// and absolute paths inside the file are dropped, so nothing outside that folder is named).
// An unreadable file, an empty or overlong line names nothing.
ContentsNames readContentsFile(const QString& contentsPath);
ContentsNames readContentsNames(QIODevice* device, const QString& folder);

// The parsable lines of an event file in order; an unreadable file gives none.
QVector<MMSEvent> readEventFile(const QString& eventPath);
QVector<MMSEvent> readEvents(QIODevice* device);

// Replaces the event file, which must exist and be writable, with one line per event that has a
// line form (the others are left out with an "[E] " report). 0x80000000 with no events, a missing
// or read-only file or a failed write; the previous file then stays.
int32_t writeEventFile(const QString& eventPath, const QVector<MMSEvent>& events);

} // namespace RecordingFiles
} // namespace UI
