// Reads untrusted bytes as an event file and as a contents file of the event recorder.
// No input may crash the readers; every event read must write a line that reads back as the
// same event; no name in a contents file may lead out of the contents file's folder.
#include "TestRecPlay/RecordingFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

#include <cstdint>
#include <cstdlib>

namespace {

const QString kFolder = QStringLiteral("/recordings/take");

// Floats are compared by their line: a line keeps six digits, so only the second trip is exact.
void checkRoundTrip(const UI::MMSEvent& event)
{
    bool ok = false;
    const QString line = UI::formatMMSEventLine(event, &ok);
    if (!ok) {
        // Only a text holding a line break (a lone CR inside a line) has no line form.
        const QString text = QString::fromUtf8(event.value.getString());
        if (event.value.getType() != KVariant::TypeString
            || (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n'))))
            std::abort();
        return;
    }
    UI::MMSEvent back;
    if (UI::parseMMSEventLine(line, &back) != 0 || back.time != event.time || back.address != event.address
        || back.isMark != event.isMark || back.isError || back.value.getType() != event.value.getType())
        std::abort();
    const bool sameValue = event.value.getType() == KVariant::TypeFloat
        ? UI::formatMMSEventLine(back, &ok) == line
        : back.value == event.value;
    if (!sameValue)
        std::abort();
}

void checkInsideFolder(const QString& path)
{
    if (!path.isEmpty() && QFileInfo(QDir::cleanPath(path)).absolutePath() != kFolder)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));

    QBuffer events(&bytes);
    events.open(QIODevice::ReadOnly);
    for (const UI::MMSEvent& event : UI::RecordingFiles::readEvents(&events))
        checkRoundTrip(event);

    QBuffer contents(&bytes);
    contents.open(QIODevice::ReadOnly);
    const UI::RecordingFiles::ContentsNames names = UI::RecordingFiles::readContentsNames(&contents, kFolder);
    checkInsideFolder(names.snapshotPath);
    checkInsideFolder(names.eventPath);
    return 0;
}
