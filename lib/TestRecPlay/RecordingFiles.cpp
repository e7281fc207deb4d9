/*
 * Creates, reads and writes the three files of a recording. Reading goes through readBoundedLine,
 * which limits the memory used per line; names also pass resolveInFolder, which keeps them inside
 * the contents file's folder. createContentsFile makes the set and leaves the event file empty;
 * writeEventFile later fills it and refuses if it is missing, so the two must run in this order.
 * Failed reads give empty results, failed writes give kFailed.
 */
#include "TestRecPlay/RecordingFiles.h"

#include "klib/Report.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace UI {
namespace RecordingFiles {

namespace {

const QLatin1String kLineEnd("\r\n");
const QLatin1String kSnapshotSuffix(".tz8s");
const QLatin1String kEventSuffix(".csv");

// One line without its CR LF. False at the end of the device. A line longer than maxLength is
// consumed whole but reported through tooLong, with no bytes kept beyond the limit.
bool readBoundedLine(QIODevice* device, int maxLength, QByteArray* line, bool* tooLong)
{
    line->clear();
    *tooLong = false;
    if (device->atEnd())
        return false;
    char chunk[4096];
    for (;;) {
        // readLine keeps room for a closing zero, so it returns at most 4095 bytes, and a longer
        // line takes several passes until its line feed or the end of the device.
        const qint64 got = device->readLine(chunk, sizeof(chunk));
        if (got <= 0)
            break;
        const bool ended = chunk[got - 1] == '\n';
        if (!*tooLong) {
            // The 2 is for CR LF. With a limit of 4096, 4096 bytes and CR LF make 4098 and fit;
            // one byte more sets tooLong, and the loop goes on just to eat the rest of the line.
            if (line->size() + got > maxLength + 2)
                *tooLong = true;
            else
                line->append(chunk, static_cast<int>(got));
        }
        if (ended)
            break;
    }
    if (*tooLong)
        line->clear();
    if (line->endsWith('\n'))
        line->chop(1);
    if (line->endsWith('\r'))
        line->chop(1);
    return true;
}

// A name from a contents file as a path inside folder, or empty when it names nothing there.
QString resolveInFolder(const QByteArray& nameLine, const QString& folder)
{
    QString name = QString::fromUtf8(nameLine);
    // Both separators count, whatever the platform: "C:\old\mix.csv" has its last one at 6 and
    // becomes "mix.csv". Without one, -1 + 1 keeps the whole name.
    const int lastSeparator = qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    name = name.mid(lastSeparator + 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    // Joined by hand: QDir::filePath takes a name starting with ':' for a resource path.
    return folder + QLatin1Char('/') + name;
}

QString nameLine(QIODevice* device, const QString& folder)
{
    QByteArray line;
    bool tooLong = false;
    // An overlong line is already consumed here, so an unusable first name does not shift the
    // second.
    if (!readBoundedLine(device, kMaxNameLineLength, &line, &tooLong) || tooLong)
        return QString();
    return resolveInFolder(line, folder);
}

bool writeText(QIODevice* device, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return device->write(bytes) == bytes.size();
}

} // namespace

QString newRecordingFileName(const QDateTime& localTime)
{
    return localTime.toString(QStringLiteral("yyyyMMddhhmmss")) + QLatin1String(".cnt");
}

int32_t createContentsFile(const QString& contentsPath, const SnapshotStore& storeSnapshot,
    QString* failedPath)
{
    const QFileInfo info(contentsPath);
    // Up to the last dot: "mix.take2.cnt" must not take over the files of "mix.cnt".
    const QString fileName = info.fileName();
    // Gives "mix.take2" for "mix.take2.cnt", with the dot at 9; a name without a dot is used
    // whole.
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString baseName = dot < 0 ? fileName : fileName.left(dot);
    const QDir folder = info.absoluteDir();
    const QString snapshotName = baseName + kSnapshotSuffix;
    const QString eventName = baseName + kEventSuffix;

    QFile contents(contentsPath);
    if (!contents.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || !writeText(&contents, snapshotName + kLineEnd)) {
        *failedPath = contentsPath;
        return kFailed;
    }
    // Runs after the contents file could be opened and written, so a bad folder fails before a
    // snapshot is stored.
    storeSnapshot(folder.filePath(snapshotName));
    // Writes are buffered; flush brings a full disk to light while it can still be reported.
    if (!writeText(&contents, eventName + kLineEnd) || !contents.flush()) {
        *failedPath = contentsPath;
        return kFailed;
    }
    contents.close();

    QFile events(folder.filePath(eventName));
    if (!events.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *failedPath = events.fileName();
        return kFailed;
    }
    return 0;
}

ContentsNames readContentsNames(QIODevice* device, const QString& folder)
{
    ContentsNames names;
    names.snapshotPath = nameLine(device, folder);
    names.eventPath = nameLine(device, folder);
    return names;
}

ContentsNames readContentsFile(const QString& contentsPath)
{
    if (contentsPath.isEmpty())
        return ContentsNames();
    QFile file(contentsPath);
    if (!file.open(QIODevice::ReadOnly))
        return ContentsNames();
    return readContentsNames(&file, QFileInfo(contentsPath).absolutePath());
}

QVector<MMSEvent> readEvents(QIODevice* device)
{
    QVector<MMSEvent> events;
    QByteArray line;
    bool tooLong = false;
    while (readBoundedLine(device, kMaxEventLineLength, &line, &tooLong)) {
        // Counts events kept, not lines read: skipped lines do not use up the limit.
        if (events.size() >= kMaxEvents) {
            reportError("[E] Event file holds more than %d events; the rest is not read.\n", kMaxEvents);
            break;
        }
        // A new event per line, so a failed parse leaves nothing behind for the next one.
        MMSEvent event;
        if (!tooLong && parseMMSEventLine(QString::fromUtf8(line), &event) == 0)
            events.append(event);
    }
    return events;
}

QVector<MMSEvent> readEventFile(const QString& eventPath)
{
    if (eventPath.isEmpty())
        return QVector<MMSEvent>();
    QFile file(eventPath);
    if (!file.open(QIODevice::ReadOnly))
        return QVector<MMSEvent>();
    return readEvents(&file);
}

int32_t writeEventFile(const QString& eventPath, const QVector<MMSEvent>& events)
{
    const QFileInfo info(eventPath);
    if (events.isEmpty() || !info.exists() || !info.isWritable())
        return kFailed;
    // QSaveFile writes to a temporary file and replaces the old one in commit, so the early
    // returns below keep the old content.
    QSaveFile file(eventPath);
    if (!file.open(QIODevice::WriteOnly))
        return kFailed;
    for (const MMSEvent& event : events) {
        bool ok = false;
        const QString line = formatMMSEventLine(event, &ok);
        if (!ok) {
            if (event.value.getType() == KVariant::TypeString)
                reportError("[E] A text holding a line break is not written: %s\n", qUtf8Printable(event.address));
            continue;
        }
        if (!writeText(&file, line + kLineEnd)) {
            file.cancelWriting();
            return kFailed;
        }
    }
    return file.commit() ? 0 : kFailed;
}

} // namespace RecordingFiles
} // namespace UI
